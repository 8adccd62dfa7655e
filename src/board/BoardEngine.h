#pragma once
// The engine shared by the five game boards: reading the set, the deal, the
// turns, the counts and the end of a game. It keeps the state of the places
// and tiles itself and tells its window (a VistaTavolo) every change, so the
// whole flow of a game runs, and is tested, without widgets; each board
// window is a thin VistaTavolo over its controls.
#include "board/BoardRules.h"
#include "board/Varianti.h"
#include "board/layout/GridLayout.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zv::board {

// A record of a set file: first content, second content, first sound,
// second sound.
using Record = std::array<QString, 4>;

// A rectangle in twips, and the grid of a deal (places 0 .. N - 1, row by
// row), as the layouts give them.
using Rettangolo = layout::TwipsRect;
using Griglia = layout::GridLayout;

// A place as the board holds it: the pair of the tile beneath it (-1: no
// tile) and whether that pair has been found.
struct Posto {
    bool Visible = false;
    bool Enabled = true;
    int pair = -1;
    bool found = false;
    Rettangolo r;
};

// The Tag the design gives a place: "" without a tile, the pair's number,
// "trovata" once the pair is found.
QString tagDelPosto(const Posto& p);

// One tile of a pair: the movie, the word frame or the still picture, and on
// the picture boards its animated player.
struct Tessera {
    bool Visible = false; // the tile (movie, word frame, still picture)
    bool AnimazioneVisibile = false;
    int posto = -1; // the place it lies on in this deal
};

// How the player picks. The profile stores it as 0 to 3, in this order.
//   Mouse: every key is ignored.
//   ScansioneManuale: Space steps the highlight, Enter picks.
//   ScansioneAutomatica: a timer steps the highlight, Space picks.
//   Tastiera: the arrow keys step, Enter picks.
// The mouse picks in every mode.
enum class ModoInput { Mouse = 0, ScansioneManuale = 1, ScansioneAutomatica = 2, Tastiera = 3 };

// What the engine reads of the profile and the game parameters at every
// activation.
struct Impostazioni {
    int NumeroTessere = 12;
    ModoInput ModalitaInput = ModoInput::Mouse;
    int VelocitaScansione = 4;
    bool MaiuscoloPrimaParola = false;
    int NumeroGiocatori = 1;
    std::array<QString, 3> NomiGiocatori;
    QString FileMemoryScelto;
};

// The window side of a board.
class VistaTavolo {
public:
    virtual ~VistaTavolo() = default;

    virtual Impostazioni impostazioni() = 0;
    // The records of a set file, at most kRecordMassimi; nothing when no
    // such file exists.
    virtual std::optional<std::vector<Record>> leggiSet(const QString& file) = 0;
    // The deal lowered the tile count: the profile keeps it.
    virtual void numeroTessereCambiato(int numeroTessere) = 0;
    // The grid of a tile count for the window's current size; the window
    // gives the tiles of every pair to be dealt the size of a place.
    virtual Griglia disponi(int numeroTessere) = 0;
    // GGCS: the place labels become transparent, borderless, in front of the
    // pictures.
    virtual void preparaPostiTrasparenti() {}

    // Activation steps that only touch controls.
    virtual void riempiSchermo() = 0;
    virtual void preparaPannelli(int numeroGiocatori, const std::array<QString, 3>& nomi) = 0;
    virtual void preparaParole() {}  // PS, PG: colours, font and empty captions of the words
    virtual void preparaInput() = 0; // the input mode's timers, colours and pointers
    virtual void coloraSfondo() = 0;
    virtual void misuraParola(int& larghezza, int& altezza) { larghezza = altezza = 0; }

    // Places and tiles.
    virtual void posto(int k, const Posto& p) = 0;
    virtual void postoDavanti(int k) = 0;
    virtual void tessera(int coppia, int lato, const Tessera& t, const Rettangolo& r) = 0;
    virtual void caricaCoppia(int coppia, const Record& r, bool maiuscolo) = 0;
    // PS, PG: one font size for every word, each centred in its tile; the
    // reference size is the one misuraParola gave at the activation.
    virtual void adattaParole(int larghezza, int altezza)
    {
        (void)larghezza;
        (void)altezza;
    }
    virtual void riproduci(int coppia, int lato) = 0;       // a movie plays
    virtual void avviaAnimazione(int coppia, int lato) = 0; // a GIF animates

    // The first pick of the face-up board is framed; -1 hides the frame.
    virtual void cornicePrimaScelta(int k) { (void)k; }
    // The highlight of place k (keyboard and scanning), and all places back
    // to the covered colour with the standard pointer.
    virtual void evidenzia(int k) = 0;
    virtual void coloraPosti() = 0;
    // A new deal: no place keeps a highlight colour and the frame is hidden.
    virtual void togliEvidenza() {}
    // The window changed size under a deal: the frames of the highlight and
    // of the first pick follow their places.
    virtual void segueEvidenza() {}
    virtual void timerScansione(bool attivo, int intervalloMs) = 0;

    virtual void abilitaRiavvia(bool abilitato) = 0;
    virtual void pannelli(const std::array<QString, 3>& testi, int conIcona) = 0;
    virtual QString testo(const char* chiave) = 0;
    virtual void messaggioFileMancante(const QString& testo) = 0;

    virtual void suona(const QString& file) = 0;
    virtual void suonaSi() = 0;
    virtual void suonaNo() = 0;
    virtual void suonaApplauso() = 0;
    virtual void attendiSecondi(double secondi) = 0;
    virtual void mostraPremio() = 0;
};

// The public face speaks of the game (activate, pick, redeal...); inside,
// the board's own procedures and fields keep their Italian names.
class BoardEngine {
public:
    BoardEngine(Codice codice, VistaTavolo& vista);

    const Variante& var() const { return var_; }

    // ---- What happens to a board ----------------------------------------

    // The board is activated: it reads the settings and the set, and deals.
    void activate();
    // The board closes: the waits that outlive it stop, and no key is taken
    // until the next deal.
    void close();
    // "Riavvia": a new deal from the set in memory.
    void redeal();
    // The player picks place `place` (a click, or the pick key on the
    // cursor's place).
    void pick(int place);
    // The window changed size: the deal's places and tiles are laid out
    // again on the new size, each tile on its place.
    void relayout();
    // The cursor of the keys and the scanning steps on to the next covered
    // place, or moves onto `place`.
    void stepCursor();
    void moveCursor(int place) { PostoCorrente = place; }

    // ---- What the windows and the tests read ----------------------------

    ModoInput inputMode() const { return imp.ModalitaInput; }
    int tileCount() const { return imp.NumeroTessere; }
    int columns() const { return Colonne; }
    // The place under the cursor.
    int cursor() const { return PostoCorrente; }
    // A pick opened a turn: the next one ends it.
    bool turnOpen() const { return SecondaScelta; }
    // The pair of the turn's first pick; none before it.
    std::optional<int> firstPick() const { return PrimaScelta; }
    // Keys are taken (a deal stands and no turn is being judged).
    bool takingInput() const { return InputAbilitato; }
    int tilesFound() const { return TessereTrovate; }
    bool gameOver() const { return TessereTrovate >= imp.NumeroTessere; }
    // Seconds both tiles of a turn stay open.
    int turnWait() const { return TempoAttesa; }
    const Punteggio& score() const { return punteggio; }
    // The records read from the set, contents in lower case.
    int pairsRead() const { return NumeroCoppie; }
    const std::vector<Record>& records() const { return ElencoCoppie; }
    // Place k, tile `side` (0 first, 1 second) of pair `pair`, their sounds;
    // out of range they throw std::out_of_range.
    const Posto& place(int k) const { return posti.at(indice(k)); }
    const Tessera& tile(int pair, int side) const { return tessere.at(indice(pair)).at(indice(side)); }
    const QString& placeSound(int k) const { return SuonoPosto.at(indice(k)); }
    const std::array<QString, 2>& pairSounds(int pair) const { return Suoni.at(indice(pair)); }
    // The reference size of the words' font, in twips.
    int wordWidth() const { return LarghezzaParola; }
    int wordHeight() const { return AltezzaParola; }
    const Epoca& epoch() const { return epoca; }

private:
    // The board's procedures.
    void CaricaMemory();
    void Disponi();
    void Ridisponi();
    void Nascondi();
    void Carica();
    void mescola();
    void AggiornaMosse();
    void ControllaFine();
    void ProssimoPiuUno();

    // A negative index becomes one out of every range, so at() refuses it.
    static std::size_t indice(int i) { return i < 0 ? std::size_t(-1) : static_cast<std::size_t>(i); }
    Posto& postoDi(int k) { return posti.at(indice(k)); }
    Tessera& tesseraDi(int p, int lato) { return tessere.at(indice(p)).at(indice(lato)); }
    void aggiornaPosto(int k) { vista_.posto(k, postoDi(k)); }
    void aggiornaTessera(int p, int lato);
    void mostraImmagineSotto(int Index);
    bool animaCoppia(int p, const Sentinella& guardia);
    void primaEvidenzaTastiera();

    // Fields of the board.
    Griglia griglia;
    int NumeroCoppie = 0;
    std::vector<Record> ElencoCoppie; // records as read, contents in lower case
    bool SecondaScelta = false;
    // The pairs of the turn's picks.
    std::optional<int> PrimaScelta;
    std::optional<int> SecondaSceltaCoppia;
    std::array<std::array<QString, 2>, kCoppieMassime> Suoni{};
    std::array<QString, kPosti> SuonoPosto{};
    int TempoAttesa = 0;
    int PostoCorrente = 0;
    bool InputAbilitato = false;
    int TessereTrovate = 0;
    Punteggio punteggio;
    int LarghezzaParola = 0;
    int AltezzaParola = 0;
    int Colonne = 0;

    Impostazioni imp;
    std::array<Posto, kPosti> posti{};
    // tessere[p][0] first tile of pair p, [p][1] second tile.
    std::array<std::array<Tessera, 2>, kCoppieMassime> tessere{};
    Epoca epoca;

    Variante var_;
    VistaTavolo& vista_;
    // A deal of this activation is on the board (Ridisponi has work).
    bool smazzataInVista_ = false;
};

} // namespace zv::board
