/*
 * A menu bar drawn by Qt, not by the platform, with a keyboard mode. F10 or Alt with a letter
 * enters the mode: the bar takes the focus, remembers the widget that had it in returnTo_ and
 * tracks the entry in current_. In the mode, arrow keys step through the entries, Enter, Space, Up
 * and Down open the current one, and a bare letter opens its entry. leave gives the focus back,
 * while a loss of focus that is not to the bar's own menu only resets the state.
 */
#include "platform/forms/MenuBar.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

namespace zv {

namespace {

// The letter a caption underlines ("&Esci": E), or a null character.
QChar underlined(const QString& caption)
{
    // A trailing '&' underlines nothing. Example: "Save && &Quit" gives Q.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i; // "&&" is a plain '&'
    }
    return QChar();
}

QChar letterOf(const QKeyEvent& e)
{
    const int k = e.key();
    // The key codes of A–Z and 0–9 equal their capital characters, so the letter does not depend
    // on the text, which Alt can leave empty.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return QChar(k);
    const QString t = e.text();
    return t.size() == 1 && t[0].isLetterOrNumber() ? t[0].toUpper() : QChar();
}

} // namespace

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent)
{
    setNativeMenuBar(false);
    // current_ follows the mouse, so an arrow key steps from the entry last hovered.
    connect(this, &QMenuBar::hovered, this, [this](QAction* a) { current_ = a; });
    // An item chosen in one of the bar's menus: the keyboard goes back.
    connect(this, &QMenuBar::triggered, this, [this] {
        if (keyboard_)
            leave();
    });
}

std::vector<QAction*> MenuBar::entries() const
{
    std::vector<QAction*> out;
    for (QAction* a : actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            out.push_back(a);
    return out;
}

QAction* MenuBar::entryFor(QChar letter) const
{
    if (letter.isNull())
        return nullptr;
    const QChar want = letter.toUpper();
    const std::vector<QAction*> all = entries();
    // Underlined letters win first; the first shown letter is tried only for captions with no
    // underline. Example: with "&File" and "Format", F gives File.
    for (QAction* a : all)
        if (underlined(a->text()) == want)
            return a;
    for (QAction* a : all) {
        if (!underlined(a->text()).isNull())
            continue;
        const QString shown = QString(a->text()).remove(QLatin1Char('&')).trimmed();
        if (!shown.isEmpty() && shown[0].toUpper() == want)
            return a;
    }
    return nullptr;
}

bool MenuBar::takeKey(const QKeyEvent& e)
{
    if (!isVisible())
        return false;
    // The keypad flag is masked, so Alt with a keypad digit still counts as plain Alt.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (e.key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        const std::vector<QAction*> all = entries();
        if (all.empty())
            return false;
        enter(all.front());
        return true;
    }
    if (mods != Qt::AltModifier)
        return false;
    QAction* a = entryFor(letterOf(e));
    if (!a)
        return false;
    open(a);
    return true;
}

void MenuBar::enter(QAction* entry)
{
    if (!keyboard_) {
        QWidget* had = window()->focusWidget();
        // The widget to return to is remembered only on the first entry into the mode; if the bar
        // itself had the focus there is none.
        returnTo_ = had == this ? nullptr : had;
        keyboard_ = true;
    }
    setFocus(Qt::MenuBarFocusReason);
    current_ = entry;
    setActiveAction(entry); // an entry with a menu opens it
}

// An entry with a menu opens; an item runs at once, the keyboard given back
// first, as after a choice in a menu.
void MenuBar::open(QAction* entry)
{
    if (entry->menu()) {
        enter(entry);
        return;
    }
    if (keyboard_)
        leave();
    entry->trigger();
}

void MenuBar::leave()
{
    keyboard_ = false;
    current_ = nullptr;
    setActiveAction(nullptr);
    // The focus goes back only to a widget that is still visible and enabled; otherwise the bar
    // just lets go of it.
    if (returnTo_ && returnTo_->isVisible() && returnTo_->isEnabled())
        returnTo_->setFocus(Qt::OtherFocusReason);
    else if (hasFocus())
        clearFocus();
    returnTo_ = nullptr;
}

void MenuBar::step(int delta)
{
    const std::vector<QAction*> all = entries();
    if (all.empty())
        return;
    int at = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == current_)
            at = int(i);
    const int n = int(all.size());
    // An entry not found counts as the first; the double modulo wraps both ways. Example: at 0,
    // delta -1, 3 entries: ((-1 % 3) + 3) % 3 = 2.
    enter(all[std::size_t(((at + delta) % n + n) % n)]);
}

void MenuBar::keyPressEvent(QKeyEvent* event)
{
    if (!keyboard_) {
        QMenuBar::keyPressEvent(event);
        return;
    }
    // In the mode every key is consumed, so none reaches a control behind the bar.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        return;
    case Qt::Key_Right:
        step(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Auto-repeats are ignored, so holding Enter opens the entry only once.
        if (event->isAutoRepeat())
            return;
        if (current_ && current_->isVisible() && current_->isEnabled())
            open(current_);
        return;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        leave();
        return;
    default:
        // In the mode a letter needs no Alt.
        if (QAction* a = entryFor(letterOf(*event)))
            open(a);
        return;
    }
}

void MenuBar::focusOutEvent(QFocusEvent* event)
{
    // The bar's own menu taking the keyboard keeps the mode; anything else
    // (a click elsewhere, another window) ends it.
    if (keyboard_ && event->reason() != Qt::PopupFocusReason) {
        // The state is reset without leave(), since the focus is already going elsewhere and must
        // not be pulled back.
        keyboard_ = false;
        current_ = nullptr;
        returnTo_ = nullptr;
        setActiveAction(nullptr);
    }
    QMenuBar::focusOutEvent(event);
}

} // namespace zv
