// The menu and the settings window under the keyboard: Tab through them
// picks nothing and saves nothing; Alt+F4 on the menu under a window
// manager ends the program with exit code 0 and saves nothing.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// A file's bytes and time of last write; a missing file is a state too.
struct FileState {
    bool exists = false;
    std::string bytes;
    fs::file_time_type time;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const fs::path& p)
{
    if (!fs::exists(p))
        return {};
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return {true, ss.str(), fs::last_write_time(p)};
}

// A second player with other settings, so that the lists have something to
// switch to.
void addSecondPlayer(Session& s)
{
    fs::copy_file(s.profileFile(), s.profileFile("BIMBO"), fs::copy_options::overwrite_existing);
    editProfile(s, {{kColoreSfondo, "255"}, {kNumeroTessere, "4"}}, "BIMBO");
}

} // namespace

TEST(MenuKeys, TabThroughMenuAndSettingsPicksAndSavesNothing)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    quitFromMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    addSecondPlayer(s);
    ASSERT_FALSE(HasFatalFailure());
    Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());

    const FileState mine = stateOf(s.profileFile()), other = stateOf(s.profileFile("BIMBO"));
    const ControlInfo* list = menu.ctl("FormMenu", "List2");
    ASSERT_TRUE(list && !list->items.isEmpty());
    ASSERT_EQ(list->listIndex, -1);
    const int comboBefore = menu.ctl("FormMenu", "Combo1")->listIndex;
    std::vector<int> tilesBefore;
    for (const ControlInfo* o : menu.members("FormMenu", "Option2"))
        tilesBefore.push_back(o->enabled * 2 + o->value);

    // Tab round the whole menu twice, watching where the focus goes.
    std::set<QString> visited;
    for (int i = 0; i < 40; ++i) {
        if (auto x = tabOnce(s))
            visited.insert(x->focusName);
    }
    EXPECT_TRUE(visited.count("List2")) << "Tab never reached the set list";
    auto after = s.probe();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->active, "FormMenu");
    EXPECT_EQ(after->ctl("FormMenu", "List2")->listIndex, -1) << "focus entering the set list picked a set";
    std::vector<int> tilesAfter;
    for (const ControlInfo* o : after->members("FormMenu", "Option2"))
        tilesAfter.push_back(o->enabled * 2 + o->value);
    EXPECT_EQ(tilesAfter, tilesBefore) << "the tile counts changed without a pick";
    EXPECT_EQ(after->ctl("FormMenu", "Combo1")->listIndex, comboBefore);
    EXPECT_TRUE(stateOf(s.profileFile()) == mine) << "the profile was saved";
    EXPECT_TRUE(stateOf(s.profileFile("BIMBO")) == other) << "the other player's profile was written";

    // Settings window: "Modifica giocatore" lists the other player (and
    // saves the current one, as it should); from there Tab round the window.
    s.tap(XK_Escape);
    ASSERT_TRUE(waitMenuReady(s));
    clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
    auto conf = s.waitActive("FormConfigura", 15s);
    ASSERT_TRUE(conf);
    const QString player = conf->ctl("FormConfigura", "Label4")->caption;
    s.clickControl(*conf, "FormConfigura", "OptionUtente", 1);
    conf = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* l = x.ctl("FormConfigura", "ListModificaUtente");
            return l && l->onScreen && l->items.contains("BIMBO");
        },
        5s);
    s.save(s.screenshot(), "players-list");
    ASSERT_TRUE(conf) << "the players' list did not show BIMBO";
    const FileState mine2 = stateOf(s.profileFile()), other2 = stateOf(s.profileFile("BIMBO"));
    visited.clear();
    for (int i = 0; i < 40; ++i) {
        if (auto x = tabOnce(s))
            visited.insert(x->focusName);
    }
    EXPECT_TRUE(visited.count("ListModificaUtente")) << "Tab never reached the players' list";
    auto conf2 = s.probe();
    ASSERT_TRUE(conf2);
    EXPECT_EQ(conf2->active, "FormConfigura");
    EXPECT_EQ(conf2->ctl("FormConfigura", "ListModificaUtente")->listIndex, -1) << "focus picked a player";
    EXPECT_EQ(conf2->ctl("FormConfigura", "Label4")->caption, player) << "the player switched";
    EXPECT_TRUE(stateOf(s.profileFile()) == mine2) << "the profile was saved by Tab";
    EXPECT_TRUE(stateOf(s.profileFile("BIMBO")) == other2) << "the other player's profile was written by Tab";
    ASSERT_TRUE(s.alive());
    backToMenu(s, "FormConfigura");
    expectNoFaults(s);
}

// Alt+F4 under openbox, with the focus on an option of each group.
class AltF4 : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(AltF4, OnTheMenuEndsWithExitCodeZeroAndSavesNothing)
{
    const auto [name, index] = GetParam();
    Session s({.windowManager = true});
    Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    const FileState before = stateOf(s.profileFile());
    s.clickControl(menu, "FormMenu", name, index);
    // The click reaches the program through the window manager, which waits
    // for the machine as the program does.
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.focusName == name && x.focusIndex == index; }, onThisMachine(5s)));
    s.chord({XK_Alt_L, XK_F4});
    ASSERT_TRUE(s.waitExit(15s)) << "Alt+F4 did not end the program";
    EXPECT_EQ(s.exitCode(), std::optional<int>(0)) << s.stderrText();
    EXPECT_TRUE(stateOf(s.profileFile()) == before) << "closing the menu saved the profile";
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Focus, AltF4,
                         ::testing::Values(std::pair{"Option1", 1}, std::pair{"Option2", 6}, std::pair{"Option3", 2}),
                         [](const auto& info) { return std::string(info.param.first); });
