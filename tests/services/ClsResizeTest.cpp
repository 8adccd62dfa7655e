// The proportional resizer on small windows built in the test.
#include "services/ClsResize.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// A form whose labels carry every tag form the resizer reads. It also holds a timer, an array
// element Cella(0) and a menu, with an 8000 x 6000 twip client area. Form_Resize calls
// ResizeControls only when autoResize is set; otherwise the tests call it by hand.
class FormRidimensionata : public Form {
public:
    explicit FormRidimensionata(const QString& name = QStringLiteral("FormRidimensionata")) : Form(name) {}
    Design design() const override
    {
        return Design{
            label("Tutto").at(1000, 1000, 2000, 1000),
            label("Sposta").at(1000, 3000, 2000, 1000).tag("@L,T"),
            label("Fermo").at(1000, 5000, 2000, 1000).tag("@"),
            label("Minuscolo").at(4000, 1000, 2000, 1000).tag("@l,t"),
            label("Parola").at(4000, 3000, 2000, 1000).tag("trovata"),
            timer("Timer1").interval(50),
            label("Cella", 0).at(6000, 5000, 500, 500),
            menu("mnuEsci").caption("&Esci"),
        }
            .client(8000, 6000);
    }
    clsResize Ridimensionatore;
    bool autoResize = false;

protected:
    void Form_Resize() override
    {
        if (autoResize)
            Ridimensionatore.ResizeControls();
    }
};

// Collects a control's position and size so expected and actual values can be compared field by
// field.
struct Rect {
    double l, t, w, h;
};
Rect rectOf(const Control& c) { return {c.left(), c.top(), c.width(), c.height()}; }

class ClsResizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setScreenSizeOverride(QSize(1024, 768)); // 15360 x 11520 twips at 96 dpi
    }
    void TearDown() override
    {
        form.unload();
        other.unload();
        setScreenSizeOverride(QSize());
    }
    // Gives the window an inner size, in twips.
    static void setInner(Form& f, double w, double h)
    {
        // Adds the frame, the outer size minus the inner size, to the requested inner size. Worked
        // case: with width 8240 and scaleWidth 8000, setInner(f, 12000, ...) sets the width to
        // 12240.
        f.setWidth(w + (f.width() - f.scaleWidth()));
        f.setHeight(h + (f.height() - f.scaleHeight()));
    }
    FormRidimensionata form;
    FormRidimensionata other{QStringLiteral("FormAltra")};
};

} // namespace

TEST_F(ClsResizeTest, SizeFormToScreenCentresThreeQuartersOfTheScreen)
{
    // The expected numbers assume 15 twips per pixel.
    if (twipsPerPixel() != 15)
        GTEST_SKIP() << "needs 96 dpi";
    form.show();
    form.Ridimensionatore.attach(form);
    // 75% of 15360 x 11520 is 11520 x 8640. Centring gives a left of (15360 - 11520) / 2 = 1920
    // and a top of (11520 - 8640) / 2 = 1440. SizeFormToScreen also uses up the first-time
    // recording.
    form.Ridimensionatore.SizeFormToScreen(75);
    EXPECT_DOUBLE_EQ(form.width(), 11520);
    EXPECT_DOUBLE_EQ(form.height(), 8640);
    EXPECT_DOUBLE_EQ(form.left(), 1920);
    EXPECT_DOUBLE_EQ(form.top(), 1440);
    EXPECT_FALSE(form.Ridimensionatore.FirstTime());
}

// The first ResizeControls after attach records the current sizes and the control positions and
// moves nothing, even though the window has already grown. InitialWidth is the rounded inner
// width, and one position is stored per control.
TEST_F(ClsResizeTest, FirstResizeOnlyRecords)
{
    form.show();
    setInner(form, 8000, 6000);
    form.Ridimensionatore.attach(form);
    EXPECT_TRUE(form.Ridimensionatore.FirstTime());
    setInner(form, 12000, 9000);
    form.Ridimensionatore.ResizeControls();
    EXPECT_FALSE(form.Ridimensionatore.FirstTime());
    EXPECT_EQ(form.Ridimensionatore.InitialWidth(), qRound(form.scaleWidth()));
    EXPECT_EQ(form.ctl("Tutto").left(), 1000);
    EXPECT_EQ(form.ctl("Tutto").width(), 2000);
    EXPECT_EQ(form.Ridimensionatore.ControlPositions().size(), form.controls().size());
}

TEST_F(ClsResizeTest, TagsChooseWhatIsRescaled)
{
    form.show();
    setInner(form, 8000, 6000);
    form.Ridimensionatore.attach(form);
    form.Ridimensionatore.ResizeControls(); // records
    const double w0 = form.scaleWidth(), h0 = form.scaleHeight();
    setInner(form, 16000, 9000);
    // The recorded size is rounded, so each ratio divides by the rounded value; with exact sizes
    // this gives rx = 16000 / 8000 = 2 and ry = 9000 / 6000 = 1.5.
    const double rx = form.scaleWidth() / qRound(w0), ry = form.scaleHeight() / qRound(h0);
    form.Ridimensionatore.ResizeControls();
    struct Case {
        const char* name;
        Rect expected;
    };
    // No tag, or a tag not starting with @, scales all four values. "@L,T" scales only left and
    // top, lowercase "@l,t" acts the same, and a bare "@" scales nothing. Worked case with rx = 2
    // and ry = 1.5: Tutto becomes 2000, 1500, 4000, 1500.
    const std::vector<Case> cases = {
        {"Tutto", {1000 * rx, 1000 * ry, 2000 * rx, 1000 * ry}},
        {"Sposta", {1000 * rx, 3000 * ry, 2000, 1000}},
        {"Fermo", {1000, 5000, 2000, 1000}},
        {"Minuscolo", {4000 * rx, 1000 * ry, 2000, 1000}},
        {"Parola", {4000 * rx, 3000 * ry, 2000 * rx, 1000 * ry}},
    };
    for (const Case& c : cases) {
        const Rect r = rectOf(form.ctl(c.name));
        EXPECT_NEAR(r.l, c.expected.l, 1e-6) << c.name;
        EXPECT_NEAR(r.t, c.expected.t, 1e-6) << c.name;
        EXPECT_NEAR(r.w, c.expected.w, 1e-6) << c.name;
        EXPECT_NEAR(r.h, c.expected.h, 1e-6) << c.name;
    }
}

TEST_F(ClsResizeTest, BackToTheRecordedSizePutsControlsOnTheirDesignPlaces)
{
    form.show();
    setInner(form, 8000, 6000);
    form.Ridimensionatore.attach(form);
    form.Ridimensionatore.ResizeControls();
    const double w0 = form.scaleWidth(), h0 = form.scaleHeight();
    // New places are computed from the recorded values, not the current ones, so going back to the
    // recorded size undoes this move. The tolerance of 1 allows for rounding.
    form.ctl("Tutto").move(1, 2, 3, 4); // code moved it meanwhile
    setInner(form, 11000, 7000);
    form.Ridimensionatore.ResizeControls();
    setInner(form, w0, h0);
    form.Ridimensionatore.ResizeControls();
    const Rect r = rectOf(form.ctl("Tutto"));
    EXPECT_NEAR(r.l, 1000, 1);
    EXPECT_NEAR(r.t, 1000, 1);
    EXPECT_NEAR(r.w, 2000, 1);
    EXPECT_NEAR(r.h, 1000, 1);
}

TEST_F(ClsResizeTest, MinimisedWindowIsLeftAlone)
{
    form.show();
    setInner(form, 8000, 6000);
    form.Ridimensionatore.attach(form);
    form.Ridimensionatore.ResizeControls();
    setInner(form, 16000, 12000);
    // A minimised window is skipped. Once it is back to normal, the growth that was waiting is
    // applied.
    form.setWindowState(vbMinimized);
    form.Ridimensionatore.ResizeControls();
    EXPECT_EQ(form.ctl("Tutto").width(), 2000);
    form.setWindowState(vbNormal);
    form.Ridimensionatore.ResizeControls();
    EXPECT_GT(form.ctl("Tutto").width(), 2000);
}

TEST_F(ClsResizeTest, ControlsLoadedOrUnloadedAfterTheRecordingAreSkipped)
{
    form.show();
    setInner(form, 8000, 6000);
    form.Ridimensionatore.attach(form);
    form.Ridimensionatore.ResizeControls();
    // Cella(1) was not recorded and keeps where the code put it. Cella(0) is gone from the form,
    // and the rest are still scaled.
    Control& added = form.loadControl("Cella", 1);
    added.move(10, 20, 30, 40);
    form.unloadControl("Cella", 0);
    setInner(form, 16000, 12000);
    form.Ridimensionatore.ResizeControls();
    EXPECT_EQ(added.left(), 10);
    EXPECT_EQ(added.width(), 30);
    EXPECT_GT(form.ctl("Tutto").width(), 2000);
}

TEST_F(ClsResizeTest, ZeroRecordedSizeRescalesNothing)
{
    // A resizer that was never attached does nothing when called.
    clsResize r;
    r.ResizeControls(); // no window: nothing happens
    form.show();
    // So low that the menu bar takes the whole window: no inner area.
    form.setHeight(form.height() - form.scaleHeight() - toTwips(10));
    ASSERT_EQ(form.scaleHeight(), 0);
    r.attach(form);
    r.ResizeControls();
    ASSERT_FALSE(r.FirstTime());
    ASSERT_EQ(r.InitialHeight(), 0);
    setInner(form, 16000, 12000);
    r.ResizeControls();
    EXPECT_EQ(form.ctl("Tutto").left(), 1000);
    EXPECT_EQ(form.ctl("Tutto").width(), 2000);
}

// Each window has its own resizer and autoResize. Growing the first window runs only its
// Form_Resize, so the second window's controls keep their design places.
TEST_F(ClsResizeTest, ResizingOneWindowNeverMovesAnotherWindowsControls)
{
    form.show();
    setInner(form, 8000, 6000);
    form.autoResize = true;
    form.Ridimensionatore.attach(form);
    form.Ridimensionatore.ResizeControls();
    other.show(); // loaded after the first one
    setInner(other, 8000, 6000);
    other.autoResize = true;
    other.Ridimensionatore.attach(other);
    other.Ridimensionatore.ResizeControls();
    setInner(form, 16000, 12000); // Form_Resize rescales the first window only
    EXPECT_GT(form.ctl("Tutto").width(), 2000);
    EXPECT_EQ(other.ctl("Tutto").width(), 2000);
    EXPECT_EQ(other.ctl("Tutto").left(), 1000);
}
