#pragma once
// The keys of a few choices shown together over a window and waiting for an
// answer (a yes/no confirmation drawn inside the window). While their panel
// is shown, the choices hold the keyboard: Tab and Shift+Tab, and the arrow
// keys, move the focus from one choice to the next in their order on the
// screen, going round and never out of the panel; Escape takes the choice
// that cancels, as a click on it does. Enter and Space act on the focused
// choice as on any button.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zv {

class Control;

class ChoiceKeys : public QObject {
    Q_OBJECT
public:
    // Gives the keys to `choices` (in their order on the screen, left to
    // right) while `panel` is shown. Called again for the same panel, it
    // takes the new choices; the keys go with the panel's widget.
    static void attach(Control& panel, const std::vector<Control*>& choices, Control& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ChoiceKeys(QWidget* panel);
    void step(QWidget* from, bool forward);

    QPointer<QWidget> panel_;
    std::vector<QPointer<QWidget>> choices_;
    QPointer<QWidget> cancel_;
};

} // namespace zv
