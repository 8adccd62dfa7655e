// The settings window's "Nuovo giocatore" makes a player only of a name the
// box shows: a box emptied again makes nobody.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>

using namespace e2e;

// The name goes in by real key presses and comes out by BackSpace; the test then checks the shown
// player, the profile folder and the menu's player list.
TEST(NewPlayer, EmptiedNameMakesNobody)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
    auto settings = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* o = x.ctl("FormConfigura", "OptionUtente", 2);
            return x.active == "FormConfigura" && o && o->onScreen;
        },
        10s);
    ASSERT_TRUE(settings) << describe(s);
    // "Nuovo giocatore", by its round mark.
    const QRect option = settings->ctl("FormConfigura", "OptionUtente", 2)->rect;
    // Six pixels in from the option's left edge, at its middle height, hits the round mark rather
    // than the caption.
    s.click(QPoint(option.left() + 6, option.center().y()));
    ASSERT_TRUE(s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl("FormConfigura", "TextNuovoUtente");
            return t && t->onScreen && x.focusName == "TextNuovoUtente";
        },
        5s))
        << describe(s);

    s.tap(XK_a);
    // The keypad's "*" is typed between two letters; the wait below asks for exactly "a*b", so it
    // must arrive as a character.
    s.tap(XK_KP_Multiply);
    s.tap(XK_b);
    auto typed = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl("FormConfigura", "TextNuovoUtente");
            return t && t->caption == "a*b";
        },
        5s);
    ASSERT_TRUE(typed) << describe(s);
    // Three BackSpaces, one for each of the three characters typed.
    for (int i = 0; i < 3; ++i)
        s.tap(XK_BackSpace);
    auto emptied = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl("FormConfigura", "TextNuovoUtente");
            return t && t->caption.isEmpty();
        },
        5s);
    ASSERT_TRUE(emptied) << describe(s);
    // With the box empty, the current player must still be "_predefinito".
    EXPECT_EQ(emptied->ctl("FormConfigura", "Label4")->caption, QStringLiteral("_predefinito"))
        << "the empty box does not leave a player named after what it held";

    clickMenu(s, "FormConfigura", {"mnuEsci"});
    auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << describe(s);
    std::vector<std::string> profiles;
    // The folder is taken from the path of the "_predefinito" profile; names are lowered, so only
    // one file, of any case, passes.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(s.profileFile("_predefinito")).parent_path()))
        profiles.push_back(QString::fromStdString(e.path().filename().string()).toLower().toStdString());
    EXPECT_EQ(profiles, std::vector<std::string>{"_predefinito.ini"});
    const ControlInfo* players = menu->ctl("FormMenu", "Combo1");
    ASSERT_TRUE(players);
    // "A" is checked without case, so no player named after the typed letter may show.
    EXPECT_FALSE(players->items.contains(QStringLiteral("A"), Qt::CaseInsensitive));
    expectNoFaults(s);
}
