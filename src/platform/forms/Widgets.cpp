/*
 * Qt widgets behind the forms: the top-level window, painted boxes, shapes and status bars.
 * FormWindow puts an optional menu bar above a client widget and lays both out again on each
 * resize. It passes window events, and clicks or moves on the bare client, to Form methods run
 * through Dispatch::run under the form's name. It also replaces Qt's Tab order: nextTabStop walks
 * the focus chain and keeps only the widgets that isTabStop accepts. The painting widgets draw, in
 * paintEvent, plain fields that their controls set.
 */
#include "platform/forms/Widgets.h"

#include "platform/forms/Accessibility.h"

#include "platform/forms/Control.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/FocusMark.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuBar.h"
#include "platform/forms/Units.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace zv {

FormWindow::FormWindow(Form& form) : QWidget(nullptr), form_(&form)
{
    installAccessibility();
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setAutoFillBackground(true);
    client_->setMouseTracking(true);
    // The filter catches mouse events on the client's background. With mouse tracking on, moves
    // arrive even when no button is held.
    client_->installEventFilter(this);
    setMouseTracking(true);
    followFocusWithRing();
}

// Mouse events on the bare background of the window.
bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter always returns false, so Qt still delivers every event it sees.
    if (watched != client_)
        return false;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    Form* f = form_;
    if (t == QEvent::MouseButtonPress) {
        pressed_ = me->button() == Qt::LeftButton;
    } else if (t == QEvent::MouseButtonRelease) {
        // A click needs a left press and a left release inside the client. A press that is dragged
        // out and released outside is no click.
        const bool click = pressed_ && me->button() == Qt::LeftButton && client_->rect().contains(me->position().toPoint());
        pressed_ = false;
        if (click && f)
            Dispatch::run(f->name(), QStringLiteral("Form_Click"), [f] { f->clientMouse(0, 1, 0, 0, 0); });
    } else if (f) {
        const int b = buttonFlags(me->buttons());
        const int s = shiftFlags(me->modifiers());
        const double tpp = twipsPerPixel();
        // Pixels become twips: 10 px at 15 twips per pixel gives 150.
        const double x = me->position().x() * tpp, y = me->position().y() * tpp;
        Dispatch::run(f->name(), QStringLiteral("Form_MouseMove"), [=] { f->clientMouse(1, b, s, x, y); });
    }
    return false;
}

MenuBar* FormWindow::menuBar()
{
    // The bar is built on first use, and the layout moves the client below it.
    if (!menuBar_) {
        menuBar_ = new MenuBar(this);
        layoutChildren();
    }
    return menuBar_;
}

// Keys go to the menu only while it shows at least one visible action.
bool FormWindow::menuKey(const QKeyEvent& e) { return menuBar_ && menuBarHeight() > 0 && menuBar_->takeKey(e); }

// ---- Tab stops ----------------------------------------------------------------

namespace {

Control* controlAt(const QWidget* w)
{
    // The control is found through the "zvControl" property. A control that is no longer alive
    // counts as none.
    auto* c = qobject_cast<Control*>(w->property("zvControl").value<QObject*>());
    return c && c->alive() ? c : nullptr;
}

bool isKind(const QWidget* w, Kind kind)
{
    const Control* c = controlAt(w);
    return c && c->kind() == kind;
}

bool isPanel(const QWidget* w)
{
    const Control* c = controlAt(w);
    return c && c->traits().panel;
}

// A picture box lying on a button of its container: the button's face,
// which passes its clicks on to the button and is no stop of its own.
bool isFace(const QWidget* w)
{
    if (!isKind(w, Kind::PictureBox) || !w->parentWidget())
        return false;
    for (QObject* o : w->parentWidget()->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        // The picture counts as a face only if a shown button in the same container wholly
        // contains its rectangle.
        if (s && s != w && !s->isHidden() && isKind(s, Kind::Button) && s->geometry().contains(w->geometry()))
            return true;
    }
    return false;
}

} // namespace

// Whether a shown frame or picture box, stacked above `w` or above one of
// its containers, covers the whole of it (an open panel).
bool hiddenBehindPanel(const QWidget* w, const QWidget* top)
{
    // At each level, the siblings that come after x among its parent's children are stacked above
    // x.
    for (const QWidget* x = w; x && x != top; x = x->parentWidget()) {
        const QWidget* parent = x->parentWidget();
        if (!parent)
            break;
        // w's own rectangle is mapped into each parent, so a panel must cover w itself, not only
        // the container that holds it.
        const QRect own(w->mapTo(parent, QPoint(0, 0)), w->size());
        const QObjectList& siblings = parent->children();
        // If x is not in the list, indexOf gives -1, i starts at 0, and the loop is skipped.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(x)) + 1; i > 0 && i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (s && s->isVisibleTo(top) && isPanel(s) && s->geometry().contains(own))
                return true;
        }
    }
    return false;
}

bool FormWindow::canTakeTab(QWidget* w) const
{
    if (!w || w == this || w->isWindow() || !isAncestorOf(w))
        return false;
    // Qt moves the Tab focus of an option group to the option that last
    // held the focus; the group's stop is decided here (entersGroup).
    const Qt::FocusPolicy takes = isKind(w, Kind::Option) ? Qt::ClickFocus : Qt::TabFocus;
    if ((w->focusPolicy() & takes) != takes || w->focusProxy())
        return false;
    // Visibility is checked relative to the window, so a window that is hidden itself does not
    // block every stop.
    if (!w->isVisibleTo(const_cast<FormWindow*>(this)) || !w->isEnabled())
        return false;
    return !isFace(w) && !hiddenBehindPanel(w, client_);
}

bool FormWindow::entersGroup(QWidget* option) const
{
    auto* o = qobject_cast<QAbstractButton*>(option);
    // A widget that is not a button, or the chosen option, is always the group's stop.
    if (!o || o->isChecked())
        return true;

    // The options of one container are one group.
    QWidget* container = option->parentWidget();
    std::vector<QAbstractButton*> group;
    for (QObject* x : container->children())
        if (auto* b = qobject_cast<QAbstractButton*>(x); b && isKind(b, Kind::Option) && canTakeTab(b)) {
            if (b->isChecked())
                return false;
            group.push_back(b);
        }
    // None chosen: the first of the group in the order of creation.
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (std::find(group.begin(), group.end(), w) != group.end())
            return w == option;
    return true;
}

bool FormWindow::isTabStop(QWidget* w) const
{
    if (!canTakeTab(w))
        return false;
    if (isKind(w, Kind::Option))
        return entersGroup(w);
    if (isKind(w, Kind::PictureBox)) {
        const Control* c = controlAt(w);
        // A picture box is a stop only while the form says it takes keys.
        return c->form().takesKeys(c->name());
    }
    return true;
}

QWidget* FormWindow::nextTabStop(QWidget* from, bool forward) const
{
    // A start widget outside this window starts the walk from the window itself.
    QWidget* start = from && isAncestorOf(from) ? from : const_cast<FormWindow*>(this);
    QWidget* w = start;
    // The chain goes round through the window itself; a bound keeps a
    // broken chain from turning forever.
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (isTabStop(w))
            return w;
    }
    // When the walk comes back round to start, start is returned only if it is a stop other than
    // from. For example, if the only stop already has the focus, the result is null and the focus
    // stays where it is.
    return isTabStop(start) && start != from ? start : nullptr;
}

bool FormWindow::focusNextPrevChild(bool next)
{
    QWidget* to = nextTabStop(focusWidget(), next);
    // With no stop to move to, false tells Qt that the focus did not move.
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FormWindow::focusOutFromBehindPanels()
{
    QWidget* had = focusWidget();
    // A focused widget that a panel now covers gives the focus to the next stop.
    if (had && had != this && isAncestorOf(had) && hiddenBehindPanel(had, client_))
        focusNextPrevChild(true);
}

void FormWindow::focusFirstTabStop()
{
    // A window that already has the focus on a widget keeps it.
    if (QWidget* had = focusWidget(); had && had != this)
        return;
    if (QWidget* first = nextTabStop(nullptr, true))
        first->setFocus(Qt::TabFocusReason);
}

bool FormWindow::hasMenuBar() const { return menuBar_ != nullptr; }

int FormWindow::menuBarHeight() const
{
    if (!menuBar_)
        return 0;
    bool any = false;
    // An empty bar, or one whose actions are all hidden, takes no height.
    for (QAction* a : menuBar_->actions())
        any = any || a->isVisible();
    return any ? menuBar_->sizeHint().height() : 0;
}

void FormWindow::layoutChildren()
{
    const int mb = menuBarHeight();
    if (menuBar_) {
        menuBar_->setVisible(mb > 0);
        menuBar_->setGeometry(0, 0, width(), mb);
    }
    // The client fills the rest of the window, and its height never goes below 0.
    client_->setGeometry(0, mb, width(), std::max(0, height() - mb));
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    // Layout comes first, so Form_Resize sees the new client size.
    if (Form* f = form_)
        Dispatch::run(f->name(), QStringLiteral("Form_Resize"), [f] { f->windowResized(); });
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // A window no longer tied to a form closes as asked; one whose unload
    // is cancelled or fails stays.
    bool accept = true;
    // The close is ignored unless windowCloseRequested sets accept to true.
    if (Form* f = form_) {
        accept = false;
        Dispatch::run(f->name(), QStringLiteral("Form_Unload"), [f, &accept] { f->windowCloseRequested(accept); });
    }
    if (accept)
        event->accept();
    else
        event->ignore();
}

bool FormWindow::event(QEvent* event)
{
    Form* f = form_;
    if (f && event->type() == QEvent::WindowActivate)
        Dispatch::run(f->name(), QStringLiteral("Form_Activate"), [f] { f->windowActivatedBySystem(); });
    // A change of window state, such as minimise or maximise, also runs Form_Resize.
    if (f && event->type() == QEvent::WindowStateChange)
        Dispatch::run(f->name(), QStringLiteral("Form_Resize"), [f] { f->windowResized(); });
    return QWidget::event(event);
}

PaintedBox::PaintedBox(Role role, QWidget* parent) : QWidget(parent), role_(role) { setMouseTracking(true); }

void PaintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (fill_)
        p.fillRect(r, back_);
    if (!picture_.isNull()) {
        // A stretched picture fills the box. Otherwise it is drawn at its own size from the
        // top-left corner.
        if (stretch_)
            p.drawPixmap(r, picture_);
        else
            p.drawPixmap(0, 0, picture_);
    }
    if (role_ == Role::Frame) {
        const QFontMetrics fm(font());
        // With a caption, the border's top edge drops to half the text height, so the caption sits
        // on the line.
        const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
        if (border_ != 0) {
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r.adjusted(0, top, -1, -1));
        }
        if (!caption_.isEmpty()) {
            QString shown = caption_;
            // "&&" is held as \x01 while single & signs are removed, then comes back as one "&".
            // For example, "A&b && c" becomes "Ab & c".
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QChar(1), QLatin1Char('&'));
            // The caption box starts 8 px in with 4 px of padding. Filling it with the back colour
            // hides the border line behind the text.
            const QRect tr(8, 0, fm.horizontalAdvance(shown) + 4, fm.height());
            if (fill_)
                p.fillRect(tr, back_);
            p.setPen(fore_);
            p.drawText(tr, Qt::AlignCenter, shown);
        }
    } else if (border_ != 0) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// Mouse events pass through the shape to whatever lies beneath it.
ShapeWidget::ShapeWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Shapes 2 and above are smoothed. Shapes 0 and 1 are drawn without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, shape >= 2);
    QRectF r = rect();
    // Shapes 1, 3 and 5 use a centred square with the shorter side. For example, a 200×100 widget
    // gives a 100×100 square at its centre.
    if (shape == 1 || shape == 3 || shape == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The outline is pulled in by half the pen width so a thick border stays inside the widget.
    // For example, a width of 6 insets each side by 3.
    const double half = borderStyle != 0 ? borderWidth / 2.0 : 0;
    const QRectF inner = r.adjusted(half, half, -half, -half);
    // The background fills the whole widget, not only the shape.
    if (opaque)
        p.fillRect(rect(), backColor);
    // Square corners, as the toolkit draws a thick border.
    p.setPen(borderStyle != 0 && borderWidth > 0 ? QPen(borderColor, borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                                 : QPen(Qt::NoPen));
    // Fill style 0 is solid. Any other style leaves the inside unfilled.
    p.setBrush(fillStyle == 0 ? QBrush(fillColor) : QBrush(Qt::NoBrush));
    if (shape == 2 || shape == 3)
        p.drawEllipse(inner);
    else if (shape == 4 || shape == 5)
        p.drawRoundedRect(inner, inner.width() / 8, inner.height() / 8);
    else
        p.drawRect(inner);
}

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void StatusBarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    int x = 2;
    int shown = 0;
    for (const Panel& panel : panels)
        shown += panel.visible ? 1 : 0;
    // share divides the width among all visible panels, fixed ones included. For example, 404 px
    // with 2 visible panels gives 200 each.
    const int share = shown ? (width() - 4) / shown : 0;
    for (const Panel& panel : panels) {
        if (!panel.visible)
            continue;
        const int w = panel.width > 0 ? panel.width : share;
        // Each cell leaves a 2 px gap before the next and a 2 px margin at the top and bottom.
        const QRect cell(x, 2, w - 2, height() - 4);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        int tx = cell.left() + 4;
        if (!panel.picture.isNull()) {
            // A picture is a square 4 px shorter than the cell, and the text starts after it.
            const int side = cell.height() - 4;
            p.drawPixmap(QRect(tx, cell.top() + 2, side, side), panel.picture);
            tx += side + 4;
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(tx, cell.top(), cell.right() - tx, cell.height()), Qt::AlignVCenter | Qt::AlignLeft, panel.text);
        x += w;
    }
}

} // namespace zv
