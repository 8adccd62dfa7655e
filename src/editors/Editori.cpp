/*
 * Four memory-set editors, each built on EditorOf with its name and a Variante that nuovaVariante
 * fills from the element kinds, file extension, two flags and a fixed list of fourteen text keys.
 * Each design() gathers its own controls with unisci and hands them to designComune together with
 * the shared movie or picture panel. MostraElementi(r) puts the two contents of row r, read
 * through cella(r, 1) and cella(r, 2), into the word box, movie controls or pictures.
 * RinfrescaDopoSvuota(r) redraws after the set is cleared.
 */
#include "editors/Editori.h"
#include "services/Chiavi.h"

#include <array>

namespace zv {

namespace {

using E = EditorMemory::Elemento;

// A variant from its contents, its file and the keys of its texts, in the
// order: set name, separator, clearing question, copy caption, exit
// question, subfolder prompt, sounds subfolder exists, media subfolder
// exists, caption after a subfolder, subfolder failure, no element 1 picked,
// no element 2 picked, short set, no file.
EditorMemory::Variante nuovaVariante(E primo, E secondo, const char* estensione, bool cartellaPI, bool segue,
                                     const std::array<const char*, 14>& k)
{
    EditorMemory::Variante v;
    v.elemento1 = primo;
    v.elemento2 = secondo;
    v.estensione = QLatin1String(estensione);
    v.cartellaPI = cartellaPI;
    v.secondoSegueIlPrimo = segue;
    // Pointers in the same order as the keys listed above, so k[i] lands in the i-th field: k[0]
    // becomes nomeSet and k[13] nessunFile; the array type fixes k at fourteen entries, matching
    // these fourteen pointers.
    QString* chiavi[] = {&v.nomeSet,
                         &v.separatore,
                         &v.domandaSvuota,
                         &v.didascaliaCopia,
                         &v.domandaEsci,
                         &v.promptSottocartella,
                         &v.suoniEsiste,
                         &v.mediaEsiste,
                         &v.didascaliaSottocartella,
                         &v.erroreSottocartella,
                         &v.annullato1,
                         &v.annullato2,
                         &v.setCorto,
                         &v.nessunFile};
    for (size_t i = 0; i < k.size(); ++i)
        *chiavi[i] = QLatin1String(k[i]);
    return v;
}

// The word box of the word editors.
ControlSpec casellaParola() { return textBox("Text1").at(480, 1800, 5040, 735).font("Arial", 24, Bold); }

// A pair's picture and the label of its path, left (1) or right (2).
std::vector<ControlSpec> immagine(int elemento, const QString& didascalia)
{
    // The right element sits 6000 units further right: for elemento 2 the picture starts at x 6960
    // and its label at 6240, the same places as the right movie and label in FormSS; any value
    // other than 1 lands on the right.
    const double x = elemento == 1 ? 0 : 6000;
    return {
        image(QStringLiteral("Image%1").arg(elemento)).at(x + 960, 600, 4080, 3480).stretch().borderStyle(1).chooser(),
        label(QStringLiteral("Label%1").arg(elemento + 2)).caption(didascalia).at(x + 240, 4200, 5520, 495).wordWrap(),
    };
}

// Concatenates the parts in the order given, so the controls keep the order they are listed in
// within each design.
std::vector<ControlSpec> unisci(std::vector<std::vector<ControlSpec>> parti)
{
    std::vector<ControlSpec> tutti;
    for (auto& p : parti)
        tutti.insert(tutti.end(), p.begin(), p.end());
    return tutti;
}

} // namespace

// ---- FormPS -------------------------------------------------------------------

FormPS::FormPS() : EditorOf(QLatin1String(kNome), nuovaVariante(E::Parola, E::Filmato, "kps", true, false, chiave::TestiEditorPS))
{
    // Element 1 of this variant is the word, so the only chooser button picks element 2.
    onClick(QStringLiteral("Command3"), [this] { ApriSceltaFilmato(2); });
}

Design FormPS::design() const
{
    return designComune(unisci({
        {casellaParola(), button("Command3").caption("Inserisci filmato").at(6480, 600, 5040, 495),
         flashMovie("ShockwaveFlash1").at(6960, 1200, 4080, 3000).flash(true, true),
         label("Label4").caption("").at(6240, 4260, 5520, 495).wordWrap()},
        pannelloFilmati(),
    }));
}

void FormPS::MostraElementi(int r)
{
    Text1_->setText(cella(r, 1));
    // The word box is filled first in every case; the movie is touched only once the form is
    // loaded.
    if (!isLoaded())
        return;
    FlashControl& filmato = *ShockwaveFlash1_;
    const QString movie = cella(r, 2);
    // An empty cell hides the movie without calling setMovie, so the control is never handed an
    // empty path here.
    filmato.setVisible(!movie.isEmpty());
    if (!movie.isEmpty())
        filmato.setMovie(movie);
    filmato.play();
}

// Only the word is refreshed after clearing; the movie control is left as it is.
void FormPS::RinfrescaDopoSvuota(int r) { Text1_->setText(cella(r, 1)); }

// ---- FormSS -------------------------------------------------------------------

FormSS::FormSS()
    : EditorOf(QLatin1String(kNome), nuovaVariante(E::Filmato, E::Filmato, "kss", false, true, chiave::TestiEditorSS))
{
    onClick(QStringLiteral("Command3"), [this] { ApriSceltaFilmato(1); });
    onClick(QStringLiteral("Command4"), [this] { ApriSceltaFilmato(2); });
}

Design FormSS::design() const
{
    return designComune(unisci({
        {button("Command3").caption("Inserisci filmato").at(480, 600, 5040, 495),
         flashMovie("ShockwaveFlash1").at(960, 1200, 4080, 3000).flash(true, true),
         label("Label3").caption("Inserisci primo filmato").at(240, 4260, 5520, 495).wordWrap(),
         button("Command4").caption("Inserisci filmato").at(6480, 600, 5040, 495),
         flashMovie("ShockwaveFlash2").at(6960, 1200, 4080, 3000).flash(true, true),
         label("Label4").caption("Inserisci secondo filmato").at(6240, 4260, 5520, 495).wordWrap(),
         checkBox("Check1").caption("secondo filmato uguale al primo").at(6240, 5940, 5520, 375)},
        pannelloFilmati(),
    }));
}

void FormSS::MostraElementi(int r)
{
    // Both controls get their cell even when it is empty, and each is shown only for a non-empty
    // path.
    const QString primo = cella(r, 1), secondo = cella(r, 2);
    FlashControl& f1 = *ShockwaveFlash1_;
    FlashControl& f2 = *ShockwaveFlash2_;
    f1.setMovie(primo);
    f2.setMovie(secondo);
    f1.setVisible(!primo.isEmpty());
    f2.setVisible(!secondo.isEmpty());
}

void FormSS::RinfrescaDopoSvuota(int)
{
    // The row is ignored: both movies are emptied and hidden.
    for (FlashControl* f : {&*ShockwaveFlash1_, &*ShockwaveFlash2_}) {
        f->setMovie(QString());
        f->setVisible(false);
    }
}

// ---- Formgg -------------------------------------------------------------------

Formgg::Formgg()
    : EditorOf(QLatin1String(kNome), nuovaVariante(E::Immagine, E::Immagine, "kgg", false, true, chiave::TestiEditorGG))
{
}

Design Formgg::design() const
{
    return designComune(unisci({
        immagine(1, QStringLiteral("Inserisci prima immagine")),
        immagine(2, QStringLiteral("Inserisci seconda immagine")),
        {checkBox("CheckAnteprima").caption("Visualizza anteprime per la scelta immagine").at(240, 5940, 5520, 375),
         checkBox("Check1").caption("seconda immagine uguale alla prima").at(6240, 5940, 5520, 375)},
        pannelloImmagini(),
    }));
}

void Formgg::MostraElementi(int r)
{
    caricaImmagine(*Image1_, cella(r, 1));
    caricaImmagine(*Image2_, cella(r, 2));
}

// Clearing redraws through the same path as showing a row.
void Formgg::RinfrescaDopoSvuota(int r) { MostraElementi(r); }

// ---- Formpg -------------------------------------------------------------------

Formpg::Formpg()
    : EditorOf(QLatin1String(kNome), nuovaVariante(E::Parola, E::Immagine, "kpg", true, false, chiave::TestiEditorPG))
{
}

Design Formpg::design() const
{
    return designComune(unisci({
        {casellaParola()},
        immagine(2, QStringLiteral("Inserisci immagine")),
        {checkBox("CheckAnteprima").caption("Visualizza anteprime per la scelta immagine").at(240, 5940, 5520, 375)},
        pannelloImmagini(),
    }));
}

void Formpg::MostraElementi(int r)
{
    Text1_->setText(cella(r, 1));
    // The picture is loaded only once the form is loaded; the word above is set in every case.
    if (isLoaded())
        caricaImmagine(*Image2_, cella(r, 2));
}

void Formpg::RinfrescaDopoSvuota(int r) { MostraElementi(r); }

} // namespace zv
