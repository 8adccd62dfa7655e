// The names a window gives in code (its handlers' controls, the controls it
// holds) and the containers of its design are checked when it loads: a name
// that is no control of the design is a caught error, written on standard
// error with the window and the name, and the window goes on loading.
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "support/HandlerErrors.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv;

namespace {

// A small window whose handler, container and held control are named by the
// test.
class FormNomiProva : public Form {
public:
    // The handler name, the container of Option1 and the held control's name all come from the
    // case, so one class serves every misnaming. The handlers on Command2, Option1 and mnuEsci are
    // always named rightly, so a test can check that the window still works after a reported
    // error.
    FormNomiProva(const QString& handler, const QString& container, const QString& held)
        : Form(QStringLiteral("FormNomiProva")), container_(container), held_(*this, held)
    {
        onClick(handler, [this] { log << QStringLiteral("click"); });
        onClick("Command2", [this] { log << QStringLiteral("Command2_Click"); });
        // The index logged here is the array member's, which the run-time member test reads back
        // as "move 3".
        onMouseMove("Option1", [this](int i, int, int, double, double) { log << QStringLiteral("move %1").arg(i); });
        onClick("mnuEsci", [this] { log << QStringLiteral("mnuEsci_Click"); });
    }
    Design design() const override
    {
        return Design{
            button("Command1").caption("uno").at(100, 100, 1500, 500),
            button("Command2").caption("due").at(100, 700, 1500, 500),
            frame("Frame1", 0).at(2000, 100, 1800, 1500),
            option("Option1", 0).in(container_).caption("a").at(100, 300, 1500, 400),
            frame("Frame2").at(2000, 1800, 1800, 1500),
            menu("mnuFile").caption("&File"),
            menu("mnuEsci").caption("&Esci").in("mnuFile"),
        }
            .client(4000, 3500);
    }
    // Dereferencing held_ gives the control bound by name; the held-control test shows this loads
    // the window if needed and gives the control of the current load.
    Control& held() { return *held_; }
    QStringList log;

private:
    QString container_;
    ControlRef<> held_;
};

// One case of the load check: a line with no text means no caught error is expected, otherwise
// line is a piece of text that standard error must contain.
struct Misnamed {
    const char* what;
    QString handler, container, held;
    const char* line; // "" when every name is right
};

} // namespace

TEST(FormNames, ANameThatIsNoControlIsReportedWhenTheWindowLoads)
{
    // The container cases show the check wants the exact indexed name "Frame1(0)", and that
    // Frame2, although in the design, fails because it comes after Option1; apart from that, names
    // compare without case.
    const Misnamed cases[] = {
        {"every name right", "Command1", "Frame1(0)", "Command1", ""},
        {"names compare without case", "COMMAND1", "frame1(0)", "command2", ""},
        {"a handler of a menu item", "mnuFile", "Frame1(0)", "mnuEsci", ""},
        {"a misspelt handler", "Comand1", "Frame1(0)", "Command1",
         "zirvano: caught error in FormNomiProva.load: programming error: "
         "a handler is registered for Comand1, which is no control of the window"},
        {"a misspelt container", "Command1", "Frame9", "Command1",
         "zirvano: caught error in FormNomiProva.load: programming error: "
         "Frame9, the container of Option1, is no control built before it"},
        {"a container without its index", "Command1", "Frame1", "Command1",
         "Frame1, the container of Option1, is no control built before it"},
        {"a container built after the control", "Command1", "Frame2", "Command1",
         "Frame2, the container of Option1, is no control built before it"},
        {"a misspelt held control", "Command1", "Frame1(0)", "Comand2",
         "zirvano: caught error in FormNomiProva.load: programming error: "
         "Comand2 is held by the window but is no control of it"},
    };
    for (const Misnamed& c : cases) {
        FormNomiProva f(c.handler, c.container, c.held);
        const bool wrong = *c.line != '\0';
        // Counting from the value before the show keeps each case independent of errors caught by
        // earlier cases or tests.
        const int before = Dispatch::caughtErrors();
        if (wrong)
            test::expectCaughtHandlerErrors(1);
        testing::internal::CaptureStderr();
        // Showing loads the window, which is when the names are checked, so standard error is
        // captured just around it.
        f.show();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Dispatch::caughtErrors(), before + (wrong ? 1 : 0)) << c.what << ": " << err;
        if (wrong)
            EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
        else
            EXPECT_EQ(err.find("caught error"), std::string::npos) << c.what << ": " << err;
        // The window goes on: its other handlers run.
        ASSERT_TRUE(f.isLoaded()) << c.what;
        // Command2's handler is always right, so seeing it run proves the load went on past the
        // error.
        test::click(f.ctl("Command2"));
        EXPECT_TRUE(f.log.contains("Command2_Click")) << c.what;
        f.unload();
    }
}

TEST(FormNames, AMisspeltNameIsReportedAtEveryLoadAndNowhereElse)
{
    FormNomiProva f(QStringLiteral("Comand1"), QStringLiteral("Frame1(0)"), QStringLiteral("Command1"));
    // Two errors are expected because the window is shown twice and each load repeats the check.
    test::expectCaughtHandlerErrors(2);
    testing::internal::CaptureStderr();
    f.show();
    // Clicking the control the misspelt handler meant raises nothing more.
    test::click(f.ctl("Command1"));
    // The misspelt handler is bound to no control, so clicking Command1 runs nothing.
    EXPECT_TRUE(f.log.isEmpty());
    f.unload();
    f.show();
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    // Counts every occurrence of the misspelt name in the captured output: one report per load and
    // none from the click gives exactly 2.
    for (std::size_t at = err.find("Comand1"); at != std::string::npos; at = err.find("Comand1", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << err;
    f.unload();
}

TEST(FormNames, AHandlerOfAnArrayServesTheMembersLoadedAtRunTime)
{
    FormNomiProva f(QStringLiteral("Command1"), QStringLiteral("Frame1(0)"), QStringLiteral("Command1"));
    f.show();
    // Option1(3) is not in the design, yet the handler registered on the array name serves it with
    // index 3.
    Control& added = f.loadControl(QStringLiteral("Option1"), 3);
    test::mouseMove(added, 100, 100);
    EXPECT_TRUE(f.log.contains(QStringLiteral("move 3"))) << f.log.join(", ").toStdString();
    f.unload();
}

TEST(FormNames, AHeldControlIsFoundAgainAtEachLoad)
{
    FormNomiProva f(QStringLiteral("Command1"), QStringLiteral("Frame1(0)"), QStringLiteral("Command2"));
    // Like ctl(), a held control loads the window.
    EXPECT_FALSE(f.isLoaded());
    Control& first = f.held();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(&first, &f.ctl("Command2"));
    // This caption change is made on the first load's control; after unload and load the held
    // reference must give the newly built Command2 with its design caption.
    first.setCaption(QStringLiteral("cambiata"));
    f.unload();
    f.load();
    Control& second = f.held();
    EXPECT_EQ(&second, &f.ctl("Command2"));
    EXPECT_EQ(second.caption(), QStringLiteral("due")); // the control of the new load, as designed
    test::click(second);
    EXPECT_TRUE(f.log.contains("Command2_Click"));
    f.unload();
}

TEST(FormNames, AHeldMemberUnloadedAtRunTimeIsNoLongerGiven)
{
    FormNomiProva f(QStringLiteral("Command1"), QStringLiteral("Frame1(0)"), QStringLiteral("Command1"));
    f.load();
    f.loadControl(QStringLiteral("Option1"), 2);
    // A reference to an array member names it by name and index; once the member is unloaded,
    // get() throws out_of_range.
    ControlRef member(f, QStringLiteral("Option1"), 2);
    EXPECT_EQ(&*member, f.find(QStringLiteral("Option1"), 2));
    f.unloadControl(QStringLiteral("Option1"), 2);
    EXPECT_THROW(member.get(), std::out_of_range);
    f.unload();
}
