#pragma once
// The widget of a folder list: the open folder's path, one row for each of
// its folders from the root down to the open one (open-folder icons,
// indented one step a level), then the open folder's subfolders one step
// further in. Every row carries its folder's full path; activating a row
// opens that folder. The list's entries (ListIndex 0 on) are the
// subfolders; the rows of the path stand above them, the open folder's
// being ListIndex -1.
#include <QListWidget>

namespace zv {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);
    ~FolderList() override;
    // Shows `folder` (absolute, clean) with its path and subfolders.
    void showFolder(const QString& folder);
    // Rows of the path above the subfolders (the open folder's included).
    int pathRows() const { return pathRows_; }
    // The full path a row stands for.
    static QString folderOf(const QListWidgetItem* item);

private:
    int pathRows_ = 0;
};

} // namespace zv
