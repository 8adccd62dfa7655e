/*
 * Drives the program under test from outside: each Session makes a private temporary tree, starts
 * its own Xvfb (with openbox, or with Weston and XWayland when asked), and spawns the program
 * there with its stdout and stderr written to files. The program's state is read by probe():
 * SIGUSR1 makes it write a JSON snapshot to the probe file, which parseSnapshot turns into forms,
 * controls and dialogs, and waitProbe, waitDialog and waitActive poll that until a condition
 * holds. Input is faked through XTest on the test's own display connection, with extra pointer
 * steps under a compositor. The destructor ends every child, closes the X connections and keeps
 * the output files of a failed test; onThisMachine stretches timeouts by a measured load factor.
 */
#include "Harness.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, which environmentWith copies for each child.
extern char** environ;

namespace fs = std::filesystem;

namespace e2e {

// Polls pred until it is true or the deadline has passed. pred is called at least once, even with
// a zero timeout, and false is returned only after a call that failed at or past the deadline.
bool waitFor(const std::function<bool()>& pred, Ms timeout, Ms poll)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll);
    }
}

namespace {

// CPU time used by the calling thread alone, so other threads and processes do not count towards
// it.
double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// Spins until this thread has had about 30 ms of CPU and divides the wall time that took by that
// CPU time: an idle machine gives about 1, while a thread that got a third of a core gives about 3
// (90 ms of wall time for 30 ms of CPU).
double measureMachineLoad()
{
    const double cpu0 = threadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // volatile keeps the compiler from dropping the busy loop as useless.
    volatile std::uint64_t sink = 0;
    // 30 ms of CPU: enough to average over the scheduler's slices.
    while (threadCpuSeconds() - cpu0 < 0.03)
        for (std::uint64_t i = 0; i < 20000; ++i)
            sink = sink + i * i;
    const double cpu = threadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // With no CPU time measured the ratio falls back to 1, so there is no division by zero.
    return cpu > 0 ? wall / cpu : 1.0;
}

// Shared by all callers under a mutex, and measured again only when the last reading is more than
// five seconds old. The clamp to [1, 10] means a scaled timeout never shrinks and never grows more
// than tenfold.
double machineLoad()
{
    static std::mutex mutex;
    static double load = 1.0;
    static std::optional<std::chrono::steady_clock::time_point> measured;
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (!measured || now - *measured > 5s) {
        load = std::clamp(measureMachineLoad(), 1.0, 10.0);
        measured = now;
    }
    return load;
}

// Example: 20 s at a load of 2.5 becomes 50000 ms, rounded to the nearest millisecond.
Ms onThisMachine(Ms nominal) { return Ms(std::llround(double(nominal.count()) * machineLoad())); }

// ---------------------------------------------------------------- Snapshot

const FormInfo* Snapshot::form(const QString& name) const
{
    // Linear search; the first form with that name wins, nullptr when there is none.
    for (const FormInfo& f : forms)
        if (f.name == name)
            return &f;
    return nullptr;
}

const Snapshot::FileRead* Snapshot::fileRead(const QString& path) const
{
    // Only the asked path is normalised, so "a//b/../c" finds an entry recorded as "a/c"; recorded
    // paths are compared as parseSnapshot stored them.
    const QString wanted = QDir::cleanPath(path);
    for (const FileRead& f : filesRead)
        if (f.path == wanted)
            return &f;
    return nullptr;
}

// Name and index must both match; parseSnapshot stores -1 as the index of a control that came
// without one.
const ControlInfo* Snapshot::ctl(const QString& formName, const QString& name, int index) const
{
    if (const FormInfo* f = form(formName))
        for (const ControlInfo& c : f->controls)
            if (c.name == name && c.index == index)
                return &c;
    return nullptr;
}

// Every member of a control array with that name, ordered by index whatever order the probe listed
// them in.
std::vector<const ControlInfo*> Snapshot::members(const QString& formName, const QString& name) const
{
    std::vector<const ControlInfo*> out;
    if (const FormInfo* f = form(formName))
        for (const ControlInfo& c : f->controls)
            if (c.name == name)
                out.push_back(&c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
    return out;
}

// False for a form the snapshot does not list, and for one that is listed but not loaded or not
// shown.
bool Snapshot::shown(const QString& name) const
{
    const FormInfo* f = form(name);
    return f && f->loaded && f->shown;
}

// Accelerator marks are removed and case is ignored, so "&Yes" matches "yes"; the first matching
// button wins.
const DialogInfo::Button* DialogInfo::button(const QString& t) const
{
    for (const Button& b : buttons) {
        QString plain = b.text;
        plain.remove(QLatin1Char('&'));
        if (plain.compare(t, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

// Reads an [x, y, width, height] array; anything else gives a null QRect, which is empty.
static QRect rectOf(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        return {};
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

// Malformed JSON or a root that is not an object gives nullopt. Missing keys take Qt's defaults
// (empty string, 0, false), except the focus, control and list indexes, which default to -1.
static std::optional<Snapshot> parseSnapshot(const QByteArray& data)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    Snapshot s;
    s.active = root.value("active").toString();
    s.focusForm = root.value("focusForm").toString();
    s.focusName = root.value("focusName").toString();
    s.focusIndex = root.value("focusIndex").toInt(-1);
    // popupOpen is whether the key is present at all, apart from the rectangle it holds.
    s.popupOpen = root.contains("popup");
    s.popup = rectOf(root.value("popup"));
    s.soundsAsked = root.value("soundsAsked").toInt();
    s.soundsPlayed = root.value("soundsPlayed").toInt();
    s.sound = root.value("sound").toString();
    for (const QJsonValue& fv : root.value("filesRead").toArray()) {
        const QJsonObject f = fv.toObject();
        // Counts go through double to qint64 because QJsonValue::toInt gives its default for
        // values outside int's range.
        s.filesRead.push_back(
            {f.value("path").toString(), qint64(f.value("opens").toDouble()), qint64(f.value("bytes").toDouble())});
    }
    for (const QJsonValue& dv : root.value("dialogs").toArray()) {
        const QJsonObject d = dv.toObject();
        DialogInfo di;
        di.title = d.value("title").toString();
        di.cls = d.value("class").toString();
        di.text = d.value("text").toString();
        for (const QJsonValue& e : d.value("edits").toArray())
            di.edits << e.toString();
        di.rect = rectOf(d.value("rect"));
        for (const QJsonValue& bv : d.value("buttons").toArray()) {
            const QJsonObject b = bv.toObject();
            di.buttons.push_back({b.value("text").toString(), rectOf(b.value("rect")), b.value("enabled").toBool()});
        }
        s.dialogs.push_back(std::move(di));
    }
    for (const QJsonValue& fv : root.value("forms").toArray()) {
        const QJsonObject fo = fv.toObject();
        FormInfo f;
        f.name = fo.value("name").toString();
        f.caption = fo.value("caption").toString();
        f.loaded = fo.value("loaded").toBool();
        f.shown = fo.value("shown").toBool();
        f.rect = rectOf(fo.value("rect"));
        f.frame = rectOf(fo.value("frame"));
        for (const QJsonValue& cv : fo.value("controls").toArray()) {
            const QJsonObject co = cv.toObject();
            ControlInfo c;
            // Each control keeps its form's name, so a ControlInfo pointer alone tells where it
            // came from.
            c.form = f.name;
            c.name = co.value("name").toString();
            c.index = co.value("index").toInt(-1);
            c.kind = co.value("kind").toString();
            c.caption = co.value("caption").toString();
            c.tag = co.value("tag").toString();
            c.rect = rectOf(co.value("rect"));
            c.visible = co.value("visible").toBool();
            c.enabled = co.value("enabled").toBool();
            c.onScreen = co.value("onScreen").toBool();
            c.acts = co.value("acts").toBool();
            c.keys = co.value("keys").toBool();
            c.container = co.value("container").toString();
            // items and itemRects grow together, so one index picks both a row's text and its
            // rectangle.
            for (const QJsonValue& iv : co.value("items").toArray()) {
                c.items << iv.toObject().value("text").toString();
                c.itemRects.push_back(rectOf(iv.toObject().value("rect")));
            }
            c.listIndex = co.value("listIndex").toInt(-1);
            c.value = co.value("value").toInt();
            // Read through double and qint64 so values above int's range survive; the cast to
            // unsigned keeps the low 32 bits that fromColorRef reads.
            c.backColor = unsigned(qint64(co.value("backColor").toDouble()));
            // panels and panelVisible are parallel lists, one entry per status-bar panel.
            for (const QJsonValue& pv : co.value("panels").toArray()) {
                c.panels << pv.toObject().value("text").toString();
                c.panelVisible.push_back(pv.toObject().value("visible").toBool());
            }
            f.controls.push_back(std::move(c));
        }
        s.forms.push_back(std::move(f));
    }
    return s;
}

// ----------------------------------------------------------------- process

namespace {

// Copies the current environment without the keys in drop and without the keys about to be set,
// then appends set's pairs, so each set key appears exactly once. An entry without '=' uses the
// whole entry as its key.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& set, const std::vector<std::string>& drop)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (set.count(key) || std::find(drop.begin(), drop.end(), key) != drop.end())
            continue;
        env.push_back(kv);
    }
    for (const auto& [k, v] : set)
        env.push_back(k + "=" + v);
    return env;
}

// fork + exec with stdout/stderr to files (or /dev/null); keepFd stays open
// in the child, which runs as uid and gid when they are given. Returns the
// child's pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& cwd, const fs::path& out,
            const fs::path& err, int keepFd = -1, uid_t uid = uid_t(-1), gid_t gid = gid_t(-1))
{
    // The pointer arrays are built before fork, so the child only execs; they point into strings
    // that stay alive until execve.
    std::vector<char*> av, ev;
    for (const auto& a : argv)
        av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    for (const auto& e : env)
        ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
    // An empty output path sends that stream to /dev/null.
    const std::string outS = out.empty() ? "/dev/null" : out.string();
    const std::string errS = err.empty() ? "/dev/null" : err.string();
    const std::string cwdS = cwd.string();
    // A failed fork returns -1 to the caller; killAndReap and the Session's checks do nothing for
    // a pid of zero or less.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int o = ::open(outS.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(errS.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        // Exit code 127 means setting up the child or exec failed, 126 that dropping privileges
        // failed; exitCode() shows either.
        if (o < 0 || e < 0 || in < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // Every descriptor from 3 to 1023 is closed except keepFd, which is how Xvfb keeps the
        // write end of its -displayfd pipe.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                ::close(fd);
        if (!cwdS.empty() && ::chdir(cwdS.c_str()) != 0)
            ::_exit(127);
        // Groups and gid are changed before uid, because after setuid the process could no longer
        // change them.
        if (uid != uid_t(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        ::execve(av[0], av.data(), ev.data());
        ::_exit(127);
    }
    return pid;
}

// SIGTERM, up to three seconds for the child to exit, then SIGKILL and a blocking wait. pid
// becomes -1, so a second call does nothing.
void killAndReap(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int st = 0;
    const bool gone = waitFor([&] { return ::waitpid(pid, &st, WNOHANG) == pid; }, 3s);
    if (!gone) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
    }
    pid = -1;
}

// The whole file as raw bytes; a missing or unreadable file gives an empty string.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Looks only in these three folders, in this order, not along PATH; empty when none holds an
// executable of that name.
std::string findExecutable(const std::string& name)
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string p = std::string(dir) + name;
        if (::access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

// "Suite.Name" with each '/' made '_', so parameterised names still give one folder name;
// "no-test" outside a running test.
std::string testName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return "no-test";
    std::string n = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : n)
        if (c == '/')
            c = '_';
    return n;
}

} // namespace

// A non-empty ZIRVANO_E2E_PROGRAM_DIR wins over the build folder compiled in.
fs::path Session::buildDir()
{
    // The sanitized tree is driven by these same programs, built once in the
    // normal tree: ZIRVANO_E2E_PROGRAM_DIR names the tree whose program runs.
    if (const char* dir = std::getenv("ZIRVANO_E2E_PROGRAM_DIR"); dir && *dir)
        return fs::path(dir);
    return fs::path(ZIRVANO_BUILD_DIR);
}

// Reads the CMake cache of that build folder; the first line starting "ZIRVANO_SANITIZE:" decides,
// by the part after '='. "ZIRVANO_SANITIZE:BOOL=ON" gives true; a missing file or line gives
// false.
bool Session::programSanitized()
{
    std::ifstream cache(buildDir() / "CMakeCache.txt");
    std::string line;
    while (std::getline(cache, line))
        if (line.rfind("ZIRVANO_SANITIZE:", 0) == 0) {
            const QString value = QString::fromStdString(line.substr(line.find('=') + 1)).trimmed().toUpper();
            return value == "ON" || value == "TRUE" || value == "YES" || value == "Y" || value == "1";
        }
    return false;
}

// The session's own program folder when one was set in the constructor, otherwise the build folder
// itself.
fs::path Session::programFolder() const { return program_.empty() ? buildDir() : program_; }

namespace {

// The program folder as the build makes it: the assets, the executable and
// its audio and video modules beside it. Large build outputs are linked, not
// copied.
void copyProgramFolder(const fs::path& to)
{
    // The assets are copied recursively and overwrite existing files; the executable and the two
    // modules follow, each skipped when the build lacks it.
    fs::create_directories(to);
    fs::copy(fs::path(ZIRVANO_ASSETS_DIR), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* name : {"brivale", "libbrivale_audio.so", "libbrivale_video.so"}) {
        const fs::path from = Session::buildDir() / name;
        if (!fs::exists(from))
            continue;
        std::error_code ec;
        // A hard link fails when the temporary tree is on another file system than the build; the
        // file is then copied instead.
        fs::create_hard_link(from, to / name, ec);
        if (ec)
            fs::copy_file(from, to / name, fs::copy_options::overwrite_existing);
    }
}

} // namespace

// A folder per test under the build tree, created on each call; it outlives the session's
// temporary tree, which the destructor removes.
fs::path Session::artifactDir() const
{
    fs::path d = buildDir() / "tests" / "e2e-artifacts" / testName();
    fs::create_directories(d);
    return d;
}

fs::path Session::profileFile(const std::string& player) const
{
    // Names compare without regard to case ("_predefinito.INI").
    const fs::path dir = settingsRoot() / "utenti";
    const QString want = QString::fromStdString(player + ".ini");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (QString::fromStdString(e.path().filename().string()).compare(want, Qt::CaseInsensitive) == 0)
            return e.path();
    // No match, or a folder that cannot be listed, gives the ".ini" path, whether or not that file
    // exists yet.
    return dir / (player + ".ini");
}

// Throws std::runtime_error when the temporary tree, the user switch or the X server cannot be set
// up.
Session::Session(Options o) : opt_(std::move(o))
{
    // mkdtemp replaces the XXXXXX in place, so templ then holds the folder's real name.
    char templ[] = "/tmp/zirvano-e2e-XXXXXX";
    if (!::mkdtemp(templ))
        throw std::runtime_error("mkdtemp failed");
    tmp_ = templ;
    home_ = tmp_ / "home";
    runtime_ = tmp_ / "runtime";
    // ownProgramFolder gives the program a private copy it may write into; otherwise an explicit
    // folder is used, and with neither programFolder() falls back to the build folder.
    if (opt_.ownProgramFolder) {
        program_ = tmp_ / "program";
        copyProgramFolder(program_);
    } else if (!opt_.programFolder.empty()) {
        program_ = opt_.programFolder;
    }
    fs::create_directories(home_);
    fs::create_directories(runtime_);
    // The runtime folder is owner-only, as XDG_RUNTIME_DIR requires.
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    probeFile_ = tmp_ / "probe.json";
    outFile_ = tmp_ / "stdout.txt";
    errFile_ = tmp_ / "stderr.txt";
    // Only a test run as root switches users: the program then runs as "nobody", and the
    // temporary, home and runtime folders become its own so it can write its probe and settings.
    if (opt_.unprivileged && ::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            throw std::runtime_error("no user \"nobody\" to run the program as");
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        // The program writes its probe beside the session's other files.
        for (const fs::path& p : {tmp_, home_, runtime_})
            if (::chown(p.c_str(), uid_, gid_) != 0)
                throw std::runtime_error("cannot hand " + p.string() + " to nobody");
    }
    // Last, because Xvfb's log and the other children's files go into folders made above.
    startX();
}

// The program is stopped first, then keys still held are released (over a copy of held_, since
// keyUp erases from it), then the X connections are closed.
Session::~Session()
{
    stopProgram();
    for (unsigned long k : std::vector<unsigned long>(held_))
        keyUp(k);
    if (programDpy_) {
        XCloseDisplay(programDpy_);
        programDpy_ = nullptr;
    }
    if (dpy_) {
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
    }
    // Weston and openbox run as clients of Xvfb, so Xvfb is ended last.
    killAndReap(weston_);
    killAndReap(wm_);
    killAndReap(xvfb_);
    std::error_code ec;
    // Keep the program's output beside the screenshots for a failed test.
    if (::testing::Test::HasFailure()) {
        fs::copy_file(errFile_, artifactDir() / "stderr.txt", fs::copy_options::overwrite_existing, ec);
        fs::copy_file(outFile_, artifactDir() / "stdout.txt", fs::copy_options::overwrite_existing, ec);
        if (opt_.weston) {
            fs::copy_file(tmp_ / "weston.log", artifactDir() / "weston.log", fs::copy_options::overwrite_existing, ec);
            fs::copy_file(tmp_ / "weston.out", artifactDir() / "weston.out", fs::copy_options::overwrite_existing, ec);
        }
    }
    // Errors only land in ec, so the destructor never throws from here.
    fs::remove_all(tmp_, ec);
}

// With -displayfd, Xvfb picks a free display number and writes it to the pipe followed by a
// newline; the loop reads it a byte at a time without blocking, until the newline, end of file or
// the deadline.
void Session::startX()
{
    const std::string xvfb = findExecutable("Xvfb");
    if (xvfb.empty())
        throw std::runtime_error("Xvfb is not installed");
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(opt_.width) + "x" + std::to_string(opt_.height) + "x24";
    xvfb_ = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-ac", "-noreset"},
                  environmentWith({}, {}), {}, {}, tmp_ / "xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    // The deadline is stretched by the machine's load.
    const auto deadline = std::chrono::steady_clock::now() + onThisMachine(20s);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline) {
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n == 1) {
            if (c == '\n')
                break;
            number += c;
        } else if (n == 0) {
            // End of file: Xvfb has closed its end of the pipe; any digits read so far decide
            // below.
            break;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    ::close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start: " + readFile(tmp_ / "xvfb.log"));
    // For example, "1" read from the pipe gives display ":1".
    display_ = ":" + number;
    dpy_ = XOpenDisplay(display_.c_str());
    if (!dpy_)
        throw std::runtime_error("cannot open display " + display_);
    int ev, er, maj, min;
    // Every faked input goes through XTest, so a server without it ends the session here.
    if (!XTestQueryExtension(dpy_, &ev, &er, &maj, &min))
        throw std::runtime_error("the X server lacks XTest");
    // Auto-repeat is a server-wide setting, so a key held with hold() repeats only when the
    // options ask for it.
    if (opt_.autoRepeat)
        XAutoRepeatOn(dpy_);
    else
        XAutoRepeatOff(dpy_);
    XSync(dpy_, False);
    // openbox gets the session's HOME and runtime folder, and WAYLAND_DISPLAY is dropped so it
    // runs on X.
    if (opt_.windowManager) {
        const std::string wm = findExecutable("openbox");
        if (wm.empty())
            throw std::runtime_error("openbox is not installed");
        wm_ = spawn({wm, "--sm-disable"},
                    environmentWith({{"DISPLAY", display_}, {"HOME", home_.string()}, {"XDG_RUNTIME_DIR", runtime_.string()}},
                                    {"WAYLAND_DISPLAY"}),
                    home_, {}, tmp_ / "wm.log");
        // openbox announces itself on the root window once it manages.
        const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
        // The property must be readable on the root window and hold exactly one window.
        const bool up = waitFor(
            [&] {
                Atom type;
                int format;
                unsigned long n, after;
                unsigned char* data = nullptr;
                const int r = XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                                 &after, &data);
                const bool ok = r == Success && n == 1;
                if (data)
                    XFree(data);
                return ok;
            },
            15s);
        if (!up)
            throw std::runtime_error("openbox did not start: " + readFile(tmp_ / "wm.log"));
    }
    // Weston runs as an X client of the same Xvfb, so it starts after the server and any window
    // manager.
    if (opt_.weston)
        startWeston();
}

// Weston runs on Xvfb through its X11 back end and starts XWayland, whose display number it writes
// to its log. The steps here find that number, connect to XWayland, wait until the desktop is
// drawn, give Weston's window the keyboard and put Weston's pointer where the X pointer is.
void Session::startWeston()
{
    const std::string weston = findExecutable("weston");
    if (weston.empty())
        throw std::runtime_error("weston is not installed");
    if (findExecutable("Xwayland").empty())
        throw std::runtime_error("Xwayland is not installed");
    // A fixed socket name is enough because the socket lives in this session's own runtime folder.
    waylandDisplay_ = "zirvano-wayland";
    const fs::path log = tmp_ / "weston.log";
    // The desktop without its panel: a click that misses the program would
    // otherwise start the panel's terminal.
    const fs::path config = tmp_ / "weston.ini";
    {
        std::ofstream ini(config);
        ini << "[shell]\npanel-position=none\nlocking=false\n";
    }
    // No idle time: the compositor would lock its screen after five minutes.
    weston_ = spawn({weston, "--backend=x11-backend.so", "--xwayland", "--socket=" + waylandDisplay_,
                     "--width=" + std::to_string(opt_.width), "--height=" + std::to_string(opt_.height), "--use-pixman",
                     "--idle-time=0", "--config=" + config.string(), "--log=" + log.string()},
                    environmentWith({{"DISPLAY", display_}, {"HOME", home_.string()}, {"XDG_RUNTIME_DIR", runtime_.string()}},
                                    {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"}),
                    home_, {}, tmp_ / "weston.out");
    // Weston names the display XWayland will answer on once it listens.
    const std::string mark = "xserver listening on display :";
    std::string number;
    // The log is read again on each poll. Before the mark appears, the wait ends early when Weston
    // has exited, which leaves number empty. After it, the wait ends only once a character follows
    // the digits, so a number still being written is not taken short.
    const bool listening = waitFor(
        [&] {
            const std::string text = readFile(log);
            const auto at = text.find(mark);
            if (at == std::string::npos)
                return ::waitpid(weston_, nullptr, WNOHANG) == weston_;
            size_t i = at + mark.size();
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                number += text[i++];
            return i < text.size();
        },
        20s);
    if (!listening || number.empty())
        throw std::runtime_error("weston did not start XWayland: " + readFile(log) + readFile(tmp_ / "weston.out"));
    programDisplay_ = ":" + number;
    // The first connection starts XWayland.
    waitFor([&] { return (programDpy_ = XOpenDisplay(programDisplay_.c_str())) != nullptr; }, 20s, 100ms);
    if (!programDpy_)
        throw std::runtime_error("cannot open XWayland's display " + programDisplay_ + ": " + readFile(log));
    // The desktop shell is up once its background is drawn: the top row of
    // the screen is no longer the Xvfb's black.
    const bool drawn = waitFor(
        [&] {
            // Reads the top row of Xvfb's root window; any non-black pixel means the desktop
            // background is drawn.
            XImage* xi = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, unsigned(opt_.width), 1, AllPlanes, ZPixmap);
            if (!xi)
                return false;
            bool any = false;
            for (int x = 0; x < opt_.width && !any; ++x)
                any = (XGetPixel(xi, x, 0) & 0xffffff) != 0;
            XDestroyImage(xi);
            return any;
        },
        20s);
    if (!drawn)
        throw std::runtime_error("weston drew nothing: " + readFile(log));
    // The keys go to Weston's window wherever the pointer is: with the
    // server's default focus (the window under the pointer) the cover that
    // reenterCompositor() passes over it would take the keyboard from
    // Weston, and Weston from the program, at every move.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    // XQueryTree lists children from bottom to top, so the last child is the topmost window, taken
    // here as Weston's.
    if (XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n) && n > 0)
        XSetInputFocus(dpy_, children[n - 1], RevertToPointerRoot, CurrentTime);
    if (children)
        XFree(children);
    reenterCompositor();
}

// The cover is created once and reused; it is InputOnly and override-redirect, so it draws nothing
// and no manager handles it. Each XSync makes the server act on the map before the unmap, so the
// pointer really leaves and enters Weston's window.
void Session::reenterCompositor()
{
    // Weston's x11 back end follows the pointer by the steps it moves over
    // Weston's window, and takes where it is only when it enters the window.
    // Wherever Weston holds its own pointer (a confinement or a lock asked by
    // the program through XWayland, as the held rectangles are) or misses a
    // step, the two part for good: an absolute move of the X pointer then
    // takes Weston's elsewhere, and a click misses. A window of the test's
    // own, put over the screen and taken away, makes the pointer leave
    // Weston's window and enter it again where it really is.
    if (!cover_) {
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        cover_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, unsigned(opt_.width), unsigned(opt_.height), 0, 0, InputOnly,
                               CopyFromParent, CWOverrideRedirect, &attrs);
    }
    XMapRaised(dpy_, cover_);
    XSync(dpy_, False);
    XUnmapWindow(dpy_, cover_);
    XSync(dpy_, False);
}

// ASSERT_TRUE ends this function early, without starting anything, when the previous run is still
// alive.
void Session::start()
{
    ASSERT_TRUE(pid_ < 0 || !alive()) << "program already running";
    pid_ = -1;
    ended_ = false;
    status_ = 0;
    probeReady_ = false;
    std::error_code ec;
    // probe() takes the probe file's first appearance as the sign that the program can take
    // SIGUSR1, so a file left by an earlier run must go before the start.
    fs::remove(probeFile_, ec);
    const fs::path exe = programFolder() / "brivale";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    std::map<std::string, std::string> set = {
        {"DISPLAY", programDisplay()},
        {"HOME", home_.string()},
        {"XDG_RUNTIME_DIR", runtime_.string()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"ZIRVANO_PROBE_FILE", probeFile_.string()},
    };
    // Each "KEY=VALUE" of the options overrides or adds a variable; an entry without '=' sets that
    // key to an empty value.
    for (const std::string& kv : opt_.env) {
        const auto eq = kv.find('=');
        set[kv.substr(0, eq)] = eq == std::string::npos ? "" : kv.substr(eq + 1);
    }
    // WAYLAND_DISPLAY and QT_QPA_PLATFORMTHEME are dropped so Qt runs on X with its default theme;
    // the program runs in its folder, as uid_ and gid_.
    pid_ = spawn({exe.string()}, environmentWith(set, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"}), programFolder(), outFile_,
                 errFile_, -1, uid_, gid_);
    ended_ = false;
}

// Another program on the program's display, with no working folder, output discarded and no user
// switch; the caller owns the pid, which the session neither reaps nor kills.
pid_t Session::startOnDisplay(const std::vector<std::string>& argv)
{
    const std::map<std::string, std::string> set = {
        {"DISPLAY", programDisplay()},
        {"HOME", home_.string()},
        {"XDG_RUNTIME_DIR", runtime_.string()},
        {"QT_QPA_PLATFORM", "xcb"},
    };
    return spawn(argv, environmentWith(set, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"}), {}, {}, {});
}

// ended_ keeps a reaped pid from being waited for again; block waits until the program ends.
void Session::reap(bool block)
{
    if (pid_ <= 0 || ended_)
        return;
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r == pid_) {
        status_ = st;
        ended_ = true;
    }
}

// Collects an exit without blocking before answering, so a program that just ended reads as not
// alive.
bool Session::alive()
{
    reap(false);
    return pid_ > 0 && !ended_;
}

bool Session::waitExit(Ms timeout)
{
    return waitFor([&] { return !alive(); }, timeout);
}

// Only for a normal exit; a program ended by a signal gives nullopt here and its signal from
// exitSignal().
std::optional<int> Session::exitCode()
{
    reap(false);
    if (ended_ && WIFEXITED(status_))
        return WEXITSTATUS(status_);
    return std::nullopt;
}

std::optional<int> Session::exitSignal()
{
    reap(false);
    if (ended_ && WIFSIGNALED(status_))
        return WTERMSIG(status_);
    return std::nullopt;
}

// SIGTERM, up to five seconds (scaled by load) for the program to exit, then SIGKILL and a
// blocking reap.
void Session::stopProgram()
{
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGTERM);
        if (!waitExit(onThisMachine(5s))) {
            ::kill(pid_, SIGKILL);
            reap(true);
        }
    }
}

std::string Session::stderrText() const { return readFile(errFile_); }
std::string Session::stdoutText() const { return readFile(outFile_); }

// Each line of stderr that contains any mark, added once even when several marks match it.
std::vector<std::string> Session::faultLines() const
{
    static const char* const marks[] = {
        "ERROR: AddressSanitizer",
        "ERROR: LeakSanitizer",
        "runtime error:",
        "SUMMARY: UndefinedBehaviorSanitizer",
        "terminate called",
        "zirvano: caught error",
        "Segmentation fault",
        "Aborted",
        "what():",
    };
    std::vector<std::string> out;
    std::istringstream in(stderrText());
    std::string line;
    while (std::getline(in, line))
        for (const char* m : marks)
            if (line.find(m) != std::string::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

// ------------------------------------------------------------------ windows

static QString windowTitle(Display* d, Window w)
{
    // Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME in the local encoding; empty when
    // the window has neither.
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
        QString t = QString::fromUtf8(reinterpret_cast<char*>(data), int(n));
        XFree(data);
        return t;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        QString t = QString::fromLocal8Bit(name);
        XFree(name);
        return t;
    }
    return {};
}

// Walks the program's display from the root: a viewable window with a title is taken, while a
// viewable window without one is searched in turn, at most two levels below the root. Children of
// a titled window are never searched.
std::vector<std::pair<unsigned long, QString>> Session::topLevelWindows()
{
    std::vector<std::pair<unsigned long, QString>> out;
    Display* d = programDpy();
    std::function<void(Window, int)> walk = [&](Window w, int depth) {
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
                const QString t = windowTitle(d, children[i]);
                if (!t.isEmpty())
                    out.emplace_back(children[i], t);
                else if (depth < 2) // under a window manager, clients sit in frames
                    walk(children[i], depth + 1);
            }
        }
        if (children)
            XFree(children);
    };
    walk(DefaultRootWindow(d), 0);
    return out;
}

// Exact title match; the first one in the walk's order wins, 0 when none.
unsigned long Session::findWindow(const QString& title)
{
    for (const auto& [w, t] : topLevelWindows())
        if (t == title)
            return w;
    return 0;
}

// -------------------------------------------------------------------- probe

std::optional<Snapshot> Session::probe(Ms timeout)
{
    // No program running gives nullopt at once, without a signal.
    if (!alive())
        return std::nullopt;
    std::error_code ec;
    // Only the first probe of a run waits for the file the program writes once its probe is set
    // up; later probes skip that wait.
    if (!probeReady_) {
        // SIGUSR1 would end a program that has not set up its probe yet.
        if (!waitFor([&] { return fs::exists(probeFile_) || !alive(); }, timeout) || !alive())
            return std::nullopt;
        probeReady_ = true;
    }
    // The old file is removed before the signal, so the wait below sees only the answer to this
    // one.
    fs::remove(probeFile_, ec);
    if (::kill(pid_, SIGUSR1) != 0)
        return std::nullopt;
    QByteArray data;
    // Polls every 10 ms; a file that exists but will not open is tried again, and a program that
    // dies before writing ends the wait.
    const bool got = waitFor(
        [&] {
            if (!fs::exists(probeFile_))
                return !alive();
            QFile f(QString::fromStdString(probeFile_.string()));
            if (!f.open(QIODevice::ReadOnly))
                return false;
            data = f.readAll();
            return true;
        },
        timeout, 10ms);
    // An empty read counts as no answer.
    if (!got || data.isEmpty())
        return std::nullopt;
    return parseSnapshot(data);
}

// Each poll makes a probe with two seconds to answer. A dead program ends the wait at once with
// nullopt; otherwise the snapshot that satisfied pred is returned.
std::optional<Snapshot> Session::waitProbe(const std::function<bool(const Snapshot&)>& pred, Ms timeout)
{
    std::optional<Snapshot> last;
    const bool ok = waitFor(
        [&] {
            auto s = probe(2s);
            if (!s)
                return !alive(); // stop waiting on a dead program
            if (!pred(*s))
                return false;
            last = std::move(s);
            return true;
        },
        timeout, 50ms);
    if (!ok)
        return std::nullopt;
    return last;
}

// The first dialog whose text contains textPart is followed; the quarter-second count restarts
// when it first appears and whenever its rectangle changes, and is lost when the dialog goes. On
// timeout the last dialog seen is returned, settled or not.
std::optional<DialogInfo> Session::waitDialog(const QString& textPart, Ms timeout)
{
    // Open, and no longer moving: a window manager (a compositor's above
    // all) may place the dialog a moment after it is first shown. The same
    // place for a quarter of a second.
    std::optional<DialogInfo> found;
    QRect last;
    auto since = std::chrono::steady_clock::now();
    waitProbe(
        [&](const Snapshot& s) {
            for (const DialogInfo& d : s.dialogs)
                if (d.text.contains(textPart)) {
                    const auto now = std::chrono::steady_clock::now();
                    if (d.rect != last || !found) {
                        last = d.rect;
                        since = now;
                    }
                    found = d;
                    return now - since >= 250ms;
                }
            found.reset();
            return false;
        },
        timeout);
    return found;
}

// Fails the test when the dialog never appears or has no such button; the button is clicked at its
// centre.
void Session::answerDialog(const QString& textPart, const QString& button, Ms timeout)
{
    const auto d = waitDialog(textPart, timeout);
    ASSERT_TRUE(d) << "no dialog saying \"" << textPart.toStdString() << "\"";
    const DialogInfo::Button* b = d->button(button);
    ASSERT_NE(b, nullptr) << "dialog \"" << textPart.toStdString() << "\" has no button " << button.toStdString();
    click(b->rect.center());
    // A compositor may still be placing the dialog when it is first seen
    // at rest: while the same dialog stays open, a user looks again and
    // clicks its button where it now stands. (Without a compositor the
    // first click is the answer: a dialog shown again is the program's.)
    for (int again = 0; opt_.weston && again < 2; ++again) {
        // Under Weston, up to two more rounds: the dialog gone within three seconds ends the
        // answer, otherwise it is found again and its button clicked where it now stands.
        const bool closed = static_cast<bool>(waitProbe(
            [&](const Snapshot& s) {
                return std::none_of(s.dialogs.begin(), s.dialogs.end(),
                                    [&](const DialogInfo& x) { return x.text.contains(textPart); });
            },
            onThisMachine(3s)));
        if (closed)
            return;
        const auto now = waitDialog(textPart, onThisMachine(2s));
        const DialogInfo::Button* nb = now ? now->button(button) : nullptr;
        if (!nb)
            return;
        click(nb->rect.center());
    }
}

// The first matching reading only records the rectangle; the second must give the same one, so a
// form that is still moving keeps the wait going.
std::optional<Snapshot> Session::waitActive(const QString& form, Ms timeout)
{
    // Active and shown, and its window no longer moving: two readings in a
    // row give the same rectangle.
    QRect last;
    return waitProbe(
        [&](const Snapshot& s) {
            if (s.active != form || !s.shown(form))
                return false;
            const QRect r = s.form(form)->rect;
            const bool settled = r == last;
            last = r;
            return settled;
        },
        timeout);
}

// -------------------------------------------------------------------- input

std::string PointerImage::describe() const
{
    std::ostringstream os;
    os << width << "x" << height << " hot spot " << hotX << "," << hotY;
    return os.str();
}

namespace {

// (-1, -1) when there is no display or the query fails.
QPoint pointerOn(Display* d)
{
    Window root = 0, child = 0;
    int x = -1, y = -1, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!d || !XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask))
        return {-1, -1};
    return {x, y};
}

} // namespace

// pointer() reads the test's display; programPointer() reads the program's, which differs under
// Weston.
QPoint Session::pointer() { return pointerOn(dpy_); }
QPoint Session::programPointer() { return pointerOn(programDpy()); }

// Each of x, y, width and height must be within 2 pixels of the focused window's.
bool Session::keyboardOn(const QRect& r)
{
    const std::optional<QRect> f = keyboardFocusRect();
    return f && std::abs(f->x() - r.x()) <= 2 && std::abs(f->y() - r.y()) <= 2 && std::abs(f->width() - r.width()) <= 2
           && std::abs(f->height() - r.height()) <= 2;
}

// The focused window on the test's display, in root coordinates; nullopt when nothing is focused,
// focus follows the pointer, or the window cannot be read.
std::optional<QRect> Session::keyboardFocusRect()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, focus, &a))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy_, focus, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return QRect(x, y, a.width, a.height);
}

bool Session::hasXFixes()
{
    int event = 0, error = 0;
    return XFixesQueryExtension(dpy_, &event, &error);
}

// Copies the cursor's pixels row by row; XFixes gives each pixel as an unsigned long with its ARGB
// value in the low 32 bits. An empty image when XFixes returns none.
PointerImage Session::pointerImage()
{
    PointerImage p;
    XFixesCursorImage* img = XFixesGetCursorImage(dpy_);
    if (!img)
        return p;
    p.width = img->width;
    p.height = img->height;
    p.hotX = img->xhot;
    p.hotY = img->yhot;
    p.argb.reserve(size_t(img->width) * img->height);
    for (size_t i = 0; i < size_t(img->width) * img->height; ++i)
        p.argb.push_back(quint32(img->pixels[i]));
    XFree(img);
    return p;
}

void Session::sync() { XSync(dpy_, False); }

// Screen -1 tells XTest to use the current screen; the move is absolute.
void Session::move(int x, int y)
{
    // Under Weston the move starts where the X pointer is, as on a plain
    // X server: Weston's pointer is put there first, then moved by the step.
    if (opt_.weston)
        reenterCompositor();
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    sync();
}

// click(100, 50) first moves to (99, 50) and then to (100, 50); at x = 0 the hand comes from x = 1
// instead.
void Session::click(int x, int y, int button)
{
    // A compositor finds the surface under the pointer when the pointer
    // moves, not when a window appears under a pointer at rest: the hand
    // comes to the point from a pixel beside it, as a hand does.
    if (programDpy_)
        move(x > 0 ? x - 1 : x + 1, y);
    move(x, y);
    if (programDpy_) {
        // Under a compositor the pointer reaches the program's X server
        // through the compositor's seat, a moment later, and only over a
        // window the compositor shows: the X server does not hear of the
        // pointer elsewhere. On a loaded machine a window the program has
        // just mapped or moved is shown there later still. Press once the
        // program's server has the pointer at the point, the hand moved
        // again now and then meanwhile (a held pointer may never get
        // there, hence the bound).
        int tries = 0;
        // Every tenth failed check, about every 200 ms at this poll rate, moves the hand off and
        // back again. When the bound runs out the button is pressed anyway.
        waitFor(
            [&] {
                Window root = 0, child = 0;
                int rx = -1, ry = -1, wx = 0, wy = 0;
                unsigned mask = 0;
                XQueryPointer(programDpy_, DefaultRootWindow(programDpy_), &root, &child, &rx, &ry, &wx, &wy, &mask);
                if (rx == x && ry == y)
                    return true;
                if (++tries % 10 == 0) {
                    move(x > 0 ? x - 1 : x + 1, y);
                    move(x, y);
                }
                return false;
            },
            onThisMachine(2s), 20ms);
    }
    // Press and release are each flushed, so the server sees them as two separate events.
    XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
    sync();
    XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
    sync();
}

// The control is looked up in a fresh probe first; the given snapshot is used only when the fresh
// one lacks it or has it off screen. Either way it must be on screen with a non-empty rectangle.
void Session::clickControl(const Snapshot& s, const QString& form, const QString& name, int index)
{
    // Where the control stands now: windows settle (full screen, resizer)
    // after they are first seen, so a fresh reading wins over the given one.
    std::optional<Snapshot> fresh = probe();
    const ControlInfo* c = fresh ? fresh->ctl(form, name, index) : nullptr;
    if (!c || !c->onScreen)
        c = s.ctl(form, name, index);
    ASSERT_NE(c, nullptr) << "no control " << form.toStdString() << "." << name.toStdString() << "(" << index << ")";
    ASSERT_TRUE(c->onScreen && !c->rect.isEmpty())
        << form.toStdString() << "." << name.toStdString() << "(" << index << ") is not on screen";
    // Option buttons and check boxes answer on their mark and caption: a
    // user clicks there, near the left, not in the empty space at the right.
    if (c->kind == "Option" || c->kind == "Check")
        click(c->rect.x() + std::min(12, c->rect.width() / 2), c->rect.center().y());
    else
        click(c->centre());
}

// Each pressed key is recorded in held_, so the destructor can release it if a test ends with it
// down.
void Session::keyDown(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy_, keysym);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    sync();
    held_.push_back(keysym);
}

void Session::keyUp(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy_, keysym);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    sync();
    // Every entry for that key leaves held_.
    held_.erase(std::remove(held_.begin(), held_.end(), keysym), held_.end());
}

void Session::tap(unsigned long keysym)
{
    keyDown(keysym);
    keyUp(keysym);
}

// Pressed in order and released in reverse: {Control_L, Shift_L, a} releases a, then Shift_L, then
// Control_L.
void Session::chord(std::vector<unsigned long> keysyms)
{
    for (unsigned long k : keysyms)
        keyDown(k);
    for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
        keyUp(*it);
}

void Session::hold(unsigned long keysym, Ms duration)
{
    keyDown(keysym);
    std::this_thread::sleep_for(duration); // the hold itself is the input
    keyUp(keysym);
}

// ------------------------------------------------------------------- screen

QImage Session::screenshot()
{
    // The test's display root; under Weston that includes Weston's window with the program inside
    // it.
    const Window root = DefaultRootWindow(dpy_);
    XImage* xi = XGetImage(dpy_, root, 0, 0, opt_.width, opt_.height, AllPlanes, ZPixmap);
    if (!xi)
        return {};
    // Each pixel is read as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. A failed
    // XGetImage gives a null QImage.
    QImage img(opt_.width, opt_.height, QImage::Format_RGB32);
    for (int y = 0; y < opt_.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < opt_.width; ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            line[x] = qRgb(int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff));
        }
    }
    XDestroyImage(xi);
    return img;
}

fs::path Session::save(const QImage& img, const std::string& name) const
{
    // name.png in the test's artifact folder, replacing any earlier file of that name.
    const fs::path p = artifactDir() / (name + ".png");
    img.save(QString::fromStdString(p.string()));
    return p;
}

// Counts pixels whose red, green and blue each differ from c by at most tol; with c = (200, 0, 0)
// and tol 10, (195, 8, 0) counts. The rectangle is clipped to the image first.
int countPixels(const QImage& img, const QRect& r, const QColor& c, int tol)
{
    const QRect box = r.intersected(img.rect());
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol
                && std::abs(qBlue(p) - c.blue()) <= tol)
                ++n;
        }
    return n;
}

// The most frequent exact colour in the clipped rectangle, alpha forced opaque so equal colours
// share one entry. On a tie the lowest RGB value wins, since the map runs in ascending order and
// only a larger count replaces; an empty rectangle gives black.
QColor dominantColour(const QImage& img, const QRect& r)
{
    std::map<QRgb, int> hist;
    const QRect box = r.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++hist[img.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : hist)
        if (n > most) {
            most = n;
            best = rgb;
        }
    return QColor::fromRgb(best);
}

// Red in the lowest byte, green in the next, blue in the third: 0x0000FF gives (255, 0, 0) and
// 0xFF0000 gives (0, 0, 255).
QColor fromColorRef(unsigned ref) { return QColor(int(ref & 0xff), int((ref >> 8) & 0xff), int((ref >> 16) & 0xff)); }

} // namespace e2e
