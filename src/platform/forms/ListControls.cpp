/*
 * Lists of rows built on a QListWidget, where code speaks of entries and the widget of rows.
 * RowListControl maps between the two by skipping the rows firstEntryRow reports, and its
 * subclasses change how an entry is chosen and read. ListBoxControl goes through ListBox's
 * selection, FileListControl refills itself from path_ and pattern_, and DirListControl shows
 * path_ through FolderList and runs Change when it moves. Changes made by code run under Quiet on
 * suppress_, which the folder list's activation handler checks before acting.
 */
#include "platform/forms/ListControls.h"

#include "platform/forms/Dispatch.h"
#include "platform/forms/FolderList.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListBox.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

// Example: "*.gif; *.PNG" matches "logo.png" through the second pattern once it is trimmed;
// wildcardToRegularExpression anchors the match to the whole name.
bool matchesFilePattern(const QString& name, const QString& patterns)
{
    const QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // An empty string or ";;" gives no patterns, so every name matches.
    if (list.isEmpty())
        return true;
    for (const QString& p : list) {
        const QString trimmed = p.trimmed();
        // Taken literally, "*.*" would need a dot; treating it as all keeps names such as "README"
        // listed.
        if (trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(trimmed),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

namespace {

// Puts in `path` the folder `p` names, absolute and clean; false when it
// names none or the same one.
bool changeFolder(QString& path, const QString& p)
{
    const QFileInfo info(paths::toNative(p));
    if (!info.isDir())
        return false;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    // The same folder returns false, so setPath neither refills nor fires Change.
    if (folder == path)
        return false;
    path = folder;
    return true;
}

} // namespace

// ---- every list of rows -----------------------------------------------------

QListWidget* RowListControl::rows() const { return widgetAs<QListWidget>(); }

int RowListControl::chosenRow() const
{
    const int row = rows()->currentRow();
    // Rows above the entries, and the -1 of no cursor, both give -1. Example: with 3 path rows,
    // widget row 5 is entry 2.
    return row < firstEntryRow() ? -1 : row - firstEntryRow();
}

void RowListControl::chooseRow(int row)
{
    rows()->setCurrentRow(row < 0 ? -1 : row + firstEntryRow());
    // The selection is cleared as well as the cursor, so that no entry stays highlighted.
    if (row < 0)
        rows()->clearSelection();
}

QString RowListControl::entryText(int row) const { return rows()->item(row)->text(); }

QString RowListControl::text() const
{
    if (!live())
        return QString();
    return rows()->currentItem() ? rows()->currentItem()->text() : QString();
}

int RowListControl::listIndex() const { return live() ? chosenRow() : -1; }

void RowListControl::setListIndex(int i)
{
    // -1 (none) is allowed; choosing the entry already chosen returns without a Click.
    if (!live() || i < -1 || i >= listCount() || i == listIndex())
        return;
    {
        // The choice is made under Quiet, and Click is fired once after the scope ends, so a
        // widget signal raised by the choice is not a second Click.
        Quiet q(suppress_);
        chooseRow(i);
    }
    fire(Event::Click);
}

// Path rows are not entries.
int RowListControl::listCount() const { return live() ? rows()->count() - firstEntryRow() : 0; }

QString RowListControl::list(int i) const
{
    if (!live() || i < 0 || i >= listCount())
        return QString();
    return entryText(i);
}

void RowListControl::addItem(const QString& item, int at)
{
    if (!live())
        return;
    Quiet q(suppress_);
    QListWidget* l = rows();
    // A negative or too-large position appends.
    l->insertItem(at < 0 || at > l->count() ? l->count() : at, item);
}

void RowListControl::removeItem(int i)
{
    if (!live() || i < 0 || i >= listCount())
        return;
    Quiet q(suppress_);
    // takeItem hands the item back to the caller, who must delete it.
    delete rows()->takeItem(i);
}

void RowListControl::clear()
{
    if (!live())
        return;
    Quiet q(suppress_);
    rows()->clear();
}

// ---- list boxes -------------------------------------------------------------

QWidget* ListBoxControl::createWidget(QWidget* parent)
{
    auto* l = new ListBox(parent);
    l->addItems(spec_.items);
    return l;
}

void ListBoxControl::wireSignals()
{
    auto* l = widgetAs<ListBox>();
    connect(l, &ListBox::selectedRowChanged, this, [this] { fireFromWidget(Event::Click); });
    connect(l, &QListWidget::itemDoubleClicked, this, [this] { fireFromWidget(Event::DblClick); });
}

// For a list box the chosen entry is the selected one, not Qt's cursor, which focus alone can
// move.
int ListBoxControl::chosenRow() const { return widgetAs<ListBox>()->selectedRow(); }

void ListBoxControl::chooseRow(int row) { widgetAs<ListBox>()->selectRow(row); }

QString ListBoxControl::text() const
{
    if (!live())
        return QString();
    const int row = widgetAs<ListBox>()->selectedRow();
    // The text is read from the selection, so a cursor with nothing selected gives "".
    return row >= 0 ? rows()->item(row)->text() : QString();
}

// ---- file lists -------------------------------------------------------------

FileListControl::FileListControl(Form& form, const ControlSpec& designRow, QObject* owner)
    : ListBoxControl(form, designRow, owner), pattern_(designRow.pattern.isEmpty() ? QStringLiteral("*.*") : designRow.pattern)
{
}

QWidget* FileListControl::createWidget(QWidget* parent)
{
    auto* l = new ListBox(parent);
    // A new file list starts at the process's current folder.
    path_ = QDir::currentPath();
    fill(*l);
    return l;
}

void FileListControl::copyKindDesign(const Control& model) { pattern_ = static_cast<const FileListControl&>(model).pattern_; }

void FileListControl::fill(ListBox& l)
{
    QStringList names;
    // Only files, hidden and system ones included, sorted by name without regard to case, are then
    // filtered by the pattern.
    const QFileInfoList entries =
        QDir(path_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries)
        if (matchesFilePattern(e.fileName(), pattern_))
            names << e.fileName();
    // clear() drops the selection, which ListBox reports; the refill runs under Quiet like the
    // other changes made by code.
    Quiet q(suppress_);
    l.clear();
    l.addItems(names);
}

void FileListControl::refresh()
{
    if (live())
        fill(*widgetAs<ListBox>());
}

void FileListControl::setPath(const QString& p)
{
    if (!alive_ || !changeFolder(path_, p))
        return;
    refresh();
}

void FileListControl::setPattern(const QString& p)
{
    // An empty pattern means all files; the list refills even when the pattern is unchanged.
    pattern_ = p.isEmpty() ? QStringLiteral("*.*") : p;
    refresh();
}

// ---- folder lists -----------------------------------------------------------

QWidget* DirListControl::createWidget(QWidget* parent)
{
    auto* l = new FolderList(parent);
    path_ = QDir::currentPath();
    l->showFolder(path_);
    return l;
}

void DirListControl::wireSignals()
{
    connect(rows(), &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The folder is read from the activated row, and setPath runs through Dispatch under the
        // Change handler's name; setPath fires Change only if the folder really differs.
        if (suppress_ == 0 && alive_ && item) {
            const QString to = FolderList::folderOf(item);
            Dispatch::run(form_.name(), handlerName(Event::Change), [this, to] { setPath(to); });
        }
    });
}

int DirListControl::firstEntryRow() const { return widgetAs<FolderList>()->pathRows(); }

// The entry index is shifted past the path rows, and the folder is read through FolderList rather
// than from the row's shown text.
QString DirListControl::entryText(int row) const { return FolderList::folderOf(rows()->item(row + firstEntryRow())); }

void DirListControl::refresh()
{
    if (!live())
        return;
    Quiet q(suppress_);
    // The rebuild runs under Quiet, so the rows it replaces do not count as an activation.
    widgetAs<FolderList>()->showFolder(path_);
}

void DirListControl::setPath(const QString& p)
{
    if (!alive_ || !changeFolder(path_, p))
        return;
    refresh();
    // Change comes after the refresh, so its handler already sees the new folder's rows.
    fire(Event::Change);
}

} // namespace zv
