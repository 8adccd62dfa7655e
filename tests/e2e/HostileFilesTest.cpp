// Damaged and odd files in every place the program reads one, played
// through the real program: after every input the window answers within
// two seconds, the fallback or the message shows, and nothing outside the
// test's own folders changes. One table: a place, and the kinds of file it
// is tried with (HostileFiles.h).
#include "HostileFiles.h"
#include "Flows.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include <QFile>

#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sys/stat.h>

using namespace e2e;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The time a user may wait for an answer. It is the program's own bound for
// the program as users run it. A sanitized program runs about twice as slow
// by the sanitizers' own account, and the sanitized cases run two at once
// per core: there the same 2 s are carried through both, the load measured
// as the case runs.
Ms answerBound()
{
    static const bool sanitized = Session::programSanitized();
    return sanitized ? onThisMachine(2 * 2s) : Ms(2s);
}

std::string inBound() { return "within " + std::to_string(answerBound().count()) + " ms"; }

QByteArray fileBytes(const fs::path& p)
{
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

fs::path assets() { return fs::path(ZIRVANO_ASSETS_DIR); }

// The kind of what stands at a path, links not followed.
unsigned kindAt(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & S_IFMT) : 0u;
}

// What the build's program folder and the system's devices hold, to see
// that a run changed none of it.
std::map<std::string, std::string> outside()
{
    std::map<std::string, std::string> seen;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Session::buildDir(), ec)) {
        const std::string name = e.path().string();
        if (name.find("/tests/") != std::string::npos || name.find("CMakeFiles") != std::string::npos || !e.is_regular_file())
            continue;
        const auto ext = e.path().extension();
        if (ext == ".lng" || ext == ".ini" || ext == ".kgg" || ext == ".kss" || ext == ".gif" || ext == ".swf" || ext == ".wav"
            || ext == ".pdf")
            seen[name] =
                std::to_string(e.file_size()) + "/" + std::to_string(fs::last_write_time(e.path()).time_since_epoch().count());
    }
    for (const char* dev : {"/dev/zero", "/dev/null"}) {
        struct stat st {};
        ::stat(dev, &st);
        seen[dev] = std::to_string(st.st_mode) + "/" + std::to_string(st.st_rdev);
    }
    return seen;
}

// One probe that must come within the time a user may wait.
std::optional<Snapshot> answers(Session& s, const std::string& step, Ms* took = nullptr)
{
    const auto t0 = Clock::now();
    std::optional<Snapshot> snap = s.probe(answerBound());
    if (took)
        *took = std::chrono::duration_cast<Ms>(Clock::now() - t0);
    EXPECT_TRUE(snap) << "no answer " << inBound() << " after: " << step;
    return snap;
}

// After an input: the window shows its effect within the time a user may
// wait; `took` is how long that was.
std::optional<Snapshot> shows(Session& s, const std::string& step, const std::function<bool(const Snapshot&)>& effect,
                              Ms* took = nullptr)
{
    const auto t0 = Clock::now();
    std::optional<Snapshot> snap = s.waitProbe(effect, answerBound());
    if (took)
        *took = std::chrono::duration_cast<Ms>(Clock::now() - t0);
    EXPECT_TRUE(snap) << "no effect " << inBound() << " after: " << step << "; " << describe(s);
    return snap;
}

// From the start to the ready menu, answering what is asked on the way
// (the ready-made sets' question with "No", any message with its first
// button) and noting every message's text. Once the program has answered
// once, every later probe must answer within the answer's bound.
std::optional<Snapshot> toMenu(Session& s, QStringList& messages, Ms* avvioToMenu = nullptr)
{
    s.start();
    bool answered = false;
    std::string lastSeen; // the last window and message it showed
    auto clicked = Clock::now() - 1h;
    std::optional<Clock::time_point> avvio;
    // Until its first answer the program is starting: a wait on the
    // machine. From then on every answer is the program's.
    const auto deadline = Clock::now() + onThisMachine(60s);
    while (Clock::now() < deadline) {
        const auto tp = Clock::now();
        std::optional<Snapshot> snap = s.probe(answered ? answerBound() : onThisMachine(5s));
        if (!snap) {
            // Where it was, and how late it answered, if at all.
            const bool late = answered && s.probe(onThisMachine(30s));
            EXPECT_FALSE(answered) << "the program stopped answering on its way to the menu, after: " << lastSeen << "; "
                                   << (late ? "it answered after " : "no answer in ")
                                   << std::chrono::duration_cast<Ms>(Clock::now() - tp).count() << " ms";
            if (answered || !s.alive())
                return std::nullopt;
            continue;
        }
        answered = true;
        lastSeen = "window \"" + snap->active.toStdString() + "\""
                   + (snap->dialogs.empty() ? "" : ", message \"" + snap->dialogs.front().text.left(60).toStdString() + "\"");
        if (!snap->dialogs.empty()) {
            const DialogInfo& d = snap->dialogs.front();
            if (!messages.contains(d.text))
                messages << d.text;
            const auto* b = d.text.contains("cancellare") ? d.button("No") : nullptr;
            if (!b && !d.buttons.empty())
                b = &d.buttons.front();
            if (b && Clock::now() - clicked > 500ms) {
                s.click(b->rect.center());
                clicked = Clock::now();
            }
            continue;
        }
        const FormInfo* splash = snap->form("FormAvvio");
        const ControlInfo* button = snap->ctl("FormAvvio", "Command1");
        if (snap->active == "FormAvvio" && splash && splash->rect.width() >= s.screenWidth() - 2 && button && button->onScreen
            && Clock::now() - clicked > 2s) {
            s.click(button->centre());
            clicked = Clock::now();
            avvio = clicked;
            continue;
        }
        const ControlInfo* timer = snap->ctl("FormMenu", "Timer1");
        const ControlInfo* gioca = snap->ctl("FormMenu", "Command1", 0);
        if (snap->active == "FormMenu" && snap->shown("FormMenu") && timer && !timer->enabled && gioca && gioca->onScreen) {
            if (avvioToMenu && avvio)
                *avvioToMenu = std::chrono::duration_cast<Ms>(Clock::now() - *avvio);
            return snap;
        }
        waitFor([] { return false; }, 50ms);
    }
    ADD_FAILURE() << "the menu was never reached: " << describe(s);
    return std::nullopt;
}

// A profile in the program's format: the defaults but for the given lines
// (0-based), and the ready-made sets not yet offered.
QByteArray profileWith(const std::map<int, std::string>& lines)
{
    std::vector<std::string> p = {"Arial",      "Arial",   " 2 ",   " 12 ",       "-2147483640 ", " 16777215 ", "-2147483640 ",
                                  " 16777215 ", " 65535 ", " 255 ", " 16777152 ", "True",         "False",      " 0 ",
                                  " 4 ",        "False",   "False", " 9 ",        "False",        "False",      "False"};
    for (const auto& [line, text] : lines)
        p[size_t(line)] = text;
    QByteArray out;
    for (const std::string& l : p)
        out += QByteArray::fromStdString(l) + "\r\n";
    return out;
}

fs::path dataFolder(Session& s, const char* sub) { return s.settingsRoot() / "dati" / sub; }

// What the program says it read of the file at `p` (whatever the form of
// the path it opened it by: the entries of that file name under the same
// folder name are summed).
Snapshot::FileRead readOf(const Snapshot& snap, const fs::path& p)
{
    Snapshot::FileRead sum{QString::fromStdString(p.string())};
    const QString tail = QString::fromStdString((p.parent_path().filename() / p.filename()).string());
    for (const Snapshot::FileRead& f : snap.filesRead)
        if (f.path.endsWith(u'/' + tail, Qt::CaseInsensitive)) {
            sum.opens += f.opens;
            sum.bytes += f.bytes;
        }
    return sum;
}

// A file far over its bound was looked at and refused by its size alone:
// opened, and not a byte of it read.
void expectRefusedUnread(const Snapshot& snap, const fs::path& p)
{
    const Snapshot::FileRead r = readOf(snap, p);
    EXPECT_GT(r.opens, 0) << p << " was never looked at";
    EXPECT_EQ(r.bytes, 0) << p << ": bytes were read past the size check";
}

// The smallest tile count whose board deals `pairs` pairs or more.
int tilesFor(std::size_t pairs)
{
    for (int n : {4, 6, 8, 12, 16, 18, 24})
        if (std::size_t(n / 2) >= pairs)
            return n;
    return 24;
}

// ---- the places ---------------------------------------------------------

// Sets among the sets of the data folder: the menu lists the files that
// hold enough pairs, leaves out what is no file, and no click freezes it.
void setsInTheDataFolder(Session& s, const std::vector<OddKind>& kinds)
{
    const QByteArray good = fileBytes(assets() / "memorypronti" / "ii" / "immagini uguali.kgg");
    const QByteArray gif = fileBytes(assets() / "memorypronti" / "gif" / "sole.gif");
    ASSERT_FALSE(good.isEmpty());
    for (const OddKind& k : kinds)
        makeOdd(dataFolder(s, "ii") / (std::string("odd-") + k.name + ".kgg"), k.odd, good, gif);
    QStringList messages;
    Ms avvioToMenu{};
    auto menu = toMenu(s, messages, &avvioToMenu);
    ASSERT_TRUE(menu);
    std::cout << "[ timing ] sets: \"Avvio\" to the ready menu " << avvioToMenu.count() << " ms" << std::endl;
    // Another kind and back: the list is built again each time.
    for (int kind : {1, 2, 1, 2}) {
        s.clickControl(*menu, "FormMenu", "Option1", kind);
        Ms took{};
        menu = shows(
            s, "a click on game kind " + std::to_string(kind),
            [kind](const Snapshot& x) {
                const ControlInfo* o = x.ctl("FormMenu", "Option1", kind);
                return o && o->value != 0 && x.dialogs.empty();
            },
            &took);
        ASSERT_TRUE(menu);
        std::cout << "[ timing ] sets: click on game kind " << kind << " answered in " << took.count() << " ms" << std::endl;
    }
    const ControlInfo* list = menu->ctl("FormMenu", "List2");
    ASSERT_TRUE(list);
    for (const OddKind& k : kinds) {
        const QString name = QStringLiteral("odd-%1.kgg").arg(k.name);
        if (!k.regular || k.odd == Odd::Empty || k.odd == Odd::Truncated) {
            EXPECT_FALSE(list->items.contains(name, Qt::CaseInsensitive)) << k.name << " is listed";
        }
        if (k.odd == Odd::Huge || k.odd == Odd::Good) {
            EXPECT_TRUE(list->items.contains(name, Qt::CaseInsensitive)) << k.name << " is not listed";
        }
    }
    // Each listed odd set picked: the menu answers, and lowers nothing it
    // should not (a huge set fills every count).
    for (int i = 0; i < list->items.size(); ++i) {
        if (!list->items[i].startsWith("odd-", Qt::CaseInsensitive) || list->itemRects[size_t(i)].isEmpty())
            continue;
        s.click(list->itemRects[size_t(i)].center());
        Ms took{};
        auto after = shows(
            s, "picking " + list->items[i].toStdString(),
            [i](const Snapshot& x) {
                const ControlInfo* l = x.ctl("FormMenu", "List2");
                return l && l->listIndex == i;
            },
            &took);
        ASSERT_TRUE(after);
        std::cout << "[ timing ] sets: picking " << list->items[i].toStdString() << " answered in " << took.count() << " ms"
                  << std::endl;
        if (list->items[i].contains("huge", Qt::CaseInsensitive)) {
            EXPECT_TRUE(after->ctl("FormMenu", "Option2", 24)->enabled) << "a huge set fills 24 tiles";
        }
    }
}

// The media of a set: a set whose pairs name an odd picture (or movie)
// each, played on its board: every tile deals, every pick answers.
void mediaOfASet(Session& s, const std::vector<OddKind>& kinds, const char* ext, const BoardRoad& road)
{
    const std::string sub = std::string(ext) == "gif" ? "gif" : "swf";
    const QByteArray good = fileBytes(assets() / "memorypronti" / sub / ("sole." + sub));
    const QByteArray other = fileBytes(assets() / "memorypronti" / "suoni" / "sole.wav");
    QByteArray set;
    std::vector<fs::path> refused;
    for (const OddKind& k : kinds) {
        const fs::path medium = dataFolder(s, sub.c_str()) / (std::string("odd-") + k.name + "." + sub);
        makeOdd(medium, k.odd, good, other, std::uintmax_t(100) << 20);
        if (k.odd == Odd::Oversized || k.odd == Odd::Huge)
            refused.push_back(medium);
        const QByteArray line = QByteArray::fromStdString(medium.string());
        set += line + "\r\n" + line + "\r\n\r\n\r\n";
    }
    fs::create_directories(dataFolder(s, "ii"));
    makeOdd(dataFolder(s, "ii") / (std::string("000odd.") + road.ext), Odd::Good, set, {});
    // Tiles enough for every pair to be dealt.
    const int tiles = tilesFor(kinds.size());
    makeOdd(s.settingsRoot() / "utenti" / "_predefinito.INI", Odd::Good, profileWith({{3, " " + std::to_string(tiles) + " "}}),
            {});
    QStringList messages;
    ASSERT_TRUE(toMenu(s, messages));
    const auto t0 = Clock::now();
    Snapshot board = startGame(s, road);
    ASSERT_TRUE(board.form(road.form)) << describe(s);
    std::cout << "[ timing ] " << ext << " media: menu to the dealt board "
              << std::chrono::duration_cast<Ms>(Clock::now() - t0).count() << " ms" << std::endl;
    const std::vector<const ControlInfo*> places = placesInView(board, road.form);
    EXPECT_EQ(places.size(), 2 * kinds.size()) << "every pair is dealt";
    for (const ControlInfo* place : places) {
        auto now = answers(s, "before a pick");
        ASSERT_TRUE(now);
        const ControlInfo* p = now->ctl(road.form, "FramePosto", place->index);
        if (!p || !p->onScreen || !p->enabled) {
            // Still judging the last pair (a wait of two or three seconds,
            // through which the window answers).
            s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, road.form); }, 5s);
            now = answers(s, "after a pair was judged");
            ASSERT_TRUE(now);
            p = now->ctl(road.form, "FramePosto", place->index);
            if (!p || !p->onScreen)
                continue; // found with its pair meanwhile
        }
        s.click(p->centre());
        Ms took{};
        ASSERT_TRUE(answers(s, "a pick on place " + std::to_string(place->index), &took));
        if (kinds.size() <= 3)
            std::cout << "[ timing ] " << ext << " media: a pick answered in " << took.count() << " ms" << std::endl;
        if (place == places.front())
            s.save(s.screenshot(), "first-pick");
    }
    EXPECT_TRUE(s.alive());
    auto last = answers(s, "at the end");
    ASSERT_TRUE(last);
    for (const fs::path& p : refused)
        expectRefusedUnread(*last, p);
}

// The sounds of a set and the effects: every tile's sound and the yes and no
// effects of the program folder are oversized WAVE files; each pick still
// sounds (the default sound) at once, and not a byte of them is read.
void soundsOfASet(Session& s)
{
    const fs::path program = s.programFolder();
    const QByteArray wav = fileBytes(assets() / "memorypronti" / "suoni" / "sole.wav");
    ASSERT_FALSE(wav.isEmpty());
    const fs::path sound = dataFolder(s, "suoni") / "odd-oversized.wav";
    makeOdd(sound, Odd::Oversized, wav, {});
    std::vector<fs::path> refused = {sound};
    for (const char* effect : {"si.wav", "no.wav"}) {
        makeOdd(program / "suoni" / effect, Odd::Oversized, wav, {});
        refused.push_back(program / "suoni" / effect);
    }
    QByteArray set;
    for (const char* gif : {"sole.gif", "luna.gif"}) {
        const QByteArray picture = QByteArray::fromStdString((assets() / "memorypronti" / "gif" / gif).string());
        const QByteArray line = QByteArray::fromStdString(sound.string());
        set += picture + "\r\n" + picture + "\r\n" + line + "\r\n" + line + "\r\n";
    }
    const BoardRoad& road = boards()[3];
    makeOdd(dataFolder(s, "ii") / (std::string("000odd.") + road.ext), Odd::Good, set, {});
    // Four tiles, effects on.
    makeOdd(s.settingsRoot() / "utenti" / "_predefinito.INI", Odd::Good, profileWith({{3, " 4 "}, {11, "True"}}), {});
    QStringList messages;
    ASSERT_TRUE(toMenu(s, messages));
    Snapshot board = startGame(s, road);
    ASSERT_TRUE(board.form(road.form)) << describe(s);
    const std::vector<const ControlInfo*> places = placesInView(board, road.form);
    ASSERT_EQ(places.size(), 4u);
    int picks = 0;
    for (const ControlInfo* place : places) {
        auto now = answers(s, "before a pick");
        ASSERT_TRUE(now);
        const ControlInfo* p = now->ctl(road.form, "FramePosto", place->index);
        if (!p || !p->onScreen || !p->enabled) {
            s.waitProbe([&](const Snapshot& x) { return placesEnabled(x, road.form); }, 5s);
            now = answers(s, "after a pair was judged");
            ASSERT_TRUE(now);
            p = now->ctl(road.form, "FramePosto", place->index);
            if (!p || !p->onScreen || !p->enabled)
                continue;
        }
        const int before = now->soundsPlayed;
        s.click(p->centre());
        Ms took{};
        // The default sound stands in for the oversized file, at once.
        auto sounded = shows(
            s, "a pick whose sound is an oversized file",
            [before](const Snapshot& x) { return x.sound.endsWith("predefinito.wav") && x.soundsPlayed > before; }, &took);
        ASSERT_TRUE(sounded);
        ++picks;
        std::cout << "[ timing ] oversized sound: pick to the default sound " << took.count() << " ms" << std::endl;
    }
    EXPECT_GE(picks, 2);
    // The two picks were judged: the yes or the no effect was asked for.
    auto judged = s.waitProbe([&](const Snapshot& x) { return x.soundsAsked >= 3; }, 10s);
    ASSERT_TRUE(judged) << describe(s);
    auto last = answers(s, "at the end");
    ASSERT_TRUE(last);
    expectRefusedUnread(*last, sound);
    const Snapshot::FileRead si = readOf(*last, refused[1]), no = readOf(*last, refused[2]);
    EXPECT_GT(si.opens + no.opens, 0) << "no effect file was looked at";
    EXPECT_EQ(si.bytes + no.bytes, 0) << "bytes of an oversized effect were read";
}

// The default profile: the defaults, and when what stands there is no file
// the failed save is told and what stands there stays as it was.
void defaultProfile(Session& s, const OddKind& k)
{
    const fs::path profile = s.settingsRoot() / "utenti" / "_predefinito.INI";
    // Game kind 1 in the good profile: the defaults say 2.
    makeOdd(profile, k.odd, profileWith({{2, " 1 "}}), fileBytes(assets() / "memorypronti" / "ii" / "immagini uguali.kgg"));
    const unsigned before = kindAt(profile);
    QStringList messages;
    auto menu = toMenu(s, messages);
    ASSERT_TRUE(menu);
    // A huge profile is read only as far as its 21 lines: they are good.
    const int kind = k.odd == Odd::Good || k.odd == Odd::Huge ? 1 : 2;
    EXPECT_NE(menu->ctl("FormMenu", "Option1", kind)->value, 0) << "game kind " << kind << " is not the one chosen";
    const bool told = messages.filter("_predefinito.INI", Qt::CaseInsensitive).size() > 0;
    EXPECT_EQ(told, !k.regular) << messages.join(" | ").toStdString();
    s.clickControl(*menu, "FormMenu", "Option1", 0);
    auto after =
        shows(s, "a click on game kind 0", [](const Snapshot& x) { return x.ctl("FormMenu", "Option1", 0)->value != 0; });
    ASSERT_TRUE(after);
    // Told once: the menu's next pass (its own save) says nothing more.
    EXPECT_TRUE(after->dialogs.empty()) << "told again: " << after->dialogs.front().text.toStdString();
    if (!k.regular) {
        EXPECT_EQ(kindAt(profile), before) << "what stood at the profile's place was replaced";
        if (k.odd == Odd::DanglingLink) {
            EXPECT_FALSE(fs::exists(profile.parent_path() / ("nothing-" + profile.filename().string())));
        }
    } else {
        EXPECT_EQ(kindAt(profile), unsigned(S_IFREG));
    }
}

// The language file, or the language choice: a damaged one leaves every
// window with its design texts (Italian), a good one gives English.
void language(Session& s, const OddKind& k, bool choice)
{
    const fs::path program = s.programFolder();
    const QByteArray chooseEnglish = "[Language]\r\nCurrentLanguage=English\r\n";
    const QByteArray gif = fileBytes(assets() / "memorypronti" / "gif" / "sole.gif");
    if (choice) {
        makeOdd(program / "LangSetting.ini", k.odd, chooseEnglish, gif);
    } else {
        makeOdd(program / "LangSetting.ini", Odd::Good, chooseEnglish, {});
        makeOdd(program / "English.lng", k.odd, fileBytes(assets() / "English.lng"), gif);
    }
    const fs::path odd = program / (choice ? "LangSetting.ini" : "English.lng");
    const unsigned before = kindAt(odd);
    QStringList messages;
    Ms avvioToMenu{};
    auto menu = toMenu(s, messages, &avvioToMenu);
    ASSERT_TRUE(menu);
    if (k.odd == Odd::Huge && !choice) {
        std::cout << "[ timing ] 100 MB language file: \"Avvio\" to the ready menu " << avvioToMenu.count() << " ms" << std::endl;
    }
    const QString expected = k.odd == Odd::Good ? "pictures - pictures" : "immagini - immagini";
    EXPECT_EQ(menu->ctl("FormMenu", "Option1", 2)->caption, expected);
    s.clickControl(*menu, "FormMenu", "Option1", 1);
    Ms took{};
    ASSERT_TRUE(shows(
        s, "a click on game kind 1", [](const Snapshot& x) { return x.ctl("FormMenu", "Option1", 1)->value != 0; }, &took));
    if (k.odd == Odd::Huge && !choice) {
        std::cout << "[ timing ] 100 MB language file: a click answered in " << took.count() << " ms" << std::endl;
    }
    EXPECT_EQ(kindAt(odd), before);
}

// Types a file name (lower-case letters, digits, '-' and '.') as keys.
void typeName(Session& s, const std::string& name)
{
    for (char c : name) {
        const unsigned long k = c == '-' ? XK_minus : c == '.' ? XK_period : (unsigned long)(unsigned char)(c);
        s.tap(k);
    }
}

// Whatever comes after a file dialog's Enter is answered: a message with
// its first button, the file dialog (still open after "File not found", or
// inside a folder) with its "Cancel", until `form` stands alone again. Every
// probe must answer within 2 s; the messages' texts go to `seen`.
std::optional<Snapshot> answerUntilAlone(Session& s, const QString& form, const std::string& step, QStringList& seen)
{
    std::optional<Snapshot> after;
    const auto deadline = Clock::now() + 20s;
    auto lastInput = Clock::now();
    while (Clock::now() < deadline) {
        after = answers(s, step);
        if (!after)
            return std::nullopt;
        if (after->dialogs.empty() && after->active == form)
            break;
        if (Clock::now() - lastInput < 400ms)
            continue;
        lastInput = Clock::now();
        // A message (the file dialog's own included) before the file
        // dialog, which it blocks.
        const DialogInfo* top = &after->dialogs.front();
        for (const DialogInfo& d : after->dialogs)
            if (!d.cls.contains("FileDialog"))
                top = &d;
        const DialogInfo& d = *top;
        if (d.cls.contains("FileDialog")) {
            const DialogInfo::Button* cancel = d.button("Annulla");
            if (!cancel)
                cancel = d.button("Cancel");
            if (cancel)
                s.click(cancel->rect.center());
            else
                s.tap(XK_Escape);
        } else {
            seen << d.text;
            if (!d.buttons.empty())
                s.click(d.buttons.front().rect.center());
        }
    }
    return after;
}

// The file dialog that `opener` (a control of the editor) opens: the name
// typed in its name field and Enter.
bool chooseInFileDialog(Session& s, const Snapshot& now, const QString& form, const QString& opener, const std::string& name)
{
    s.clickControl(now, form, opener);
    const auto openButton = [](const DialogInfo& d) {
        const DialogInfo::Button* b = d.button("Apri");
        return b ? b : d.button("Open");
    };
    auto dialog = shows(s, "a click on " + opener.toStdString(),
                        [&](const Snapshot& x) { return !x.dialogs.empty() && openButton(x.dialogs.front()); });
    if (!dialog)
        return false;
    // The name field stands left of the dialog's "Apri": a click there
    // gives it the keys, whoever had them before.
    const QRect open = openButton(dialog->dialogs.front())->rect;
    s.click(open.left() - 60, open.center().y());
    if (!answers(s, "a click in the file name"))
        return false;
    typeName(s, name);
    s.tap(XK_Return);
    return true;
}

// Sets opened in an editor through its "Modifica memory" and the file
// dialog: a file is loaded (a huge one up to the table's 100 pairs, with
// its message); what is no file is never loaded and a message says so.
void setsInAnEditor(Session& s, const std::vector<OddKind>& kinds, const char* menuItem, const char* form, const char* sub,
                    const char* ext)
{
    const QByteArray good = fileBytes(assets() / "memorypronti" / "ii" / "immagini uguali.kgg");
    const QByteArray gif = fileBytes(assets() / "memorypronti" / "gif" / "sole.gif");
    for (const OddKind& k : kinds)
        makeOdd(dataFolder(s, sub) / (std::string("odd-") + k.name + "." + ext), k.odd, good, gif);
    QStringList messages;
    ASSERT_TRUE(toMenu(s, messages));
    auto editor = openEditor(s, menuItem, form);
    ASSERT_TRUE(editor) << describe(s);
    for (const OddKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string name = std::string("odd-") + k.name + "." + ext;
        auto now = answers(s, "before opening " + name);
        ASSERT_TRUE(now);
        ASSERT_TRUE(chooseInFileDialog(s, *now, form, "CommandModificaLista", name));
        QStringList seen;
        std::optional<Snapshot> after = answerUntilAlone(s, form, "opening " + name, seen);
        ASSERT_TRUE(after && after->dialogs.empty()) << describe(s);
        const QString label = after->ctl(form, "Label1")->caption;
        const bool loaded = label.endsWith(QString::fromStdString(name));
        EXPECT_EQ(loaded, k.regular) << label.toStdString() << " | " << seen.join(" | ").toStdString();
        if (!k.regular) {
            EXPECT_FALSE(seen.isEmpty()) << "no message said that nothing was loaded";
        }
        if (k.odd == Odd::Huge) {
            EXPECT_FALSE(seen.isEmpty()) << "no message said that only the first pairs were loaded";
        }
    }
}

// A medium chosen in an editor through the file dialog that `opener`
// opens (a picture for the pair's preview, a movie for the movie preview):
// an oversized one leaves the editor answering at every step, and not a
// byte of it is read.
void mediumInAnEditor(Session& s, const char* menuItem, const char* form, const char* opener, const char* ext,
                      const char* panel = nullptr)
{
    const fs::path medium = dataFolder(s, ext) / (std::string("odd-oversized.") + ext);
    makeOdd(medium, Odd::Oversized, fileBytes(assets() / "memorypronti" / ext / (std::string("sole.") + ext)), {});
    QStringList messages;
    ASSERT_TRUE(toMenu(s, messages));
    auto editor = openEditor(s, menuItem, form, panel ? panel : opener);
    ASSERT_TRUE(editor) << describe(s);
    if (panel) {
        // The panel that holds the opener.
        s.clickControl(*editor, form, panel);
        editor = shows(s, std::string("a click on ") + panel, [&](const Snapshot& x) {
            const ControlInfo* c = x.ctl(form, opener);
            return c && c->onScreen && c->enabled;
        });
        ASSERT_TRUE(editor);
    }
    ASSERT_TRUE(chooseInFileDialog(s, *editor, form, opener, medium.filename().string()));
    QStringList seen;
    Ms took{};
    const auto t0 = Clock::now();
    auto after = answerUntilAlone(s, form, std::string("choosing ") + medium.filename().string(), seen);
    took = std::chrono::duration_cast<Ms>(Clock::now() - t0);
    ASSERT_TRUE(after && after->dialogs.empty()) << describe(s);
    std::cout << "[ timing ] oversized " << ext << " in " << form << ": Enter to the editor alone " << took.count() << " ms"
              << std::endl;
    // A while later (a worker may have had it), still nothing read.
    waitFor([] { return false; }, 500ms);
    auto last = answers(s, "at the end");
    ASSERT_TRUE(last);
    expectRefusedUnread(*last, medium);
}

// The prize movies: every movie of the program folder's is oversized. The
// game's end opens the prize window, which answers at once and reads none.
void prizeMovies(Session& s)
{
    const fs::path movies = s.programFolder() / "swf";
    const QByteArray good = fileBytes(assets() / "memorypronti" / "swf" / "sole.swf");
    std::vector<fs::path> refused;
    for (const auto& e : fs::directory_iterator(movies))
        if (e.path().extension() == ".swf")
            refused.push_back(e.path());
    ASSERT_FALSE(refused.empty());
    for (const fs::path& m : refused)
        makeOdd(m, Odd::Oversized, good, {});
    QByteArray set;
    for (const char* gif : {"sole.gif", "luna.gif"}) {
        const QByteArray picture = QByteArray::fromStdString((assets() / "memorypronti" / "gif" / gif).string());
        set += picture + "\r\n" + picture + "\r\n\r\n\r\n";
    }
    const BoardRoad& road = boards()[3];
    makeOdd(dataFolder(s, "ii") / (std::string("000odd.") + road.ext), Odd::Good, set, {});
    makeOdd(s.settingsRoot() / "utenti" / "_predefinito.INI", Odd::Good, profileWith({{3, " 4 "}, {11, "False"}}), {});
    QStringList messages;
    ASSERT_TRUE(toMenu(s, messages));
    Snapshot board = startGame(s, road);
    ASSERT_TRUE(board.form(road.form)) << describe(s);
    findPairsByMouse(s, road.form, 2);
    // The board waits three seconds, then the prize window: every probe on
    // the way is answered within 2 s.
    std::optional<Snapshot> prize;
    const auto deadline = Clock::now() + 15s;
    while (Clock::now() < deadline && !prize) {
        auto now = answers(s, "on the way to the prize window");
        ASSERT_TRUE(now);
        if (now->active == "FormPremio" && now->shown("FormPremio"))
            prize = now;
    }
    ASSERT_TRUE(prize) << describe(s);
    s.save(s.screenshot(), "prize");
    waitFor([] { return false; }, 500ms);
    auto last = answers(s, "in the prize window");
    ASSERT_TRUE(last);
    qint64 opens = 0, bytes = 0;
    for (const fs::path& m : refused) {
        const Snapshot::FileRead r = readOf(*last, m);
        opens += r.opens;
        bytes += r.bytes;
    }
    EXPECT_GT(opens, 0) << "no prize movie was looked at";
    EXPECT_EQ(bytes, 0) << "bytes of an oversized prize movie were read";
}

struct Row {
    const char* place;
    std::vector<OddKind> kinds; // one session for all of them
    std::function<void(Session&, const std::vector<OddKind>&)> play;
    bool ownProgramFolder = false;
};

std::vector<OddKind> withGood(std::vector<OddKind> kinds)
{
    kinds.insert(kinds.begin(), OddKind{Odd::Good, "good", true});
    return kinds;
}

// The table: places that can hold every kind at once take one session;
// places of one file take a session per kind.
std::vector<Row> rows()
{
    std::vector<Row> r;
    r.push_back({"SetsInDataFolder", withGood(oddKinds()), setsInTheDataFolder});
    r.push_back(
        {"GifsOfASet", oddKinds(), [](Session& s, const std::vector<OddKind>& k) { mediaOfASet(s, k, "gif", boards()[3]); }});
    r.push_back(
        {"MoviesOfASet", oddKinds(), [](Session& s, const std::vector<OddKind>& k) { mediaOfASet(s, k, "swf", boards()[0]); }});
    // 200 MB pictures and movies: refused by their size, read not at all.
    r.push_back({"OversizedGifsOfASet", withGood({oversized()}),
                 [](Session& s, const std::vector<OddKind>& k) { mediaOfASet(s, k, "gif", boards()[3]); }});
    r.push_back({"OversizedMoviesOfASet", withGood({oversized()}),
                 [](Session& s, const std::vector<OddKind>& k) { mediaOfASet(s, k, "swf", boards()[0]); }});
    // The sounds of a set and the effects (one kind: oversized).
    r.push_back({"OversizedSoundsOfASet", {}, [](Session& s, const std::vector<OddKind>&) { soundsOfASet(s); }, true});
    // 200 MB media chosen in the editors, and as the prize movies.
    r.push_back({"OversizedPictureInEditorGG", {}, [](Session& s, const std::vector<OddKind>&) {
                     mediumInAnEditor(s, "mnugg", "Formgg", "Image1", "gif");
                 }});
    r.push_back({"OversizedMovieInEditorSS", {}, [](Session& s, const std::vector<OddKind>&) {
                     mediumInAnEditor(s, "mnuSS", "FormSS", "Command5", "swf", "Command4");
                 }});
    r.push_back({"OversizedPrizeMovies", {}, [](Session& s, const std::vector<OddKind>&) { prizeMovies(s); }, true});
    r.push_back({"SetsInEditorGG", oddKinds(),
                 [](Session& s, const std::vector<OddKind>& k) { setsInAnEditor(s, k, "mnugg", "Formgg", "ii", "kgg"); }});
    r.push_back({"SetsInEditorSS", oddKinds(),
                 [](Session& s, const std::vector<OddKind>& k) { setsInAnEditor(s, k, "mnuSS", "FormSS", "ii", "kss"); }});
    r.push_back({"SetsInEditorPG", oddKinds(),
                 [](Session& s, const std::vector<OddKind>& k) { setsInAnEditor(s, k, "mnuPG", "Formpg", "pi", "kpg"); }});
    r.push_back({"SetsInEditorPS", oddKinds(),
                 [](Session& s, const std::vector<OddKind>& k) { setsInAnEditor(s, k, "mnuPS", "FormPS", "pi", "kps"); }});
    r.push_back({"DefaultProfile", {{Odd::LinkToNull, "devnull", false}}, [](Session& s, const std::vector<OddKind>& k) {
                     defaultProfile(s, k[0]);
                 }});
    for (const OddKind& k : withGood(oddKinds())) {
        r.push_back({"DefaultProfile", {k}, [](Session& s, const std::vector<OddKind>& k) { defaultProfile(s, k[0]); }});
        r.push_back({"LanguageFile", {k}, [](Session& s, const std::vector<OddKind>& k) { language(s, k[0], false); }, true});
        r.push_back({"LangSetting", {k}, [](Session& s, const std::vector<OddKind>& k) { language(s, k[0], true); }, true});
    }
    return r;
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.place;
    for (const OddKind& k : row.kinds)
        *os << ' ' << k.name;
}

class HostileFiles : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(HostileFiles, TheWindowAnswersAndFallsBackAndNothingOutsideChanges)
{
    const Row& row = GetParam();
    const auto before = outside();
    {
        Session s({.ownProgramFolder = row.ownProgramFolder});
        row.play(s, row.kinds);
        EXPECT_TRUE(s.alive()) << "the program ended: " << s.stderrText();
        expectNoFaults(s);
    }
    EXPECT_EQ(outside(), before) << "a file outside the test's folders changed";
}

INSTANTIATE_TEST_SUITE_P(Places, HostileFiles, ::testing::ValuesIn(rows()), [](const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.place;
    if (info.param.kinds.size() == 1)
        name += std::string("_") + info.param.kinds[0].name;
    return name;
});
