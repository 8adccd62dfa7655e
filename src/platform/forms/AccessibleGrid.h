#pragma once
// A grid of places as a screen reader reads it: a table whose cells are the
// places in play, each named by what a sighted person sees there, and whose
// highlighted place is the focused cell. The window owning the places gives
// what the grid reads through a Model; the grid reads it whenever a screen
// reader asks, and tells it of every move of the highlight (a focus event on
// the new cell) and of every change of a cell's name.
//
// The widgets of the places are no nodes of their own: the cells stand for
// them. The widget that takes the window's keys while the places are played
// (the host), when there is one, is the table itself, so the focus going
// there reaches the table; without a host the table stands among the
// window's controls.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAccessibleInterface;
class QWidget;

namespace zv {

class AccessibleGrid : public QObject {
    Q_OBJECT
public:
    struct Model {
        std::function<int()> count;        // places in play (cells)
        std::function<int()> columns;      // cells a row
        std::function<QString(int)> name;  // what is seen on place k
        std::function<int()> current;      // the highlighted place, -1 for none
        std::function<QString()> gridName; // the table's own name
    };
    // `places` are the widgets of every place, in place order; `client` is
    // where they stand (the window's client area), which owns the grid.
    AccessibleGrid(QWidget* client, std::vector<QWidget*> places, Model model, QWidget* host = nullptr);
    ~AccessibleGrid() override;

    // The highlight moved: the focused cell is the highlighted one.
    void highlightMoved();
    // Places may have changed what they show: a name change for every cell
    // whose name is not what it was.
    void refresh();

    // What the accessibility layer reads.
    int count() const;
    int columns() const;
    QString cellName(int k) const;
    int current() const;
    QString name() const;
    QWidget* host() const { return host_; }
    QWidget* client() const { return client_; }
    QWidget* place(int k) const;
    // The cell's interface (made once, kept until the grid goes).
    QAccessibleInterface* cell(int k);
    QAccessibleInterface* table();
    bool hasFocus() const;

    // The grid whose table a widget is (its host), or whose place it is.
    static AccessibleGrid* ofHost(const QObject* o);
    static bool isPlace(const QObject* o);

private:
    QPointer<QWidget> client_;
    std::vector<QPointer<QWidget>> places_;
    Model model_;
    QPointer<QWidget> host_;
    std::vector<unsigned> cellIds_;
    std::vector<QString> names_;
};

} // namespace zv
