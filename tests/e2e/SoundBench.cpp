// How tile sounds come out of the real program, measured where a listener
// would hear them: a sound server of the bench's own (PulseAudio with a
// null sink) takes the program's output, and its monitor is recorded while
// a game is played by real X clicks. Built on demand (target sound_bench),
// never by the test run:
//
//   cmake --build build --target sound_bench
//   build/tests/sound_bench                       # 40 s of picks
//   SOUND_BENCH_SECONDS=20 build/tests/sound_bench
//
// Load the machine beside it to see what the sound does under load. It
// prints, over the run: the underruns the sound server counted on the
// program's stream, how much longer than its file each whole tile sound
// came out and how many silences lay inside it, and the time from each X
// click to the first audible sample of its sound (picks that cut the sound
// before them apart).
#include "Flows.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace e2e;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100;
constexpr double kToneSeconds = 0.6;
constexpr double kMarkSeconds = 0.05;
constexpr int kAudible = 300;           // a sample above this is heard (the tone peaks at 8000)
constexpr int kOnset = 12000;           // only the tone's first 50 ms, at 16000, pass this
constexpr int kGapFrames = kRate / 500; // 2 ms of silence inside a tone is a gap

// A WAVE file of a steady 440 Hz tone, no silence in it, its first 50 ms
// twice as loud as the rest, so that its start is seen even where it cuts
// the tone before it.
QByteArray toneWav()
{
    const int frames = int(kRate * kToneSeconds);
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const double level = i < int(kRate * kMarkSeconds) ? 16000 : 8000;
        const auto v = std::int16_t(std::lround(level * std::sin(2 * M_PI * 440.0 * i / kRate)));
        for (int c = 0; c < 2; ++c) {
            data.append(char(v & 0xff));
            data.append(char((v >> 8) & 0xff));
        }
    }
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray w = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(kRate)
                   + le32(kRate * 4) + le16(4) + le16(16) + "data" + le32(quint32(data.size())) + data;
    return w;
}

// A child process of the bench, ended with it.
struct Child {
    pid_t pid = -1;
    int out = -1; // its stdout, when read
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
    }
};

Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool readOut, const std::string& log)
{
    int pipeFd[2] = {-1, -1};
    if (readOut && ::pipe(pipeFd) != 0)
        throw std::runtime_error("pipe");
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(readOut ? pipeFd[1] : logFd, 1);
        ::dup2(logFd, 2);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (readOut) {
        ::close(pipeFd[1]);
        c.out = pipeFd[0];
    }
    return c;
}

Clock::duration seconds(double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }

// The monitor of the null sink, recorded with the time each block came.
class Recorder {
public:
    explicit Recorder(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~Recorder()
    {
        stop_ = true;
        thread_.join();
    }
    // The time at which frame `k` of the recording was played: of the
    // blocks that came in the two seconds after it, the one that came least
    // late fixes the clock (locally, so that a block the recorder lost
    // shifts nothing far from it).
    Clock::time_point timeOf(std::size_t k) const
    {
        std::lock_guard lock(mutex_);
        std::optional<Clock::time_point> best;
        for (const auto& [arrival, end] : blocks_)
            if (end >= k && end <= k + 2 * kRate) {
                const auto t = arrival - seconds(double(end - k) / kRate);
                if (!best || t < *best)
                    best = t;
            }
        return best ? *best : Clock::time_point{};
    }
    // The frame played at time `t`, by the same blocks.
    std::size_t frameAt(Clock::time_point t) const
    {
        std::lock_guard lock(mutex_);
        std::size_t best = 0;
        for (const auto& [arrival, end] : blocks_)
            if (arrival >= t && arrival <= t + std::chrono::seconds(2)) {
                const double back = std::chrono::duration<double>(arrival - t).count() * kRate;
                if (double(end) > back)
                    best = std::max(best, std::size_t(double(end) - back));
            }
        return best;
    }
    std::vector<std::int16_t> left() const
    {
        std::lock_guard lock(mutex_);
        return left_;
    }

private:
    void run()
    {
        std::vector<char> buf(4 * 441);
        std::string carry;
        while (!stop_) {
            const ssize_t n = ::read(fd_, buf.data(), buf.size());
            const auto now = Clock::now();
            if (n <= 0)
                break;
            carry.append(buf.data(), std::size_t(n));
            std::lock_guard lock(mutex_);
            const std::size_t frames = carry.size() / 4;
            for (std::size_t i = 0; i < frames; ++i) {
                std::int16_t l;
                std::memcpy(&l, carry.data() + 4 * i, 2);
                left_.push_back(l);
            }
            carry.erase(0, frames * 4);
            blocks_.emplace_back(now, left_.size());
        }
    }
    int fd_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> left_;
    std::vector<std::pair<Clock::time_point, std::size_t>> blocks_; // when, frames recorded by then
    std::thread thread_;
};

struct Pick {
    Clock::time_point click;
    bool cuts = false;  // the sound before it was still playing
    bool whole = false; // its own sound plays to its end
};

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string summary(const std::vector<double>& v)
{
    if (v.empty())
        return "none";
    std::ostringstream o;
    o.precision(1);
    o << std::fixed << "median " << median(v) << " min " << *std::min_element(v.begin(), v.end()) << " max "
      << *std::max_element(v.begin(), v.end()) << " (" << v.size() << ")";
    return o.str();
}

// The underruns the sound server logged.
std::size_t underrunsIn(const fs::path& log)
{
    std::ifstream in(log);
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line))
        n += line.find("Implicit underrun of") != std::string::npos || line.find("Underrun on") != std::string::npos;
    return n;
}

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

} // namespace

TEST(SoundBench, TileSoundsThroughANullSink)
{
    const int seconds = envInt("SOUND_BENCH_SECONDS", 40);
    const fs::path dir = fs::temp_directory_path() / ("zirvano-sound-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string socket = (dir / "server.sock").string();
    const std::vector<std::string> paEnv = {"HOME=" + dir.string(), "XDG_RUNTIME_DIR=" + dir.string(),
                                            "PULSE_SERVER=unix:" + socket};
    Child server = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-vvvv",
                          "--log-target=stderr", "--load=module-null-sink sink_name=bench rate=44100",
                          "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                         paEnv, false, (dir / "server.log").string());
    ASSERT_TRUE(waitFor([&] { return fs::exists(socket); }, onThisMachine(10s))) << "no sound server";
    Child parec =
        spawn({"parec", "-d", "bench.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=5"},
              paEnv, true, (dir / "parec.log").string());
    Recorder recorder(parec.out);

    Session s({.env = {"PULSE_SERVER=unix:" + socket}});
    // Twelve pairs of pictures, every tile with the tone; effects off, so
    // that only the tiles sound.
    const fs::path tone = s.settingsRoot() / "dati" / "suoni" / "tone.wav";
    fs::create_directories(tone.parent_path());
    {
        QFile f(QString::fromStdString(tone.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toneWav());
    }
    QByteArray set;
    const fs::path gifs = fs::path(ZIRVANO_ASSETS_DIR) / "memorypronti" / "gif";
    for (const auto& e : fs::directory_iterator(gifs)) {
        const QByteArray p = QByteArray::fromStdString(e.path().string());
        const QByteArray t = QByteArray::fromStdString(tone.string());
        set += p + "\r\n" + p + "\r\n" + t + "\r\n" + t + "\r\n";
    }
    const BoardRoad& road = boards()[3];
    fs::create_directories(s.settingsRoot() / "dati" / "ii");
    {
        QFile f(QString::fromStdString((s.settingsRoot() / "dati" / "ii" / "000tone.kgg").string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(set);
    }
    startWithProfile(s, {{kNumeroTessere, " 24 "}, {kSuoniAttivi, "False"}});
    Snapshot board = startGame(s, road);
    ASSERT_TRUE(board.form(road.form)) << describe(s);

    // Turns of two picks on places of different pictures: the second pick
    // comes 0.3 s after the first (cutting its sound) or 1.2 s after it
    // (the first sound whole), in turn.
    const std::size_t underrunsBefore = underrunsIn(dir / "server.log");
    std::vector<Pick> picks;
    std::mt19937 random(7);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    for (int turn = 0; Clock::now() < end; ++turn) {
        auto now = s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, road.form); }, 10s);
        ASSERT_TRUE(now) << describe(s);
        auto places = placesInView(*now, road.form);
        ASSERT_GE(places.size(), 4u);
        std::shuffle(places.begin(), places.end(), random);
        const ControlInfo* a = places[0];
        const ControlInfo* b =
            *std::find_if(places.begin() + 1, places.end(), [&](const ControlInfo* c) { return c->tag != a->tag; });
        const bool cut = turn % 2 == 0;
        // A pause first, so that the device has closed or not as a user's
        // pace leaves it.
        waitFor([] { return false; }, turn % 4 < 2 ? 400ms : 1500ms);
        picks.push_back({Clock::now(), false, !cut});
        s.click(a->centre());
        waitFor([] { return false; }, cut ? 300ms : 1200ms);
        picks.push_back({Clock::now(), cut, true});
        s.click(b->centre());
        waitFor([] { return false; }, 1200ms);
    }
    s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, road.form); }, 10s);
    waitFor([] { return false; }, 500ms);
    const std::size_t underruns = underrunsIn(dir / "server.log") - underrunsBefore;

    // The recording, pick by pick.
    const std::vector<std::int16_t> rec = recorder.left();
    std::vector<double> latency, cutLatency, longer;
    int gaps = 0, heard = 0;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const std::size_t from = recorder.frameAt(picks[i].click);
        const std::size_t to = std::min(rec.size(), i + 1 < picks.size() ? recorder.frameAt(picks[i + 1].click) : rec.size());
        // The tone starts loud: its first 50 ms stand above what any later
        // part of it, or a sound it cuts, reaches.
        std::size_t k = from;
        while (k < to && std::abs(rec[k]) <= kOnset)
            ++k;
        if (k >= to)
            continue;
        ++heard;
        const double ms = std::chrono::duration<double, std::milli>(recorder.timeOf(k) - picks[i].click).count();
        (picks[i].cuts ? cutLatency : latency).push_back(ms);
        if (!picks[i].whole)
            continue;
        std::size_t last = k, quiet = 0;
        for (std::size_t j = k; j < to; ++j) {
            if (std::abs(rec[j]) > kAudible) {
                if (quiet >= std::size_t(kGapFrames))
                    ++gaps;
                quiet = 0;
                last = j;
            } else {
                ++quiet;
            }
        }
        longer.push_back((double(last - k) / kRate - kToneSeconds) * 1000.0);
    }
    std::cout << "[ sound ] run " << seconds << " s, load yardstick " << machineLoad() << ", picks " << picks.size() << ", heard "
              << heard << "\n"
              << "[ sound ] underruns (sound server's count) " << underruns << "\n"
              << "[ sound ] click to audible, device idle or silent (ms): " << summary(latency) << "\n"
              << "[ sound ] click to audible, cutting a sound (ms): " << summary(cutLatency) << "\n"
              << "[ sound ] whole sound longer than its file (ms): " << summary(longer) << ", silences inside " << gaps
              << std::endl;
    {
        std::ofstream raw(dir / "monitor.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(rec.data()), std::streamsize(rec.size() * 2));
    }
    std::cout << "[ sound ] recording (left channel, s16le 44100) and server log in " << dir << std::endl;
    EXPECT_GT(heard, 0) << "no pick was heard";
}
