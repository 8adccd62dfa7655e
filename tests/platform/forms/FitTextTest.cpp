// The fitting of a text to a control by its font size: the largest whole
// point step at which the measured text is neither wider nor taller than the
// box, whatever the box's shape.
#include "platform/forms/FitText.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// A text 10 units wide and 2 units tall per point.
QSizeF tenByTwo(double size) { return {10.0 * size, 2.0 * size}; }

} // namespace

TEST(FitText, TakesTheLargestStepThatFitsBothWidthAndHeight)
{
    struct Case {
        const char* what;
        QSizeF box;
        double start, expected;
    };
    const Case cases[] = {
        {"width bounds it", {200.0, 1000.0}, 14.25, 19.25}, // 202.5 would be wider
        {"reaching the width exactly fits", {202.5, 1000.0}, 14.25, 20.25},
        {"the start fits exactly", {142.5, 28.5}, 14.25, 14.25},
        {"wider at the start: smaller", {100.0, 1000.0}, 14.25, 9.25},
        {"a wide box: height bounds it", {10000.0, 40.0}, 12, 20}, // the width alone would give 1000
        {"taller at the start: smaller", {10000.0, 15.0}, 12, 7},
        {"both bound it, the tighter wins", {150.0, 40.0}, 12, 15},
        {"never below the least size", {1.0, 1.0}, 14.25, 1.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fitFontSize(tenByTwo, c.box, c.start), c.expected) << c.what;
}

TEST(FitText, StaysWithinItsLimits)
{
    // A text that never grows (an empty one) stops at the largest size.
    const auto flat = [](double) { return QSizeF(5.0, 5.0); };
    EXPECT_DOUBLE_EQ(fitFontSize(flat, {100.0, 100.0}, 14.25, {.smallest = 1, .largest = 40.0}), 39.25);
    // A prompt that keeps its design size at most.
    EXPECT_DOUBLE_EQ(fitFontSize(tenByTwo, {10000.0, 10000.0}, 18, {.smallest = 1, .largest = 18}), 18);
    EXPECT_DOUBLE_EQ(fitFontSize(tenByTwo, {100.0, 10000.0}, 18, {.smallest = 1, .largest = 18}), 10);
    // A text that never fits stops at the least size.
    const auto huge = [](double) { return QSizeF(1e9, 1e9); };
    EXPECT_DOUBLE_EQ(fitFontSize(huge, {100.0, 100.0}, 12, {.smallest = 3, .largest = 200}), 3);
}

TEST(FitText, CommonBoxTakesTheSmallerOfEachSide)
{
    EXPECT_EQ(commonBox({1815, 735}, {1935, 855}), QSizeF(1815, 735));
    EXPECT_EQ(commonBox({1215, 615}, {1335, 495}), QSizeF(1215, 495));
}

namespace {

class FormMisura : public FormOf<FormMisura> {
public:
    FormMisura() : FormOf("FormMisura") {}
    Design design() const override
    {
        return Design{
            label("LabelDimensionaFont")
                .caption("dimensiona font ")
                .at(120, 120, 2085, 330)
                .font("Arial", 14.25)
                .autoSize()
                .hidden(),
            label("Largo").caption("Esci").at(120, 600, 6000, 600),
            label("Alto").caption("Esci").at(120, 1400, 600, 3000),
        }
            .client(8000, 6000);
    }
};

} // namespace

// With a measuring label in a real font: the text found fits its label in a
// wide and in a tall shape, and one point more would not.
TEST(FitText, AMeasuringLabelFitsWideAndTallLabels)
{
    FormMisura& f = FormMisura::get();
    f.load();
    Control& misura = f.ctl("LabelDimensionaFont");
    for (const char* name : {"Largo", "Alto"}) {
        Control& l = f.ctl(QString::fromLatin1(name));
        const QSizeF box(l.width(), l.height());
        const double size = fitFontSize(misura, QStringLiteral("Esci   "), box, 12);
        EXPECT_EQ(misura.caption(), QStringLiteral("Esci   "));
        EXPECT_DOUBLE_EQ(misura.fontSize(), size) << name;
        EXPECT_LE(misura.width(), box.width()) << name;
        EXPECT_LE(misura.height(), box.height()) << name;
        misura.setFontSize(size + 1);
        EXPECT_TRUE(misura.width() > box.width() || misura.height() > box.height()) << name << ": one point more would still fit";
    }
    Forms::unloadAll();
}
