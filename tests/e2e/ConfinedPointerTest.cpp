// While the pointer is held inside an exit confirmation or the names dialog,
// it keeps the look of the control under it: the custom pointer over the
// choices and "Gioca" when the player's profile asks for it, the system's
// arrow when it asks for the system pointer, the arrow over the bare frame
// or dialog. The pointer's image is read back from the X server (XFixes).
#include "Flows.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Moves the pointer to `at` and waits until the server shows `expected`
// there; returns what it showed last.
PointerImage pointerAt(Session& s, QPoint at, const PointerImage& expected)
{
    s.move(at.x(), at.y());
    PointerImage seen;
    waitFor(
        [&] {
            seen = s.pointerImage();
            return seen == expected;
        },
        5s);
    return seen;
}

// The program's custom pointer as the X server shows it: its picture in the
// program folder, pointing with column 3, row 1.
PointerImage customPointer()
{
    PointerImage p;
    const QImage img = QImage(QString::fromStdString((Session::buildDir() / "cursore.png").string()))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return p;
    p.width = img.width();
    p.height = img.height();
    p.hotX = 3;
    p.hotY = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            p.argb.push_back(quint32(img.pixel(x, y)));
    return p;
}

// The tip of an arrow pointer: the first pixel, row by row from the top and
// left to right in a row, that is drawn (mostly opaque).
QPoint tipOf(const PointerImage& p)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((p.argb[size_t(y) * p.width + x] >> 24) > 128)
                return {x, y};
    return {-1, -1};
}

// Moves the pointer to `at` and reads the image once it is not `other` and
// has settled (the same image twice, a little apart).
PointerImage settledPointerAt(Session& s, QPoint at, const PointerImage& other)
{
    s.move(at.x(), at.y());
    PointerImage last, now;
    waitFor(
        [&] {
            now = s.pointerImage();
            const bool same = now == last;
            last = now;
            return same && !now.empty() && !(now == other);
        },
        5s, 150ms);
    return now;
}

// Whether the pointer stands at a point of r.
bool pointerInside(Session& s, const QRect& r) { return r.contains(s.pointer()); }

// A point of the frame outside both choices: midway between them.
QPoint betweenChoices(const Snapshot& x, const QString& form)
{
    const QRect no = x.ctl(form, "CommandNo")->rect;
    const QRect si = x.ctl(form, "CommandSi")->rect;
    return {(no.right() + si.left()) / 2, (no.center().y() + si.center().y()) / 2};
}

struct Case {
    bool systemPointer;
    size_t board;
};

class ConfinedPointer : public ::testing::TestWithParam<Case> {};

// Checks the pointer over the two choices of the exit confirmation shown in
// `form`, and over the frame between them.
void checkConfirmation(Session& s, const Snapshot& x, const QString& form, const PointerImage& choice, const PointerImage& arrow)
{
    const QRect frame = x.ctl(form, "FrameUscita")->rect;
    for (const char* name : {"CommandSi", "CommandNo"}) {
        const ControlInfo* c = x.ctl(form, name);
        ASSERT_TRUE(c);
        // The middle of the choice (its face) and a point of the button's
        // rim below the face.
        for (const QPoint at : {c->rect.center(), QPoint(c->rect.center().x(), c->rect.bottom() - 2)}) {
            const PointerImage seen = pointerAt(s, at, choice);
            EXPECT_TRUE(seen == choice) << form.toStdString() << " " << name << " at " << at.x() << "," << at.y() << ": "
                                        << seen.describe() << ", expected " << choice.describe();
            EXPECT_TRUE(pointerInside(s, frame)) << "the pointer left the confirmation";
        }
    }
    const QPoint between = betweenChoices(x, form);
    const PointerImage seen = pointerAt(s, between, arrow);
    EXPECT_TRUE(seen == arrow) << form.toStdString() << " frame: " << seen.describe() << ", expected the arrow "
                               << arrow.describe();
}

} // namespace

TEST_P(ConfinedPointer, ChoicesAndNamesDialogShowThePlayersPointer)
{
    const Case k = GetParam();
    const BoardRoad& b = boards()[k.board];
    const QString board = b.form;
    Session s;
    if (!s.hasXFixes())
        GTEST_SKIP() << "the X server has no XFixes";
    Snapshot menu = startWithProfile(s, {{kMouseDiSistema, k.systemPointer ? "True" : "False"},
                                         {kModalitaInput, "0"},
                                         {kNumeroTessere, "4"},
                                         {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());

    // What the pointer looks like where nothing holds it: the system's arrow
    // over the set list (which never takes the custom pointer), the custom
    // one over "Gioca" unless the profile asks for the system pointer.
    const PointerImage custom = customPointer();
    ASSERT_FALSE(custom.empty());
    const PointerImage arrow = settledPointerAt(s, menu.ctl("FormMenu", "List2")->centre(), custom);
    ASSERT_FALSE(arrow.empty() || arrow == custom) << "no arrow over the set list";
    const PointerImage gioca = pointerAt(s, menu.ctl("FormMenu", "Command1", 0)->centre(), k.systemPointer ? arrow : custom);
    ASSERT_TRUE(gioca == (k.systemPointer ? arrow : custom)) << "\"Gioca\" shows " << gioca.describe();
    const PointerImage& choice = gioca;

    // A board's exit confirmation.
    ASSERT_TRUE(startGame(s, b).active == board);
    clickMenu(s, board, {"mnuEsci"});
    auto open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board); }, 5s);
    ASSERT_TRUE(open) << "the board's exit confirmation did not open";
    checkConfirmation(s, *open, board, choice, arrow);
    s.clickControl(*open, board, "CommandSi");
    auto back = waitMenuReady(s);
    ASSERT_TRUE(back) << "\"Sì\" did not lead back to the menu";

    // The menu's exit confirmation.
    s.clickControl(*back, "FormMenu", "Command1", 1);
    open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu"); }, 5s);
    ASSERT_TRUE(open) << "the menu's exit confirmation did not open";
    checkConfirmation(s, *open, "FormMenu", choice, arrow);
    s.clickControl(*open, "FormMenu", "CommandNo");
    back = s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s);
    ASSERT_TRUE(back);

    // The names dialog, held whole: "Gioca" and its bare background.
    s.clickControl(*back, "FormMenu", "Command1", 0);
    auto names = s.waitActive("FormNomi", 10s);
    ASSERT_TRUE(names) << "the names dialog did not open";
    const FormInfo* dialog = names->form("FormNomi");
    const ControlInfo* play = names->ctl("FormNomi", "Command1");
    const PointerImage overPlay = pointerAt(s, play->centre(), choice);
    EXPECT_TRUE(overPlay == choice) << "names dialog's \"Gioca\": " << overPlay.describe() << ", expected " << choice.describe();
    // Left of "Gioca", below the last name box: the dialog's background.
    const QPoint bare(dialog->rect.left() + 10, play->centre().y());
    const PointerImage overBack = pointerAt(s, bare, arrow);
    EXPECT_TRUE(overBack == arrow) << "names dialog's background: " << overBack.describe();
    s.move(0, 0);
    EXPECT_TRUE(waitFor([&] { return pointerInside(s, dialog->frame.isEmpty() ? dialog->rect : dialog->frame); }, 2s))
        << "the pointer is not held in the names dialog";
    s.save(s.screenshot(), "names");
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, ConfinedPointer,
                         ::testing::Values(Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 1}, Case{false, 2},
                                           Case{true, 2}, Case{false, 3}, Case{true, 3}, Case{false, 4}, Case{true, 4}),
                         [](const auto& info) {
                             return std::string(boards()[info.param.board].form)
                                    + (info.param.systemPointer ? "_SystemPointer" : "_CustomPointer");
                         });

// Over the prize window's button the pointer is the custom one unless the
// profile asks for the system's, and the custom one points with the tip of
// its arrow.
class PrizePointer : public ::testing::TestWithParam<bool> {};

TEST_P(PrizePointer, TheButtonShowsThePlayersPointerPointingWithItsTip)
{
    const bool systemPointer = GetParam();
    const BoardRoad& b = boards()[3];
    Session s;
    if (!s.hasXFixes())
        GTEST_SKIP() << "the X server has no XFixes";
    Snapshot menu = startWithProfile(s, {{kMouseDiSistema, systemPointer ? "True" : "False"},
                                         {kModalitaInput, "0"},
                                         {kNumeroTessere, "4"},
                                         {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    const PointerImage custom = customPointer();
    ASSERT_FALSE(custom.empty());
    // The drawn picture points where its hot spot says.
    EXPECT_EQ(tipOf(custom), QPoint(custom.hotX, custom.hotY));
    const PointerImage arrow = settledPointerAt(s, menu.ctl("FormMenu", "List2")->centre(), custom);
    ASSERT_FALSE(arrow.empty() || arrow == custom) << "no arrow over the set list";

    ASSERT_TRUE(startGame(s, b).active == b.form);
    findPairsByMouse(s, b.form, 2);
    ASSERT_FALSE(HasFatalFailure());
    // The pointer rests on the button from the window's first moment, while
    // the button still waits to be enabled, and is not moved again.
    auto shown = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormPremio", "Command1");
            return x.active == "FormPremio" && c && c->onScreen;
        },
        20s);
    ASSERT_TRUE(shown) << describe(s);
    const QPoint on = shown->ctl("FormPremio", "Command1")->centre();
    s.move(on.x(), on.y());
    auto prize = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormPremio", "Command1");
            return x.active == "FormPremio" && c && c->enabled && c->onScreen;
        },
        20s);
    ASSERT_TRUE(prize) << describe(s);
    ASSERT_EQ(prize->ctl("FormPremio", "Command1")->centre(), on) << "the button moved";
    const PointerImage& expected = systemPointer ? arrow : custom;
    PointerImage seen;
    waitFor([&] { return (seen = s.pointerImage()) == expected; }, 5s);
    EXPECT_TRUE(seen == expected) << "the prize button shows " << seen.describe() << ", expected " << expected.describe();
    if (!systemPointer) {
        // The X server's pointer points with the tip of the drawn arrow.
        EXPECT_EQ(QPoint(seen.hotX, seen.hotY), tipOf(seen)) << seen.describe();
    }
    s.save(s.screenshot(), "prize");
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PrizePointer, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "SystemPointer" : "CustomPointer"); });
