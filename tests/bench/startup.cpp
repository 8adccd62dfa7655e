// Time from process start to the first painted frame: the real program
// (build/brivale, started from its program folder with its language file,
// splash picture and cursor) beside a bare full-screen Qt window with one
// label, linked only against QtWidgets (bench_bare_window --label), started
// alternately, 15 times each, on an X server of the bench's own (Xvfb,
// 1024 x 768). The run fails (exit 1) when the program's median is more than
// 1.1 times the bare window's.
//
// The first painted frame is seen from outside, on the X server: the root
// window is filled with a colour that neither window paints, and the clock
// stops at the first of a few sample points of the screen that shows another
// colour (Qt's windows have no background of their own, so a pixel changes
// only when the program has painted its first frame).
//
// Beside the time, it prints the processor time each process had spent by
// then (all its threads): on a busy machine the time to the frame follows
// the load, the processor time much less.
//
//   bench_startup [ROUNDS]           (15 unless given)
//   bench_startup --prepare HOME   only makes such a settings tree in HOME
//                                  (to start or profile the program by hand)
#include "services/Cartelle.h"
#include "services/ProfiloUtente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kMarker = 0x123456; // painted by neither window
constexpr double kBound = 1.1;              // the program's median over the bare window's, at most

double loadAverage()
{
    double one = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1)
            one = -1;
        std::fclose(f);
    }
    return one;
}

// A settings tree whose default profile has seen the ready-made question,
// so that a start goes straight to the splash.
void prepareHome(const QString& home)
{
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    for (const QString& folder : zv::CartelleImpostazioni())
        QDir().mkpath(folder);
    zv::SelezionaGiocatore(QStringLiteral("_predefinito"));
    zv::ImpostaPredefiniti();
    zv::profilo().MemoryProntiInstallati = true;
    zv::SalvaProfilo();
    qputenv("HOME", ownHome);
}

pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& env)
{
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Milliseconds of processor time the process's threads have spent so far
// (the scheduler's own count, in nanoseconds); < 0 when it cannot be read.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double ns = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        if (FILE* f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long onCpu = 0;
            if (std::fscanf(f, "%llu", &onCpu) == 1)
                ns += double(onCpu);
            std::fclose(f);
        }
    }
    closedir(dir);
    return ns / 1e6;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

class ScreenProbe {
public:
    explicit ScreenProbe(const char* display) : dpy_(XOpenDisplay(display))
    {
        if (!dpy_)
            return;
        root_ = DefaultRootWindow(dpy_);
        width_ = DisplayWidth(dpy_, DefaultScreen(dpy_));
        height_ = DisplayHeight(dpy_, DefaultScreen(dpy_));
        for (int y : {2, 40, height_ / 2, height_ - 3})
            for (int x : {2, 40, width_ / 2, width_ - 3})
                points_.push_back({x, y});
    }
    ~ScreenProbe()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }

    // The whole screen in the marker colour (the root shows through where
    // no window has painted).
    void clear()
    {
        XSetWindowBackground(dpy_, root_, kMarker);
        XClearWindow(dpy_, root_);
        XSync(dpy_, False);
    }
    bool painted()
    {
        for (const auto& [x, y] : points_) {
            XImage* img = XGetImage(dpy_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!img)
                continue;
            const unsigned long pixel = XGetPixel(img, 0, 0) & 0xffffff;
            XDestroyImage(img);
            if (pixel != kMarker)
                return true;
        }
        return false;
    }

private:
    Display* dpy_;
    Window root_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::pair<int, int>> points_;
};

struct Start {
    double ms = -1;    // from the spawn to the first painted frame; < 0 on failure
    double cpuMs = -1; // the process's processor time by then
};

Start timeToFirstFrame(ScreenProbe& screen, const std::vector<std::string>& program, const std::vector<std::string>& env)
{
    screen.clear();
    const auto start = Clock::now();
    const pid_t pid = spawn(program, env);
    if (pid < 0)
        return {};
    Start result;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        if (screen.painted()) {
            result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            result.cpuMs = cpuMs(pid);
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop(pid);
    return result;
}

struct Stats {
    double median, mean, min, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, std::accumulate(v.begin(), v.end(), 0.0) / double(n), v.front(),
            v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--prepare") == 0) {
        prepareHome(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString here = QCoreApplication::applicationDirPath();
    const std::string app = QFileInfo(here + "/../brivale").absoluteFilePath().toStdString();
    const std::string bare = QFileInfo(here + "/bench_bare_window").absoluteFilePath().toStdString();
    for (const std::string& p : {app, bare})
        if (access(p.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "bench_startup: %s is missing (build it first)\n", p.c_str());
            return 1;
        }

    QTemporaryDir home, runtime;
    prepareHome(home.path());
    chmod(runtime.path().toLocal8Bit().constData(), 0700);

    // An X server of our own, on a display number it chooses itself and
    // writes to a pipe once it listens (other X servers come and go beside).
    int ready[2];
    if (pipe(ready) != 0) {
        std::fprintf(stderr, "bench_startup: pipe failed\n");
        return 1;
    }
    pid_t server = -1;
    {
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24",
                                         "-nolisten",     "tcp"};
        std::vector<char*> a;
        for (auto& s : args)
            a.push_back(s.data());
        a.push_back(nullptr);
        const int spawned = posix_spawn(&server, a[0], nullptr, nullptr, a.data(), environ);
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            std::fprintf(stderr, "bench_startup: cannot start Xvfb\n");
            return 1;
        }
    }
    std::string number;
    fcntl(ready[0], F_SETFL, O_NONBLOCK);
    for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
        char c;
        const ssize_t n = read(ready[0], &c, 1);
        if (n == 1 && c != '\n')
            number += c;
        else if (n == 1 || n == 0)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(ready[0]);
    const std::string display = ":" + number;
    Display* probe = number.empty() ? nullptr : XOpenDisplay(display.c_str());
    if (!probe) {
        std::fprintf(stderr, "bench_startup: Xvfb did not come up\n");
        stop(server);
        return 1;
    }
    XCloseDisplay(probe);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        for (const char* drop : {"DISPLAY=", "HOME=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="})
            if (s.rfind(drop, 0) == 0)
                goto next;
        env.push_back(s);
    next:;
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home.path().toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.path().toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");

    std::vector<double> appTimes, bareTimes, appCpu, bareCpu, loads;
    {
        // The probe's connection closes before its server stops: Xlib ends
        // the process (status 1) when a connection's server has gone.
        ScreenProbe screen(display.c_str());
        if (!screen.ok()) {
            std::fprintf(stderr, "bench_startup: cannot open %s to watch the screen\n", display.c_str());
            stop(server);
            return 1;
        }
        // One start of each first, not counted: the page cache warms up.
        const std::vector<std::string> appCommand = {app}, bareCommand = {bare, "--label"};
        timeToFirstFrame(screen, appCommand, env);
        timeToFirstFrame(screen, bareCommand, env);
        for (int r = 0; r < rounds; ++r) {
            const Start a = timeToFirstFrame(screen, appCommand, env);
            const Start b = timeToFirstFrame(screen, bareCommand, env);
            if (a.ms < 0 || b.ms < 0) {
                std::fprintf(stderr, "bench_startup: round %d: no frame painted (program %.1f, bare %.1f)\n", r, a.ms, b.ms);
                break;
            }
            appTimes.push_back(a.ms);
            bareTimes.push_back(b.ms);
            appCpu.push_back(a.cpuMs);
            bareCpu.push_back(b.cpuMs);
            loads.push_back(loadAverage());
        }
    }
    stop(server);
    if (appTimes.size() != std::size_t(rounds))
        return 1;

    const Stats sa = stats(appTimes), sb = stats(bareTimes);
    std::printf("start to the first painted frame, %d starts each, alternately (ms)\n", rounds);
    std::printf("%-28s %8s %8s %8s %8s\n", "", "median", "mean", "min", "max");
    std::printf("%-28s %8.1f %8.1f %8.1f %8.1f\n", "brivale (splash)", sa.median, sa.mean, sa.min, sa.max);
    std::printf("%-28s %8.1f %8.1f %8.1f %8.1f\n", "bare Qt window with a label", sb.median, sb.mean, sb.min, sb.max);
    const Stats ca = stats(appCpu), cb = stats(bareCpu);
    std::printf("processor time by the first frame (ms)\n");
    std::printf("%-28s %8.1f %8.1f %8.1f %8.1f\n", "brivale (splash)", ca.median, ca.mean, ca.min, ca.max);
    std::printf("%-28s %8.1f %8.1f %8.1f %8.1f\n", "bare Qt window with a label", cb.median, cb.mean, cb.min, cb.max);
    const Stats sl = stats(loads);
    const double ratio = sa.median / sb.median;
    std::printf("ratio of the medians %.2f, of the means %.2f (load average %.2f to %.2f)\n", ratio, sa.mean / sb.mean, sl.min,
                sl.max);
    std::printf("processor time: ratio of the medians %.2f\n", ca.median / cb.median);
    if (ratio > kBound) {
        std::printf("bench_startup: the program's median start is %.2f times the bare window's, above %.1f\n", ratio, kBound);
        return 1;
    }
    return 0;
}
