// A list box's Click runs when its selected entry changes (a click, an
// arrow key, code setting ListIndex), never because it got the focus.
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "support/TestHooks.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

class FormLista : public FormOf<FormLista> {
public:
    FormLista() : FormOf("FormLista")
    {
        // The handler reads listIndex when it runs, so each log entry holds the index after the
        // change, such as "List1_Click:1".
        onClick("List1", [this] { log << QStringLiteral("List1_Click:%1").arg(control<ListBoxControl>("List1").listIndex()); });
        onClick("File1", [this] { log << QStringLiteral("File1_Click:%1").arg(control<FileListControl>("File1").listIndex()); });
    }
    Design design() const override
    {
        return Design{
            textBox("Text1").at(100, 100, 2000, 330),
            listBox("List1").at(100, 600, 2000, 1500).list({"animali", "frutta", "numeri"}),
            fileList("File1").at(2300, 600, 2000, 1500),
        }
            .client(5000, 3000);
    }
    // Each Click handler appends one entry here. SetUp clears it, and so does each step of the
    // table test, so an expectation sees only the clicks of its own actions.
    QStringList log;
};

class ListBoxClick : public ::testing::Test {
protected:
    // Shows and activates the window and asserts that it became active before any test sends key
    // presses.
    void SetUp() override
    {
        f().show();
        f().window()->activateWindow();
        QApplication::setActiveWindow(f().window());
        QCoreApplication::processEvents();
        ASSERT_TRUE(f().window()->isActiveWindow());
        // Cleared after showing, so nothing logged while the form was shown or activated counts
        // against a test.
        f().log.clear();
    }
    void TearDown() override { f().unload(); }
    static FormLista& f() { return FormLista::get(); }
    // Joins the entries with commas: no clicks gives "", and three gives
    // "List1_Click:0,List1_Click:1,List1_Click:0".
    static std::string log() { return f().log.join(',').toStdString(); }
};

} // namespace

TEST_F(ListBoxClick, FocusEnteringTheListChoosesNothing)
{
    ListBoxControl& list = f().control<ListBoxControl>("List1");
    // Tab moves the focus from Text1 into List1, so the list gets the focus without any click on
    // it.
    test::pressKey(f().ctl("Text1"), Qt::Key_Tab);
    ASSERT_TRUE(list.hasFocus()) << "Tab did not reach the list";
    EXPECT_EQ(log(), "");
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), "");
    // The focus given by code chooses nothing either.
    f().ctl("Text1").setFocus();
    list.setFocus();
    EXPECT_EQ(log(), "");
    EXPECT_EQ(list.listIndex(), -1);
}

TEST_F(ListBoxClick, ArrowKeysChangeTheSelectionAndClickEachTime)
{
    ListBoxControl& list = f().control<ListBoxControl>("List1");
    test::pressKey(f().ctl("Text1"), Qt::Key_Tab);
    // With no entry selected (index -1), the first Down selects entry 0. The next Down moves to 1
    // and Up goes back to 0, which is three changes and three clicks, ending on "animali".
    test::pressKey(list, Qt::Key_Down); // the first arrow picks the first entry
    test::pressKey(list, Qt::Key_Down);
    test::pressKey(list, Qt::Key_Up);
    EXPECT_EQ(log(), "List1_Click:0,List1_Click:1,List1_Click:0");
    EXPECT_EQ(list.text(), "animali");
}

TEST_F(ListBoxClick, ClicksAndCodeClickOnlyOnARealChange)
{
    ListBoxControl& list = f().control<ListBoxControl>("List1");
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expected;
    };
    // The steps run in order, and each one starts from the state the one before it left. A second
    // click on entry 1 changes nothing. Setting -1 after 2 is a change and logs -1. Adding an
    // entry leaves the index as it was.
    const std::vector<Step> steps = {
        {"click entry 1", [&] { test::click(list, 1); }, "List1_Click:1"},
        {"click entry 1 again", [&] { test::click(list, 1); }, ""},
        {"code sets 2", [&] { list.setListIndex(2); }, "List1_Click:2"},
        {"code sets 2 again", [&] { list.setListIndex(2); }, ""},
        {"code clears", [&] { list.setListIndex(-1); }, "List1_Click:-1"},
        {"focus after a clear",
         [&] {
             f().ctl("Text1").setFocus();
             list.setFocus();
         },
         ""},
        {"adding an entry", [&] { list.addItem("nuovo"); }, ""},
    };
    for (const Step& s : steps) {
        f().log.clear();
        s.act();
        EXPECT_EQ(log(), s.expected) << s.what;
    }
    // The three entries from the design plus "nuovo" make 4.
    EXPECT_EQ(list.listCount(), 4);
}

TEST_F(ListBoxClick, AFileListFollowsTheSameRule)
{
    QTemporaryDir dir;
    // The files are empty; only their names matter to the file list.
    for (const char* name : {"due.gif", "uno.gif"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileListControl& files = f().control<FileListControl>("File1");
    files.setPath(dir.path());
    ASSERT_EQ(files.listCount(), 2);
    // The focus is given by code while nothing is selected, so nothing is logged and fileName
    // stays empty.
    files.setFocus();
    ASSERT_TRUE(files.hasFocus());
    EXPECT_EQ(log(), "");
    EXPECT_EQ(files.fileName(), "");
    test::click(files, 1);
    EXPECT_EQ(log(), "File1_Click:1");
    EXPECT_EQ(files.fileName(), "uno.gif");
}
