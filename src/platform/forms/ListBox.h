#pragma once
// The widget of a list box (and of a file list): one entry selected or none.
// Its ListIndex is the selected entry, and its Click runs when the selected
// entry changes, by a click, an arrow key or code, never because the list
// got the focus: Qt puts its cursor on the first entry of a list that is
// entered with Tab, which would otherwise count as a change.
#include <QListWidget>

namespace zv {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);
    ~ListBox() override;
    // The selected entry, -1 when none.
    int selectedRow() const;
    // Selects entry `row` (-1: none), which also becomes the cursor.
    void selectRow(int row);

signals:
    // The selected entry changed (from code too; the control decides).
    void selectedRowChanged(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void check();
    int last_ = -1;
};

} // namespace zv
