// Leaving the menu for every window of its menu bar and coming back, with
// each kind of the menu's controls holding the keyboard focus first.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace e2e;

namespace {

struct Road {
    QStringList path; // menu-bar path
    const char* form; // the window it opens
};

const std::vector<Road>& roads()
{
    static const std::vector<Road> all = {
        {{"mnuConfigurazioni"}, "FormConfigura"}, {{"mnuInformazioni", "mnuAbout"}, "FormInfo"},
        {{"mnuCrea", "mnugg"}, "Formgg"},         {{"mnuCrea", "mnuSS"}, "FormSS"},
        {{"mnuCrea", "mnuPG"}, "Formpg"},         {{"mnuCrea", "mnuPS"}, "FormPS"},
    };
    return all;
}

// How the focus is put on one kind of control, as a user does it.
struct FocusKind {
    const char* name;
    const char* control; // the control that must end holding the focus
    int index;
    std::function<void(Session&, const Snapshot&)> give;
};

void clickAndFocus(Session& s, const Snapshot& m, const char* name, int index) { s.clickControl(m, "FormMenu", name, index); }

const std::vector<FocusKind>& focusKinds()
{
    static const std::vector<FocusKind> all = {
        {"GameKindOption", "Option1", 2, [](Session& s, const Snapshot& m) { clickAndFocus(s, m, "Option1", 2); }},
        {"TileCountOption", "Option2", 6, [](Session& s, const Snapshot& m) { clickAndFocus(s, m, "Option2", 6); }},
        {"PlayersOption", "Option3", 1, [](Session& s, const Snapshot& m) { clickAndFocus(s, m, "Option3", 1); }},
        {"SetList", "List2", -1,
         [](Session& s, const Snapshot& m) {
             const ControlInfo* list = m.ctl("FormMenu", "List2");
             ASSERT_TRUE(list && !list->items.isEmpty() && !list->itemRects[0].isEmpty());
             s.click(list->itemRects[0].center());
         }},
        {"PlayerCombo", "Combo1", -1,
         [](Session& s, const Snapshot& m) {
             // A click opens the drop-down; Escape closes it with the
             // focus left on the list.
             s.clickControl(m, "FormMenu", "Combo1");
             ASSERT_TRUE(s.waitProbe([](const Snapshot& sn) { return sn.popupOpen; }, 5s));
             s.tap(XK_Escape);
         }},
        {"ExitButton", "Command1", 1,
         [](Session& s, const Snapshot&) {
             // Tab until the "Esci" button holds the focus, without
             // pressing it.
             // Each Tab is sent only once the one before has moved the
             // focus, so that none is still on its way when "Esci" is
             // reached.
             for (int i = 0; i < 40; ++i) {
                 auto x = s.probe();
                 ASSERT_TRUE(x);
                 if (x->focusName == "Command1" && x->focusIndex == 1)
                     return;
                 tabOnce(s);
             }
             FAIL() << "Tab never reached \"Esci\"";
         }},
    };
    return all;
}

// A second player's profile, so that the menu shows its player list.
void addSecondPlayer(Session& s)
{
    namespace fs = std::filesystem;
    fs::copy_file(s.profileFile(), s.profileFile("BIMBO"), fs::copy_options::overwrite_existing);
}

} // namespace

class MenuBarRoundTrip : public ::testing::TestWithParam<size_t> {};

TEST_P(MenuBarRoundTrip, EveryWindowOpensAndComesBack)
{
    const FocusKind& fk = focusKinds()[GetParam()];
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    if (std::string(fk.control) == "Combo1") {
        quitFromMenu(s);
        ASSERT_FALSE(HasFatalFailure());
        addSecondPlayer(s);
        startToMenu(s);
        ASSERT_FALSE(HasFatalFailure());
    }
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.form);
        auto menu = waitMenuReady(s);
        ASSERT_TRUE(menu) << "menu not ready";
        fk.give(s, *menu);
        ASSERT_FALSE(HasFatalFailure());
        auto focused = s.waitProbe(
            [&](const Snapshot& sn) {
                return sn.focusForm == "FormMenu" && sn.focusName == fk.control && (fk.index < 0 || sn.focusIndex == fk.index)
                       && !sn.popupOpen;
            },
            5s);
        ASSERT_TRUE(focused) << fk.control << " did not take the focus";
        clickMenu(s, "FormMenu", road.path);
        ASSERT_FALSE(HasFatalFailure());
        auto opened = s.waitActive(road.form, 15s);
        ASSERT_TRUE(opened) << road.form << " did not open; alive=" << s.alive() << "\n" << s.stderrText();
        EXPECT_FALSE(opened->form("FormMenu")->loaded) << "the menu stays loaded under " << road.form;
        s.save(s.screenshot(), road.form);
        backToMenu(s, road.form);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(s.alive()) << s.stderrText();
    }
    expectNoFaults(s);
    quitFromMenu(s);
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Focus, MenuBarRoundTrip, ::testing::Range(size_t(0), focusKinds().size()),
                         [](const auto& info) { return std::string(focusKinds()[info.param].name); });
