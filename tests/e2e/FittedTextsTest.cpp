// Texts that must fit the place they are drawn in, measured on screen: the
// ink of a caption lies inside its control, away from the ends where a cut
// text would run into the edge.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>

using namespace e2e;

namespace {

// Columns of `area` holding a pixel far from `background` (the drawn text).
struct Ink {
    int left = -1, right = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink inkOf(const QImage& img, const QRect& area, const QColor& background)
{
    Ink ink;
    const QRect r = area.intersected(img.rect());
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QColor c = img.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                          + std::abs(c.blue() - background.blue());
            if (d > 160) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    return ink;
}

// The option of the menu chosen by a click on its round mark, at its left end.
void chooseOption(Session& s, const char* name, int index)
{
    auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu);
    const ControlInfo* o = menu->ctl("FormMenu", name, index);
    ASSERT_TRUE(o);
    s.click(QPoint(o->rect.left() + 6, o->rect.center().y()));
    ASSERT_TRUE(s.waitProbe(
        [&](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormMenu", name, index);
            return c && c->value == 1;
        },
        5s))
        << name << "(" << index << ") was not chosen";
}

} // namespace

// With capitals on, the prompt for two players is drawn whole inside its label.
TEST(FittedTexts, NamesPromptInCapitals)
{
    Session s;
    startWithProfile(s, {{kMaiuscoloPrimaParola, "True"}});
    ASSERT_FALSE(HasFatalFailure());
    chooseOption(s, "Option3", 1);
    ASSERT_FALSE(HasFatalFailure());
    auto menu = s.probe();
    ASSERT_TRUE(menu);
    s.clickControl(*menu, "FormMenu", "Command1", 0);
    auto names = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* l = x.ctl("FormNomi", "Label1");
            return x.active == "FormNomi" && l && l->onScreen;
        },
        10s);
    ASSERT_TRUE(names) << describe(s);
    const ControlInfo* prompt = names->ctl("FormNomi", "Label1");
    ASSERT_EQ(prompt->caption, QStringLiteral("SCRIVETE I NOMI DEI GIOCATORI"));
    // The whole width of the dialog at the prompt's rows: ink beyond the
    // label would be drawn outside it, ink at its right end is a cut text.
    const QRect dialog = names->form("FormNomi")->rect;
    const QRect band(dialog.left(), prompt->rect.top(), dialog.width(), prompt->rect.height());
    const QColor background = fromColorRef(0xFFC0FF);
    // On a busy machine the dialog is shown before its first picture reaches
    // the screen: read again until the dialog's background stands at both
    // ends of the band (what the label draws between them is judged after).
    QImage shot;
    waitFor(
        [&] {
            shot = s.screenshot();
            const int y = band.center().y();
            return shot.pixelColor(band.left() + 4, y) == background && shot.pixelColor(band.right() - 4, y) == background;
        },
        onThisMachine(5s), 100ms);
    s.save(shot, "names");
    const Ink ink = inkOf(shot, band, background);
    ASSERT_GT(ink.width(), prompt->rect.width() / 2) << "the prompt is not drawn";
    EXPECT_GE(ink.left, prompt->rect.left());
    EXPECT_LE(ink.right, prompt->rect.right() - 2) << "the prompt runs to the label's end: it is cut";
    s.tap(XK_a);
    ASSERT_TRUE(s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* g = x.ctl("FormNomi", "Command1");
            return g && g->enabled;
        },
        5s));
    expectNoFaults(s);
}

// The first word's preview in the cursive school font and in capitals is
// drawn whole inside its box, clear of both ends.
TEST(FittedTexts, WordPreviewInCursiveCapitals)
{
    Session s;
    startWithProfile(s, {{kFontPrimaParola, "velto1"}, {kMaiuscoloPrimaParola, "True"}});
    ASSERT_FALSE(HasFatalFailure());
    clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
    auto settings = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl("FormConfigura", "TabStrip1");
            return x.active == "FormConfigura" && t && t->itemRects.size() >= 2;
        },
        10s);
    ASSERT_TRUE(settings) << describe(s);
    s.click(settings->ctl("FormConfigura", "TabStrip1")->itemRects[1].center());
    auto page = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* b = x.ctl("FormConfigura", "PictureSfondoParola", 0);
            const ControlInfo* w = x.ctl("FormConfigura", "LabelFontSelezionato1");
            return b && b->onScreen && w && w->onScreen;
        },
        10s);
    ASSERT_TRUE(page) << describe(s);
    const ControlInfo* word = page->ctl("FormConfigura", "LabelFontSelezionato1");
    EXPECT_EQ(word->caption, QStringLiteral("PRIMA PAROLA"));
    const QRect box = page->ctl("FormConfigura", "PictureSfondoParola", 0)->rect;
    const QImage shot = s.screenshot();
    s.save(shot, "preview");
    // Inside the box's sunken border.
    const QRect inside = box.adjusted(4, 4, -4, -4);
    const Ink ink = inkOf(shot, inside, dominantColour(shot, inside));
    ASSERT_GT(ink.width(), inside.width() / 2) << "the word is not drawn";
    EXPECT_GT(ink.left, inside.left()) << "the word is cut at its left end";
    EXPECT_LT(ink.right, inside.right()) << "the word is cut at its right end";
    expectNoFaults(s);
}

// After a subfolder is made, the copy option names it in the form the sets
// store it, and its caption ends before the subfolder button beside it.
TEST(FittedTexts, CopyCaptionWithSubfolder)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    auto editor = openEditor(s, "mnugg", "Formgg", "CheckCopiaFile");
    ASSERT_TRUE(editor) << describe(s);
    const QRect check = editor->ctl("Formgg", "CheckCopiaFile")->rect;
    // The copy option, by its square mark.
    s.click(QPoint(check.left() + 6, check.center().y()));
    auto button = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* b = x.ctl("Formgg", "CommandSottocartella");
            return b && b->onScreen;
        },
        5s);
    ASSERT_TRUE(button) << describe(s);
    s.clickControl(*button, "Formgg", "CommandSottocartella");
    // The name is typed once the box has the keyboard, and OK clicked once
    // the box shows it.
    auto box = s.waitProbe([&](const Snapshot& x) { return !x.dialogs.empty() && s.keyboardOn(x.dialogs.front().rect); },
                           onThisMachine(10s));
    ASSERT_TRUE(box) << "no input box with the keyboard; " << describe(s);
    const std::string name = "animalidellafattoria";
    for (const char c : name)
        s.tap(XK_a + (c - 'a'));
    box = s.waitProbe(
        [&](const Snapshot& x) { return !x.dialogs.empty() && x.dialogs.front().edits.contains(QString::fromStdString(name)); },
        onThisMachine(5s));
    ASSERT_TRUE(box) << "the typed name never stood in the input box; " << describe(s);
    const DialogInfo::Button* ok = box->dialogs.front().button("OK");
    ASSERT_NE(ok, nullptr) << "no OK button in the input box";
    s.click(ok->rect.center());
    auto made = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("Formgg", "CheckCopiaFile");
            return x.dialogs.empty() && c && c->caption.contains(QStringLiteral("C:\\ImpostazioniProgrammiTevra\\"));
        },
        10s);
    ASSERT_TRUE(made) << describe(s);
    const ControlInfo* copy = made->ctl("Formgg", "CheckCopiaFile");
    EXPECT_TRUE(copy->caption.endsWith(QStringLiteral("\\"))) << copy->caption.toStdString();
    EXPECT_TRUE(copy->caption.contains(QStringLiteral("fattoria"))) << copy->caption.toStdString();
    const QImage shot = s.screenshot();
    s.save(shot, "copy");
    const QRect sub = made->ctl("Formgg", "CommandSottocartella")->rect;
    // The caption's ink, from the mark to the button, stays left of it.
    const QRect row(check.left() + 20, check.top() + 2, sub.left() - check.left() - 20, check.height() - 4);
    const Ink ink = inkOf(shot, row, dominantColour(shot, row));
    ASSERT_GT(ink.width(), row.width() / 3) << "the caption is not drawn";
    EXPECT_LT(ink.right, sub.left() - 1) << "the caption runs up to the button";
    EXPECT_LE(check.right(), sub.left()) << "the check box lies under the button";
    expectNoFaults(s);
}
