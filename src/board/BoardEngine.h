#pragma once
// The engine shared by the five game boards: reading the set, the deal, the
// turns, the counts and the end of a game. It keeps the state of the places
// and tiles itself and tells its window (a VistaTavolo) every change, so the
// whole flow of a game runs, and is tested, without widgets; each board
// window is a thin VistaTavolo over its controls.
#include "board/BoardRules.h"
#include "board/layout/GridLayout.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zv::board {

// The five boards, by the contents of a pair.
using Codice = layout::BoardKind;

// What sets one board apart from the others.
struct Variante {
    Codice codice;
    const char* finestra;             // window name, also its language section
    const char* chiaveFileMancante;   // message when the set file is missing
    const char* chiaveUnGiocatore;    // status-bar count text, one player
    const char* chiavePiuGiocatori;   // two or three players
    bool coperte;                     // tiles lie covered under their places (all but GGCS)
    bool parole;                      // the first tile is a word (PS, PG)
    bool attesaAttivazione;           // waits 1 second before reading the set (SS, GG, PG)
    bool nascondePrima;               // hides the board early in the activation (SS, GGCS, GG)
    // Tiles shown by the deal: first tile, second tile (the still picture for
    // a picture tile).
    bool mostraPrima;
    bool mostraSeconda;
    // A pick searches the picture under the place (GG both, PG the second).
    bool cercaPrima;
    bool cercaSeconda;
};
const Variante& variante(Codice codice);

// A record of a set file: first content, second content, first sound,
// second sound.
using Record = std::array<QString, 4>;

// A rectangle in twips, and the grid of a deal (places 0 .. N - 1, row by
// row), as the layouts give them.
using Rettangolo = layout::TwipsRect;
using Griglia = layout::GridLayout;

// A place as the board holds it.
struct Posto {
    bool Visible = false;
    bool Enabled = true;
    QString Tag;
    Rettangolo r;
};

// One tile of a pair: the movie, the word frame or the still picture, and on
// the picture boards its animated player.
struct Tessera {
    bool Visible = false;       // the tile (movie, word frame, still picture)
    bool AnimazioneVisibile = false;
    int posto = -1;             // the place it lies on in this deal
};

// What the engine reads of the profile and the game parameters at every
// activation.
struct Impostazioni {
    int NumeroTessere = 12;
    int ModalitaInput = 0;
    int VelocitaScansione = 4;
    bool UsaRiquadro = false;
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
    virtual void preparaParole() {}       // PS, PG: colours, font and empty captions of the words
    virtual void preparaInput() = 0;       // the input mode's timers, colours and pointers
    virtual void coloraSfondo() = 0;
    virtual void misuraParola(int& larghezza, int& altezza) { larghezza = altezza = 0; }

    // Places and tiles.
    virtual void posto(int k, const Posto& p) = 0;
    virtual void postoDavanti(int k) = 0;
    virtual void tessera(int coppia, int lato, const Tessera& t, const Rettangolo& r) = 0;
    virtual void caricaCoppia(int coppia, const Record& r, bool maiuscolo) = 0;
    // PS, PG: one font size for every word, each centred in its tile; the
    // reference size is the one misuraParola gave at the activation.
    virtual void adattaParole(int larghezza, int altezza) { (void)larghezza; (void)altezza; }
    virtual void riproduci(int coppia, int lato) = 0;      // a movie plays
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

class BoardEngine {
public:
    BoardEngine(Codice codice, VistaTavolo& vista);

    const Variante& var() const { return var_; }

    // The window's handlers.
    void Form_Activate();
    void Form_Unload();          // the window closes: waits that outlive it stop
    void mnuAvvia_Click();
    void FramePosto_Click(int Index);

    // The board's procedures.
    void CaricaMemory();
    void Disponi();
    // The window changed size: the deal's places and tiles are laid out
    // again on the new size, each tile on its place.
    void Ridisponi();
    void Nascondi();
    void Carica();
    void mescola();
    void AggiornaMosse();
    void ControllaFine();
    void ProssimoPiuUno();

    // Fields of the board.
    Griglia griglia;
    int NumeroCoppie = 0;
    std::vector<Record> ElencoCoppie;    // records as read, contents in lower case
    bool SecondaScelta = false;
    QString TagPrimaScelta;
    QString TagSecondaScelta;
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

    int NumeroTessere() const { return imp.NumeroTessere; }
    bool partitaFinita() const { return TessereTrovate >= imp.NumeroTessere; }

private:
    void aggiornaPosto(int k) { vista_.posto(k, posti[static_cast<std::size_t>(k)]); }
    void aggiornaTessera(int p, int lato);
    void mostraImmagineSotto(int Index);
    bool animaCoppia(int p, const Sentinella& guardia);
    void evidenziaCorrente();
    void primaEvidenzaTastiera();

    Variante var_;
    VistaTavolo& vista_;
    // A deal of this activation is on the board (Ridisponi has work).
    bool smazzataInVista_ = false;
};

} // namespace zv::board
