// The harness itself: the X server it starts repeats a held key (so the
// hold tests mean something), and its screenshots see what is drawn.
#include "Harness.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace e2e;

TEST(Harness, HeldKeyRepeatsAndScreenshotSeesAWindow)
{
    Session s;
    Display* d = s.dpy();
    const int scr = DefaultScreen(d);
    // A red window with key events selected.
    XColor red{};
    red.red = 0xffff;
    red.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(d, DefaultColormap(d, scr), &red);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, scr), 100, 100, 200, 150, 0, 0, red.pixel);
    XStoreName(d, w, "harness-check");
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ExposureMask);
    XMapRaised(d, w);
    s.sync();
    ASSERT_TRUE(waitFor([&] { return s.findWindow("harness-check") == w; }, 5s));
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    s.sync();

    const QImage shot = s.screenshot();
    s.save(shot, "red-window");
    EXPECT_GE(countPixels(shot, QRect(100, 100, 200, 150), QColor(255, 0, 0)), 200 * 150 - 10);
    EXPECT_LE(countPixels(shot, QRect(0, 0, 90, 90), QColor(255, 0, 0)), 0);

    // Hold a key for 1.5 seconds: the server repeats it.
    s.hold(XK_space, 1500ms);
    int presses = 0;
    waitFor(
        [&] {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == KeyPress)
                    ++presses;
            }
            return presses > 3;
        },
        2s);
    EXPECT_GT(presses, 3) << "the X server does not auto-repeat a held key";
    XDestroyWindow(d, w);
}

// The yardstick of a busy machine sees the load: measured on a core that two
// busy threads share with it, the work takes about three times its CPU time.
TEST(Harness, TheYardstickSeesABusyCore)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    cpu_set_t mine;
    ASSERT_EQ(::sched_getaffinity(0, sizeof mine, &mine), 0);
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &mine))
        ++core;
    ASSERT_LT(core, CPU_SETSIZE);
    CPU_SET(core, &one);
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    double load = 0;
    std::thread measure([&] {
        ::pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        for (int i = 0; i < 2; ++i)
            busy.emplace_back([&] {
                ::pthread_setaffinity_np(pthread_self(), sizeof one, &one);
                while (!stop)
                    ;
            });
        std::this_thread::sleep_for(50ms);
        load = measureMachineLoad();
    });
    measure.join();
    stop = true;
    for (std::thread& t : busy)
        t.join();
    EXPECT_GT(load, 2.0) << "three threads on one core";
    EXPECT_GE(onThisMachine(1000ms), 1000ms);
}
