// Entry point of every test executable: one QApplication for the run, on the
// offscreen platform unless the environment names another. Every test fails
// when the forms runtime caught an error from a window's handler during it.
// Built with ZIRVANO_TEST_WINDOWS, it registers the program's windows too.
#include "support/HandlerErrors.h"

#include "platform/forms/Dispatch.h"
#include "platform/media/AnimatedPicture.h"

#ifdef ZIRVANO_TEST_WINDOWS
#include "Windows.h"
#endif

#include <QApplication>
#include <gtest/gtest.h>

namespace zv::test {

namespace {

int& expected()
{
    static int n = 0;
    return n;
}

class HandlerErrorCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        before_ = Dispatch::caughtErrors();
        expected() = 0;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const int caught = Dispatch::caughtErrors() - before_;
        if (caught != expected())
            ADD_FAILURE() << caught << " error(s) thrown by window handlers were caught by the forms runtime, " << expected()
                          << " expected (see the lines \"zirvano: caught error\" on standard error)";
        expected() = 0;
    }

private:
    int before_ = 0;
};

} // namespace

void expectCaughtHandlerErrors(int n) { expected() += n; }

} // namespace zv::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Animated-picture controls show real GIFs, as in the program.
    zv::installAnimatedPicture();
#ifdef ZIRVANO_TEST_WINDOWS
    zv::registerWindows();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // The check runs before the result printer, so a test that failed it
    // is reported as failed.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new zv::test::HandlerErrorCheck);
    if (printer)
        listeners.Append(printer);
    return RUN_ALL_TESTS();
}
