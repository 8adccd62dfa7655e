// "Svuota elenco" after the editor is opened again empties the whole list:
// the set saved then holds only the pairs made after it, read from the file.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fstream>
#include <sstream>

using namespace e2e;

namespace {

// The editor's form name, used in every probe and click below.
const QString kEditor = QStringLiteral("FormPS");

// Only lowercase letters can be typed: each one taps XK_a plus its offset from 'a', so 'd' taps
// XK_a + 3.
void typeWord(Session& s, const std::string& word)
{
    for (const char c : word)
        s.tap(XK_a + (c - 'a'));
}

// Waits for the pair shown, as the editor's "n di m" label tells it.
std::optional<Snapshot> waitPair(Session& s, int pair)
{
    return s.waitProbe(
        [pair](const Snapshot& x) {
            const ControlInfo* l = x.ctl(kEditor, "Label2");
            // The space after the number keeps pair 1 from matching a label such as "12 di 12",
            // while "1 di 12" still matches.
            return x.active == kEditor && l && l->caption.startsWith(QString::number(pair) + u' ');
        },
        5s);
}

// One step of the pair navigator, by its arrow at the right (or left) end.
void step(Session& s, const Snapshot& snap, bool forward)
{
    const QRect nav = snap.ctl(kEditor, "HScroll1")->rect;
    // Clicking 6 pixels inside the navigator's right or left end lands on that end's arrow, which
    // moves exactly one pair.
    s.click(QPoint(forward ? nav.right() - 6 : nav.left() + 6, nav.center().y()));
}

// Its ASSERTs end only this helper, so callers must check HasFatalFailure after it.
void answerYes(Session& s)
{
    auto d = s.waitDialog("", 10s);
    ASSERT_TRUE(d) << describe(s);
    // The Italian label is tried first, with the English one as a fallback.
    const DialogInfo::Button* yes = d->button(QStringLiteral("S\u00ec"));
    if (!yes)
        yes = d->button("Yes");
    ASSERT_NE(yes, nullptr) << d->text.toStdString();
    s.click(yes->rect.center());
    ASSERT_TRUE(s.waitProbe(
        [&](const Snapshot& x) {
            // The box counts as gone once no open dialog has the same text, so the next step
            // cannot act on the old question.
            for (const DialogInfo& o : x.dialogs)
                if (o.text == d->text)
                    return false;
            return true;
        },
        5s));
}

} // namespace

TEST(EditorClear, AfterReopeningSavesOnlyTheNewPairs)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    auto editor = openEditor(s, "mnuPS", kEditor, "Text1");
    ASSERT_TRUE(editor) << describe(s);
    const std::vector<std::string> old = {"uno", "due", "tre"};
    // Pairs 1 to 3 get uno, due and tre, moving forward after each word except the last.
    for (size_t i = 0; i < old.size(); ++i) {
        auto now = waitPair(s, int(i) + 1);
        ASSERT_TRUE(now) << describe(s);
        s.clickControl(*now, kEditor, "Text1");
        typeWord(s, old[i]);
        auto typed = s.waitProbe(
            [&](const Snapshot& x) {
                const ControlInfo* t = x.ctl(kEditor, "Text1");
                return t && t->caption == QString::fromStdString(old[i]);
            },
            5s);
        ASSERT_TRUE(typed) << describe(s);
        if (i + 1 < old.size())
            step(s, *typed, true);
    }
    backToMenu(s, kEditor);
    ASSERT_FALSE(HasFatalFailure());

    editor = openEditor(s, "mnuPS", kEditor, "Text1");
    ASSERT_TRUE(editor) << describe(s);
    // Pair 1 still shows "uno" after reopening, so the clear below acts on a list that was kept.
    EXPECT_EQ(editor->ctl(kEditor, "Text1")->caption, QStringLiteral("uno")) << "the table is kept while the editor is away";
    s.clickControl(*editor, kEditor, "Command2"); // "Svuota elenco"
    answerYes(s);
    ASSERT_FALSE(HasFatalFailure());
    // The clear is confirmed only when the word box is empty.
    auto cleared = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl(kEditor, "Text1");
            return t && t->caption.isEmpty();
        },
        5s);
    ASSERT_TRUE(cleared) << describe(s);
    s.clickControl(*cleared, kEditor, "Text1");
    typeWord(s, "nuova");
    auto typed = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* t = x.ctl(kEditor, "Text1");
            return t && t->caption == "nuova";
        },
        5s);
    ASSERT_TRUE(typed) << describe(s);
    step(s, *typed, true);
    auto second = waitPair(s, 2);
    ASSERT_TRUE(second) << describe(s);
    // An empty pair 2 shows that "due" did not survive the clear.
    EXPECT_EQ(second->ctl(kEditor, "Text1")->caption, QString()) << "pair 2 brings back an old word";
    // The test returns to pair 1 before saving.
    step(s, *second, false);
    auto first = waitPair(s, 1);
    ASSERT_TRUE(first) << describe(s);

    s.clickControl(*first, kEditor, "Command1"); // "salva"
    // After this answer the save path goes on to the file dialog.
    answerYes(s);                                // a set shorter than 12 pairs is wanted
    ASSERT_FALSE(HasFatalFailure());
    auto dialog = s.waitProbe(
        [](const Snapshot& x) {
            for (const DialogInfo& d : x.dialogs)
                if (d.cls == "QFileDialog")
                    return true;
            return false;
        },
        10s);
    ASSERT_TRUE(dialog) << describe(s);
    typeWord(s, "prova");
    s.tap(XK_Return);
    const auto file = s.settingsRoot() / "dati" / "pi" / "prova.kps";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(file); }, 10s)) << describe(s);
    // The file may exist before its bytes are written, so it is read only once it is not empty.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::file_size(file) > 0; }, 5s));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Only the first CRLF-ended line holds text, so no word typed before the clear reaches the
    // file.
    EXPECT_EQ(bytes.str(), "nuova\r\n\r\n\r\n\r\n");
    // This catches any faults the program reported during the test.
    expectNoFaults(s);
}
