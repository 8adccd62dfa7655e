// Every text the program fits to a control (the menu's big buttons, options
// and frame captions, the exit confirmations of the menu and of a board, the
// settings window's word previews) lies whole inside its control on the
// screens people have: 4:3, 16:9 and a small projector, in both languages.
// Measured on a screenshot: no pixel of the text on or past the edge.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fstream>
#include <sstream>

using namespace e2e;

namespace {

struct Screen {
    int width, height;
    bool english;
};

std::string nameOf(const Screen& k)
{
    return std::to_string(k.width) + "x" + std::to_string(k.height) + (k.english ? "_English" : "_Italiano");
}

// The bounding box of the pixels of `area` far from `background` (the text),
// leaving out the rectangles in `skip` (a picture beside a caption).
struct Ink {
    QRect box;
    int pixels = 0;
};

Ink inkIn(const QImage& img, const QRect& area, const QColor& background, const std::vector<QRect>& skip = {},
          bool darkOnly = false)
{
    Ink ink;
    const QRect r = area.intersected(img.rect());
    int l = INT_MAX, t = INT_MAX, rr = INT_MIN, b = INT_MIN;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            bool skipped = false;
            for (const QRect& sk : skip)
                skipped = skipped || sk.contains(x, y);
            if (skipped)
                continue;
            const QColor c = img.pixelColor(x, y);
            const bool text = darkOnly ? std::max({c.red(), c.green(), c.blue()}) < 100
                                       : std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                                                 + std::abs(c.blue() - background.blue())
                                             > 160;
            if (!text)
                continue;
            ++ink.pixels;
            l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
        }
    if (ink.pixels)
        ink.box = QRect(QPoint(l, t), QPoint(rr, b));
    return ink;
}

std::string str(const QRect& r)
{
    std::ostringstream os;
    os << r.left() << "," << r.top() << " to " << r.right() << "," << r.bottom();
    return os.str();
}

// The text's ink stands strictly inside `edge`: none on its outermost rows
// and columns (where a cut text ends) or past them. `left`: also check the
// left side (an option's round mark stands there).
void expectInside(const QImage& shot, const QString& what, const Ink& ink, const QRect& edge, bool left = true)
{
    ASSERT_GT(ink.pixels, 4) << what.toStdString() << ": no text drawn in " << str(edge);
    const QRect& b = ink.box;
    EXPECT_TRUE((!left || b.left() > edge.left()) && b.right() < edge.right() && b.top() > edge.top()
                && b.bottom() < edge.bottom())
        << what.toStdString() << ": the text (" << str(b) << ") reaches the edge of its control (" << str(edge) << ")";
    (void)shot;
}

// A caption on a face: the label's own rectangle, its colour the face's.
void expectLabelInside(const QImage& shot, const Snapshot& x, const QString& form, const QString& label,
                       const std::vector<QRect>& skip = {})
{
    const ControlInfo* c = x.ctl(form, label);
    ASSERT_TRUE(c && c->onScreen) << label.toStdString();
    const Ink ink = inkIn(shot, c->rect, dominantColour(shot, c->rect), skip);
    expectInside(shot, form + "." + label + " \"" + c->caption + "\"", ink, c->rect);
}

void checkMenu(Session& s, const Screen& k)
{
    // Nothing the test measures holds the focus ring or the pointer's colour.
    ASSERT_TRUE(tabTo(s, "FormMenu", "List2", 20)) << "Tab never reached the set list";
    s.move(1, s.screenHeight() - 2);
    auto x = s.waitProbe(
        [](const Snapshot& n) {
            for (const char* g : {"Option1", "Option2", "Option3"})
                for (const ControlInfo* o : n.members("FormMenu", g))
                    if (o->backColor == 0x0080FF)
                        return false;
            return n.focusName == "List2";
        },
        5s);
    ASSERT_TRUE(x);
    const QImage shot = s.screenshot();
    s.save(shot, "menu");
    EXPECT_EQ(x->ctl("FormMenu", "LabelGioca")->caption, k.english ? "Play" : "Gioca");
    expectLabelInside(shot, *x, "FormMenu", "LabelGioca");
    expectLabelInside(shot, *x, "FormMenu", "LabelEsci");
    // Options: right, top and bottom (the round mark is at the left).
    for (const char* g : {"Option1", "Option2", "Option3"})
        for (const ControlInfo* o : x->members("FormMenu", g)) {
            const Ink ink = inkIn(shot, o->rect, dominantColour(shot, o->rect));
            expectInside(shot, QStringLiteral("%1(%2) \"%3\"").arg(o->name).arg(o->index).arg(o->caption), ink, o->rect, false);
        }
    // Frame captions: the dark text on the frame's top, inside the frame and
    // above its first row of options (which would hide a taller one).
    for (const char* f : {"Frame1", "Frame2", "Frame3"}) {
        const ControlInfo* frame = x->ctl("FormMenu", f);
        std::vector<QRect> options;
        int firstRow = frame->rect.bottom();
        for (const ControlInfo& c : x->form("FormMenu")->controls)
            if (c.container == f) {
                options.push_back(c.rect);
                firstRow = std::min(firstRow, c.rect.top());
            }
        const Ink ink = inkIn(shot, frame->rect, QColor(), options, true);
        const QRect above(frame->rect.left(), frame->rect.top() - 1, frame->rect.width(), firstRow - frame->rect.top() + 1);
        expectInside(shot, QStringLiteral("%1 \"%2\"").arg(f, frame->caption), ink, above);
    }
}

void checkConfirmation(Session& s, const Snapshot& x, const QString& form)
{
    const QImage shot = s.screenshot();
    s.save(shot, "confirmation-" + form.toStdString());
    const std::vector<QRect> pictures{x.ctl(form, "ImageSi")->rect, x.ctl(form, "ImageNo")->rect};
    expectLabelInside(shot, x, form, "LabelSi", pictures);
    expectLabelInside(shot, x, form, "LabelNo", pictures);
}

class Screens : public ::testing::TestWithParam<Screen> {};

} // namespace

TEST_P(Screens, FittedTextsLieWholeInsideTheirControls)
{
    const Screen k = GetParam();
    Session s({.width = k.width, .height = k.height, .ownProgramFolder = true});
    if (k.english) {
        std::ofstream ini(s.programFolder() / "LangSetting.ini", std::ios::binary | std::ios::trunc);
        ini << "[Language]\r\nCurrentLanguage=English\r\n";
    }
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    auto ready = waitMenuReady(s);
    ASSERT_TRUE(ready);
    checkMenu(s, k);
    ASSERT_FALSE(HasFatalFailure());

    // The menu's exit confirmation.
    auto now = s.probe();
    ASSERT_TRUE(now);
    s.clickControl(*now, "FormMenu", "Command1", 1);
    auto open = s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu"); }, 10s);
    ASSERT_TRUE(open) << "the menu's exit confirmation did not open";
    EXPECT_EQ(open->ctl("FormMenu", "LabelSi")->caption, k.english ? "Yes" : "Sì");
    checkConfirmation(s, *open, "FormMenu");
    s.clickControl(*open, "FormMenu", "CommandNo");
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s));

    // The settings window's word previews, on their page.
    clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
    auto settings = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl("FormConfigura", "TabStrip1");
            return x.active == "FormConfigura" && t && t->itemRects.size() >= 2;
        },
        15s);
    ASSERT_TRUE(settings) << describe(s);
    s.click(settings->ctl("FormConfigura", "TabStrip1")->itemRects[1].center());
    auto page = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* b = x.ctl("FormConfigura", "PictureSfondoParola", 1);
            const ControlInfo* w = x.ctl("FormConfigura", "LabelFontSelezionato2");
            return b && b->onScreen && w && w->onScreen;
        },
        10s);
    ASSERT_TRUE(page) << describe(s);
    s.move(1, s.screenHeight() - 2);
    const QImage shot = s.screenshot();
    s.save(shot, "previews");
    for (int i : {0, 1}) {
        const ControlInfo* box = page->ctl("FormConfigura", "PictureSfondoParola", i);
        const ControlInfo* word = page->ctl("FormConfigura", i == 0 ? "LabelFontSelezionato1" : "LabelFontSelezionato2");
        // Inside the box's one-pixel border.
        const QRect inside = box->rect.adjusted(1, 1, -1, -1);
        const Ink ink = inkIn(shot, inside, dominantColour(shot, inside));
        expectInside(shot, QStringLiteral("preview %1 \"%2\"").arg(i).arg(word->caption), ink, inside);
        EXPECT_GT(ink.box.width(), inside.width() / 3) << "preview " << i << " is not fitted to its box";
    }
    backToMenu(s, "FormConfigura");
    ASSERT_FALSE(HasFatalFailure());

    // A board's exit confirmation.
    const BoardRoad& b = boards()[0];
    ASSERT_TRUE(waitMenuReady(s));
    ASSERT_EQ(startGame(s, b).active, b.form);
    clickMenu(s, b.form, {"mnuEsci"});
    auto board = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, b.form); }, 10s);
    ASSERT_TRUE(board) << "the board's exit confirmation did not open";
    checkConfirmation(s, *board, b.form);
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Screens,
                         ::testing::Values(Screen{800, 600, false}, Screen{800, 600, true}, Screen{1024, 768, false},
                                           Screen{1024, 768, true}, Screen{1366, 768, false}, Screen{1366, 768, true},
                                           Screen{1920, 1080, false}, Screen{1920, 1080, true}, Screen{2560, 1440, false},
                                           Screen{2560, 1440, true}),
                         [](const auto& info) { return nameOf(info.param); });
