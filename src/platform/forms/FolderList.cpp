/*
 * Rebuilds the list on each showFolder call: one row per folder from the root down to the given
 * one, indented three spaces per level, then its subfolders sorted by name ignoring case, one
 * level deeper. Each row stores its cleaned absolute path under Qt::UserRole, which folderOf reads
 * back.
 */
#include "platform/forms/FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace zv {

namespace {

constexpr int kFolderRole = Qt::UserRole;
const QString kStep = QStringLiteral("   ");

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {}

FolderList::~FolderList() = default;

QString FolderList::folderOf(const QListWidgetItem* item) { return item ? item->data(kFolderRole).toString() : QString(); }

void FolderList::showFolder(const QString& folder)
{
    clear();
    // The path from the root down: "/", then each folder by its name.
    QStringList path;
    // Climbs with cdUp until it fails at the root, prepending each path, so "/a/b" gives "/",
    // "/a", "/a/b".
    for (QDir d(folder);;) {
        path.prepend(QDir::cleanPath(d.absolutePath()));
        if (!d.cdUp())
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int level = 0;
    for (const QString& p : path) {
        const QString name = QFileInfo(p).fileName();
        // The root has no file name, so its row shows the path with native separators instead.
        auto* row = new QListWidgetItem(open, kStep.repeated(level) + (name.isEmpty() ? QDir::toNativeSeparators(p) : name));
        row->setData(kFolderRole, p);
        addItem(row);
        ++level;
    }
    // Subfolder rows start at this index.
    pathRows_ = count();
    const QFileInfoList subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& s : subs) {
        auto* row = new QListWidgetItem(closed, kStep.repeated(level) + s.fileName());
        row->setData(kFolderRole, QDir::cleanPath(s.absoluteFilePath()));
        addItem(row);
    }
    // The open folder is the one marked, as its list index (-1) says.
    if (pathRows_ > 0)
        setCurrentRow(pathRows_ - 1);
}

} // namespace zv
