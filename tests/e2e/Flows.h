#pragma once
// The roads every end-to-end test needs, built on the harness: from the
// start to the menu (answering the first start's questions as a user
// would), leaving through the exit confirmation, editing the profile
// between runs, starting a game on a given board.
#include "Harness.h"

#include <functional>
#include <map>
#include <set>

namespace e2e {

// Profile lines (the profile file holds 21 lines in a fixed order).
enum ProfileLine : int {
    kFontPrimaParola = 0,
    kMaiuscoloPrimaParola = 18,
    kTipoMemory = 2,
    kNumeroTessere = 3,
    kColoreTessere = 8,
    kColoreEvidenziate = 9,
    kColoreSfondo = 10,
    kSuoniAttivi = 11,
    kMouseDiSistema = 12,
    kModalitaInput = 13,
    kVelocitaScansione = 14,
    kRipartiDallInizio = 15,
    kUsaRiquadro = 16,
    kSpessoreRiquadro = 17,
};

// Starts the program and follows it to the main menu: answers the first
// start's questions (the font notice with OK, deleting the ready-made sets'
// sources with "No": the program folder is the build folder), waits for the
// splash and clicks "Avvio", then waits until the menu is active and its
// layout pass has run. Returns the menu's snapshot.
Snapshot startToMenu(Session& s);
// The same for a program already started whose first questions the test
// answered itself (or that asks none).
Snapshot continueToMenu(Session& s);

// Waits until the menu is the active form with its layout pass done.
std::optional<Snapshot> waitMenuReady(Session& s, Ms timeout = 20s);

// "Esci" and then "Sì" of the menu's exit confirmation, by mouse; the
// program must end with exit code 0 (asserted).
void quitFromMenu(Session& s);

// Rewrites lines of a player's profile file (program not running).
void editProfile(Session& s, const std::map<int, std::string>& lines, const std::string& player = "_predefinito");
std::vector<std::string> readProfile(Session& s, const std::string& player = "_predefinito");

// First start to the menu, exit, profile lines changed, start again to the
// menu: the usual opening of a test that needs given settings.
Snapshot startWithProfile(Session& s, const std::map<int, std::string>& lines);

// The five boards and how the menu reaches them.
struct BoardRoad {
    const char* form; // FormmemSS, ...
    int kind;         // TipoMemory option
    const char* ext;  // set extension
};
const std::vector<BoardRoad>& boards();

// From the ready menu: picks the kind, the first listed set with the board's
// extension, "Gioca", "Gioca" of the names dialog; waits until the board is
// active with places on screen. Returns the board's snapshot.
// With required false, a set that is not listed returns an empty snapshot
// without failing (the soak then goes on with another board). names, when
// given, are typed into the names dialog's boxes (lower-case letters), one
// box a name, each box clicked first. atNames, when given, is called once
// the names dialog is active, before anything is typed into it.
Snapshot startGame(Session& s, const BoardRoad& b, bool required = true, const QStringList& names = {},
                   const std::function<void()>& atNames = {});
// The same up to "Gioca" of the names dialog, clicked; it does not wait for
// the board. False when a step failed (a failure is added) or, with
// required false, when no set is listed.
bool playFromMenu(Session& s, const BoardRoad& b, bool required = true, const QStringList& names = {},
                  const std::function<void()>& atNames = {});

// Whether the exit confirmation of a form (the menu or a board) is on screen.
bool exitConfirmationShown(const Snapshot& snap, const QString& form);

// Places of a board that are in play (shown on screen).
std::vector<const ControlInfo*> placesInView(const Snapshot& snap, const QString& board);

// Opens a menu-bar command by mouse: clicks the top entry in the menu bar,
// then, for an item of a drop-down, the item. path is e.g. {"mnuCrea",
// "mnugg"} or {"mnuConfigurazioni"}.
void clickMenu(Session& s, const QString& form, const QStringList& path);

// Opens an editor from the menu's "Crea Memory" (item e.g. "mnugg") and
// waits until the editor is the active window, shown and still (as
// Session::waitActive), and, when `control` is given, that control of it
// is on screen and enabled.
std::optional<Snapshot> openEditor(Session& s, const QString& item, const QString& editor, const QString& control = QString(),
                                   Ms timeout = 15s);

// Back to the menu from a window the menu bar opened: FormConfigura by its
// "Esci", FormInfo by its button, an editor by "Esci" and "Yes" to its
// question. Waits until the menu is ready again.
void backToMenu(Session& s, const QString& form);

// The count shown for a player (0-based) in a board's status bar: the last
// number of its panel's text; -1 when the panel has none.
int shownCount(const Snapshot& snap, const QString& board, int player = 0);
// Indexes of the places of a board that are in view (still to be picked).
std::set<int> placeSet(const Snapshot& snap, const QString& board);
// Whether every place in play is enabled (no pair is being judged).
bool placesEnabled(const Snapshot& snap, const QString& board);
// The place (index) that ShapeRiquadro frames, or -1 when it frames none.
int framedPlace(const Snapshot& snap, const QString& board);
// Two places in view with the same Tag (a pair) and, when wanted, one with
// another Tag; nullopt when the board has none.
std::optional<std::pair<int, int>> findPair(const Snapshot& snap, const QString& board, bool same);

// Finds `pairs` pairs on the active board with the mouse (mouse mode), one
// turn each: both places of a pair, each waited for until it leaves play.
void findPairsByMouse(Session& s, const QString& board, int pairs);
// What the program shows now, for failure messages (saves a screenshot).
std::string describe(Session& s);

// Fails the test when the program wrote a fault on stderr.
void expectNoFaults(const Session& s);

// Tabs until the focus is on form.name (at most `presses` Tabs); the
// snapshot that shows it there, nullopt when it never gets there.
std::optional<Snapshot> tabTo(Session& s, const QString& form, const QString& name, int presses = 30);

// Tab once, and wait (up to two seconds) until the focus has moved, so that
// the next probe sees where this Tab put it. Returns the snapshot after it.
std::optional<Snapshot> tabOnce(Session& s);

} // namespace e2e
