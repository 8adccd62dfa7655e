// Random-input soak: random clicks and keys on every board in every input
// mode, the boards' "Riavvia" and "Esci" (and its yes and no) included,
// starting again from the menu each time the program returns there. It ends
// with a failure at the first crash, abort, sanitizer report, caught handler
// error on stderr, or a program that stops answering.
//
//   soak_e2e SECONDS [SEED]     (tools/soak.sh runs it)
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

using namespace e2e;

namespace {

long gSeconds = 120;
unsigned gSeed = 1;

using Clock = std::chrono::steady_clock;

struct Stats {
    long clicks = 0, keys = 0, games = 0, restarts = 0, exits = 0, prizes = 0, runs = 0, unlisted = 0;
};

// One burst of random input on whatever window is active. Returns false
// when the program no longer answers.
bool randomInput(Session& s, std::mt19937& rng, int mode, Stats& st, const Snapshot& snap)
{
    std::uniform_int_distribution<int> pct(0, 99);
    const FormInfo* f = snap.form(snap.active);
    const QRect area = f ? f->rect : QRect(0, 0, s.screenWidth(), s.screenHeight());
    const int r = pct(rng);
    // Keys weigh more in the key modes, clicks in mouse mode.
    const int keyShare = mode == 0 ? 25 : 65;
    if (r < keyShare) {
        static const unsigned long keys[] = {XK_space, XK_space, XK_Return, XK_Return, XK_Left, XK_Right,
                                             XK_Up,    XK_Down,  XK_Tab,    XK_Escape, XK_a,     XK_1};
        const unsigned long k = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(rng)];
        if (pct(rng) < 5)
            s.hold(k, Ms(std::uniform_int_distribution<int>(300, 1500)(rng)));
        else
            s.tap(k);
        ++st.keys;
    } else {
        // Clicks: on a control of the active form (places, tiles, the exit
        // confirmation's faces), on a menu-bar entry, or anywhere.
        std::vector<const ControlInfo*> targets, menus;
        if (f)
            for (const ControlInfo& c : f->controls) {
                if (!c.onScreen || c.rect.isEmpty())
                    continue;
                (c.kind == "Menu" ? menus : targets).push_back(&c);
            }
        const int where = pct(rng);
        QPoint p;
        if (where < 8 && !menus.empty()) {
            p = menus[std::uniform_int_distribution<size_t>(0, menus.size() - 1)(rng)]->centre();
        } else if (where < 75 && !targets.empty()) {
            const ControlInfo* c = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
            p = QPoint(c->rect.x() + std::uniform_int_distribution<int>(0, std::max(0, c->rect.width() - 1))(rng),
                       c->rect.y() + std::uniform_int_distribution<int>(0, std::max(0, c->rect.height() - 1))(rng));
        } else {
            p = QPoint(area.x() + std::uniform_int_distribution<int>(0, std::max(0, area.width() - 1))(rng),
                       area.y() + std::uniform_int_distribution<int>(0, std::max(0, area.height() - 1))(rng));
        }
        s.click(p);
        ++st.clicks;
    }
    return true;
}

// Beside every set of the data folders, a large one: its pairs repeated up
// to 12, so that boards of 16, 18 and 24 tiles can be dealt too.
void addLargeSets(Session& s)
{
    namespace fs = std::filesystem;
    for (const char* sub : {"ii", "pi"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(s.settingsRoot() / "dati" / sub, ec)) {
            if (!e.is_regular_file() || e.path().stem().string().find("grande") != std::string::npos)
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);)
                lines.push_back(l + "\n");
            if (lines.size() < 4)
                continue;
            fs::path big = e.path();
            big.replace_filename(e.path().stem().string() + " grande" + e.path().extension().string());
            std::ofstream out(big, std::ios::binary | std::ios::trunc);
            for (size_t pair = 0; pair < 12; ++pair)
                for (size_t k = 0; k < 4; ++k)
                    out << lines[(pair * 4 + k) % (lines.size() / 4 * 4)];
        }
    }
}

} // namespace

TEST(Soak, RandomInputOnEveryBoardInEveryMode)
{
    std::mt19937 rng(gSeed);
    Stats st;
    const auto end = Clock::now() + std::chrono::seconds(gSeconds);
    Session s({.width = (gSeed % 2) ? 1024 : 1280, .height = (gSeed % 2) ? 768 : 1024});
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    quitFromMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    addLargeSets(s);
    static const char* tiles[] = {"4", "6", "8", "12", "16", "18", "24"};
    int cycle = 0;
    while (Clock::now() < end) {
        const int mode = cycle % 4;
        ++cycle;
        // Settings of this run: the mode, a tile count, the highlight style,
        // the restart rule, the fastest automatic scanning.
        editProfile(s, {{kModalitaInput, std::to_string(mode)},
                        {kNumeroTessere, tiles[std::uniform_int_distribution<int>(0, 6)(rng)]},
                        {kVelocitaScansione, "4"},
                        {kUsaRiquadro, rng() % 2 ? "True" : "False"},
                        {kRipartiDallInizio, rng() % 2 ? "True" : "False"},
                        {kSuoniAttivi, "False"}});
        ASSERT_FALSE(HasFatalFailure());
        startToMenu(s);
        ++st.runs;
        ASSERT_FALSE(HasFatalFailure()) << "seed " << gSeed;
        std::vector<BoardRoad> order = boards();
        std::shuffle(order.begin(), order.end(), rng);
        for (const BoardRoad& b : order) {
            if (Clock::now() >= end)
                break;
            SCOPED_TRACE(std::string(b.form) + " mode " + std::to_string(mode));
            const Snapshot dealt = startGame(s, b, /*required=*/false);
            ASSERT_FALSE(HasFatalFailure()) << "seed " << gSeed;
            if (dealt.forms.empty()) {
                ++st.unlisted; // no set of this board at the chosen tile count
                ASSERT_TRUE(s.alive()) << s.stderrText();
                continue;
            }
            ++st.games;
            // Random input on the board for a slice of time, or until the
            // exit confirmation's yes brings the menu back.
            const auto sliceEnd = std::min(end, Clock::now() + std::chrono::seconds(std::max(5L, gSeconds / 40)));
            bool atMenu = false;
            while (Clock::now() < sliceEnd) {
                auto snap = s.probe(20s);
                ASSERT_TRUE(snap) << "the program stopped answering; alive=" << s.alive() << " signal="
                                  << s.exitSignal().value_or(0) << " seed " << gSeed << "\n" << s.stderrText();
                ASSERT_TRUE(s.faultLines().empty()) << "seed " << gSeed << "\n" << s.stderrText();
                if (snap->active == "FormPremio")
                    ++st.prizes;
                if (snap->active == "FormMenu" && snap->shown("FormMenu")) {
                    atMenu = true;
                    ++st.exits;
                    break;
                }
                randomInput(s, rng, mode, st, *snap);
                // Now and then the board's own menu items.
                if (rng() % 40 == 0) {
                    const ControlInfo* item = snap->ctl(b.form, rng() % 2 ? "mnuAvvia" : "mnuEsci");
                    if (item && item->onScreen) {
                        s.click(item->centre());
                        ++st.restarts;
                    }
                }
            }
            if (!atMenu) {
                // Leave the board through its exit confirmation.
                auto back = s.waitProbe(
                    [&](const Snapshot& sn) {
                        if (sn.active == "FormMenu")
                            return true;
                        const ControlInfo* si = sn.ctl(b.form, "CommandSi");
                        if (si && si->onScreen) {
                            s.click(si->centre());
                            return false;
                        }
                        if (const ControlInfo* esci = sn.ctl(b.form, "mnuEsci"); esci && esci->onScreen && sn.active == b.form)
                            s.click(esci->centre());
                        else if (!sn.dialogs.empty() && !sn.dialogs[0].buttons.empty())
                            s.click(sn.dialogs[0].buttons[0].rect.center());
                        else if (const ControlInfo* premio = sn.ctl("FormPremio", "Command1"); premio && premio->onScreen)
                            s.click(premio->centre());
                        return false;
                    },
                    60s);
                ASSERT_TRUE(back) << "could not leave " << b.form << "; alive=" << s.alive() << " seed " << gSeed
                                  << "\n" << s.stderrText();
            }
            ASSERT_TRUE(waitMenuReady(s)) << "seed " << gSeed << "\n" << s.stderrText();
        }
        quitFromMenu(s);
        ASSERT_FALSE(HasFatalFailure()) << "seed " << gSeed;
        ASSERT_TRUE(s.faultLines().empty()) << "seed " << gSeed << "\n" << s.stderrText();
    }
    std::cout << "soak seed " << gSeed << ": " << st.runs << " runs, " << st.games << " games, " << st.clicks
              << " clicks, " << st.keys << " keys, " << st.restarts << " menu items, " << st.exits
              << " returns to the menu, " << st.prizes << " prize-window sightings, " << st.unlisted
              << " boards skipped (no set listed)\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        gSeconds = std::atol(argv[1]);
    if (argc > 2)
        gSeed = unsigned(std::strtoul(argv[2], nullptr, 10));
    return RUN_ALL_TESTS();
}
