// The names typed in the names dialog stay on the board's status bar for
// every game, the ones dealt after a prize window included, until the
// player goes back to the menu.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace e2e;

namespace {

// Finds every pair of the deal by real clicks and waits for the prize
// window; closes it with its button and waits for the new deal.
void playToPrizeAndBack(Session& s, const QString& board, int tiles)
{
    // One turn per pair: with 4 tiles, two turns clear the deal.
    for (int turn = 0; turn < tiles / 2; ++turn) {
        auto now = s.waitProbe([&](const Snapshot& x) { return x.active == board && placesEnabled(x, board); }, 15s);
        ASSERT_TRUE(now) << "the board takes no pick: " << describe(s);
        const auto pair = findPair(*now, board, true);
        ASSERT_TRUE(pair) << "no pair in view: " << describe(s);
        s.clickControl(*now, board, "FramePosto", pair->first);
        ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(pair->first); }, 5s));
        s.clickControl(*now, board, "FramePosto", pair->second);
        // The last pair may open the prize window before its place leaves the board, so either
        // outcome ends the wait.
        ASSERT_TRUE(s.waitProbe(
            [&](const Snapshot& x) { return x.active == "FormPremio" || !placeSet(x, board).count(pair->second); }, 10s));
    }
    // The wait asks for the button to be enabled as well as the window active, up to 30 seconds.
    auto prize = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormPremio", "Command1");
            return x.active == "FormPremio" && c && c->enabled;
        },
        30s);
    ASSERT_TRUE(prize) << "no prize window: " << describe(s);
    s.clickControl(*prize, "FormPremio", "Command1");
    ASSERT_TRUE(s.waitProbe(
        [&](const Snapshot& x) {
            // The new deal is ready only once the prize window is unloaded, all `tiles` places are
            // back and they take picks.
            return x.active == board && !x.form("FormPremio")->loaded && placeSet(x, board).size() == static_cast<size_t>(tiles)
                   && placesEnabled(x, board);
        },
        30s))
        << "no new deal after the prize window: " << describe(s);
}

// An empty string comes back when the probe fails, the status bar is missing or it has no panels,
// so the checks fail rather than crash.
QString firstPanel(Session& s, const QString& board)
{
    auto snap = s.probe();
    const ControlInfo* bar = snap ? snap->ctl(board, "StatusBar1") : nullptr;
    return bar && !bar->panels.isEmpty() ? bar->panels.front() : QString();
}

} // namespace

class NamesAfterPrize : public ::testing::TestWithParam<size_t> {};

TEST_P(NamesAfterPrize, FirstPlayerKeepsTypedName)
{
    const BoardRoad& b = boards()[GetParam()];
    const QString board = b.form;
    Session s;
    // Four tiles keep each game to two pairs; sounds are off.
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    // The names dialog is filled with "lia" for the first player.
    startGame(s, b, true, {QStringLiteral("lia")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(firstPanel(s, board).startsWith(QStringLiteral("lia"))) << firstPanel(s, board).toStdString();

    // Two prize windows in a row, so a name lost on the second deal is caught too.
    for (int game = 1; game <= 2; ++game) {
        playToPrizeAndBack(s, board, 4);
        ASSERT_FALSE(HasFatalFailure());
        const QString panel = firstPanel(s, board);
        // The three spaces after "lia" make the name the panel's whole first word: "liana" would
        // fail.
        EXPECT_TRUE(panel.startsWith(QStringLiteral("lia   "))) << "after prize window " << game << ": " << panel.toStdString();
        EXPECT_FALSE(panel.contains(QStringLiteral("predefinito"), Qt::CaseInsensitive)) << panel.toStdString();
    }
    expectNoFaults(s);
}

// One instance per board, named after its form.
INSTANTIATE_TEST_SUITE_P(Boards, NamesAfterPrize, ::testing::Range(size_t(0), boards().size()),
                         [](const auto& info) { return std::string(boards()[info.param].form); });
