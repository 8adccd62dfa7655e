// Whether a point that a container's mouse handler receives lies on one of
// the controls placed in it: where each control is drawn, in the twips the
// handlers get.
#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace zv;

namespace {

class FormSopra : public FormOf<FormSopra> {
public:
    FormSopra() : FormOf("FormSopra") {}
    Design design() const override
    {
        return Design{
            frame("Frame1").caption("").at(150, 150, 6000, 3000),
            button("Command1").in("Frame1").caption("").at(300, 300, 1500, 600),
            label("Label1").in("Frame1").caption("nascosta").at(3000, 300, 1000, 500).hidden(),
            pictureBox("Picture1").in("Frame1").at(3000, 1500, 900, 900).borderStyle(0),
            image("Image1").in("Picture1").at(0, 0, 300, 300),
            label("Label2").caption("sulla finestra").at(7000, 150, 900, 300),
        }
            .client(8520, 6630);
    }
};

} // namespace

TEST(OverControl, CountsWhereEachControlIsDrawn)
{
    FormSopra& f = FormSopra::get();
    f.load();
    const double tpp = twipsPerPixel();
    f.ctl("Frame1").move(10 * tpp, 10 * tpp, 400 * tpp, 200 * tpp);
    // A button whose twips fall inside pixels: drawn from pixel 20 to 119
    // across and 20 to 59 down, while its twips begin 0.47 pixel later.
    Control& button = f.ctl("Command1");
    button.move(20.47 * tpp, 20.47 * tpp, 100 * tpp, 40 * tpp);
    ASSERT_EQ(button.widget()->geometry(), QRect(20, 20, 100, 40));
    // Image1 lies in Picture1, which lies in Frame1.
    f.ctl("Picture1").move(200 * tpp, 100 * tpp, 60 * tpp, 60 * tpp);
    f.ctl("Image1").move(0, 0, 20 * tpp, 20 * tpp);
    f.ctl("Label1").move(200 * tpp, 20 * tpp, 60 * tpp, 30 * tpp);
    f.ctl("Label2").move(470 * tpp, 10 * tpp, 60 * tpp, 20 * tpp);

    struct Caso {
        const char* container; // nullptr: the window
        int x, y;              // pixels of the container's area
        bool sopra;
    };
    // clang-format off
    const Caso casi[] = {
        {"Frame1", 20, 20, true},   // the button's first drawn pixel, before its twips begin
        {"Frame1", 19, 30, false},
        {"Frame1", 30, 19, false},
        {"Frame1", 119, 59, true},  // its last drawn pixel
        {"Frame1", 120, 30, false}, // just past it
        {"Frame1", 30, 60, false},
        {"Frame1", 205, 105, true}, // on Picture1
        {"Frame1", 5, 5, false},    // where Image1 would be if it lay in the frame
        {"Frame1", 210, 30, false}, // on the hidden label
        {"Picture1", 5, 5, true},   // on Image1
        {"Picture1", 25, 5, false},
        {nullptr, 480, 15, true},   // on Label2
        {nullptr, 15, 15, true},    // on Frame1
        {nullptr, 460, 100, false},
    };
    // clang-format on
    for (const Caso& k : casi) {
        const Control* container = k.container ? &f.ctl(QString::fromLatin1(k.container)) : nullptr;
        // As a mouse handler receives a pixel: its twips.
        EXPECT_EQ(f.overControlIn(container, k.x * tpp, k.y * tpp), k.sopra)
            << (k.container ? k.container : "window") << " " << k.x << "," << k.y;
    }

    // A control counts once it is shown.
    f.ctl("Label1").setVisible(true);
    EXPECT_TRUE(f.overControlIn(&f.ctl("Frame1"), 210 * tpp, 30 * tpp));
    f.unload();
}
