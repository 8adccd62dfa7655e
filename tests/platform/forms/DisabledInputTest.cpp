// A disabled control takes no mouse input: a click on a disabled frame,
// label, image, picture box, button, option or list, or on any control
// inside a disabled container, goes nowhere (not to the control, not to its
// container, not to the window). The click helper sends the click whatever
// the control's state; the runtime decides.
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Each control gets Click, MouseDown and MouseUp handlers that log its name with the event, so any
// input reaching it shows in log.
const char* const kControls[] = {"Frame1", "Label1", "Image1",   "Picture1", "Command1", "Option1",
                                 "Label2", "Image2", "Picture2", "Picture3", "Label3",   "List1"};

// Label1, Image1, Picture1, Command1 and Option1 lie in Frame1, and Label3 in Picture3, so
// disabling a container covers its children.
class FormSpento : public FormOf<FormSpento> {
public:
    FormSpento() : FormOf("FormSpento")
    {
        for (const char* n : kControls) {
            const QString name = QString::fromLatin1(n);
            onClick(name, [this, name] { log << name + "_Click"; });
            onMouseDown(name, [this, name](int, int, double, double) { log << name + "_MouseDown"; });
            onMouseUp(name, [this, name](int, int, double, double) { log << name + "_MouseUp"; });
        }
    }
    Design design() const override
    {
        return Design{
            frame("Frame1").caption("Gruppo").at(100, 100, 3000, 2000),
            label("Label1").caption("etichetta").in("Frame1").at(100, 300, 1000, 400),
            image("Image1").in("Frame1").at(1200, 300, 600, 600),
            pictureBox("Picture1").in("Frame1").at(2000, 300, 800, 800),
            button("Command1").caption("Sì").in("Frame1").at(100, 1200, 1200, 500),
            option("Option1").caption("uno").in("Frame1").at(1500, 1200, 1300, 400),
            label("Label2").caption("posto").at(3500, 100, 1000, 400),
            image("Image2").at(3500, 600, 600, 600),
            pictureBox("Picture2").at(3500, 1300, 800, 800),
            pictureBox("Picture3").at(5000, 100, 2000, 2000),
            label("Label3").caption("faccia").in("Picture3").at(100, 100, 1000, 400),
            listBox("List1").at(5000, 2300, 2000, 1000).list({"a", "b"}),
        }
            .client(7500, 3600);
    }
    QStringList log;

protected:
    // Logs clicks that reach the form itself, so a click passed up from a disabled control would
    // show.
    void Form_Click() override { log << "Form_Click"; }
};

} // namespace

TEST(DisabledInput, AClickOnADisabledControlOrInsideADisabledContainerGoesNowhere)
{
    struct Case {
        const char* disabled;
        const char* clicked;
    };
    const Case cases[] = {
        {"Frame1", "Frame1"},     {"Frame1", "Label1"},  {"Frame1", "Image1"},     {"Frame1", "Picture1"},
        {"Frame1", "Command1"},   {"Frame1", "Option1"}, {"Command1", "Command1"}, {"Option1", "Option1"},
        {"Label2", "Label2"},     {"Image2", "Image2"},  {"Picture2", "Picture2"}, {"Picture3", "Label3"},
        {"Picture3", "Picture3"},
    };
    // Both tests take the form from get() and clear log before clicking.
    FormSpento& f = FormSpento::get();
    f.show();
    for (const Case& c : cases) {
        const std::string what = std::string(c.clicked) + " with " + c.disabled + " disabled";
        // Each case runs the same way: disable, click and expect an empty log; then enable, click
        // and expect the clicked control's Click.
        f.ctl(c.disabled).setEnabled(false);
        f.log.clear();
        test::click(f.ctl(c.clicked));
        EXPECT_EQ(f.log.join(',').toStdString(), "") << what;
        // A click that got through to Option1 would set its value; checked in every case,
        // whichever control is clicked.
        EXPECT_EQ(f.control<OptionControl>("Option1").value(), 0) << what;
        // Enabled again, the same click reaches the control.
        f.ctl(c.disabled).setEnabled(true);
        f.log.clear();
        test::click(f.ctl(c.clicked));
        // contains rather than equality, since an enabled click may log MouseDown and MouseUp
        // beside Click.
        EXPECT_TRUE(f.log.contains(QString::fromLatin1(c.clicked) + "_Click")) << what << ": " << f.log.join(',').toStdString();
        // Undoes the value the enabled click may have given Option1, so the next case's check
        // starts from 0.
        f.control<OptionControl>("Option1").setValue(0);
    }
    f.unload();
}

TEST(DisabledInput, ADisabledListKeepsItsSelection)
{
    FormSpento& f = FormSpento::get();
    f.show();
    f.log.clear();
    ListBoxControl& list = f.control<ListBoxControl>("List1");
    list.setEnabled(false);
    // Neither a click nor a double click changes a disabled list's selection.
    test::click(list, 1);
    test::doubleClick(list, 0);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(f.log.join(',').toStdString(), "");
    list.setEnabled(true);
    test::click(list, 1);
    EXPECT_EQ(list.listIndex(), 1);
    // Once enabled, a click on row 1 selects it and logs only the Click.
    EXPECT_EQ(f.log.join(',').toStdString(), "List1_Click");
    f.unload();
}
