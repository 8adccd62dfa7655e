// Clicks on other places while a pair is judged (the wait after a second
// pick on the covered boards, the found pair's animation on the face-up
// board) go nowhere: counts and faces stay as the two picks made them.
#include "Flows.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Clicks the centre of every place of idx.
void clickPlaces(Session& s, const Snapshot& snap, const QString& board, const std::vector<int>& idx)
{
    for (int i : idx)
        s.clickControl(snap, board, "FramePosto", i);
}

std::vector<int> others(const std::set<int>& places, std::initializer_list<int> except, size_t n)
{
    std::vector<int> out;
    for (int p : places)
        if (std::find(except.begin(), except.end(), p) == except.end() && out.size() < n)
            out.push_back(p);
    return out;
}

} // namespace

class ClicksWhileJudged : public ::testing::TestWithParam<size_t> {};

TEST_P(ClicksWhileJudged, CountsAndFacesUnchanged)
{
    const BoardRoad& b = boards()[GetParam()];
    const QString board = b.form;
    const bool faceUp = board == "FormmemGGCS";
    Session s;
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "8"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    const std::set<int> dealt = placeSet(snap, board);
    ASSERT_GE(dealt.size(), 6u);
    ASSERT_EQ(shownCount(snap, board), 0);

    // The covered boards wait after a wrong pair; the face-up board animates
    // a found pair. Pick the two places that start the wait.
    const auto pick = findPair(snap, board, /*same=*/faceUp);
    ASSERT_TRUE(pick);
    const auto [a, c] = *pick;
    s.clickControl(snap, board, "FramePosto", a);
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(a); }, 5s))
        << "the first pick did not uncover place " << a;
    s.clickControl(snap, board, "FramePosto", c);
    auto judging = s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(c) && !placesEnabled(x, board); }, 5s);
    ASSERT_TRUE(judging) << "the second pick did not start the judging";
    const auto judgingSeen = std::chrono::steady_clock::now();
    const int countDuring = shownCount(*judging, board);

    // Other places, clicked while the pair is judged.
    const std::vector<int> extra = others(placeSet(*judging, board), {a, c}, 4);
    ASSERT_EQ(extra.size(), 4u);
    clickPlaces(s, *judging, board, extra);
    // The judging lasts 2 or 3 seconds (the wait, the animation): clicks
    // sent within 1.5 seconds of its start landed in it.
    ASSERT_LT(std::chrono::steady_clock::now() - judgingSeen, 1500ms) << "the clicks came too late; the test is void";
    auto still = s.probe();
    ASSERT_TRUE(still);
    EXPECT_FALSE(placesEnabled(*still, board)) << "clicks during the judging ended it early";
    s.save(s.screenshot(), "during");
    for (int e : extra)
        EXPECT_TRUE(placeSet(*still, board).count(e)) << "place " << e << " opened during the judging";

    // When the judging is over: only the pair's own outcome shows.
    auto after = s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, board); }, 15s);
    ASSERT_TRUE(after) << "the judging never ended; alive=" << s.alive() << "\n" << s.stderrText();
    s.save(s.screenshot(), "after");
    std::set<int> expected = dealt;
    if (faceUp) {
        expected.erase(a);
        expected.erase(c);
    }
    EXPECT_EQ(placeSet(*after, board), expected);
    EXPECT_EQ(shownCount(*after, board), 1) << "one turn played, with one player";
    EXPECT_LE(countDuring, 1);

    // The next two clicks make a normal turn: a pair found counts one turn
    // more and leaves exactly its two places uncovered.
    const auto pair = findPair(*after, board, /*same=*/true);
    ASSERT_TRUE(pair);
    s.clickControl(*after, board, "FramePosto", pair->first);
    auto first = s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(pair->first); }, 5s);
    ASSERT_TRUE(first);
    EXPECT_EQ(shownCount(*first, board), 1) << "a single click was judged as a whole turn";
    if (faceUp) {
        const ControlInfo* shape = first->ctl(board, "Shape1");
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(shape->onScreen) << "the first pick of the next turn is not framed";
    }
    s.clickControl(*first, board, "FramePosto", pair->second);
    auto done = s.waitProbe(
        [&](const Snapshot& x) {
            return !placeSet(x, board).count(pair->second) && placesEnabled(x, board) && shownCount(x, board) == 2;
        },
        15s);
    ASSERT_TRUE(done) << "the found pair was not judged";
    expected.erase(pair->first);
    expected.erase(pair->second);
    auto settled =
        s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, board) && x.ctl(board, "mnuAvvia")->enabled; }, 10s);
    ASSERT_TRUE(settled);
    EXPECT_EQ(placeSet(*settled, board), expected);
    EXPECT_EQ(shownCount(*settled, board), 2);
    ASSERT_TRUE(s.alive());
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, ClicksWhileJudged, ::testing::Range(size_t(0), boards().size()),
                         [](const auto& info) { return std::string(boards()[info.param].form); });
