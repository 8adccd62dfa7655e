// Keyboard and scanning input of the boards: the cursor's steps, the keys of
// each mode on every board, the highlight, the restart rule, the automatic
// step and the focus timer.
#include "board/BoardInput.h"
#include "board/FormPremio.h"
#include "platform/forms/Units.h"

#include "TavoloTastiFixture.h"

#include <QApplication>
#include <QKeyEvent>

#include <set>

using namespace zv;
using namespace zv::board;
using zv::test::postiDi;
using zv::test::TavoloTasti;

namespace {

// Builds the "is covered" test the step functions take: a place counts as covered unless it is in
// the set, which is copied into the lambda so the test stays valid after the caller's set is gone.
std::function<bool(int)> copertiTranne(std::set<int> scoperti)
{
    return [scoperti](int k) { return !scoperti.count(k); };
}

} // namespace

// ---- Steps without a window ----------------------------------------------------

TEST(PassiDelCursore, StepsLandOnTheNextCoveredPlaceAndWrap)
{
    // One row per step call: from place da on a board of N places in the given number of columns,
    // with the places in scoperti uncovered, the step must land on atteso.
    struct Caso {
        const char* nome;
        char passo; // A forward, I backward, S column up, G column down
        int da, N, colonne;
        std::set<int> scoperti;
        int atteso;
    };
    // Column steps move by one row, that is by the column count, and wrap within the column. For
    // example, 12 places in 4 columns, up from 1 gives 1 - 4 = -3, which wraps to 9 in the bottom
    // row; with 4 places in 2 columns, up from 0 gives -2, which wraps to 2.
    const Caso casi[] = {
        {"forward", 'A', 2, 12, 4, {}, 3},
        {"forward from the last wraps to 0", 'A', 11, 12, 4, {}, 0},
        {"forward from the end of a row", 'A', 3, 12, 4, {}, 4},
        {"forward skips uncovered places", 'A', 2, 12, 4, {3, 4, 5}, 6},
        {"forward from before the first place", 'A', -1, 12, 4, {0}, 1},
        {"forward examines the start last", 'A', 5, 12, 4, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}, 5},
        {"backward", 'I', 5, 12, 4, {}, 4},
        {"backward from 0 wraps to the last", 'I', 0, 12, 4, {}, 11},
        {"backward skips uncovered places", 'I', 0, 12, 4, {11, 10}, 9},
        {"up from the top row wraps to the bottom", 'S', 1, 12, 4, {}, 9},
        {"up skips an uncovered place", 'S', 1, 12, 4, {9}, 5},
        {"down from the bottom row wraps to the top", 'G', 9, 12, 4, {}, 1},
        {"down within the column", 'G', 2, 12, 4, {}, 6},
        {"4 tiles: up from 0 goes to 2", 'S', 0, 4, 2, {}, 2},
        {"4 tiles: down from 3 goes to 1", 'G', 3, 4, 2, {}, 1},
        {"column alone in play comes back to the start", 'S', 1, 12, 4, {5, 9}, 1},
        // No covered place in the column: after five misses one more move,
        // then the forward step from there (1 -> 19 13 7 1 19, 13, then 14..).
        {"an empty column ends on the forward step", 'S', 1, 24, 6, {1, 7, 13, 19, 14, 15}, 16},
    };
    // Each row builds its own covered test. r starts at -99, so a row with a step letter the
    // switch does not know fails the comparison instead of passing by chance.
    for (const Caso& c : casi) {
        const auto coperto = copertiTranne(c.scoperti);
        int r = -99;
        switch (c.passo) {
        case 'A':
            r = passoAvanti(c.da, c.N, coperto);
            break;
        case 'I':
            r = passoIndietro(c.da, c.N, coperto);
            break;
        case 'S':
            // The same function serves both column directions: -1 moves up a row and +1 moves
            // down.
            r = passoColonna(c.da, c.N, c.colonne, -1, coperto);
            break;
        case 'G':
            r = passoColonna(c.da, c.N, c.colonne, 1, coperto);
            break;
        }
        EXPECT_EQ(r, c.atteso) << c.nome;
    }
}

// When no place is covered, no step finds a target, so each one returns its starting place; the
// last call shows this also holds for a board of zero places.
TEST(PassiDelCursore, WithNoCoveredPlaceTheCursorStays)
{
    const auto nessuno = [](int) { return false; };
    EXPECT_EQ(passoAvanti(3, 12, nessuno), 3);
    EXPECT_EQ(passoIndietro(3, 12, nessuno), 3);
    EXPECT_EQ(passoColonna(3, 12, 4, -1, nessuno), 3);
    EXPECT_EQ(passoColonna(3, 12, 4, 1, nessuno), 3);
    EXPECT_EQ(passoAvanti(0, 0, nessuno), 0) << "a board with no places";
}

// The key codes are Windows virtual-key values: 32 Space, 13 Enter, 37 to 40 Left, Up, Right and
// Down, 27 Escape, 65 the letter A. In mode 1 Space steps and Enter picks, in mode 2 only Space
// acts and it picks, in mode 3 the arrows move and Enter picks, and in mode 0 no key acts.
TEST(TastiDeiModi, EachModeTakesOnlyItsOwnKeys)
{
    struct Caso {
        int modo, tasto;
        Azione atteso;
    };
    const Caso casi[] = {
        {1, 32, Azione::Avanti},  {1, 13, Azione::Scelta},  {1, 37, Azione::Nessuna}, {1, 40, Azione::Nessuna},
        {2, 32, Azione::Scelta},  {2, 13, Azione::Nessuna}, {2, 39, Azione::Nessuna}, {3, 37, Azione::Indietro},
        {3, 38, Azione::Su},      {3, 39, Azione::Avanti},  {3, 40, Azione::Giu},     {3, 13, Azione::Scelta},
        {3, 32, Azione::Nessuna}, {0, 32, Azione::Nessuna}, {0, 13, Azione::Nessuna}, {0, 39, Azione::Nessuna},
        {1, 65, Azione::Nessuna}, {3, 27, Azione::Nessuna},
    };
    // The mode is passed as its raw number cast to ModoInput, the same way the tables store it.
    for (const Caso& c : casi)
        EXPECT_EQ(azione(static_cast<ModoInput>(c.modo), c.tasto), c.atteso) << "mode " << c.modo << " key " << c.tasto;
}

// Decides where each board listens for keys: SS and PS only at the scanning picture and GGCS only
// at the window, in every mode, while GG and PG listen at the window in modes 1 and 2 and at the
// picture in mode 3.
TEST(TastiDeiModi, KeysArriveAtTheWindowOrAtTheScanningPictureByBoardAndMode)
{
    using S = Sorgente;
    for (int m = 1; m <= 3; ++m) {
        const auto modo = static_cast<ModoInput>(m);
        EXPECT_TRUE(gestisce(Codice::SS, S::PictureScansione, modo));
        EXPECT_FALSE(gestisce(Codice::SS, S::Finestra, modo));
        EXPECT_TRUE(gestisce(Codice::PS, S::PictureScansione, modo));
        EXPECT_FALSE(gestisce(Codice::PS, S::Finestra, modo));
        EXPECT_TRUE(gestisce(Codice::GGCS, S::Finestra, modo));
        EXPECT_FALSE(gestisce(Codice::GGCS, S::PictureScansione, modo));
        for (Codice c : {Codice::GG, Codice::PG}) {
            EXPECT_EQ(gestisce(c, S::Finestra, modo), m != 3);
            EXPECT_EQ(gestisce(c, S::PictureScansione, modo), m == 3);
        }
    }
}

// ---- Keys on the board windows ----------------------------------------------------

// The cursor after a sequence of keys, on every board, 12 tiles in 4
// columns, all covered.
TEST_F(TavoloTasti, KeysMoveTheCursorAndTheHighlightOnEveryBoard)
{
    // In atteso, -2 marks the case where the cursor stays on 0 with nothing highlighted, as in
    // mode 0.
    struct Caso {
        const char* nome;
        int modo;
        std::vector<int> tasti;
        int atteso; // cursor; -1: nothing highlighted, cursor before place 0 (11)
    };
    // Twelve Spaces from place 0: the first eleven reach 11, and the twelfth wraps back to 0.
    const std::vector<int> spazio12(12, Qt::Key_Space);
    const Caso casi[] = {
        {"mode 1: the deal highlights place 0", 1, {}, 0},
        {"mode 1: Space three times", 1, {Qt::Key_Space, Qt::Key_Space, Qt::Key_Space}, 3},
        {"mode 1: from place 11 Space goes to 0", 1, spazio12, 0},
        {"mode 1: arrows do nothing", 1, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}, 0},
        {"mode 3: Up from 1 goes to 9", 3, {Qt::Key_Right, Qt::Key_Up}, 9},
        {"mode 3: Down from 9 goes to 1", 3, {Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}, 1},
        {"mode 3: Left from 0 goes to 11", 3, {Qt::Key_Left}, 11},
        {"mode 3: Right from 3 goes to 4", 3, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 4},
        {"mode 3: Space does nothing", 3, {Qt::Key_Space}, 0},
        {"mode 2: no key moves the highlight", 2, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, -1},
        {"mode 0: every key is ignored", 0, {Qt::Key_Space, Qt::Key_Right, Qt::Key_Return}, -2},
    };
    // Each board is crossed with each case, and every case opens a fresh board in its own mode, so
    // no cursor or highlight carries over from the case before.
    for (Codice c : zv::test::kTavoli) {
        for (const Caso& k : casi) {
            Formmem& f = apri(c, k.modo);
            for (int t : k.tasti)
                tasto(f, t);
            const std::string dove = std::string(zv::test::nomeDi(c)) + ": " + k.nome;
            // None of these key sequences includes a pick that reaches a place, so no turn may be
            // open afterwards.
            EXPECT_TRUE(f.motore.turnOpen() == false) << dove << " (no key picked)";
            // The negative atteso values pick which cursor position is expected; only atteso of 0
            // or more names a place that should be highlighted.
            if (k.atteso == -1) {
                EXPECT_EQ(f.motore.cursor(), 11) << dove;
            } else if (k.atteso >= 0) {
                EXPECT_EQ(f.motore.cursor(), k.atteso) << dove;
            } else {
                EXPECT_EQ(f.motore.cursor(), 0) << dove;
            }
            // On GGCS the highlight is the frame shape, so the check is that the frame sits around
            // the cursor's place and that no place is coloured.
            if (c == Codice::GGCS) {
                // The face-up board always highlights with the frame.
                const ShapeControl& s = f.control<ShapeControl>("ShapeRiquadro");
                if (k.atteso >= 0) {
                    EXPECT_TRUE(s.visible()) << dove;
                    // The border width is in pixels and the positions are in twips, so the width
                    // is converted before it is compared; the frame's corner lies one border width
                    // above and to the left of the place.
                    const double w = s.borderWidth() * twipsPerPixel();
                    EXPECT_DOUBLE_EQ(s.left(), f.ctl("FramePosto", k.atteso).left() - w) << dove;
                    EXPECT_DOUBLE_EQ(s.top(), f.ctl("FramePosto", k.atteso).top() - w) << dove;
                }
                EXPECT_TRUE(evidenziati(f).empty()) << dove;
            } else {
                // The covered boards colour the cursor's place instead: exactly that one place, or
                // none when nothing is highlighted, and the frame stays hidden.
                const std::vector<int> attesi = k.atteso >= 0 ? std::vector<int>{k.atteso} : std::vector<int>{};
                EXPECT_EQ(evidenziati(f), attesi) << dove;
                EXPECT_FALSE(f.ctl("ShapeRiquadro").visible()) << dove;
            }
            f.unload();
        }
    }
}

// A profile edited by hand may hold a mode outside the four: the board plays
// it as the mouse mode, as the settings window shows it.
TEST_F(TavoloTasti, AModeOutsideTheFourIsPlayedAsTheMouseMode)
{
    // A snapshot of everything the input mode could change on a board. The defaulted == compares
    // every field, so any difference between an out-of-range mode and mode 0 makes the comparison
    // fail.
    struct Stato {
        int cursore;
        bool timer1, timer2;
        ColorRef colore;
        int puntatore;
        bool operator==(const Stato&) const = default;
    };
    for (Codice c : zv::test::kTavoli) {
        // Opens the board in the given mode, presses the keys of every mode, records the state and
        // unloads the board, so each mode starts from a fresh deal.
        auto stato = [&](int modo) {
            Formmem& f = apri(c, modo);
            for (int t : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
                tasto(f, t);
            const std::string dove = std::string(zv::test::nomeDi(c)) + " mode " + std::to_string(modo);
            EXPECT_EQ(f.motore.inputMode(), ModoInput::Mouse) << dove;
            EXPECT_FALSE(f.motore.turnOpen()) << dove << ": a key picked";
            // Some boards may have no Timer2; find then returns null and the timer counts as
            // disabled, which keeps the snapshots comparable across boards.
            const Control* t2 = f.find(QStringLiteral("Timer2"));
            const Control& posto = f.ctl("FramePosto", 0);
            const Stato s{f.motore.cursor(), f.ctl("Timer1").enabled(), t2 && t2->enabled(), posto.backColor(),
                          posto.mousePointer()};
            f.unload();
            return s;
        };
        // Mode 0 is the reference; the modes 7 and -1 must give exactly the same snapshot.
        const Stato mouse = stato(0);
        EXPECT_TRUE(stato(7) == mouse) << zv::test::nomeDi(c);
        EXPECT_TRUE(stato(-1) == mouse) << zv::test::nomeDi(c);
        // On the covered boards the mouse mode also leaves the tiles in their plain colour, with
        // no highlight.
        if (c != Codice::GGCS) {
            EXPECT_EQ(mouse.colore, static_cast<ColorRef>(zv::test::kColoreTessere)) << zv::test::nomeDi(c);
        }
    }
}

// SS takes keys at its scanning picture. Shift must not stop a step, and a held key must act only
// once: on its final release, not on the auto-repeated events.
TEST_F(TavoloTasti, ShiftIsIgnoredAndAHeldKeyActsOnceOnRelease)
{
    Formmem& f = apri(Codice::SS, 1);
    tasto(f, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(f.motore.cursor(), 1) << "Shift+Space steps like Space";

    // Space held down: repeated presses and releases flagged as auto-repeat,
    // then the real release.
    Control& p = f.ctl("PictureScansione");
    // The key events are sent straight to the picture's widget, so the picture needs the focus the
    // way it would have it in play.
    p.setFocus();
    auto invia = [&](QEvent::Type tipo, bool ripetuto) {
        // The last constructor argument is Qt's auto-repeat flag, which marks the key events that
        // a held key generates.
        QKeyEvent e(tipo, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), ripetuto);
        QApplication::sendEvent(p.widget(), &e);
    };
    // The first press leaves the cursor on 1, where the Shift+Space left it; then three
    // auto-repeated release and press pairs follow, and only the real release moves the cursor
    // from 1 to 2.
    invia(QEvent::KeyPress, false);
    EXPECT_EQ(f.motore.cursor(), 1) << "nothing on the press";
    for (int i = 0; i < 3; ++i) {
        invia(QEvent::KeyRelease, true);
        invia(QEvent::KeyPress, true);
    }
    invia(QEvent::KeyRelease, false);
    EXPECT_EQ(f.motore.cursor(), 2);
}

// On each board, the pick key of each scanning mode brings the cursor to place 1 and then picks
// it.
TEST_F(TavoloTasti, PickKeysPickThePlaceUnderTheCursor)
{
    struct Caso {
        int modo;
        int tastoScelta;
    };
    for (Codice c : zv::test::kTavoli) {
        for (const Caso k : {Caso{1, Qt::Key_Return}, Caso{2, Qt::Key_Space}, Caso{3, Qt::Key_Return}}) {
            Formmem& f = apri(c, k.modo);
            const std::string dove = std::string(zv::test::nomeDi(c)) + " mode " + std::to_string(k.modo);
            // Mode 2 has no step key: the first timer tick highlights place 0 and the second moves
            // to 1. Mode 3 steps with Right, mode 1 with Space.
            if (k.modo == 2) {
                test::tick(f.ctl("Timer1")); // the first step highlights place 0
                test::tick(f.ctl("Timer1"));
            } else {
                tasto(f, k.modo == 3 ? Qt::Key_Right : Qt::Key_Space);
            }
            ASSERT_EQ(f.motore.cursor(), 1) << dove;
            suoni.clear();
            tasto(f, k.tastoScelta);
            EXPECT_FALSE(f.ctl("FramePosto", 1).visible()) << dove;
            EXPECT_TRUE(f.motore.turnOpen()) << dove;
            // A sound is heard exactly when the picked place has a sound of its own.
            EXPECT_EQ(suoni.played().isEmpty(), f.motore.placeSound(1).isEmpty()) << dove << ": the tile's own sound";
            if (k.modo == 3) {
                // After a first pick the cursor moves on to the next covered place.
                EXPECT_EQ(f.motore.cursor(), 2) << dove;
            } else {
                // Without the restart rule the cursor rests on the uncovered
                // place, and a second pick there changes nothing.
                EXPECT_EQ(f.motore.cursor(), 1) << dove;
                // Without the restart rule the cursor stays on the uncovered place 1. Picking it
                // again keeps the turn open and plays nothing, so a place cannot be picked twice
                // in one turn.
                suoni.clear();
                tasto(f, k.tastoScelta);
                EXPECT_TRUE(f.motore.turnOpen()) << dove;
                EXPECT_TRUE(suoni.played().isEmpty()) << dove;
            }
            f.unload();
        }
    }
}

// A found pair is taken out of the walk: with 12 places and 2 of them found, twelve Right steps
// must visit only the 10 covered places.
TEST_F(TavoloTasti, StepsSkipPlacesUncoveredOrFound)
{
    for (Codice c : zv::test::kTavoli) {
        Formmem& f = apri(c, 3);
        // Find the pair on places 1 and its partner with the mouse.
        const int p = f.ctl("FramePosto", 1).tag().toInt();
        const auto [a, b] = postiDi(f, p);
        test::click(f.ctl("FramePosto", a));
        test::click(f.ctl("FramePosto", b));
        ASSERT_EQ(f.ctl("FramePosto", a).tag(), board::kTrovata);
        // Walk right through every place: found places are never reached.
        f.motore.moveCursor(0);
        std::set<int> visti;
        for (int i = 0; i < 12; ++i) {
            tasto(f, Qt::Key_Right);
            visti.insert(f.motore.cursor());
        }
        EXPECT_EQ(visti.size(), 10u) << zv::test::nomeDi(c);
        EXPECT_FALSE(visti.count(a)) << zv::test::nomeDi(c);
        EXPECT_FALSE(visti.count(b)) << zv::test::nomeDi(c);
        f.unload();
    }
}

// The restart rule is checked for modes 1 and 2 on SS, GG and GGCS, each mode with and without the
// rule.
TEST_F(TavoloTasti, RestartRuleAfterAPickInTheScanningModes)
{
    struct Caso {
        int modo;
        bool riparti;
    };
    for (Codice c : {Codice::SS, Codice::GG, Codice::GGCS}) {
        for (const Caso k : {Caso{1, true}, Caso{1, false}, Caso{2, true}, Caso{2, false}}) {
            profilo().RipartiDallInizio = k.riparti;
            Formmem& f = apri(c, k.modo);
            const std::string dove =
                std::string(zv::test::nomeDi(c)) + " mode " + std::to_string(k.modo) + (k.riparti ? " restart" : "");
            // Both branches bring the cursor to place 2: three ticks highlight 0, 1 and 2, while
            // the deal already highlights 0 in mode 1 and two Spaces move it to 2.
            if (k.modo == 2) {
                test::tick(f.ctl("Timer1"));
                test::tick(f.ctl("Timer1"));
                test::tick(f.ctl("Timer1"));
            } else {
                tasto(f, Qt::Key_Space);
                tasto(f, Qt::Key_Space);
            }
            ASSERT_EQ(f.motore.cursor(), 2) << dove;
            // The pick key is Enter in mode 1 and Space in mode 2.
            tasto(f, k.modo == 1 ? Qt::Key_Return : Qt::Key_Space);
            EXPECT_FALSE(f.ctl("FramePosto", 2).visible()) << dove;
            // With the rule, the cursor goes back to 11, the position before place 0 that the step
            // functions wrap from; without it, it stays on the picked place 2.
            EXPECT_EQ(f.motore.cursor(), k.riparti ? 11 : 2) << dove;
            if (k.riparti) {
                EXPECT_TRUE(evidenziati(f).empty()) << dove;
                // The restart also clears any highlight and any special mouse pointer left on the
                // places.
                for (int i = 0; i < board::kPosti; ++i)
                    EXPECT_EQ(f.ctl("FramePosto", i).mousePointer(), vbDefault) << dove;
            }
            // The next step lands on the first covered place from place 0.
            if (k.modo == 2)
                test::tick(f.ctl("Timer1"));
            else
                tasto(f, Qt::Key_Space);
            // From 11, a forward step wraps to 0; from 2 it goes on to 3.
            EXPECT_EQ(f.motore.cursor(), k.riparti ? 0 : 3) << dove;
            f.unload();
        }
    }
}

// With the restart rule, Enter in mode 1 picks place 0 and moves the cursor to 11, so a second
// Enter picks place 11 without any step in between.
TEST_F(TavoloTasti, EnterAfterTheRestartPicksTheLastPlace)
{
    profilo().RipartiDallInizio = true;
    Formmem& f = apri(Codice::PG, 1);
    tasto(f, Qt::Key_Return); // picks place 0, then the cursor goes before place 0
    ASSERT_EQ(f.motore.cursor(), 11);
    suoni.clear();
    duranteAttesa = [] {};
    tasto(f, Qt::Key_Return);
    EXPECT_FALSE(f.motore.turnOpen()) << "place 11 was the second pick of the turn";
    // The second pick still plays sounds.
    EXPECT_FALSE(suoni.played().isEmpty());
}

// With the frame turned on and a width of 9, every board highlights with the frame rather than
// with a colour.
TEST_F(TavoloTasti, FrameHighlightAroundTheCursorAndLeftBehindByAPick)
{
    profilo().UsaRiquadro = true;
    profilo().SpessoreRiquadro = 9;
    for (Codice c : zv::test::kTavoli) {
        Formmem& f = apri(c, 1);
        const std::string dove = zv::test::nomeDi(c);
        tasto(f, Qt::Key_Space);
        const ShapeControl& s = f.control<ShapeControl>("ShapeRiquadro");
        const Control& p = f.ctl("FramePosto", 1);
        EXPECT_TRUE(s.visible()) << dove;
        EXPECT_EQ(s.borderWidth(), 9) << dove;
        EXPECT_EQ(s.borderColor(), static_cast<ColorRef>(zv::test::kColoreEvidenziate)) << dove;
        // A ring 9 pixels wide all round the place, just outside it.
        const double w = 9 * twipsPerPixel();
        EXPECT_DOUBLE_EQ(s.left(), p.left() - w) << dove;
        EXPECT_DOUBLE_EQ(s.top(), p.top() - w) << dove;
        EXPECT_DOUBLE_EQ(s.width(), p.width() + 2 * w) << dove;
        EXPECT_DOUBLE_EQ(s.height(), p.height() + 2 * w) << dove;
        EXPECT_TRUE(evidenziati(f).empty()) << dove << ": no colour highlight with the frame";
        // A pick leaves the frame around the uncovered tile until the next step.
        tasto(f, Qt::Key_Return);
        EXPECT_FALSE(p.visible()) << dove;
        EXPECT_TRUE(s.visible()) << dove;
        EXPECT_DOUBLE_EQ(s.left(), p.left() - w) << dove;
        tasto(f, Qt::Key_Space);
        EXPECT_DOUBLE_EQ(s.left(), f.ctl("FramePosto", 2).left() - w) << dove;
        f.unload();
    }
}

// A speed of 4 gives 4 quarter seconds, so the interval is 4 × 250 = 1000 ms.
TEST_F(TavoloTasti, AutomaticStepEveryQuarterSecondsTimesTheSpeed)
{
    profilo().VelocitaScansione = 4;
    Formmem& f = apri(Codice::GG, 2);
    TimerControl& t1 = f.control<TimerControl>("Timer1");
    EXPECT_EQ(t1.interval(), 1000);
    EXPECT_TRUE(evidenziati(f).empty()) << "nothing highlighted before the first step";
    ASSERT_TRUE(test::tick(t1));
    EXPECT_EQ(evidenziati(f), std::vector<int>{0});
    test::tick(t1);
    EXPECT_EQ(evidenziati(f), std::vector<int>{1});

    // A pick holds the steps while its pair is judged, and starts them again.
    tasto(f, Qt::Key_Space);
    bool fermoDuranteAttesa = false;
    int postoDuranteAttesa = -1;
    // Runs inside the judging wait: it records whether Timer1 is stopped and where the cursor is,
    // then tries a timer tick and a key, neither of which should act.
    duranteAttesa = [&] {
        fermoDuranteAttesa = !t1.enabled();
        postoDuranteAttesa = f.motore.cursor();
        test::tick(t1);          // the stopped timer does not step
        tasto(f, Qt::Key_Space); // and a key is lost
    };
    // The tick moves the cursor from 1 to 2, and Space picks place 2 as the second pick of the
    // turn, which starts the judging wait.
    test::tick(t1);
    tasto(f, Qt::Key_Space);
    EXPECT_TRUE(fermoDuranteAttesa);
    EXPECT_EQ(postoDuranteAttesa, 2);
    EXPECT_TRUE(t1.enabled());
    // The cursor is still on 2 after the wait, so neither the tick nor the Space sent during the
    // wait had an effect later.
    EXPECT_EQ(f.motore.cursor(), 2) << "the key pressed during the judging was lost";
    EXPECT_FALSE(f.motore.turnOpen());
    f.unload();
}

TEST_F(TavoloTasti, AutomaticStepOnlyInModeTwoAndNotAfterTheGameIsOver)
{
    Formmem& f = apri(Codice::PG, 1);
    // The timer handler is called directly; in mode 1 it must leave the cursor where it is.
    f.Timer1_Timer();
    EXPECT_EQ(f.motore.cursor(), 0) << "mode 1: the timer does not step";
    f.unload();

    // The game played to its end: in the wait before the prize window the
    // game is over, and neither the scanning step nor a key acts.
    Formmem& g = apri(Codice::SS, 2, 4, 2);
    test::tick(g.ctl("Timer1"));
    ASSERT_EQ(g.motore.cursor(), 0);
    const auto a = postiDi(g, 0), b = postiDi(g, 1);
    // The clicks find pair 0 and uncover one place of pair 1; the click on the last place later
    // ends the game.
    for (int k : {a.first, a.second, b.first})
        test::click(g.ctl("FramePosto", k));
    bool finita = false, evidenza = true, scelta = true;
    int cursore = -1, dopo = -2;
    // The hook reinstalls itself and returns until gameOver holds, so it acts only in the first
    // wait after the game is over.
    std::function<void()> primaDelPremio = [&] {
        if (!g.motore.gameOver()) {
            duranteAttesa = primaDelPremio;
            return;
        }
        finita = true;
        // No place keeps a highlight, so that a new one shows.
        for (int k = 0; k < kPosti; ++k)
            g.ctl("FramePosto", k).setBackColor(zv::test::kColoreTessere);
        cursore = g.motore.cursor();
        test::tick(g.ctl("Timer1"));
        evidenza = !evidenziati(g).empty();
        tasto(g, Qt::Key_Space);
        dopo = g.motore.cursor();
        scelta = g.motore.turnOpen();
    };
    duranteAttesa = primaDelPremio;
    // The prize window is closed with its button as soon as it shows modally, so the final click
    // can return.
    test::whenModal(FormPremio::get(), [] { test::click(FormPremio::get().ctl("Command1")); });
    test::click(g.ctl("FramePosto", b.second));
    // Clears the hook so that no later wait runs it.
    duranteAttesa = nullptr;
    ASSERT_TRUE(finita) << "the game did not end";
    EXPECT_FALSE(evidenza) << "the scanning step highlighted a place after the game was over";
    EXPECT_EQ(dopo, cursore);
    EXPECT_FALSE(scelta) << "no key picks once the game is over";
    g.unload();
}

// Uses mode 3. After the set file is removed, activate deals nothing; keys must then move no
// cursor and highlight no place.
TEST_F(TavoloTasti, ABoardWithoutPlacesTakesNoKey)
{
    // A game is dealt and its input enabled; the board is activated again
    // and its set file is gone: nothing is dealt, the places are hidden, and
    // the input of the earlier game is still enabled.
    Formmem& f = apri(Codice::GG, 3);
    ASSERT_TRUE(f.motore.takingInput());
    ASSERT_EQ(f.motore.tilesFound(), 0);
    // Removing the chosen set file makes the next activation find nothing to deal.
    ASSERT_TRUE(QFile::remove(partita().FileMemoryScelto));
    f.motore.activate();
    ASSERT_TRUE(f.motore.takingInput());
    for (int k = 0; k < kPosti; ++k)
        ASSERT_FALSE(f.ctl("FramePosto", k).visible()) << k;
    for (int t : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return})
        tasto(f, t);
    EXPECT_EQ(f.motore.cursor(), 0);
    EXPECT_TRUE(evidenziati(f).empty());
}

// mnuEsci opens the exit confirmation with the focus on CommandSi. A tick of the focus timer must
// not take that focus back to the board while the confirmation is open.
TEST_F(TavoloTasti, FocusTimerLeavesTheKeysToTheConfirmationUntilItIsAnswered)
{
    // PS keeps its focus timer off while the confirmation is shown.
    for (Codice c : {Codice::SS, Codice::GG, Codice::PG}) {
        Formmem& f = apri(c, 3);
        test::click(f.ctl("mnuEsci"));
        ASSERT_TRUE(f.ctl("CommandSi").hasFocus()) << zv::test::nomeDi(c);
        ASSERT_TRUE(test::tick(f.ctl("Timer2"))) << zv::test::nomeDi(c);
        EXPECT_TRUE(f.ctl("CommandSi").hasFocus()) << zv::test::nomeDi(c);
        // The arrow keys move between the choices, not the board's cursor.
        tasto(f, Qt::Key_Left);
        EXPECT_TRUE(f.ctl("CommandNo").hasFocus()) << zv::test::nomeDi(c);
        EXPECT_EQ(f.motore.cursor(), 0) << zv::test::nomeDi(c);
        // Once answered, the focus timer gives the keys back to the board.
        tasto(f, Qt::Key_Return);
        ASSERT_FALSE(f.ctl("FrameUscita").visible()) << zv::test::nomeDi(c);
        EXPECT_EQ(f.motore.cursor(), 0) << zv::test::nomeDi(c) << ": Enter on \"No\" picked a place too";
        // With the confirmation gone, the focus timer returns the focus to the scanning picture,
        // and Right steps the cursor again.
        tasto(f, Qt::Key_Right);
        EXPECT_TRUE(f.ctl("PictureScansione").hasFocus()) << zv::test::nomeDi(c);
        EXPECT_EQ(f.motore.cursor(), 1) << zv::test::nomeDi(c);
        f.unload();
    }
}

// After the confirmation is dismissed with the mouse, the focus stays on a button; keys sent to
// the window must still reach the board's cursor.
TEST_F(TavoloTasti, ScanningKeysWorkWhicheverControlHasTheFocus)
{
    // GG in the scanning modes and GGCS in every mode take keys at the
    // window.
    for (auto [c, modo] : {std::pair{Codice::GG, 1}, std::pair{Codice::GGCS, 1}, std::pair{Codice::GGCS, 3}}) {
        Formmem& f = apri(c, modo);
        test::click(f.ctl("mnuEsci"));
        ASSERT_TRUE(f.ctl("CommandSi").hasFocus());
        test::click(f.ctl("CommandNo"));
        // Space is sent with its text " ", while an arrow key carries no text.
        test::pressKey(f, modo == 1 ? Qt::Key_Space : Qt::Key_Right, modo == 1 ? " " : "");
        EXPECT_EQ(f.motore.cursor(), 1) << zv::test::nomeDi(c) << " mode " << modo;
        f.unload();
    }
}

// Each covered board picks place 0 and steps to 1; the second pick then starts the judging wait,
// during which the hook presses Space.
TEST_F(TavoloTasti, AKeyPressedWhileAPairIsJudgedIsLost)
{
    // The covered boards wait before they judge a pair.
    for (Codice c : {Codice::SS, Codice::PS, Codice::GG, Codice::PG}) {
        Formmem& f = apri(c, 1);
        tasto(f, Qt::Key_Return);
        tasto(f, Qt::Key_Space);
        ASSERT_EQ(f.motore.cursor(), 1);
        int duranteIlGiudizio = -1;
        duranteAttesa = [&] {
            tasto(f, Qt::Key_Space);
            duranteIlGiudizio = f.motore.cursor();
        };
        tasto(f, Qt::Key_Return);
        EXPECT_EQ(duranteIlGiudizio, 1) << zv::test::nomeDi(c);
        EXPECT_EQ(f.motore.cursor(), 1) << zv::test::nomeDi(c) << ": nor kept for later";
        EXPECT_FALSE(f.motore.turnOpen()) << zv::test::nomeDi(c) << ": the pick key acted once";
        // After the judging, place 1 stays hidden only if the pair was found; otherwise it is
        // covered again and visible.
        EXPECT_EQ(f.ctl("FramePosto", 1).visible(), f.ctl("FramePosto", 1).tag() != board::kTrovata);
        f.unload();
    }
}
