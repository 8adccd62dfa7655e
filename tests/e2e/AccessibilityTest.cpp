// A screen reader on the real accessibility bus (AT-SPI) reads the program:
// the menu, its exit confirmation, an editor, the settings and a board,
// every focusable control that is showing with a name, and the board's
// highlight followed by the focus events, through key presses and through
// automatic scanning.
//
// The case runs itself again inside `dbus-run-session`, so that the
// program and the client share a session bus of their own, whose
// org.a11y.Bus service starts the accessibility bus launcher.
#include "AtspiClient.h"
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace e2e;

namespace {

constexpr const char* kInsideBus = "ZIRVANO_A11Y_BUS";

// One row of the report: a window, its focusable showing nodes, how many of
// them have a name, and the focus events that Tab (or the arrows) raised.
struct Row {
    std::string window;
    int focusable = 0, named = 0;
    int keys = 0, events = 0, namedEvents = 0;
};

bool isFocusEvent(const AtEvent& e) { return e.type == "object:state-changed:focused" && e.detail1 == 1; }

int focusEvents(const std::vector<AtEvent>& ev, bool named)
{
    int n = 0;
    for (const AtEvent& e : ev)
        n += isFocusEvent(e) && (!named || !e.source.name.empty()) ? 1 : 0;
    return n;
}

std::string dump(const std::vector<AtNode>& nodes)
{
    std::string s;
    for (const AtNode& n : nodes)
        s += n.line() + "\n";
    return s;
}

const AtNode* findNode(const std::vector<AtNode>& nodes, const std::string& role, const std::string& name)
{
    for (const AtNode& n : nodes)
        if (n.role == role && n.name == name && n.showing)
            return &n;
    return nullptr;
}

class Reader {
public:
    Reader(Session& s, AtspiClient& at) : s_(s), at_(at) {}
    // The table is written however far the case came.
    ~Reader()
    {
        std::cout << table();
        std::ofstream(s_.artifactDir() / "table.txt") << table();
    }

    // Reads the window (by a part of its name; "" for the active one) and
    // checks that every focusable, showing node has a name. With `tabs`,
    // presses Tab that many times and counts the focus events.
    std::vector<AtNode> read(const std::string& label, const std::string& window, int tabs = 3)
    {
        std::vector<AtNode> nodes;
        waitFor(
            [&] {
                nodes = at_.tree(window);
                return !nodes.empty();
            },
            10s, 100ms);
        EXPECT_FALSE(nodes.empty()) << label << ": no window '" << window << "' on the bus";
        Row r;
        r.window = label;
        for (const AtNode& n : nodes) {
            if (!n.focusable || !n.showing || n.depth == 0)
                continue;
            ++r.focusable;
            if (!n.name.empty())
                ++r.named;
            else
                ADD_FAILURE() << label << ": a focusable, showing " << n.role << " has no name (child " << n.indexInParent
                              << " of " << n.parentRole << " '" << n.parentName << "')";
        }
        if (tabs > 0) {
            at_.clearEvents();
            for (int i = 0; i < tabs; ++i) {
                s_.tap(XK_Tab);
                at_.waitEvents([&](const std::vector<AtEvent>& ev) { return focusEvents(ev, false) > i; }, 3s);
            }
            r.keys = tabs;
            r.events = focusEvents(at_.events(), false);
            r.namedEvents = focusEvents(at_.events(), true);
            EXPECT_GE(r.namedEvents, tabs) << label << ": Tab raised too few named focus events";
        }
        std::ofstream(s_.artifactDir() / (label + ".txt")) << dump(nodes);
        rows_.push_back(r);
        return nodes;
    }
    void add(const Row& r) { rows_.push_back(r); }

    std::string table() const
    {
        std::ostringstream o;
        o << std::left << std::setw(28) << "window" << std::setw(11) << "focusable" << std::setw(7) << "named"
          << "focus events (named) / keys\n";
        for (const Row& r : rows_)
            o << std::setw(28) << r.window << std::setw(11) << r.focusable << std::setw(7) << r.named << r.events << " ("
              << r.namedEvents << ") / " << r.keys << "\n";
        return o.str();
    }

private:
    Session& s_;
    AtspiClient& at_;
    std::vector<Row> rows_;
};

// The cell events of the board: focus on a cell of a table.
std::vector<AtEvent> cellFocus(const std::vector<AtEvent>& ev)
{
    std::vector<AtEvent> out;
    for (const AtEvent& e : ev)
        if (isFocusEvent(e) && e.source.role == "table cell" && e.source.parentRole == "table")
            out.push_back(e);
    return out;
}

void leaveBoard(Session& s, const QString& board)
{
    clickMenu(s, board, {"mnuEsci"});
    auto open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board); }, 10s);
    ASSERT_TRUE(open) << "the board's exit confirmation did not open";
    s.clickControl(*open, board, "CommandSi");
    ASSERT_TRUE(waitMenuReady(s)) << "the menu did not come back from the board";
}

// Runs this very case again inside a session bus of its own.
int runInsideBus()
{
    // The test program's own path (in the child, /proc/self/exe would be
    // dbus-run-session).
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(t->test_suite_name()) + "." + t->name();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(kInsideBus, "1", 1);
        // A bus of our own: the caller's session bus is none of our business.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("AT_SPI_BUS_ADDRESS");
        setenv("GTEST_FILTER", filter.c_str(), 1);
        execlp("dbus-run-session", "dbus-run-session", "--", self.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(Accessibility, ScreenReaderReadsWindowsAndFollowsTheBoard)
{
    if (!std::getenv(kInsideBus)) {
        const int code = runInsideBus();
        ASSERT_NE(code, 127) << "dbus-run-session could not be run (package dbus-bin)";
        EXPECT_EQ(code, 0) << "the case failed inside its session bus (see its output above)";
        return;
    }

    AtspiClient at;
    ASSERT_TRUE(at.ok()) << "the accessibility bus cannot be reached (package at-spi2-core)";
    Session s({.width = 1280, .height = 1024, .env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}});
    // Keyboard mode: the arrows move the board's highlight.
    Snapshot menu = startWithProfile(s, {{kModalitaInput, "3"}});
    ASSERT_TRUE(at.attach(s.pid())) << "the program did not appear on the accessibility bus";
    Reader reader(s, at);

    // ---- The menu ----
    {
        const auto nodes = reader.read("menu", "Zirvano");
        EXPECT_TRUE(findNode(nodes, "push button", "Gioca")) << dump(nodes);
        EXPECT_TRUE(findNode(nodes, "push button", "Esci")) << dump(nodes);
        // An option says which choice it belongs to.
        bool tileCount = false;
        for (const AtNode& n : nodes)
            tileCount = tileCount || (n.role == "radio button" && n.name == "4" && n.parentName == "Tessere");
        EXPECT_TRUE(tileCount) << "the option \"4\" is not in the grouping \"Tessere\"\n" << dump(nodes);
        bool checkedOption = false;
        for (const AtNode& n : nodes)
            checkedOption = checkedOption || (n.role == "radio button" && n.checked);
        EXPECT_TRUE(checkedOption) << "no option reads as checked";
    }

    // ---- The exit confirmation, then "No" ----
    {
        auto m = waitMenuReady(s);
        ASSERT_TRUE(m);
        s.clickControl(*m, "FormMenu", "Command1", 1);
        auto open = s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu"); }, 10s);
        ASSERT_TRUE(open) << "the exit confirmation did not open";
        const auto nodes = reader.read("menu: exit confirmation", "Zirvano", 2);
        EXPECT_TRUE(findNode(nodes, "push button", "S\xC3\xAC")) << dump(nodes);
        EXPECT_TRUE(findNode(nodes, "push button", "No")) << dump(nodes);
        auto again = s.probe();
        ASSERT_TRUE(again);
        s.clickControl(*again, "FormMenu", "CommandNo");
        ASSERT_TRUE(waitMenuReady(s));
    }

    // ---- An editor ----
    {
        auto ed = openEditor(s, "mnugg", "Formgg");
        ASSERT_TRUE(ed) << "the editor did not open";
        const auto nodes = reader.read("editor gif - gif", "");
        ASSERT_FALSE(nodes.empty());
        EXPECT_FALSE(nodes[0].name.empty()) << "the editor's window has no name";
        backToMenu(s, "Formgg");
    }

    // ---- A board in keyboard mode: three arrows, then a pick ----
    const BoardRoad& road = boards()[4]; // words - pictures
    const QString board = QString::fromLatin1(road.form);
    {
        // On the way, the names dialog: its boxes and its button are named.
        Snapshot b = startGame(s, road, true, {}, [&] {
            const auto names = reader.read("names dialog", "Nomi dei giocatori");
            EXPECT_TRUE(findNode(names, "push button", "Gioca")) << dump(names);
            EXPECT_TRUE(findNode(names, "text", "Giocatore 1")) << dump(names);
            EXPECT_TRUE(findNode(names, "label", "Scrivi il tuo nome")) << dump(names);
        });
        ASSERT_FALSE(b.forms.empty());
        const auto nodes = reader.read("board, keyboard", "", 0);
        int cells = 0;
        for (const AtNode& n : nodes)
            cells += n.role == "table cell" && n.parentRole == "table" ? 1 : 0;
        EXPECT_GE(cells, 4) << "the board's places are no table cells\n" << dump(nodes);
        bool status = false;
        for (const AtNode& n : nodes)
            status = status || (n.role == "status bar" && !n.name.empty());
        EXPECT_TRUE(status) << "the status bar's text is not read\n" << dump(nodes);

        at.clearEvents();
        for (int i = 0; i < 3; ++i) {
            s.tap(XK_Right);
            at.waitEvents([&](const std::vector<AtEvent>& ev) { return int(cellFocus(ev).size()) > i; }, 3s);
        }
        const auto moved = cellFocus(at.events());
        Row r{"board: arrow keys", 0, 0, 3, focusEvents(at.events(), false), focusEvents(at.events(), true)};
        reader.add(r);
        EXPECT_EQ(moved.size(), 3u) << "three arrows, focus events on cells: " << moved.size();
        for (std::size_t i = 0; i < moved.size(); ++i) {
            EXPECT_EQ(moved[i].source.indexInParent, int(i) + 1) << "the focus event is not on the highlighted place";
            EXPECT_FALSE(moved[i].source.name.empty());
        }
        const std::string covered = moved.empty() ? std::string() : moved[0].source.name;
        s.save(s.screenshot(), "board-highlight");
        // Enter turns the highlighted tile: its cell's name changes.
        at.clearEvents();
        s.tap(XK_Return);
        const bool renamed = at.waitEvents(
            [&](const std::vector<AtEvent>& ev) {
                for (const AtEvent& e : ev)
                    if (e.type == "object:property-change:accessible-name" && e.source.role == "table cell"
                        && e.source.name != covered)
                        return true;
                return false;
            },
            5s);
        EXPECT_TRUE(renamed) << "turning a tile raised no name change on its cell";
        leaveBoard(s, board);
    }

    // ---- The settings: read, and automatic scanning chosen ----
    {
        clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
        auto set = s.waitActive("FormConfigura");
        ASSERT_TRUE(set);
        reader.read("settings", "");
        auto now = s.probe();
        ASSERT_TRUE(now);
        const ControlInfo* tabs = now->ctl("FormConfigura", "TabStrip1");
        ASSERT_TRUE(tabs);
        for (std::size_t i = 0; i < tabs->itemRects.size(); ++i) {
            s.click(tabs->itemRects[i].center());
            auto shown = s.waitProbe(
                [](const Snapshot& x) {
                    const ControlInfo* o = x.ctl("FormConfigura", "Option4", 2);
                    return o && o->onScreen;
                },
                2s);
            if (shown) {
                s.clickControl(*shown, "FormConfigura", "Option4", 2);
                break;
            }
        }
        ASSERT_TRUE(s.waitProbe(
            [](const Snapshot& x) {
                const ControlInfo* o = x.ctl("FormConfigura", "Option4", 2);
                return o && o->value == 1;
            },
            5s))
            << "automatic scanning could not be chosen";
        backToMenu(s, "FormConfigura");
    }

    // ---- The board in automatic scanning: three steps of the highlight ----
    {
        Snapshot b = startGame(s, road);
        ASSERT_FALSE(b.forms.empty());
        at.clearEvents();
        const bool three = at.waitEvents([](const std::vector<AtEvent>& ev) { return cellFocus(ev).size() >= 3; }, 20s);
        const auto steps = cellFocus(at.events());
        reader.add(Row{"board: scanning steps", 0, 0, 0, focusEvents(at.events(), false), focusEvents(at.events(), true)});
        EXPECT_TRUE(three) << "scanning steps, focus events on cells: " << steps.size();
        for (std::size_t i = 1; i < steps.size() && i < 3; ++i)
            EXPECT_NE(steps[i].source.indexInParent, steps[i - 1].source.indexInParent)
                << "a scanning step's focus event names the same place";
        leaveBoard(s, board);
    }

    (void)menu;
    quitFromMenu(s);
    expectNoFaults(s);
}
