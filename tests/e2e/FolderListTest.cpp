// The GIF editors' picture browser shows which folder is open: the folder
// list draws the open folder's path, from the root down, above its
// subfolders, as a folder list does.
#include "Flows.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace e2e;

namespace {

int indentOf(const QString& row)
{
    int n = 0;
    while (n < row.size() && row[n] == u' ')
        ++n;
    return n;
}

} // namespace

TEST(FolderList, PictureBrowserShowsTheOpenFolder)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    auto editor = openEditor(s, "mnugg", "Formgg", "CheckAnteprima");
    ASSERT_TRUE(editor) << describe(s);
    const QRect preview = editor->ctl("Formgg", "CheckAnteprima")->rect;
    s.click(QPoint(preview.left() + 6, preview.center().y()));
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.ctl("Formgg", "CheckAnteprima")->value == 1; }, 5s));
    s.clickControl(*editor, "Formgg", "Image1");
    auto browser = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* d = x.ctl("Formgg", "Dir1");
            return d && d->onScreen && d->listIndex >= 0 && !d->items.isEmpty();
        },
        15s);
    ASSERT_TRUE(browser) << describe(s);
    s.save(s.screenshot(), "browser");
    const ControlInfo* dir = browser->ctl("Formgg", "Dir1");
    const int open = dir->listIndex;
    // The root first, then each folder of the path one step further in,
    // down to the open folder; its subfolders one step further still.
    EXPECT_EQ(dir->items[0].trimmed(), QStringLiteral("/"));
    for (int i = 1; i <= open; ++i)
        EXPECT_GT(indentOf(dir->items[i]), indentOf(dir->items[i - 1])) << dir->items[i].toStdString();
    for (int i = open + 1; i < dir->items.size(); ++i)
        EXPECT_GT(indentOf(dir->items[i]), indentOf(dir->items[open])) << dir->items[i].toStdString();
    QStringList path;
    for (int i = 0; i <= open; ++i)
        path << dir->items[i].trimmed();
    // The rows of the path name a folder that is there.
    ASSERT_GE(path.size(), 2);
    const QString folder = QStringLiteral("/") + path.mid(1).join(u'/');
    EXPECT_TRUE(std::filesystem::is_directory(folder.toStdString())) << folder.toStdString();
    // The open folder is drawn, above any subfolder.
    ASSERT_FALSE(dir->itemRects[size_t(open)].isEmpty());
    if (open + 1 < dir->items.size() && !dir->itemRects[size_t(open + 1)].isEmpty()) {
        EXPECT_LT(dir->itemRects[size_t(open)].top(), dir->itemRects[size_t(open + 1)].top());
    }
    expectNoFaults(s);
}
