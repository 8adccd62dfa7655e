// A set whose sounds are damaged: every first tile sounds a WAV cut to its
// first third, every second tile a 0-byte WAV. Through a game the window
// answers the probe within two seconds at every step, each damaged sound
// gives the default sound, and the effects still play.
#include "Flows.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const QString kDefaultSound = "/suoni/predefinito.wav";

std::optional<fs::path> findFile(const fs::path& root, const std::string& name)
{
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.path().filename() == name)
            return e.path();
    return std::nullopt;
}

// Probes until `pred` holds; every probe must be answered within two seconds.
std::optional<Snapshot> answeredUntil(Session& s, const std::function<bool(const Snapshot&)>& pred, Ms timeout, const char* step)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        auto snap = s.probe(2s);
        if (!snap) {
            ADD_FAILURE() << step << ": the window did not answer within 2 s; alive=" << s.alive();
            return std::nullopt;
        }
        if (pred(*snap))
            return snap;
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << step << ": not reached in time\n" << describe(s);
    return std::nullopt;
}

// Picks a place and waits for its sound to reach the audio output.
std::optional<Snapshot> pick(Session& s, const Snapshot& snap, const QString& board, int place, const QString& sound,
                             const char* step)
{
    const int before = snap.soundsPlayed;
    s.clickControl(snap, board, "FramePosto", place);
    return answeredUntil(
        s, [&](const Snapshot& x) { return x.soundsPlayed > before && x.sound.endsWith(sound); }, 5s, step);
}

} // namespace

TEST(SoundFiles, TruncatedAndEmptySoundsPlayTheDefaultSoundAndNeverFreezeTheBoard)
{
    Session s;
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "8"}, {kSuoniAttivi, "True"}});
    ASSERT_FALSE(HasFatalFailure());

    // The word-and-picture set, its sounds made damaged.
    const auto set = findFile(s.settingsRoot(), "animali e cose.kpg");
    ASSERT_TRUE(set) << "the ready-made set was not copied";
    const fs::path sounds = s.settingsRoot() / "dati" / "suoni";
    fs::create_directories(sounds);
    QFile good(QString::fromStdString((Session::buildDir() / "suoni" / "si.wav").string()));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray whole = good.readAll();
    ASSERT_GT(whole.size(), 300);
    {
        std::ofstream(sounds / "troncato.wav", std::ios::binary).write(whole.constData(), whole.size() / 3);
        std::ofstream(sounds / "vuoto.wav", std::ios::binary);
    }
    ASSERT_EQ(fs::file_size(sounds / "vuoto.wav"), 0u);
    QFile f(QString::fromStdString(set->string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    ASSERT_GE(lines.size(), 16);
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4) {
        lines[i + 2] = "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\troncato.wav\r";
        lines[i + 3] = "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\vuoto.wav\r";
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join('\n'));
    f.close();

    const BoardRoad& pg = boards()[4];
    ASSERT_STREQ(pg.form, "FormmemPG");
    const QString board = pg.form;
    Snapshot snap = startGame(s, pg);
    ASSERT_FALSE(HasFatalFailure());

    // Two found pairs: each plays a first tile's sound (cut short) and a
    // second tile's (empty), then the "yes" effect.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const auto pair = findPair(snap, board, /*same=*/true);
        ASSERT_TRUE(pair);
        auto first = pick(s, snap, board, pair->first, kDefaultSound, "first pick");
        ASSERT_TRUE(first);
        auto second = pick(s, *first, board, pair->second, kDefaultSound, "second pick");
        ASSERT_TRUE(second);
        EXPECT_EQ(second->soundsPlayed, snap.soundsPlayed + 2) << "each pick's sound played once";
        auto judged = answeredUntil(
            s, [&](const Snapshot& x) { return x.sound.endsWith("/suoni/si.wav") && placesEnabled(x, board); }, 15s,
            "the found pair");
        ASSERT_TRUE(judged);
        EXPECT_EQ(judged->soundsPlayed, second->soundsPlayed + 1) << "the effect played after the tiles' sounds";
        EXPECT_EQ(judged->soundsAsked, judged->soundsPlayed) << "every sound asked for was played";
        s.save(s.screenshot(), "turn" + std::to_string(turn));
        snap = *judged;
    }
    EXPECT_TRUE(s.alive());
    expectNoFaults(s);
}
