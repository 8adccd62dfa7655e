// An error thrown by a handler stops at the runtime's event dispatch: it is
// written on standard error, and the window stays loaded and usable.
#include "support/HandlerErrors.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "support/TestHooks.h"

#include <QResizeEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv;

namespace {

// The form's click, timer, key-up and menu handlers all run through one lambda, so a single string
// picks which handler throws; Command2 never throws and serves as the probe that dispatch still
// works after a caught error.
class FormErrore : public FormOf<FormErrore> {
public:
    FormErrore() : FormOf("FormErrore")
    {
        // Throws a std::runtime_error named after the handler when `failing` matches `where`, and
        // otherwise logs `where`. For example, with failing "Timer1_Timer", a tick throws "bad
        // Timer1_Timer" and logs nothing.
        auto boom = [this](const char* where) {
            if (failing == where)
                throw std::runtime_error(std::string("bad ") + where);
            log << where;
        };
        onClick("Command1", [boom] { boom("Command1_Click"); });
        // Label1 is declared as array member 0, so its handler takes an index, and the expected
        // error line carries "(0)".
        onClick("Label1", [boom](int) { boom("Label1_Click"); });
        onTimer("Timer1", [boom] { boom("Timer1_Timer"); });
        onKeyUp("Picture1", [boom](int&, int) { boom("Picture1_KeyUp"); });
        onClick("mnuFile", [boom] { boom("mnuFile_Click"); });
        onClick("List1", [boom] { boom("List1_Click"); });
        onClick("Command2", [this] { log << "Command2_Click"; });
    }
    Design design() const override
    {
        return Design{
            button("Command1").caption("uno").at(100, 100, 1500, 500),
            label("Label1", 0).caption("due").at(100, 800, 1500, 500),
            timer("Timer1").interval(50),
            pictureBox("Picture1").at(2000, 100, 500, 500),
            listBox("List1").at(2000, 800, 1500, 900).list({"a", "b"}),
            button("Command2").caption("tre").at(100, 1500, 1500, 500),
            menu("mnuFile").caption("&File"),
        }
            .client(4000, 3000);
    }
    // Names the one handler that should throw. While it is cleared it matches none of the handler
    // names, so nothing throws.
    std::string failing;
    QStringList log;

protected:
    // Throws std::logic_error rather than runtime_error, so the expected line shows that the
    // reported type follows the exception that was thrown.
    void Form_Resize() override
    {
        if (failing == "Form_Resize")
            throw std::logic_error("bad size");
    }
    void Form_Unload(int&) override
    {
        if (failing == "Form_Unload")
            throw std::runtime_error("bad unload");
    }
};

} // namespace

TEST(HandlerErrors, AThrowingHandlerIsCaughtAndTheWindowStaysUsable)
{
    struct Case {
        const char* handler;
        std::function<void(FormErrore&)> act;
        const char* line;
    };
    // Each expected line holds the form name, the handler name, the exception type and its
    // message, in that order.
    const std::vector<Case> cases = {
        {"Command1_Click", [](FormErrore& f) { test::click(f.ctl("Command1")); },
         "zirvano: caught error in FormErrore.Command1_Click: std::runtime_error: bad Command1_Click"},
        {"Label1_Click", [](FormErrore& f) { test::click(f.ctl("Label1", 0)); },
         "zirvano: caught error in FormErrore.Label1_Click(0): std::runtime_error: bad Label1_Click"},
        {"Timer1_Timer", [](FormErrore& f) { test::tick(f.ctl("Timer1")); },
         "zirvano: caught error in FormErrore.Timer1_Timer: std::runtime_error: bad Timer1_Timer"},
        {"Picture1_KeyUp", [](FormErrore& f) { test::pressKey(f.ctl("Picture1"), Qt::Key_Space, " "); },
         "zirvano: caught error in FormErrore.Picture1_KeyUp: std::runtime_error: bad Picture1_KeyUp"},
        {"mnuFile_Click", [](FormErrore& f) { test::click(f.ctl("mnuFile")); },
         "zirvano: caught error in FormErrore.mnuFile_Click: std::runtime_error: bad mnuFile_Click"},
        {"List1_Click", [](FormErrore& f) { test::click(f.ctl("List1"), 1); },
         "zirvano: caught error in FormErrore.List1_Click: std::runtime_error: bad List1_Click"},
        {"Form_Resize", [](FormErrore& f) { f.window()->resize(f.window()->width() + 20, f.window()->height()); },
         "zirvano: caught error in FormErrore.Form_Resize: std::logic_error: bad size"},
        {"Form_Unload", [](FormErrore& f) { test::closeWindow(f); },
         "zirvano: caught error in FormErrore.Form_Unload: std::runtime_error: bad unload"},
    };
    FormErrore& f = FormErrore::get();
    for (const Case& c : cases) {
        // Cleared before show() so that events raised while the window appears, such as a first
        // resize, cannot throw before `failing` is armed and the count is taken.
        f.failing.clear();
        f.show();
        f.failing = c.handler;
        f.log.clear();
        const int before = Dispatch::caughtErrors();
        test::expectCaughtHandlerErrors(1);
        // Standard error is captured only around the action, so `err` holds just what this one
        // failure wrote.
        testing::internal::CaptureStderr();
        c.act(f);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Dispatch::caughtErrors(), before + 1) << c.handler;
        // The trailing newline is searched for as well, so the message must end a line and cannot
        // merely be a prefix of a longer one.
        EXPECT_NE(err.find(std::string(c.line) + "\n"), std::string::npos) << c.handler << ": " << err;
        // The window goes on.
        EXPECT_TRUE(f.isLoaded()) << c.handler;
        // A working click after the failure shows that event dispatch still reaches handlers.
        test::click(f.ctl("Command2"));
        EXPECT_TRUE(f.log.contains("Command2_Click")) << c.handler;
        // Disarmed before unload(); in the Form_Unload case the window is still loaded, and this
        // unload would otherwise throw again.
        f.failing.clear();
        f.unload();
    }
}
