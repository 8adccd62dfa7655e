#pragma once
// The menu bar of a window, reached from the keyboard as the toolkit's is:
// F10 opens its first entry, Alt + an entry's underlined letter (its first
// letter where the caption marks none) opens that entry, or runs it when it
// is an item without a menu of its own. While the bar holds the keyboard,
// Left and Right move between its entries, Enter, Space and Down open the
// entry or run it, and Escape gives the keyboard back to the control that
// had it. Inside an open menu Qt's own keys work (arrows, Enter, Escape).
#include <QMenuBar>
#include <QPointer>
#include <vector>

class QKeyEvent;

namespace zv {

class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent);
    // A key pressed in the window (before any control sees it): whether it
    // was the menu bar's (F10, Alt + an entry's letter), which it then acts on.
    bool takeKey(const QKeyEvent& e);
    // Whether the bar holds the keyboard (after F10 or Alt + letter).
    bool keyboardMode() const { return keyboard_; }
    // The entries a key can reach: shown and enabled, in order.
    std::vector<QAction*> entries() const;
    // The entry that Alt + `letter` reaches, or nullptr.
    QAction* entryFor(QChar letter) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void enter(QAction* entry);
    void open(QAction* entry);
    void leave();
    void step(int delta);

    QPointer<QWidget> returnTo_;
    QPointer<QAction> current_;
    bool keyboard_ = false;
};

} // namespace zv
