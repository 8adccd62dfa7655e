#pragma once
// End-to-end harness: runs the real program (build/brivale) on its own Xvfb
// with its own HOME and XDG_RUNTIME_DIR, sends real X input through XTest,
// takes screenshots with XGetImage and reads where the controls stand from
// the program's screen probe (ZIRVANO_PROBE_FILE, SIGUSR1). See README.md.
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <ostream>

typedef struct _XDisplay Display;

// Readable QStrings in test messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace e2e {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Polls pred every pollMs until it holds or the timeout passes; returns
// whether it held. Never sleeps longer than one poll past the deadline.
bool waitFor(const std::function<bool()>& pred, Ms timeout, Ms poll = 20ms);

// The yardstick of a busy machine, measured in this run: the wall time a
// fixed piece of work takes on a thread of the test over the CPU time it
// used (1 on an idle machine, about 3 with two busy loops per core beside
// the suite). Measured again at most every few seconds.
double machineLoad();
// One measurement of it, now, on the calling thread.
double measureMachineLoad();
// A deadline that waits on the machine (the program's start, its end, a
// window appearing after a start) scaled by the yardstick. A bound about
// the program itself (the window answers within 2 s) is never scaled.
Ms onThisMachine(Ms nominal);

// A control of a loaded form as the probe saw it.
struct ControlInfo {
    QString form, name, kind, caption, tag; // caption: a text box's text
    int index = -1;
    QRect rect;                   // screen pixels; empty for menu items not on screen
    bool visible = false;         // the control's Visible property
    bool enabled = false;         // the control's Enabled property
    bool onScreen = false;        // the widget (or menu entry) is really shown
    bool acts = false;            // a handler acts on its input (click, change, keys, mouse buttons)
    bool keys = false;            // a handler takes its keys (key down, up or press)
    QString container;            // "Frame1", "Frame1(0)"; empty on the window itself
    QStringList panels;           // status bars: text of each panel (from 1)
    QStringList items;            // list and combo boxes: the entries; tab strips: the tabs; folder lists: every row as drawn
    std::vector<QRect> itemRects; // list boxes, tab strips: screen rectangle of each entry in view (empty when scrolled out)
    int listIndex =
        -1;        // list and combo boxes: the selected entry; tab strips: the tab shown (from 0); folder lists: the marked row
    int value = 0; // options, check boxes, scroll bars
    unsigned backColor = 0; // the BackColor property (colour reference)
    std::vector<bool> panelVisible;
    QPoint centre() const { return rect.center(); }
};

struct FormInfo {
    QString name, caption;
    bool loaded = false, shown = false;
    QRect rect;  // client-side window rectangle, screen pixels
    QRect frame; // with the window manager's frame
    std::vector<ControlInfo> controls;
};

// A dialog that is not a form (message box, input box, file dialog).
struct DialogInfo {
    QString title, cls, text; // cls: Qt class name, e.g. QMessageBox
    QStringList edits;        // the texts of its visible text boxes
    QRect rect;
    struct Button {
        QString text;
        QRect rect;
        bool enabled;
    };
    std::vector<Button> buttons;
    // The button whose text, without '&', equals text (case-insensitive).
    const Button* button(const QString& text) const;
};

// The pointer image the X server shows (XFixes), ARGB rows top to bottom.
struct PointerImage {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<quint32> argb;

    bool operator==(const PointerImage& o) const
    {
        return width == o.width && height == o.height && hotX == o.hotX && hotY == o.hotY && argb == o.argb;
    }
    bool empty() const { return argb.empty(); }
    std::string describe() const;
};

// One reading of the probe.
struct Snapshot {
    std::vector<DialogInfo> dialogs; // open dialogs, top-level order
    std::vector<FormInfo> forms;
    QString active;               // the program's active form
    QString focusForm, focusName; // the control holding the keyboard focus
    int focusIndex = -1;
    bool popupOpen = false; // a menu or drop-down is open
    QRect popup;
    // The program's sounds: how many were asked for, how many went to the
    // audio output, and the file of the last one that did.
    int soundsAsked = 0, soundsPlayed = 0;
    QString sound;
    // What the program read of each file it opened (the last few hundred):
    // how often it opened it and how many bytes it read of it.
    struct FileRead {
        QString path;
        qint64 opens = 0, bytes = 0;
    };
    std::vector<FileRead> filesRead;
    // The entry of `path` (as the program opened it), or null.
    const FileRead* fileRead(const QString& path) const;

    const FormInfo* form(const QString& name) const;
    const ControlInfo* ctl(const QString& form, const QString& name, int index = -1) const;
    // Controls of an array, ascending index.
    std::vector<const ControlInfo*> members(const QString& form, const QString& name) const;
    bool shown(const QString& form) const;
};

struct Options {
    int width = 1024, height = 768;
    bool windowManager = false;        // run openbox (needed for Alt+F4)
    bool autoRepeat = true;            // X server key auto-repeat on (as `xset r on`)
    std::vector<std::string> env = {}; // extra NAME=value for the program
    // Run a copy of the program folder (executable and assets) made for
    // this session, which the test may change freely; the build's stays.
    bool ownProgramFolder = false;
    // Run the program from this folder (one laid out by cmake --install)
    // in place of the build's.
    std::filesystem::path programFolder = {};
    // Run the program as a user without privileges, as a program installed
    // by root is run: when the tests run as root, as "nobody" (which then
    // owns the session's HOME and temporary files); otherwise as the user
    // running them, who has no privileges to drop.
    bool unprivileged = false;
    // Run the Weston compositor inside the Xvfb (its x11 back end, one
    // output as large as the screen, so that XTest input reaches its seat
    // and screenshots show what it draws) with XWayland, and the program on
    // the XWayland display: a Wayland desktop as a user's.
    bool weston = false;
};

// One X server and one run of the program, torn down in the destructor
// (program first, then window manager, then X server). Every instance has
// its own HOME and XDG_RUNTIME_DIR under a fresh temporary folder.
class Session {
public:
    explicit Session(Options o = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- the program ---
    // Starts build/brivale from the build folder, as a user does. May be
    // called again once the previous run has ended (same HOME).
    void start();
    bool alive();                    // running (reaps it when it ended)
    bool waitExit(Ms timeout);       // true once it ended
    std::optional<int> exitCode();   // exit code once ended normally
    std::optional<int> exitSignal(); // signal number once killed by one
    std::string stderrText() const;  // everything written on stderr so far
    std::string stdoutText() const;
    // Lines of stderr that show a fault: sanitizer reports, aborts, errors a
    // handler raised that the runtime caught. Empty when clean.
    std::vector<std::string> faultLines() const;
    pid_t pid() const { return pid_; }
    // The X server's process (the Xvfb), for measurements beside the program.
    pid_t xServerPid() const { return xvfb_; }
    // Starts another program on the program's X server, with the program's
    // HOME and XDG_RUNTIME_DIR, its output discarded; the caller ends it.
    pid_t startOnDisplay(const std::vector<std::string>& argv);

    // --- files ---
    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path settingsRoot() const { return home_ / "ImpostazioniProgrammiTevra" / "brivale"; }
    // The player's profile file, found whatever the case of its name.
    std::filesystem::path profileFile(const std::string& player = "_predefinito") const;
    static std::filesystem::path buildDir(); // where brivale is built
    // Whether the program that runs was built with the sanitizers (its
    // build tree says so).
    static bool programSanitized();
    // The program folder the program runs from: the build folder, or the
    // session's own copy (Options::ownProgramFolder).
    std::filesystem::path programFolder() const;
    // Folder for this test's screenshots (build/tests/e2e-artifacts/<test>).
    std::filesystem::path artifactDir() const;

    // --- the X server ---
    Display* dpy() const { return dpy_; }
    const std::string& display() const { return display_; }
    int screenWidth() const { return opt_.width; }
    int screenHeight() const { return opt_.height; }
    // The X server the program runs on: the Xvfb, or XWayland under Weston.
    // Input and screenshots go through dpy(); the program's windows, its
    // pointer grab and the pointer as it sees it are read here.
    Display* programDpy() const { return programDpy_ ? programDpy_ : dpy_; }
    const std::string& programDisplay() const { return programDisplay_.empty() ? display_ : programDisplay_; }
    // Weston's Wayland socket (a name in XDG_RUNTIME_DIR); empty without Weston.
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    const std::filesystem::path& runtimeDir() const { return runtime_; }
    // Top-level window whose title (_NET_WM_NAME or WM_NAME) equals title, or 0.
    unsigned long findWindow(const QString& title);
    std::vector<std::pair<unsigned long, QString>> topLevelWindows();
    // Where the pointer stands, as the input server (dpy()) and as the
    // program's server (programDpy()) see it; (-1, -1) when it cannot be read.
    QPoint pointer();
    QPoint programPointer();
    // The screen rectangle of the window holding the X keyboard focus, or
    // nullopt when no window holds it (none, or the pointer's root).
    std::optional<QRect> keyboardFocusRect();
    // Whether the window holding the X keyboard focus is the one the probe
    // shows at r (same place and size, within 2 px).
    bool keyboardOn(const QRect& r);
    // Whether the X server has XFixes, and the pointer image it shows (empty
    // when it cannot be read).
    bool hasXFixes();
    PointerImage pointerImage();

    // --- the probe ---
    // Asks the running program where its controls are; nullopt when the
    // program does not answer within the timeout (ended, or hung).
    std::optional<Snapshot> probe(Ms timeout = 5s);
    // Polls the probe until pred holds on a snapshot; returns the last one
    // that held, or nullopt at the deadline.
    std::optional<Snapshot> waitProbe(const std::function<bool(const Snapshot&)>& pred, Ms timeout);
    // Waits until a dialog is open whose text contains the given text.
    std::optional<DialogInfo> waitDialog(const QString& textPart, Ms timeout = 15s);
    // Clicks the named button of the first open dialog whose text holds textPart.
    void answerDialog(const QString& textPart, const QString& button, Ms timeout = 15s);
    // Waits until form is the active, shown form and its window has settled.
    std::optional<Snapshot> waitActive(const QString& form, Ms timeout = 15s);

    // --- real input (XTest) ---
    void move(int x, int y);
    void click(int x, int y, int button = 1);
    void click(QPoint p, int button = 1) { click(p.x(), p.y(), button); }
    // Clicks the centre of a control as the probe last placed it. Fails the
    // test when the control is unknown or not on screen.
    void clickControl(const Snapshot& s, const QString& form, const QString& name, int index = -1);
    void keyDown(unsigned long keysym);
    void keyUp(unsigned long keysym);
    void tap(unsigned long keysym);                 // press and release
    void chord(std::vector<unsigned long> keysyms); // e.g. {XK_Alt_L, XK_F4}
    // Holds a key down for the time given (real time: the X server's own
    // auto-repeat acts meanwhile), then releases it.
    void hold(unsigned long keysym, Ms duration);
    void sync();

    // --- screen ---
    QImage screenshot();
    // Saves an image as <artifactDir>/<name>.png and returns the path.
    std::filesystem::path save(const QImage& img, const std::string& name) const;

private:
    void startX();
    void startWeston();
    void reenterCompositor();
    void stopProgram();
    void reap(bool block);

    Options opt_;
    std::filesystem::path tmp_, home_, program_, runtime_, probeFile_, outFile_, errFile_;
    std::string display_, programDisplay_, waylandDisplay_;
    Display* dpy_ = nullptr;
    Display* programDpy_ = nullptr;
    unsigned long cover_ = 0; // see reenterCompositor()
    pid_t xvfb_ = -1, wm_ = -1, weston_ = -1, pid_ = -1;
    int status_ = 0;
    uid_t uid_ = uid_t(-1); // the program's user and group when not the tests' own
    gid_t gid_ = gid_t(-1);
    bool ended_ = false;
    bool probeReady_ = false; // the program has written its first snapshot
    std::vector<unsigned long> held_;
};

// Pixels of img inside r (clipped) whose colour is within tol (per channel) of c.
int countPixels(const QImage& img, const QRect& r, const QColor& c, int tol = 8);
// The colour found most often inside r.
QColor dominantColour(const QImage& img, const QRect& r);
// A Windows colour reference (red in the low byte) as a QColor.
QColor fromColorRef(unsigned ref);

} // namespace e2e
