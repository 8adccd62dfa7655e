// What the boards cost where users run them: the real program (brivale) on
// xcb under an X server of its own (Xvfb, 1024 x 768), driven by real X
// input, its processor time read from /proc beside a yardstick measured in
// the same run on the same display: a bare full-screen Qt window with a
// 20 ms timer that does nothing (bench_bare_window --timer 20), as the
// board's focus timer runs every 20 ms.
//
// Each sample measures the program over a fixed stretch of wall-clock time,
// then stops it (SIGSTOP), starts the bare window over the board and
// measures that over the same stretch, ends it and lets the program go on:
// neither runs while the other is measured. The X server's share is
// measured beside each. Figures are per cent of one core, from the time the
// scheduler counts on a processor for every thread of the process
// (threadNanos); the load average goes with every figure.
//
//   Flash board   24 tiles, 11 pairs found (22 movies playing), 10 deals
//   GIF board     the same with animated GIFs
//   at rest       a fresh deal of the Flash and of the GIF board, nothing
//                 found, 6 samples each
//
// The run fails (exit 1) when the worst deal of the Flash board is more than
// 1.0 point above the bare window (the median of its samples, which a
// single sample's noise does not move), the worst of the GIF board more than
// 0.3, or any sample at rest more than 0.2 above. Each sample's difference
// from the bare window measured beside it is printed too.
//
//   bench_boards_x [--gtest_filter=XPath.FlashBoard]
//   ZIRVANO_BENCH_DEALS=n, ZIRVANO_BENCH_ROUNDS=n (samples at rest),
//   ZIRVANO_BENCH_SECONDS=s (the stretch measured, 8 s for a deal and 10 s
//   at rest unless given) shorten a run by hand; ZIRVANO_BENCH_PERF=FILE
//   records the program with perf over the first stretch measured
//   (ZIRVANO_BENCH_PERF_HZ samples a second, 1000 unless given).
#include "Flows.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace e2e;

namespace {

using Clock = std::chrono::steady_clock;

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The time each thread of a process has spent on a processor, in
// nanoseconds, as the scheduler counts it (/proc/<pid>/task/*/schedstat);
// empty when the process is gone. utime and stime of /proc/<pid>/stat are
// sampled at the clock tick, 10 ms each: a program that wakes briefly 60
// times a second and takes a point of a core gets a handful of ticks in a
// stretch, more or fewer by chance, far coarser than the bounds judged here.
std::map<std::string, long long> threadNanos(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    std::map<std::string, long long> out;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream f(task.path() / "schedstat");
        long long ns = 0;
        if (f >> ns)
            out[task.path().filename().string()] = ns;
    }
    return out;
}

// The nanoseconds a process spent on a processor between two counts: every
// thread's own, a thread that began meanwhile from nothing; a thread that
// ended meanwhile (an idle worker let go) is not counted. -1 when the
// process is gone.
long long nanosBetween(const std::map<std::string, long long>& before, const std::map<std::string, long long>& after)
{
    if (before.empty() || after.empty())
        return -1;
    long long sum = 0;
    for (const auto& [tid, ns] : after) {
        const auto it = before.find(tid);
        sum += it == before.end() ? ns : std::max(0LL, ns - it->second);
    }
    return sum;
}

double loadAverage()
{
    std::ifstream f("/proc/loadavg");
    double one = -1;
    f >> one;
    return one;
}

extern "C" char** environ;

// perf recording `pid` into the file ZIRVANO_BENCH_PERF names, once per run
// (-1 when not asked for, or already done).
pid_t startPerf(pid_t pid)
{
    static bool done = false;
    const QByteArray file = qgetenv("ZIRVANO_BENCH_PERF");
    if (file.isEmpty() || done)
        return -1;
    done = true;
    const std::string target = std::to_string(pid);
    const std::string hz = std::to_string(envInt("ZIRVANO_BENCH_PERF_HZ", 1000));
    std::vector<std::string> args = {"/usr/bin/perf", "record", "-q", "-g", "-F", hz, "-p", target, "-o", file.toStdString()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t perf = -1;
    return posix_spawn(&perf, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? perf : -1;
}

void stopPerf(pid_t perf)
{
    if (perf <= 0)
        return;
    ::kill(perf, SIGINT);
    ::waitpid(perf, nullptr, 0);
}

struct Share {
    double process = 0, xserver = 0, load = 0; // per cent of one core; load average over the stretch
};

// The shares of one core that `pid` and the X server took over `seconds` of wall-clock time.
Share measure(pid_t pid, pid_t xserver, double seconds)
{
    const double load0 = loadAverage();
    const auto p0 = threadNanos(pid), x0 = threadNanos(xserver);
    const auto t0 = Clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::duration<double>(seconds));
    const auto p1 = threadNanos(pid), x1 = threadNanos(xserver);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const long long p = nanosBetween(p0, p1), x = nanosBetween(x0, x1);
    Share s;
    s.process = p < 0 ? -1 : double(p) / 1e9 / wall * 100.0;
    s.xserver = x < 0 ? -1 : double(x) / 1e9 / wall * 100.0;
    s.load = (load0 + loadAverage()) / 2;
    return s;
}

std::string bareWindow() { return (Session::buildDir() / "bench" / "bench_bare_window").string(); }

// The program stopped, the bare window with its 20 ms timer over the board
// on the same display for `seconds`, then the program going on again.
Share bareBeside(Session& s, double seconds)
{
    Share out;
    out.process = -1;
    ::kill(s.pid(), SIGSTOP);
    const pid_t bare = s.startOnDisplay({bareWindow(), "--timer", "20"});
    // Shown once its window is on the X server; then a second to settle, as the board had.
    const bool shown = waitFor([&] { return s.findWindow(QStringLiteral("bench_bare_window")) != 0; }, onThisMachine(20s), 50ms);
    if (shown) {
        std::this_thread::sleep_for(1s);
        out = measure(bare, s.xServerPid(), seconds);
    }
    ::kill(bare, SIGTERM);
    ::waitpid(bare, nullptr, 0);
    ::kill(s.pid(), SIGCONT);
    EXPECT_TRUE(shown) << "the bare window did not come up";
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A sample: the board and its bare window.
struct Sample {
    Share board, bare;
    double above() const { return board.process - bare.process; }
};

// The board measured for `seconds`, then the bare window beside it on the
// same display for as long.
void sampleBeside(Session& s, double seconds, Sample& x)
{
    const pid_t perf = startPerf(s.pid());
    x.board = measure(s.pid(), s.xServerPid(), seconds);
    stopPerf(perf);
    x.bare = bareBeside(s, seconds);
    ASSERT_GE(x.board.process, 0) << "the program ended";
    ASSERT_GE(x.bare.process, 0) << "the bare window was not measured";
}

void printSample(const char* what, int n, const Sample& x)
{
    std::printf("%s %2d: board %.2f %% of a core (X server %.2f %%), bare window with a 20 ms timer %.2f %% (X server %.2f %%): "
                "%+.2f points; load average %.2f / %.2f\n",
                what, n, x.board.process, x.board.xserver, x.bare.process, x.bare.xserver, x.above(), x.board.load, x.bare.load);
    std::fflush(stdout);
}

void printSummary(const char* what, const std::vector<Sample>& samples)
{
    std::vector<double> board, bare, above, xb, loads;
    for (const Sample& x : samples) {
        board.push_back(x.board.process);
        bare.push_back(x.bare.process);
        above.push_back(x.above());
        xb.push_back(x.board.xserver);
        loads.push_back(x.board.load);
        loads.push_back(x.bare.load);
    }
    if (samples.empty())
        return;
    const double worst = *std::max_element(board.begin(), board.end());
    std::printf("%s, %zu samples: board median %.2f %%, worst %.2f %%; bare window median %.2f %%: median %+.2f, worst %+.2f "
                "points above it; paired with the bare window beside each, median %+.2f, worst %+.2f; X server beside the "
                "board median %.2f %%; load average %.2f to %.2f\n",
                what, samples.size(), median(board), worst, median(bare), median(board) - median(bare), worst - median(bare),
                median(above), *std::max_element(above.begin(), above.end()), median(xb),
                *std::min_element(loads.begin(), loads.end()), *std::max_element(loads.begin(), loads.end()));
    std::fflush(stdout);
}

// Every sample of the board at most `bound` points above the bare window's median.
void expectWithin(const char* what, const std::vector<Sample>& samples, double bound)
{
    std::vector<double> bare;
    for (const Sample& x : samples)
        bare.push_back(x.bare.process);
    const double yardstick = median(bare);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_LE(samples[i].board.process, yardstick + bound)
            << what << " " << i + 1 << ": " << samples[i].board.process << " % of a core, more than " << bound
            << " points above the bare window's " << yardstick << " %";
}

const BoardRoad& road(const char* form)
{
    for (const BoardRoad& b : boards())
        if (QLatin1String(b.form) == QLatin1String(form))
            return b;
    throw std::logic_error("no such board");
}

// Tiles of the board's movies or pictures (`tiles`: the two arrays' name
// without its side, "ShockwaveFlash" or "TMaxAni") on screen now.
int tilesShown(const Snapshot& snap, const QString& board, const QString& tiles)
{
    int n = 0;
    for (const char* side : {"1", "2"})
        for (const ControlInfo* c : snap.members(board, tiles + QLatin1String(side)))
            n += c->onScreen ? 1 : 0;
    return n;
}

// Whether the tiles play on the screen: of the tiles shown, how many show
// another picture in a later screenshot (polled for up to two seconds).
int tilesChanging(Session& s, const Snapshot& snap, const QString& board, const QString& tiles)
{
    std::vector<QRect> rects;
    for (const char* side : {"1", "2"})
        for (const ControlInfo* c : snap.members(board, tiles + QLatin1String(side)))
            if (c->onScreen && !c->rect.isEmpty())
                rects.push_back(c->rect);
    const QImage first = s.screenshot();
    std::vector<bool> changed(rects.size(), false);
    int n = 0;
    waitFor(
        [&] {
            const QImage now = s.screenshot();
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (!changed[i] && first.copy(rects[i]) != now.copy(rects[i])) {
                    changed[i] = true;
                    ++n;
                }
            return n == int(rects.size());
        },
        2s, 100ms);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (!changed[i])
            std::printf("tile at %d,%d %dx%d shows the same picture for two seconds\n", rects[i].x(), rects[i].y(),
                        rects[i].width(), rects[i].height());
    return n;
}

// The program at the menu with 24 tiles, the mouse as input and the board's
// own sounds off, then the board started.
void openBoard(Session& s, const BoardRoad& b)
{
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "24"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    startGame(s, b);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
}

// A new deal ("Riavvia"), waited for until its 24 places are in play.
void newDeal(Session& s, const QString& board)
{
    clickMenu(s, board, {"mnuAvvia"});
    ASSERT_TRUE(s.waitProbe(
        [&](const Snapshot& x) {
            const ControlInfo* riavvia = x.ctl(board, "mnuAvvia");
            return x.active == board && placesInView(x, board).size() == 24 && placesEnabled(x, board) && riavvia
                   && riavvia->enabled;
        },
        onThisMachine(15s)))
        << describe(s);
}

void playingBoard(const char* form, const char* tiles, const char* what, double bound)
{
    const int deals = envInt("ZIRVANO_BENCH_DEALS", 10);
    const double seconds = envInt("ZIRVANO_BENCH_SECONDS", 8);
    Session s({.width = 1024, .height = 768});
    const BoardRoad& b = road(form);
    openBoard(s, b);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::vector<Sample> samples;
    for (int d = 0; d < deals; ++d) {
        if (d > 0)
            newDeal(s, form);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        findPairsByMouse(s, form, 11);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const auto found = s.waitProbe(
            // The last pair judged (its movies start only then) and the board open to the next pick.
            [&](const Snapshot& x) {
                return placesInView(x, form).size() == 2 && placesEnabled(x, form) && tilesShown(x, form, tiles) >= 22;
            },
            onThisMachine(10s));
        if (!found) {
            const auto now = s.probe();
            ASSERT_TRUE(found) << "not 22 tiles found and shown: " << (now ? tilesShown(*now, form, tiles) : -1) << " shown, "
                               << (now ? int(placesInView(*now, form).size()) : -1) << " places in play; " << describe(s);
        }
        if (d == 0) {
            s.save(s.screenshot(), std::string(form) + " 22 found");
            const int playing = tilesChanging(s, *found, form, tiles);
            ASSERT_GE(playing, 22) << "only " << playing << " tiles change their pictures on the screen";
        }
        std::this_thread::sleep_for(1s);
        Sample x;
        sampleBeside(s, seconds, x);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        samples.push_back(x);
        printSample(what, d + 1, x);
    }
    printSummary(what, samples);
    expectWithin(what, samples, bound);
    ASSERT_TRUE(s.alive());
    expectNoFaults(s);
}

void boardAtRest(const char* form, const char* what)
{
    const int rounds = envInt("ZIRVANO_BENCH_ROUNDS", 6);
    const double seconds = envInt("ZIRVANO_BENCH_SECONDS", 10);
    Session s({.width = 1024, .height = 768});
    openBoard(s, road(form));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::vector<Sample> samples;
    for (int r = 0; r < rounds; ++r) {
        newDeal(s, form);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::this_thread::sleep_for(1s);
        Sample x;
        sampleBeside(s, seconds, x);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        samples.push_back(x);
        printSample(what, r + 1, x);
    }
    printSummary(what, samples);
    expectWithin(what, samples, 0.2);
    ASSERT_TRUE(s.alive());
    expectNoFaults(s);
}

} // namespace

TEST(XPath, FlashBoard) { playingBoard("FormmemSS", "ShockwaveFlash", "Flash board, deal", 1.0); }
TEST(XPath, GifBoard) { playingBoard("FormmemGG", "TMaxAni", "GIF board, deal", 0.3); }
TEST(XPath, FlashBoardAtRest) { boardAtRest("FormmemSS", "Flash board at rest, sample"); }
TEST(XPath, GifBoardAtRest) { boardAtRest("FormmemGG", "GIF board at rest, sample"); }
