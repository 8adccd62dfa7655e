/*
 * Builds the table of the five boards at compile time, one Variante row for each Codice, and
 * checks that table with static_asserts before any code runs. The first check is that row i
 * carries code i. The second is that each row's fields agree with one another: tiles against
 * players, scanning picture against focus timer, exit flags against the timer. variante() turns a
 * code into its row by a plain array index, falling back to row 0 with a reported fault when the
 * code is out of range. varianti() hands out the whole table in the order of Codice.
 */
#include "board/Varianti.h"

#include "platform/forms/Dispatch.h"
#include "services/Chiavi.h"
#include "services/Finestre.h"

#include <cstddef>

namespace zv::board {

namespace {

// The rows stand in the order of Codice (SS, PS, GG, PG, GGCS), which righeInOrdine requires.
// Fields left out of a designated initializer keep their struct defaults. For example, GG's exit
// sets only topLabelNo to 360, so its three timer flags stay false. PG's empty exit keeps
// topLabelNo at 120.
constexpr std::array<Variante, 5> righe()
{
    using enum Contenuto;
    using enum Interruttore;
    // The outer braces initialise the std::array aggregate and the inner ones its built-in array
    // member.
    return {{
        {
            .codice = Codice::SS,
            .finestra = finestre::FormmemSS,
            .chiaveFileMancante = chiave::FileMancanteSS,
            .chiaveUnGiocatore = chiave::MosseSS,
            .chiavePiuGiocatori = chiave::MosseSSGiocatori,
            .contenuto = {Filmato, Filmato},
            .tessera = {"ShockwaveFlash1", "ShockwaveFlash2"},
            .animazione = {nullptr, nullptr},
            .coperte = true,
            .attesaAttivazione = true,
            .nascondePrima = true,
            .evidenzaAllAttivazione = true,
            .mostra = {true, true},
            .cerca = {false, false},
            .gifAllaScoperta = false,
            .animazioneBreve = false,
            .tasti = TastiDa::Scansione,
            .scansione = {.presente = true, .left = 0, .top = 0, .width = 255, .height = 255, .bordo = 0, .sfondo = true},
            .timer2 = {.presente = true, .intervallo = 20, .attivo = true, .perModo = {Accendi, Accendi, Accendi, Accendi}},
            .uscita = {.spegneTimer2 = true, .riaccendeTimer2 = true, .riaccendeTimer2AlNo = true},
        },
        {
            .codice = Codice::PS,
            .finestra = finestre::FormmemPS,
            .chiaveFileMancante = chiave::FileMancantePS,
            .chiaveUnGiocatore = chiave::MossePS,
            .chiavePiuGiocatori = chiave::MossePS,
            .contenuto = {Parola, Filmato},
            .tessera = {"FrameTessera1", "ShockwaveFlash1"},
            .animazione = {nullptr, nullptr},
            .coperte = true,
            .attesaAttivazione = false,
            .nascondePrima = false,
            .evidenzaAllAttivazione = true,
            .mostra = {true, true},
            .cerca = {false, false},
            .gifAllaScoperta = false,
            .animazioneBreve = false,
            .tasti = TastiDa::Scansione,
            .scansione = {.presente = true, .left = 0, .top = 0, .width = 255, .height = 255, .bordo = 0, .sfondo = true},
            .timer2 = {.presente = true, .intervallo = 20, .attivo = true, .perModo = {Spegni, Accendi, Accendi, Accendi}},
            .uscita = {.spegneTimer2 = true, .riaccendeTimer2AlNo = true},
        },
        {
            .codice = Codice::GG,
            .finestra = finestre::FormmemGG,
            .chiaveFileMancante = chiave::FileMancanteGG,
            .chiaveUnGiocatore = chiave::MosseGG,
            .chiavePiuGiocatori = chiave::MosseGGGiocatori,
            .contenuto = {Immagine, Immagine},
            .tessera = {"Image1", "Image2"},
            .animazione = {"TMaxAni1", "TMaxAni2"},
            .coperte = true,
            .attesaAttivazione = true,
            .nascondePrima = true,
            .evidenzaAllAttivazione = false,
            .mostra = {false, false},
            .cerca = {true, true},
            .gifAllaScoperta = true,
            .animazioneBreve = false,
            .tasti = TastiDa::ScansioneInTastiera,
            .scansione = {.presente = true, .left = 10080, .top = 1080, .width = 375, .height = 615, .bordo = 1, .sfondo = false},
            .timer2 = {.presente = true, .intervallo = 10, .attivo = false, .perModo = {Lascia, Lascia, Lascia, Accendi}},
            .uscita = {.topLabelNo = 360},
        },
        {
            .codice = Codice::PG,
            .finestra = finestre::FormmemPG,
            .chiaveFileMancante = chiave::FileMancantePG,
            .chiaveUnGiocatore = chiave::MossePG,
            .chiavePiuGiocatori = chiave::MossePG,
            .contenuto = {Parola, Immagine},
            .tessera = {"FrameTessera1", "Image2"},
            .animazione = {nullptr, "TMaxAni1"},
            .coperte = true,
            .attesaAttivazione = true,
            .nascondePrima = false,
            .evidenzaAllAttivazione = false,
            .mostra = {true, false},
            .cerca = {false, true},
            .gifAllaScoperta = false,
            .animazioneBreve = false,
            .tasti = TastiDa::ScansioneInTastiera,
            .scansione = {.presente = true, .left = 9720, .top = 3840, .width = 375, .height = 615, .bordo = 1, .sfondo = false},
            .timer2 = {.presente = true, .intervallo = 10, .attivo = true, .perModo = {Lascia, Lascia, Lascia, Lascia}},
            .uscita = {},
        },
        {
            .codice = Codice::GGCS,
            .finestra = finestre::FormmemGGCS,
            .chiaveFileMancante = chiave::FileMancanteGGCS,
            .chiaveUnGiocatore = chiave::MosseGGCS,
            .chiavePiuGiocatori = chiave::MosseGGCSGiocatori,
            .contenuto = {Immagine, Immagine},
            .tessera = {"Image1", "Image2"},
            .animazione = {"TMaxAni1", "TMaxAni2"},
            .coperte = false,
            .attesaAttivazione = false,
            .nascondePrima = true,
            .evidenzaAllAttivazione = false,
            .mostra = {true, true},
            .cerca = {false, false},
            .gifAllaScoperta = true,
            .animazioneBreve = true,
            .tasti = TastiDa::Finestra,
            .scansione = {},
            .timer2 = {},
            .uscita = {},
        },
    }};
}

// Being constexpr, the table can be inspected by the static_asserts below and needs no
// initialisation at run time.
constexpr std::array<Variante, 5> kVarianti = righe();

// Row i is the board of code i, so that a code reaches its row by index.
constexpr bool righeInOrdine()
{
    // For example, row 2 must carry Codice::GG, whose underlying value is 2. Otherwise
    // variante(Codice::GG) would return another board's row.
    for (std::size_t i = 0; i < kVarianti.size(); ++i)
        if (static_cast<std::size_t>(kVarianti[i].codice) != i)
            return false;
    return true;
}
// Reordering the rows in righe(), or the enumerators of BoardKind, stops the build here.
static_assert(righeInOrdine(), "the boards' rows follow the order of Codice");

// A tile with an animated player is a picture; a word is always the first
// tile; a board without a scanning picture has no focus timer either, and its
// exit confirmation switches none.
constexpr bool righeCoerenti()
{
    // A failing check anywhere makes the function return false, and the static_assert below then
    // breaks the build.
    for (const Variante& v : kVarianti) {
        for (std::size_t lato = 0; lato < 2; ++lato) {
            // An animated player name is set exactly when the tile is a picture. For example, PG
            // side 0 is a word with nullptr and passes, while side 1 is a picture with "TMaxAni1"
            // and also passes.
            if ((v.animazione[lato] != nullptr) != (v.contenuto[lato] == Contenuto::Immagine))
                return false;
            // Every tile needs a control array name, since tileSizes and the board look them up by
            // name.
            if (v.tessera[lato] == nullptr)
                return false;
        }
        // A word can only be the first tile, which is why Variante::parole() looks at contenuto[0]
        // alone.
        if (v.contenuto[1] == Contenuto::Parola)
            return false;
        // The scanning picture and its focus timer come as a pair. GGCS has neither, and the other
        // four boards have both.
        if (v.scansione.presente != v.timer2.presente)
            return false;
        // An exit confirmation may switch Timer2 off or on only on a board that has Timer2.
        if ((v.uscita.spegneTimer2 || v.uscita.riaccendeTimer2 || v.uscita.riaccendeTimer2AlNo) && !v.timer2.presente)
            return false;
    }
    return true;
}
// Both checks run in the compiler, so an incoherent row never reaches the engine.
static_assert(righeCoerenti(), "each board's row is whole");

} // namespace

// Returns a reference into the static table, valid for the whole run of the program.
const Variante& variante(Codice codice)
{
    // The code's underlying value is the row index. For example, Codice::PG is 3 and gives
    // kVarianti[3].
    const auto riga = static_cast<std::size_t>(codice);
    // A value outside 0..4, including a negative one that the cast to size_t turns into a huge
    // index, fails this test and falls through to the fault below.
    if (riga < kVarianti.size())
        return kVarianti[riga];
    // Every board has its row: a code without one is a fault of the
    // program, counted as one; the first board stands in for it.
    Dispatch::fault(QStringLiteral("BoardEngine"), QStringLiteral("variante"),
                    QStringLiteral("no board has the code %1").arg(static_cast<int>(codice)));
    // Row 0 is the SS board. The caller still receives a valid row after the fault is reported.
    return kVarianti[0];
}

// Callers that need every board, for example to find one by window name, iterate this array in the
// order of Codice.
const std::array<Variante, 5>& varianti() { return kVarianti; }

} // namespace zv::board
