#pragma once
// What sets one board apart from the others, in one row a board: its window
// and texts, its tiles and their controls, how a deal shows them, how a pick
// and a found pair play them, where its keys arrive and the design of its
// scanning picture and focus timer, and its exit confirmation. The engine and
// the board window ask the row; nothing else compares the board's code.
#include "board/layout/GridLayout.h"

#include <array>

namespace zv::board {

// The five boards, by the contents of a pair.
using Codice = layout::BoardKind;

// What a tile shows.
enum class Contenuto {
    Filmato,  // a Flash movie (ShockwaveFlash), played when its pair is found
    Parola,   // a word in its frame (FrameTessera1 holding LabelParola1)
    Immagine, // a still picture (Image) over its animated GIF player (TMaxAni)
};

// A fact about each tile of a pair: [0] the first, [1] the second.
using Lati = std::array<bool, 2>;

// What an input mode does to the focus timer Timer2 at the activation.
enum class Interruttore : signed char { Lascia, Accendi, Spegni };

// The scanning picture: a picture box that holds the focus, so that the
// keys of the modes that take them there arrive (twips, as designed).
struct Scansione {
    bool presente = false;
    double left = 0, top = 0, width = 0, height = 0;
    int bordo = 0;
    // It lies under the places and takes the board's background colour.
    bool sfondo = false;
};

// The focus timer that keeps the focus on the scanning picture.
struct FocusTimer {
    bool presente = false;
    int intervallo = 0; // ms
    bool attivo = false;
    // At each activation, by input mode (Mouse, manual scanning, automatic
    // scanning, keyboard).
    std::array<Interruttore, 4> perModo{};
};

// The board's exit confirmation: where its no caption stands, and what it
// does with the focus timer Timer2. Switching the timer on waits for an input
// mode other than the mouse.
struct Uscita {
    double topLabelNo = 120;          // LabelNo's top inside PictureNo (twips, as designed)
    bool spegneTimer2 = false;        // off before it opens
    bool riaccendeTimer2 = false;     // on again right after it has opened
    bool riaccendeTimer2AlNo = false; // on at its no
};

// Where the keys of a mode arrive.
enum class TastiDa {
    Scansione,          // every mode on the scanning picture
    Finestra,           // every mode on the window (key preview)
    ScansioneInTastiera // the keyboard mode on the scanning picture, the scanning modes on the window
};

struct Variante {
    Codice codice;
    const char* finestra;           // window name, also its language section
    const char* chiaveFileMancante; // message when the set file is missing
    const char* chiaveUnGiocatore;  // status-bar count text, one player
    const char* chiavePiuGiocatori; // two or three players

    // The tiles: what each shows, the control array of each (element i
    // belongs to pair i) and of its animated player (nullptr: none).
    std::array<Contenuto, 2> contenuto;
    std::array<const char*, 2> tessera;
    std::array<const char*, 2> animazione;

    // The tiles lie covered under their places. A face-up board (false)
    // has transparent labels as places in front of its pictures, waits for
    // nothing at a turn, always highlights with the frame, frames the first
    // pick and steps the keyboard cursor on from where it stands.
    bool coperte;
    // Waits 1 second before reading the set.
    bool attesaAttivazione;
    // Hides the board early in the activation.
    bool nascondePrima;
    // In keyboard mode place 0 is highlighted already at the activation.
    bool evidenzaAllAttivazione;
    // Tiles shown by the deal (the still picture of a picture tile).
    Lati mostra;
    // A pick searches the still picture under the place.
    Lati cerca;
    // The animated pictures read their GIF only when the pair is found
    // (from the path the deal kept in the player's Tag); otherwise at the
    // deal.
    bool gifAllaScoperta;
    // A found pair animates for 3 seconds, with "Riavvia" off, and then
    // shows its still pictures again.
    bool animazioneBreve;

    TastiDa tasti;
    Scansione scansione;
    FocusTimer timer2;
    Uscita uscita;

    constexpr bool parole() const { return contenuto[0] == Contenuto::Parola; }
};

// The row of a board.
const Variante& variante(Codice codice);
// Every row, in the order of Codice.
const std::array<Variante, 5>& varianti();

} // namespace zv::board
