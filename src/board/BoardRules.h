#pragma once
// The rules of a game of pairs that need no window: the tile counts and their
// lowering, the draw of the pairs of a deal, the shuffle of the tiles onto
// the places, the wait of a turn, the fitting of the word font, the counts
// and the turn order, the text of a status-bar panel and the choice of the
// prize movie. The board windows apply the results to their controls.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zv::board {

// The places of a board: at most 24 tiles, 12 pairs.
inline constexpr int kPosti = 24;
inline constexpr int kCoppieMassime = 12;
// The records a board holds of a set file.
inline constexpr int kRecordMassimi = 1001;
// The design's Tag of a place whose pair has been found; a place of the deal
// otherwise carries its pair's number, a place outside it "".
inline const QString kTrovata = QStringLiteral("trovata");

// ---- Tile counts ---------------------------------------------------------

// The deal's lowering. A count outside the seven (a profile edited by hand)
// first falls to the nearest valid count below it, or 4; then the count
// steps down one valid count at a time while the set cannot fill the board
// (numeroTessere / 2 > numeroCoppie). Never below 4.
int abbassaNumeroTessere(int numeroTessere, int numeroCoppie);

// ---- The deal -------------------------------------------------------------

// The records of the pairs dealt: element i is the record shown by pair i.
// `coppie` distinct records drawn at random among 0 .. numeroCoppie - 1,
// each draw taking the whole index afresh until a record not yet dealt comes
// up. Requires 0 <= coppie <= numeroCoppie.
std::vector<int> scegliRecord(int coppie, int numeroCoppie);

// Seconds both tiles of a turn stay open: 2 when the first sound of pair 1
// (the second pair dealt) is empty, otherwise 3.
int tempoAttesa(const QString& primoSuonoCoppia1);

// The outcome of the shuffle of the tiles onto the places.
struct Disposizione {
    std::array<int, kPosti> coppia;         // the pair of the tile on the place, -1: none
    std::array<QString, kPosti> SuonoPosto; // sound of the tile under the place
    // Place of tile t: t < n is the first tile of pair t, t >= n the second
    // tile of pair t - n (n = numeroTessere / 2).
    std::vector<int> postoDellaTessera;
};

// Moves every tile of the deal onto a random free place: for t = 0 .. N - 1 a
// place is drawn uniformly among places 0 .. N - 1 until a free one comes up.
// `suoni[p]` holds the first and second sound of pair p (at least N / 2
// entries). N must be a valid tile count.
Disposizione mescola(int numeroTessere, const std::vector<std::pair<QString, QString>>& suoni);

// ---- Word fitting ---------------------------------------------------------

// Index of the caption with the most characters; of captions of equal length
// the lowest index wins. 0 for an empty list.
int indiceParolaPiuLunga(const QStringList& captions);

// The room a word's text takes at one font size, in twips: its width on the
// screen and the height of its line.
struct MisuraTesto {
    int larghezza = 0;
    int altezza = 0;
};

// What the words of a deal must fit into, in twips.
struct LimitiParole {
    int riferimento = 0;    // the reference width of the word font
    int larghezzaUtile = 0; // a tile's inner width less a margin on both sides
    int altezzaUtile = 0;   // a tile's inner height less a margin above and below
};

// The margin kept between a word and each edge of its tile: a twentieth of
// the tile's inner side, never less than two pixels of `twipsPerPixel`.
int margineParola(int latoInterno, double twipsPerPixel);

// The font size, in points, for the words of a deal. The longest word (by
// characters, as indiceParolaPiuLunga picks it) sets the size: from 12
// points up, one point at a time, the size grows while at the next point the
// longest word is no wider than the reference and every word of the deal
// stands in the room of a tile (`larghezzaUtile` by `altezzaUtile`). The
// result is the largest size that fits, never the first one too big. It stays
// 12 when already 13 points would not fit, also when 12 points is too big
// itself, and when there is no word to measure.
inline constexpr int kFontIniziale = 12;
inline constexpr int kFontMassimo = 1638; // the toolkit's largest font size
int adattaFont(const QStringList& parole, const LimitiParole& limiti,
               const std::function<MisuraTesto(const QString&, int points)>& misura);

// floor((contenitore - contenuto) / 2): the offset that centres a label in
// its frame, toward minus infinity for a label wider than its frame.
int centra(int contenitore, int contenuto);

// ---- Counts and turn order ------------------------------------------------

// A player count the board can hold (1 to 3).
int giocatoriAmmessi(int numeroGiocatori);

// The counts of a game and the player to move.
struct Punteggio {
    std::array<int, 3> Mosse{};
    int GiocatoreCorrente = 0;

    void azzera() { Mosse = {}; }
    // At the second pick of a turn, before the wait: with one player every
    // turn counts. True when a count changed.
    bool secondaScelta(int numeroGiocatori);
    // Once the pair is judged: with two or three players a found pair counts
    // for the player to move, who keeps the turn; a wrong pair passes it on.
    // True when a count or the player to move changed.
    bool esito(bool trovata, int numeroGiocatori);
};

// The text of a status-bar panel: the name, three blanks, the text of the
// count, one blank, the count.
QString testoPannello(const QString& nome, const QString& testoConteggio, int mosse);

// ---- Prize movie ----------------------------------------------------------

// The prize movies of a folder: the names of its "*.swf" files (any case of
// the extension), at most 101, in the order of the listing.
inline constexpr int kFilmatiPremioMassimi = 101;
QStringList filmatiPremio(const QString& cartella);

// A random index below `quanti`, as r × quanti rounded down; -1 when
// quanti <= 0.
int indiceCasuale(int quanti);

// ---- Waits that outlive their window ---------------------------------------

// A handler that waits (a turn, the end of a game) lets window events run;
// meanwhile the board may be closed or dealt anew. The handler takes a
// Sentinella when it starts and goes on after each wait only while the board
// is still the one it started on: still loaded and with the same deal.
struct Epoca {
    std::uint64_t caricamento = 0; // grows when the board unloads
    std::uint64_t smazzata = 0;    // grows at every deal
    bool operator==(const Epoca&) const = default;
};

class Sentinella {
public:
    // With ancheSmazzata false only the closing of the board ends the guard
    // (the activation, whose own deal comes after its wait).
    explicit Sentinella(const Epoca& corrente, bool ancheSmazzata = true)
        : corrente_(corrente), inizio_(corrente), ancheSmazzata_(ancheSmazzata)
    {
    }
    bool valida() const
    {
        return corrente_.caricamento == inizio_.caricamento && (!ancheSmazzata_ || corrente_.smazzata == inizio_.smazzata);
    }

private:
    const Epoca& corrente_;
    Epoca inizio_;
    bool ancheSmazzata_;
};

} // namespace zv::board
