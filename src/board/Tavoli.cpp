/*
 * Builds the window design of each of the five boards. For each side of a pair, the board's
 * variant row picks a kind: a movie, a framed word or a still picture. That side gets
 * kCoppieMassime hidden tiles of that kind, one per pair index. Animated players follow, only for
 * sides whose row names one. progetto then puts the places before these tiles and the controls
 * every board has after them, at the board's width and height.
 */
#include "board/Tavoli.h"

namespace zv {

using board::Codice;
using board::kCoppieMassime;

namespace {

// Design of a tile; the deal's layout gives it its place and size.
constexpr double kLato = 1695;

// Every tile starts at the origin, kLato square and hidden; the deal's layout moves, sizes and
// shows it.
std::vector<ControlSpec> filmati(const char* nome)
{
    std::vector<ControlSpec> v;
    for (int i = 0; i < kCoppieMassime; ++i)
        v.push_back(flashMovie(QString::fromLatin1(nome), i).at(0, 0, kLato, kLato).flash(false, true).hidden());
    return v;
}

std::vector<ControlSpec> immagini(const char* nome)
{
    std::vector<ControlSpec> v;
    for (int i = 0; i < kCoppieMassime; ++i)
        v.push_back(image(QString::fromLatin1(nome), i).at(0, 0, kLato, kLato).stretch().hidden());
    return v;
}

std::vector<ControlSpec> animazioni(const char* nome)
{
    std::vector<ControlSpec> v;
    for (int i = 0; i < kCoppieMassime; ++i)
        v.push_back(animation(QString::fromLatin1(nome), i).at(0, 0, kLato, kLato).hidden());
    return v;
}

// The word tiles: a frame holding the word; the last label keeps its design
// size and is the reference for the words' font.
std::vector<ControlSpec> parole()
{
    std::vector<ControlSpec> v;
    for (int i = 0; i < kCoppieMassime; ++i)
        v.push_back(frame("FrameTessera1", i).caption(QString()).at(0, 0, kLato, kLato).hidden());
    // The labels are added after all the frames, and label i is placed inside frame i, so each
    // word tile is a frame with its one word.
    for (int i = 0; i < kCoppieMassime; ++i) {
        ControlSpec l = label("LabelParola1", i)
                            .in("FrameTessera1", i)
                            .at(60, 750, 1575, 195)
                            .caption(QStringLiteral("Prima parola"))
                            .transparentBack();
        // Every label but the last sizes itself to its word; the last keeps its 1575 by 195 design
        // size as the reference for the words' font.
        if (i < kCoppieMassime - 1)
            l.autoSize();
        v.push_back(l);
    }
    return v;
}

void aggiungi(std::vector<ControlSpec>& v, const std::vector<ControlSpec>& parte)
{
    v.insert(v.end(), parte.begin(), parte.end());
}

// The tiles of a board as its row names them: the first tile's controls,
// the second's, then the animated players of both.
std::vector<ControlSpec> tessere(Codice codice)
{
    const board::Variante& v = board::variante(codice);
    std::vector<ControlSpec> d;
    for (std::size_t lato = 0; lato < 2; ++lato) {
        switch (v.contenuto[lato]) {
        case board::Contenuto::Filmato:
            aggiungi(d, filmati(v.tessera[lato]));
            break;
        // A word side always uses the names FrameTessera1 and LabelParola1 and ignores the row's
        // tile name.
        case board::Contenuto::Parola:
            aggiungi(d, parole());
            break;
        case board::Contenuto::Immagine:
            aggiungi(d, immagini(v.tessera[lato]));
            break;
        }
    }
    // A null animation name leaves that side without players.
    for (std::size_t lato = 0; lato < 2; ++lato)
        if (v.animazione[lato])
            aggiungi(d, animazioni(v.animazione[lato]));
    return d;
}

} // namespace

// Each board passes its code to the engine and its own design width and height.
FormmemSS::FormmemSS() : TavoloDi(QLatin1String(kNome), Codice::SS) {}
Design FormmemSS::design() const { return progetto(tessere(Codice::SS), 9615, 7965); }

FormmemPS::FormmemPS() : TavoloDi(QLatin1String(kNome), Codice::PS) {}
Design FormmemPS::design() const { return progetto(tessere(Codice::PS), 10395, 7965); }

FormmemGGCS::FormmemGGCS() : TavoloDi(QLatin1String(kNome), Codice::GGCS) {}
Design FormmemGGCS::design() const { return progetto(tessere(Codice::GGCS), 11490, 7965); }

FormmemGG::FormmemGG() : TavoloDi(QLatin1String(kNome), Codice::GG) {}
Design FormmemGG::design() const { return progetto(tessere(Codice::GG), 8910, 6465); }

FormmemPG::FormmemPG() : TavoloDi(QLatin1String(kNome), Codice::PG) {}
Design FormmemPG::design() const { return progetto(tessere(Codice::PG), 8715, 7965); }

} // namespace zv
