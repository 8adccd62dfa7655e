// The controls a window holds (ControlRef, ControlArray) are found and
// checked when it loads: a misspelt name, a control of another kind, an
// array that is a single control, or a required control the design lacks is
// a caught error at load; an optional control the design lacks is nullptr.
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "support/HandlerErrors.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace zv;

namespace {

// Derives from Form directly rather than FormOf, and each test constructs its own instance.
// Option1 has members 0 and 2 only, and the gap at 1 is what the missing-member cases use.
class FormRiferita : public Form {
public:
    FormRiferita() : Form(QStringLiteral("FormRiferita")) {}
    Design design() const override
    {
        return Design{
            button("Command1").caption("uno").at(100, 100, 1500, 500),
            frame("Frame1").at(2000, 100, 1800, 1500),
            option("Option1", 0).in("Frame1").caption("a").at(100, 300, 1500, 400),
            option("Option1", 2).in("Frame1").caption("c").at(100, 800, 1500, 400),
            menu("mnuFile").caption("&File"),
        }
            .client(4000, 3500);
    }
};

// Loads the window and answers how many faults it reported and what it wrote.
struct Caricata {
    // How many caught errors Dispatch counted during show(), taken as a difference from the count
    // before.
    int faults;
    std::string err;
};
// Shows, and so loads, the window while standard error is captured. When `attesi` is positive it
// first announces that many expected handler errors.
Caricata carica(FormRiferita& f, int attesi)
{
    const int before = Dispatch::caughtErrors();
    if (attesi > 0)
        test::expectCaughtHandlerErrors(attesi);
    testing::internal::CaptureStderr();
    f.show();
    const std::string err = testing::internal::GetCapturedStderr();
    return {Dispatch::caughtErrors() - before, err};
}

// One held-control case. `hold` builds the reference before the window loads and returns it
// type-erased as shared_ptr<void>, so references of any kind fit one table and stay alive through
// the load.
struct Caso {
    const char* what;
    std::function<std::shared_ptr<void>(Form&)> hold;
    // The text the load must write, searched as a substring; a case with a non-empty line expects
    // exactly one fault.
    const char* line; // "" when the load reports nothing
};

} // namespace

TEST(HeldControls, WhatAWindowHoldsIsCheckedWhenItLoads)
{
    using R = ControlRef<>;
    using A = ControlArray<>;
    // The lowercase "option1" case loads without a fault, so name lookup here does not depend on
    // case. The last case shows that Presence::optional excuses only absence, not a control of the
    // wrong kind.
    const Caso cases[] = {
        {"a control of the design", [](Form& f) { return std::make_shared<R>(f, "Command1"); }, ""},
        {"a member of an array", [](Form& f) { return std::make_shared<R>(f, "option1", 2); }, ""},
        {"a control of its kind", [](Form& f) { return std::make_shared<ControlRef<OptionControl>>(f, "Option1", 0); }, ""},
        {"an array of its kind", [](Form& f) { return std::make_shared<ControlArray<OptionControl>>(f, "Option1"); }, ""},
        {"an optional control the design lacks", [](Form& f) { return std::make_shared<R>(f, "Timer2", Presence::optional); },
         ""},
        {"an optional array the design lacks", [](Form& f) { return std::make_shared<A>(f, "Label9", Presence::optional); }, ""},
        {"a misspelt control", [](Form& f) { return std::make_shared<R>(f, "Comand1"); },
         "zirvano: caught error in FormRiferita.load: programming error: Comand1 is held by the window but is no control of it"},
        {"a member the array lacks", [](Form& f) { return std::make_shared<R>(f, "Option1", 1); },
         "Option1(1) is held by the window but is no control of it"},
        {"a misspelt array", [](Form& f) { return std::make_shared<A>(f, "Opton1"); },
         "Opton1 is held by the window but is no control of it"},
        {"a single control held as an array", [](Form& f) { return std::make_shared<A>(f, "Command1"); },
         "Command1 is held by the window as a control array but is a single control"},
        {"a control of another kind", [](Form& f) { return std::make_shared<ControlRef<OptionControl>>(f, "Command1"); },
         "Command1 is held by the window as another kind of control"},
        {"an array of another kind", [](Form& f) { return std::make_shared<ControlArray<ButtonControl>>(f, "Option1"); },
         "Option1(0) is held by the window as another kind of control"},
        {"an optional control of another kind",
         [](Form& f) { return std::make_shared<ControlRef<OptionControl>>(f, "Command1", Presence::optional); },
         "Command1 is held by the window as another kind of control"},
    };
    for (const Caso& c : cases) {
        // A fresh form per case, so one case's load and fault cannot affect the next.
        FormRiferita f;
        // Kept alive until the loop body ends, so the reference is still registered when carica()
        // loads the window.
        const std::shared_ptr<void> held = c.hold(f);
        const bool wrong = *c.line != '\0';
        const Caricata r = carica(f, wrong ? 1 : 0);
        EXPECT_EQ(r.faults, wrong ? 1 : 0) << c.what << ": " << r.err;
        if (wrong) {
            EXPECT_NE(r.err.find(c.line), std::string::npos) << c.what << ": " << r.err;
        } else {
            // Case with no fault expected: nothing containing "caught error" may appear on
            // standard error.
            EXPECT_EQ(r.err.find("caught error"), std::string::npos) << c.what << ": " << r.err;
        }
        // Even after a faulty reference, the load completes and the window stays loaded.
        EXPECT_TRUE(f.isLoaded()) << c.what; // the window goes on loading
        f.unload();
    }
}

TEST(HeldControls, AnOptionalControlTheDesignLacksIsNullAndReachingItThrows)
{
    FormRiferita f;
    // All three references are made before the window loads. An optional reference that is absent
    // resolves to null rather than to a fault.
    ControlRef<> timer(f, QStringLiteral("Timer2"), Presence::optional);
    ControlRef<> command(f, QStringLiteral("Command1"), Presence::optional);
    ControlArray<> labels(f, QStringLiteral("Label9"), Presence::optional);
    // Like ctl(), reaching a held control loads the window.
    EXPECT_EQ(timer.ptr(), nullptr);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(timer);
    // get() on an absent control throws out_of_range rather than returning null.
    EXPECT_THROW(timer.get(), std::out_of_range);
    // Optional, but present in the design, so it resolves like a required reference.
    ASSERT_TRUE(command);
    EXPECT_EQ(command.ptr(), f.find(QStringLiteral("Command1")));
    EXPECT_FALSE(labels);
    EXPECT_TRUE(labels.all().empty());
    // member() answers null for a missing index, while operator[] throws.
    EXPECT_EQ(labels.member(0), nullptr);
    EXPECT_THROW(labels[0], std::out_of_range);
    f.unload();
}

TEST(HeldControls, AnArrayGivesItsMembersByIndexAndFollowsTheMembersLoadedAtRunTime)
{
    FormRiferita f;
    ControlArray<OptionControl> options(f, QStringLiteral("Option1"));
    // Reaching the array loads the window.
    ASSERT_EQ(options.all().size(), 2u);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(&options[0], f.find(QStringLiteral("Option1"), 0));
    EXPECT_EQ(&options[2], f.find(QStringLiteral("Option1"), 2));
    // The gap at 1, a negative index and an index past the end all give null from member().
    EXPECT_EQ(options.member(1), nullptr);
    EXPECT_EQ(options.member(-1), nullptr);
    EXPECT_EQ(options.member(99), nullptr);
    EXPECT_THROW(options[1], std::out_of_range);

    // Members loaded at run time join the array without rebuilding the reference.
    Control& added = f.loadControl(QStringLiteral("Option1"), 5);
    EXPECT_EQ(options.member(5), &added);
    // Loaded after 5, yet all() lists by index: 0, 1, 2, 5.
    f.loadControl(QStringLiteral("Option1"), 1);
    std::vector<int> order;
    for (OptionControl* o : options.all())
        order.push_back(o->index());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 5}));

    f.unloadControl(QStringLiteral("Option1"), 5);
    EXPECT_EQ(options.member(5), nullptr);
    EXPECT_THROW(options[5], std::out_of_range);
    // Removing member 5 leaves 0, 1 and 2.
    EXPECT_EQ(options.all().size(), 3u);

    // A new load finds the design's members again, and only those.
    f.unload();
    // Reloading drops both run-time members; only the design's 0 and 2 remain.
    f.load();
    EXPECT_EQ(options.all().size(), 2u);
    EXPECT_EQ(&options[0], f.find(QStringLiteral("Option1"), 0));
    f.unload();
}

TEST(HeldControls, AControlHeldWithoutLoadingIsGivenOnlyWhileTheWindowIsLoaded)
{
    FormRiferita f;
    ControlRef<ButtonControl> command(f, QStringLiteral("Command1"));
    // ifLoaded() never loads the window; it answers null while the window is unloaded.
    EXPECT_EQ(command.ifLoaded(), nullptr);
    EXPECT_FALSE(f.isLoaded());
    f.load();
    EXPECT_EQ(command.ifLoaded(), f.find(QStringLiteral("Command1")));
    f.unload();
    EXPECT_EQ(command.ifLoaded(), nullptr);
    EXPECT_FALSE(f.isLoaded());
}

TEST(HeldControls, AReferenceMadeWhileTheWindowIsLoadedFindsItsControl)
{
    FormRiferita f;
    f.load();
    // Made after the load, so the references resolve at once without waiting for another load.
    ControlRef<> command(f, QStringLiteral("Command1"));
    ControlArray<> options(f, QStringLiteral("Option1"));
    EXPECT_EQ(&*command, f.find(QStringLiteral("Command1")));
    EXPECT_EQ(options.all().size(), 2u);
    f.unload();
}

TEST(HeldControls, AControlReachedByItsKindIsOfThatKind)
{
    FormRiferita f;
    // Like ctl(), it loads the window.
    OptionControl& option = f.control<OptionControl>(QStringLiteral("Option1"), 2);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(&option, f.find(QStringLiteral("Option1"), 2));
    // The wrong kind throws invalid_argument, and a missing name throws out_of_range.
    EXPECT_THROW(f.control<OptionControl>(QStringLiteral("Command1")), std::invalid_argument);
    EXPECT_THROW(f.control<ButtonControl>(QStringLiteral("Command9")), std::out_of_range);
    f.unload();
}
