#include "platform/forms/ListBox.h"

#include <QFocusEvent>

namespace zv {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::check);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::check);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ListBox::check);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ListBox::check);
    connect(model(), &QAbstractItemModel::modelReset, this, &ListBox::check);
}

// The model and the selection go after this part of the object: what they
// signal on the way out must not reach it.
ListBox::~ListBox()
{
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

int ListBox::selectedRow() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ListBox::selectRow(int r)
{
    if (r < 0 || r >= count()) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    }
    check();
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    const bool hadCursor = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    // Getting the focus chooses nothing: the list keeps no cursor until an
    // entry is chosen, so the first arrow key selects the first entry.
    if (!hadCursor && currentIndex().isValid() && selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ListBox::check()
{
    const int r = selectedRow();
    if (r == last_)
        return;
    last_ = r;
    emit selectedRowChanged(r);
}

} // namespace zv
