// A key held for three seconds acts once, on its release, in manual and in
// automatic scanning, with the X server's auto-repeat on.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace e2e;

struct HoldCase {
    const char* name;
    size_t board; // index in boards()
    int mode;     // 1 manual, 2 automatic scanning
};

class KeyHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(KeyHold, ActsOnce)
{
    const HoldCase hc = GetParam();
    const BoardRoad& b = boards()[hc.board];
    const QString board = b.form;
    Session s; // auto-repeat on
    startWithProfile(s, {{kModalitaInput, std::to_string(hc.mode)},
                         {kNumeroTessere, "8"},
                         {kUsaRiquadro, "True"},
                         {kRipartiDallInizio, hc.mode == 1 ? "True" : "False"},
                         {kVelocitaScansione, "4"},
                         {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    const std::set<int> dealt = placeSet(snap, board);

    if (hc.mode == 1) {
        // The deal highlights place 0; a 3-second Space steps to place 1.
        auto ready = s.waitProbe([&](const Snapshot& x) { return framedPlace(x, board) == 0; }, 10s);
        ASSERT_TRUE(ready) << "place 0 is not highlighted after the deal";
        s.hold(XK_space, 3s);
        auto moved = s.waitProbe([&](const Snapshot& x) { return framedPlace(x, board) != 0; }, 5s);
        ASSERT_TRUE(moved) << "Space released did not step";
        EXPECT_EQ(framedPlace(*moved, board), 1) << "a held Space stepped more than once";
        // A 3-second Enter picks place 1 once. With the restart rule on, a
        // second pick would take the last place and judge a pair.
        s.hold(XK_Return, 3s);
        auto picked = s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(1); }, 5s);
        ASSERT_TRUE(picked) << "Enter released did not pick";
        std::set<int> expected = dealt;
        expected.erase(1);
        auto again = s.probe();
        ASSERT_TRUE(again);
        EXPECT_EQ(placeSet(*again, board), expected) << "a held Enter picked more than once";
        EXPECT_EQ(shownCount(*again, board), 0) << "a held Enter made a whole turn";
    } else {
        // Automatic scanning, one step a second: the highlight moves on
        // while Space is held; only the release picks, once.
        auto stepping = s.waitProbe([&](const Snapshot& x) { return framedPlace(x, board) >= 0; }, 10s);
        ASSERT_TRUE(stepping) << "automatic scanning does not step";
        s.hold(XK_space, 3s);
        auto picked = s.waitProbe([&](const Snapshot& x) { return placeSet(x, board).size() < dealt.size(); }, 5s);
        ASSERT_TRUE(picked) << "Space released did not pick";
        // Two more steps of the scanning pass with no further pick.
        const int framedAtPick = framedPlace(*picked, board);
        auto later = s.waitProbe(
            [&](const Snapshot& x) { return framedPlace(x, board) != framedAtPick && framedPlace(x, board) >= 0; }, 5s);
        ASSERT_TRUE(later) << "the scanning stopped after the pick";
        EXPECT_EQ(placeSet(*later, board).size(), dealt.size() - 1) << "a held Space picked more than once";
        EXPECT_EQ(shownCount(*later, board), 0) << "a held Space made a whole turn";
    }
    ASSERT_TRUE(s.alive());
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyHold,
                         ::testing::Values(HoldCase{"ManualFlash", 0, 1}, HoldCase{"ManualGif", 3, 1},
                                           HoldCase{"AutomaticFlash", 0, 2}, HoldCase{"AutomaticGif", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
