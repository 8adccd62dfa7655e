// A set made in each editor from the keyboard alone, as a user who cannot use
// a mouse makes it: Tab to a control, Enter to act, the file dialogs filled
// by typing, the pair navigator moved with the arrow keys, the set saved, and
// the editor left through its menu bar opened with F10.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>

#include <fstream>

using namespace e2e;

namespace {

// Types text on a US keyboard map: letters, digits and the characters of a
// path.
void typeText(Session& s, const std::string& text)
{
    for (const char ch : text) {
        if (ch >= 'a' && ch <= 'z')
            s.tap(XK_a + (ch - 'a'));
        else if (ch >= 'A' && ch <= 'Z')
            s.chord({XK_Shift_L, XK_a + (unsigned long)(ch - 'A')});
        else if (ch >= '0' && ch <= '9')
            s.tap(XK_0 + (ch - '0'));
        else if (ch == '/')
            s.tap(XK_slash);
        else if (ch == '.')
            s.tap(XK_period);
        else if (ch == '-')
            s.tap(XK_minus);
        else if (ch == '_')
            s.chord({XK_Shift_L, XK_minus});
        else
            ADD_FAILURE() << "cannot type '" << ch << "'";
    }
}

// Waits until a dialog of the given class (any, when empty) whose text
// holds textPart is open and has the keyboard.
std::optional<DialogInfo> dialogWithKeyboard(Session& s, const QString& cls, const QString& textPart)
{
    std::optional<DialogInfo> found;
    waitFor(
        [&] {
            auto x = s.probe();
            if (!x)
                return false;
            for (const DialogInfo& d : x->dialogs)
                if ((cls.isEmpty() || d.cls == cls) && d.text.contains(textPart) && s.keyboardOn(d.rect)) {
                    found = d;
                    return true;
                }
            return false;
        },
        10s, 100ms);
    return found;
}

// Whether no file dialog is open.
bool noFileDialog(const Snapshot& x)
{
    for (const DialogInfo& d : x.dialogs)
        if (d.cls == "QFileDialog")
            return false;
    return true;
}

// The texts of the open file dialog's text boxes (its file name first).
QString fileDialogBoxes(const Snapshot& x)
{
    for (const DialogInfo& d : x.dialogs)
        if (d.cls == "QFileDialog")
            return d.edits.join(" | ");
    return {};
}

// In an open file dialog that has the keyboard: types the path and Enter,
// and waits until the dialog is gone. The dialog's list of completions may
// open while the path is typed and take the first Enter, as it does for a
// user, who then presses Enter again. On a busy machine the dialog may also
// put the name of the file it selected for the typed path in place of the
// path, and then take Enter for a change of folder: the user, seeing
// something else than what was typed, types it again.
void typePathAndEnter(Session& s, const std::string& path)
{
    const QString typed = QString::fromStdString(path);
    QString seen;
    for (int enter = 0; enter < 5; ++enter) {
        if (enter == 0 || !seen.startsWith(typed)) {
            if (enter > 0)
                s.chord({XK_Control_L, XK_a});
            typeText(s, path);
            s.waitProbe(
                [&](const Snapshot& x) {
                    seen = fileDialogBoxes(x);
                    return seen.startsWith(typed);
                },
                onThisMachine(3s));
        }
        s.tap(XK_Return);
        if (s.waitProbe(
                [&](const Snapshot& x) {
                    seen = fileDialogBoxes(x);
                    return noFileDialog(x);
                },
                onThisMachine(3s)))
            return;
    }
    const auto shot = s.artifactDir() / "filedialog.png";
    s.screenshot().save(QString::fromStdString(shot.string()));
    FAIL() << "the file dialog stays open after " << path << " (its boxes: " << seen.toStdString() << "); screenshot " << shot;
}

// Presses Enter on the focused control, waits for the file dialog, types the
// path and Enter, and waits until the dialog is gone.
void fileByKeys(Session& s, const std::string& path)
{
    s.tap(XK_Return);
    ASSERT_TRUE(dialogWithKeyboard(s, "QFileDialog", "")) << "no file dialog with the keyboard";
    typePathAndEnter(s, path);
}

// Enter on the message box that is open (its first button, Yes, is the
// default), waiting for it and until it is gone.
void answerYesByEnter(Session& s, const QString& textPart)
{
    const auto q = dialogWithKeyboard(s, "QMessageBox", textPart);
    ASSERT_TRUE(q) << "no question with the keyboard";
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitProbe(
        [&](const Snapshot& x) {
            for (const DialogInfo& d : x.dialogs)
                if (d.cls == q->cls && d.text == q->text)
                    return false;
            return true;
        },
        10s))
        << "the question stays open";
}

void writeGif(const std::filesystem::path& p)
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// One element of a pair: a picture chosen with its image, a movie with its
// chooser button and the chooser panel, or a word typed in the word box.
struct Element {
    enum Kind { Picture, Movie, Word } kind;
    const char* control;
};

struct EditorCase {
    const char* form;
    const char* item;
    const char* ext;
    std::vector<Element> elements;
};

class EditorByKeys : public ::testing::TestWithParam<EditorCase> {};

} // namespace

TEST_P(EditorByKeys, SetMadeSavedAndLeft)
{
    const EditorCase& k = GetParam();
    const QString form = k.form;
    Session s({.windowManager = true});
    Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    const auto media = s.home() / "media";
    std::filesystem::create_directories(media);
    for (const char* n : {"uno.gif", "due.gif"})
        writeGif(media / n);
    // A movie of the program folder's prizes stands for the set's movies.
    std::filesystem::path movie;
    for (const auto& f : std::filesystem::directory_iterator(Session::buildDir() / "swf"))
        if (f.path().extension() == ".swf")
            movie = f.path();
    ASSERT_FALSE(movie.empty()) << "no movie in the program folder";
    for (const char* n : {"uno.swf", "due.swf"})
        std::filesystem::copy_file(movie, media / n);

    ASSERT_TRUE(openEditor(s, k.item, form)) << form.toStdString() << " did not open";

    const std::vector<std::string> words = {"gatto", "cane"};
    const std::vector<std::string> names = {"uno", "due"};
    std::vector<std::string> expected;
    for (size_t pair = 0; pair < 2; ++pair) {
        for (const Element& e : k.elements) {
            ASSERT_TRUE(tabTo(s, form, e.control, 40)) << "Tab never reaches " << e.control << "; " << describe(s);
            switch (e.kind) {
            case Element::Word:
                typeText(s, words[pair]);
                expected.push_back(words[pair]);
                break;
            case Element::Picture: {
                const std::string p = (media / (names[pair] + ".gif")).string();
                fileByKeys(s, p);
                ASSERT_FALSE(HasFatalFailure());
                expected.push_back(p);
                break;
            }
            case Element::Movie: {
                // The chooser panel: "Sfoglia", the file, "Conferma".
                s.tap(XK_Return);
                ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.ctl(form, "Frame1")->onScreen; }, 5s));
                ASSERT_TRUE(tabTo(s, form, "Command5", 40)) << "Tab never reaches \"Sfoglia\"";
                const std::string p = (media / (names[pair] + ".swf")).string();
                fileByKeys(s, p);
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_TRUE(tabTo(s, form, "Command6", 40)) << "Tab never reaches \"Conferma\"";
                s.tap(XK_Return);
                ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !x.ctl(form, "Frame1")->onScreen; }, 5s));
                expected.push_back(p);
                break;
            }
            }
        }
        if (pair == 0) {
            // On to pair 2 with the navigator.
            ASSERT_TRUE(tabTo(s, form, "HScroll1", 40)) << "Tab never reaches the pair navigator";
            s.tap(XK_Right);
            ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.ctl(form, "HScroll1")->value == 2; }, 5s))
                << "the navigator did not move to pair 2";
        }
    }

    // Saved: the short set question, then the file.
    const auto saved = s.home() / (std::string("tastiera.") + k.ext);
    ASSERT_TRUE(tabTo(s, form, "Command1", 40)) << "Tab never reaches \"salva\"";
    s.tap(XK_Return);
    answerYesByEnter(s, "");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(dialogWithKeyboard(s, "QFileDialog", "")) << "no save dialog with the keyboard";
    typePathAndEnter(s, saved.string());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(saved); }, 10s)) << "the set was not written";
    std::ifstream in(saved, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& v : expected)
        EXPECT_NE(text.find(v), std::string::npos) << v << " missing from the set:\n" << text;

    // Left with F10: the menu bar's "Esci", and yes to the question.
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.dialogs.empty(); }, 10s));
    s.tap(XK_F10);
    s.tap(XK_Return);
    answerYesByEnter(s, "");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitMenuReady(s)) << "the menu did not come back";
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorByKeys,
    ::testing::Values(EditorCase{"Formgg", "mnugg", "kgg", {{Element::Picture, "Image1"}, {Element::Picture, "Image2"}}},
                      EditorCase{"Formpg", "mnuPG", "kpg", {{Element::Word, "Text1"}, {Element::Picture, "Image2"}}},
                      EditorCase{"FormSS", "mnuSS", "kss", {{Element::Movie, "Command3"}, {Element::Movie, "Command4"}}},
                      EditorCase{"FormPS", "mnuPS", "kps", {{Element::Word, "Text1"}, {Element::Movie, "Command3"}}}),
    [](const auto& info) { return std::string(info.param.form); });
