/*
 * Exposes a set of place widgets as one accessible table. AccessibleGrid holds the places and a
 * Model of callbacks for the count, columns, cell names, current cell and grid name.
 * GridAccessible presents them as a table, and CellAccessible presents each place as a cell
 * indexed row by row. The table sits on a host widget when one is given, otherwise on the grid
 * object; cells have no QObject and are registered with Qt by id, created on demand and deleted
 * with the grid. The owner must call highlightMoved and refresh to send focus and name events,
 * since the grid does not watch the model.
 */
#include "platform/forms/AccessibleGrid.h"

#include "platform/forms/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>

namespace zv {

namespace {

// These dynamic properties tie a host to its grid and mark place widgets so the client area skips
// them.
const char* const kHostProperty = "zvA11yGrid";
const char* const kPlaceProperty = "zvA11yPlace";

// Places are reported in screen coordinates; a null widget gives an empty rectangle.
QRect screenRect(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

// One place of the grid.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(AccessibleGrid* grid, int k) : grid_(grid), k_(k) {}

    // A cell is valid only while its index is under the model's current count, which may be
    // smaller than the number of places.
    bool isValid() const override { return grid_ && k_ < grid_->count(); }
    // With no QObject, Qt knows a cell only by the id AccessibleGrid::cell registers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* t = parent();
        return t ? t->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return grid_ ? grid_->table() : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name && grid_ ? grid_->cellName(k_) : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return grid_ ? screenRect(grid_->place(k_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = false;
        // A cell past the count, or in a hidden client area, is invisible. Focused needs the
        // grid's focus and the current cell; active marks the current cell alone.
        if (!grid_ || k_ >= grid_->count() || !grid_->client() || !grid_->client()->isVisible()) {
            s.invisible = true;
            return s;
        }
        s.focused = grid_->hasFocus() && grid_->current() == k_;
        s.active = grid_->current() == k_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // Table cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Cells run row by row: with 3 columns, cell 7 is row 2, column 1. A column count below 1
    // counts as 1, so there is no division by zero.
    int columnIndex() const override { return grid_ ? k_ % std::max(1, grid_->columns()) : 0; }
    int rowIndex() const override { return grid_ ? k_ / std::max(1, grid_->columns()) : 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<AccessibleGrid> grid_;
    int k_;
};

// The table: on its host widget, or on the grid itself when it has none.
class GridAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    GridAccessible(AccessibleGrid* grid, QObject* object) : grid_(grid), object_(object) {}

    bool isValid() const override { return grid_ && object_; }
    QObject* object() const override { return object_; }
    QWindow* window() const override
    {
        QWidget* w = grid_ ? grid_->client() : nullptr;
        return w && w->window() ? w->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        // The parent is the client area's interface, so the table sits among the client's
        // children.
        return grid_ && grid_->client() ? QAccessible::queryAccessibleInterface(grid_->client()) : nullptr;
    }
    QAccessibleInterface* child(int i) const override { return grid_ && i >= 0 && i < grid_->count() ? grid_->cell(i) : nullptr; }
    int childCount() const override { return grid_ ? grid_->count() : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        for (int i = 0; grid_ && i < grid_->count(); ++i)
            if (grid_->cell(i) == c)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; grid_ && i < grid_->count(); ++i)
            if (screenRect(grid_->place(i)).contains(x, y))
                return grid_->cell(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // With no current cell (-1) or one past the count, no child has focus.
        const int k = grid_ ? grid_->current() : -1;
        return k >= 0 && k < grid_->count() ? grid_->cell(k) : nullptr;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name && grid_ ? grid_->name() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // The table's rectangle is the union of its places in screen coordinates; with no cells it
        // is empty.
        QRect r;
        for (int i = 0; grid_ && i < grid_->count(); ++i)
            r = r.united(screenRect(grid_->place(i)));
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The table is invisible with no cells. It is focusable only with a host widget, since the
        // grid object itself cannot take focus.
        s.invisible = !grid_ || !grid_->client() || !grid_->client()->isVisible() || grid_->count() == 0;
        s.focusable = grid_ && grid_->host();
        s.focused = grid_ && grid_->host() && grid_->host()->hasFocus();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Cells are laid out row by row: with 3 columns, row 2, column 1 is cell 7. A column
        // outside the width gives no cell instead of wrapping to the next row.
        const int k = row * columnCount() + column;
        return column >= 0 && column < columnCount() && grid_ && k >= 0 && k < grid_->count() ? grid_->cell(k) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid_ ? std::max(1, grid_->columns()) : 1; }
    int rowCount() const override
    {
        const int c = columnCount();
        // Rows round up: 7 cells in 3 columns make 3 rows.
        return grid_ ? (grid_->count() + c - 1) / c : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QPointer<AccessibleGrid> grid_;
    QPointer<QObject> object_;
};

} // namespace

QAccessibleInterface* accessibleGridInterface(QObject* o)
{
    // A grid with a host gets no interface of its own; its table is found on the host through the
    // host property.
    if (auto* g = qobject_cast<AccessibleGrid*>(o))
        return g->host() ? nullptr : new GridAccessible(g, g);
    if (AccessibleGrid* g = AccessibleGrid::ofHost(o))
        return new GridAccessible(g, o);
    return nullptr;
}

// The grid is parented to the client, so it is deleted with it. Places are kept as guarded
// pointers, and null places keep their index so cell numbers match the list.
AccessibleGrid::AccessibleGrid(QWidget* client, std::vector<QWidget*> places, Model model, QWidget* host)
    : QObject(client), client_(client), model_(std::move(model)), host_(host)
{
    setObjectName(QStringLiteral("accessibleGrid"));
    for (QWidget* p : places) {
        places_.emplace_back(p);
        if (p)
            p->setProperty(kPlaceProperty, true);
    }
    if (host) {
        host->setProperty(kHostProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        // An interface made for the host before it became the table goes:
        // the next one asked for is the table.
        if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(host); old && old->role() != QAccessible::Table)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    // Each place has one interface id and one last-announced name; id 0 means no cell interface
    // has been made yet.
    cellIds_.assign(places_.size(), 0);
    names_.resize(places_.size());
}

AccessibleGrid::~AccessibleGrid()
{
    // Deletes the cell interfaces this grid registered. Cells hold a guarded pointer to the grid,
    // so any lookup in between finds them invalid.
    for (unsigned id : cellIds_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

AccessibleGrid* AccessibleGrid::ofHost(const QObject* o)
{
    return o ? qobject_cast<AccessibleGrid*>(o->property(kHostProperty).value<QObject*>()) : nullptr;
}

bool AccessibleGrid::isPlace(const QObject* o) { return o && o->property(kPlaceProperty).toBool(); }

int AccessibleGrid::count() const
{
    const int n = model_.count ? model_.count() : 0;
    // The model's count is clamped to the places, so 12 reported with 9 places gives 9, and a
    // negative count gives 0.
    return std::clamp(n, 0, static_cast<int>(places_.size()));
}

// Missing callbacks give neutral values: one column, no name, and no current cell (-1).
int AccessibleGrid::columns() const { return model_.columns ? model_.columns() : 1; }
QString AccessibleGrid::cellName(int k) const { return model_.name ? model_.name(k) : QString(); }
int AccessibleGrid::current() const { return model_.current ? model_.current() : -1; }
QString AccessibleGrid::name() const { return model_.gridName ? model_.gridName() : QString(); }

QWidget* AccessibleGrid::place(int k) const
{
    return k >= 0 && k < static_cast<int>(places_.size()) ? places_[static_cast<std::size_t>(k)].data() : nullptr;
}

bool AccessibleGrid::hasFocus() const
{
    if (host_)
        return host_->hasFocus();
    // Without a host, the grid counts as focused while its window is the active one.
    return client_ && client_->window()->isActiveWindow();
}

QAccessibleInterface* AccessibleGrid::table()
{
    // The query goes back through the factory, which answers a host or a hostless grid with a
    // GridAccessible.
    return QAccessible::queryAccessibleInterface(host_ ? static_cast<QObject*>(host_.data()) : this);
}

QAccessibleInterface* AccessibleGrid::cell(int k)
{
    if (k < 0 || k >= static_cast<int>(cellIds_.size()))
        return nullptr;
    unsigned& id = cellIds_[static_cast<std::size_t>(k)];
    // A cell is made and registered on first request, then reused by id, so each index keeps one
    // stable interface.
    if (!id)
        id = QAccessible::registerAccessibleInterface(new CellAccessible(this, k));
    return QAccessible::accessibleInterface(id);
}

void AccessibleGrid::highlightMoved()
{
    const int k = current();
    // Sent whether or not a screen reader listens: without one, the
    // platform drops it at once.
    if (k < 0 || k >= count())
        return;
    // The event names the current cell's interface as the focused object.
    QAccessibleEvent e(cell(k), QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}

void AccessibleGrid::refresh()
{
    const int n = count();
    // Each cell's name is compared with the one last recorded, and only changes are announced.
    // Cells beyond the count are recorded as "" without an event, so a cell that comes back with a
    // name is announced again.
    for (int k = 0; k < static_cast<int>(names_.size()); ++k) {
        const QString now = k < n ? cellName(k) : QString();
        QString& was = names_[static_cast<std::size_t>(k)];
        if (now == was)
            continue;
        was = now;
        if (k < n) {
            QAccessibleEvent e(cell(k), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    }
}

} // namespace zv
