/*
 * Holds the properties every control shares, taken from its design row, and carries them onto the
 * widget that the kind's createWidget builds. Each setter stores its value first and touches the
 * widget only while the control is live, meaning it has a widget and is alive. An event filter on
 * the widget turns Qt mouse and focus events into the window's handlers, through Dispatch and
 * Form. kill() cuts the control off from its handlers. Pictures given later carry a counter, so a
 * decode that finishes late never replaces a newer picture.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/Pictures.h"
#include "platform/forms/Units.h"
#include "platform/forms/Widgets.h"
#include "platform/system/Paths.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace zv {

namespace {

// Zero or fewer points leaves the family's default size, so an unknown size never reaches
// setPointSizeF.
QFont currentFont(const QString& family, double points, bool bold, bool italic, bool underline)
{
    QFont f(family);
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Maps a pointer number to a Qt cursor. vbSizePointer and vbSizeAll give the same cursor. A number
// not listed, or vbCustom with no icon, sets *unset, and the caller drops the widget's own cursor.
QCursor cursorFor(int pointer, const QPixmap& icon, bool* unset)
{
    *unset = false;
    switch (pointer) {
    case vbArrow:
        return QCursor(Qt::ArrowCursor);
    case vbCrosshair:
        return QCursor(Qt::CrossCursor);
    case vbIbeam:
        return QCursor(Qt::IBeamCursor);
    case vbSizePointer:
        return QCursor(Qt::SizeAllCursor);
    case vbSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case vbSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case vbSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case vbSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case vbUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case vbHourglass:
        return QCursor(Qt::WaitCursor);
    case vbNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    case vbArrowHourglass:
        return QCursor(Qt::BusyCursor);
    case vbArrowQuestion:
        return QCursor(Qt::WhatsThisCursor);
    case vbSizeAll:
        return QCursor(Qt::SizeAllCursor);
    case vbCustom:
        if (!icon.isNull())
            return mouseIconCursor(icon);
        break;
    default:
        break;
    }
    *unset = true;
    return QCursor();
}

} // namespace

// An empty path stays empty. Otherwise the path is made native, a relative path is joined to the
// program folder, and the result goes through paths::resolveCaseInsensitive.
QString Control::resolvePicturePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString native = paths::toNative(path);
    if (QFileInfo(native).isRelative())
        native = paths::join(paths::programFolder(), native);
    return paths::resolveCaseInsensitive(native);
}

// A negative border in the row means the kind's default: 1 if it has a border, else 0.
Control::Control(Form& form, const ControlSpec& designRow, QObject* owner)
    : QObject(owner), form_(form), spec_(designRow), kind_(designRow.kind), name_(designRow.name), index_(designRow.index)
{
    left_ = designRow.left;
    top_ = designRow.top;
    width_ = designRow.width;
    height_ = designRow.height;
    visible_ = designRow.visibleFlag;
    enabled_ = designRow.enabledFlag;
    tag_ = designRow.tagText;
    caption_ = designRow.captionText.value_or(QString());
    toolTip_ = designRow.toolTip;
    const bool windowBack = traits().paintsWindow;
    // With no colour in the row, a kind that paints a window gets vbWindowBackground (0x80000005)
    // behind vbWindowText; any other kind gets vbButtonFace behind vbButtonText.
    back_ = normaliseColorRef(designRow.back.value_or(windowBack ? vbWindowBackground : vbButtonFace));
    fore_ = normaliseColorRef(designRow.fore.value_or(windowBack ? vbWindowText : vbButtonText));
    transparent_ = designRow.transparent;
    border_ = designRow.border >= 0 ? designRow.border : (traits().hasBorder ? 1 : 0);
    const QFont appFont = QApplication::font();
    fontFamily_ = designRow.fontName.value_or(appFont.family());
    // pointSizeF is -1 for a pixel-sized application font, so 8.25 points is used then.
    fontPoints_ = designRow.fontSize.value_or(appFont.pointSizeF() > 0 ? appFont.pointSizeF() : 8.25);
    // A negative style keeps the members' defaults, all off; otherwise each style is one bit of
    // the number.
    if (designRow.fontStyle >= 0) {
        bold_ = designRow.fontStyle & Bold;
        italic_ = designRow.fontStyle & Italic;
        underline_ = designRow.fontStyle & Underline;
    }
    alignment_ = designRow.alignment;
    autoSize_ = designRow.autoSizeFlag;
    stretch_ = designRow.stretchFlag;
    pointer_ = designRow.pointer;
    // Design pictures are read at once with readPicture, not on a worker as loadPicture may do.
    if (!designRow.mouseIconPath.isEmpty())
        mouseIcon_ = readPicture(resolvePicturePath(designRow.mouseIconPath));
    if (!designRow.picturePath.isEmpty())
        picture_ = readPicture(resolvePicturePath(designRow.picturePath));
}

Control::~Control() = default;

// Runs once per load. createWidget may return null, and then nothing more is set up and no signals
// are wired.
void Control::build(QWidget* parent, Control* container)
{
    container_ = container;
    QWidget* w = createWidget(parent);
    widget_ = w;
    if (!w)
        return;
    // The property lets code that holds only a widget find its Control, as zOrder does with
    // siblings.
    w->setProperty("zvControl", QVariant::fromValue(static_cast<QObject*>(this)));
    // Tracking makes MouseMove arrive with no button held.
    w->setMouseTracking(true);
    w->installEventFilter(this);
    // Font comes before fitToCaption so the fit measures the final font. Geometry comes after the
    // fit so the fitted size is placed. Signals are wired last, so none of this setup reaches a
    // handler.
    applyFont();
    applyColours();
    applyCaption();
    applyPicture();
    applyAlignment();
    applyCursor();
    if (!toolTip_.isEmpty())
        w->setToolTip(toolTip_);
    w->setEnabled(enabled_);
    if (autoSize_)
        fitToCaption();
    applyGeometry();
    w->setVisible(visible_);
    wireSignals();
}

// Cuts the control off from its handlers: no event or signal reaches them
// from now on. Nothing is deleted here; the window takes its controls with
// it, and retire() takes a single control away.
void Control::kill()
{
    // alive_ goes false before stopActivity, so anything that stopping triggers is refused by fire
    // and by the filter.
    alive_ = false;
    stopActivity();
    if (widget_)
        widget_->removeEventFilter(this);
}

// A control unloaded from a loaded window: hidden (the focus moves on to
// the next control first, if it had it), out of its menu, and deleted with
// its widget once no handler runs.
void Control::retire()
{
    if (widget_) {
        widget_->hide();
        Dispatch::retire(widget_);
    }
    // The kind's outside parts go before the control itself is handed to Dispatch.
    retireParts();
    Dispatch::retire(this);
}

QString Control::handlerName(Event event) const
{
    // With eventName giving "Click", Command1 at index 3 gives "Command1_Click(3)". Outside an
    // array, where the index is -1, it gives "Command1_Click".
    QString n = name_ + QLatin1Char('_') + QLatin1String(eventName(event));
    if (index_ >= 0)
        n += QStringLiteral("(%1)").arg(index_);
    return n;
}

// A handler run by a Qt event or signal: see Dispatch.
void Control::fireFromEvent(Event event)
{
    // The lambda calls fire, which checks alive_ again when it runs.
    Dispatch::run(form_.name(), handlerName(event), [this, event] { fire(event); });
}

void Control::fire(Event e)
{
    // A dead control fires nothing, so handlers reached after kill are dropped here.
    if (alive_)
        form_.fire(e, *this);
}

// Name, kind, index and widget stay the control's own. The kind's values follow through
// copyKindDesign.
void Control::copyDesignFrom(const Control& o)
{
    left_ = o.left_;
    top_ = o.top_;
    width_ = o.width_;
    height_ = o.height_;
    enabled_ = o.enabled_;
    // A new array member starts hidden, except a menu item, which copies Visible.
    visible_ = kind_ == Kind::Menu ? o.visible_ : false;
    tag_ = o.tag_;
    caption_ = o.caption_;
    toolTip_ = o.toolTip_;
    back_ = o.back_;
    fore_ = o.fore_;
    transparent_ = o.transparent_;
    border_ = o.border_;
    fontFamily_ = o.fontFamily_;
    fontPoints_ = o.fontPoints_;
    bold_ = o.bold_;
    italic_ = o.italic_;
    underline_ = o.underline_;
    alignment_ = o.alignment_;
    autoSize_ = o.autoSize_;
    stretch_ = o.stretch_;
    pointer_ = o.pointer_;
    mouseIcon_ = o.mouseIcon_;
    picture_ = o.picture_;
    copyKindDesign(o);
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets Qt deliver the event as usual.
    if (watched != widget_ || !alive_)
        return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                       || type == QEvent::MouseButtonDblClick;
    if (mouse && !widget_->isEnabled()) {
        // A disabled control, or any control inside a disabled container,
        // takes no mouse input. Qt hands the event to the widget's filters
        // before the widget refuses it, and then passes it on to the
        // container: it stops here and goes nowhere.
        pressed_ = false;
        event->accept();
        return true;
    }
    // A passive kind's widget makes no Click or DblClick itself, so this filter makes them.
    const bool passive = !traits().takesMouse;
    // Pixel positions become twips. At 15 twips per pixel, a press at (10, 4) reports x 150 and y
    // 60.
    const double tpp = twipsPerPixel();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // MouseDown and MouseUp report the button that changed; MouseMove reports every button
        // held.
        const int button = buttonFlags(me->button());
        const int buttons = buttonFlags(me->buttons());
        const int shift = shiftFlags(me->modifiers());
        const double x = me->position().x() * tpp, y = me->position().y() * tpp;
        // A handler may unload the window and delete this control. The QPointer shows whether it
        // still exists before the next step.
        QPointer<Control> self(this);
        if (type == QEvent::MouseButtonPress) {
            // Only a left press arms the Click that a passive control makes on release.
            pressed_ = me->button() == Qt::LeftButton;
            if (focusOnPress())
                widget_->setFocus(Qt::MouseFocusReason);
            if (self && alive_)
                Dispatch::run(form_.name(), handlerName(Event::MouseDown),
                              [&] { form_.fireMouse(Event::MouseDown, this, button, shift, x, y); });
        } else if (type == QEvent::MouseButtonRelease) {
            const bool wasPressed = pressed_;
            pressed_ = false;
            const bool inside = widget_ && widget_->rect().contains(me->position().toPoint());
            // A Click needs a left press and a left release inside the widget; a release elsewhere
            // runs no Click. It runs before MouseUp.
            if (passive && wasPressed && inside && me->button() == Qt::LeftButton)
                fireFromEvent(Event::Click);
            if (self && alive_)
                Dispatch::run(form_.name(), handlerName(Event::MouseUp),
                              [&] { form_.fireMouse(Event::MouseUp, this, button, shift, x, y); });
        } else if (type == QEvent::MouseMove) {
            Dispatch::run(form_.name(), handlerName(Event::MouseMove),
                          [&] { form_.fireMouse(Event::MouseMove, this, buttons, shift, x, y); });
        } else if (passive) {
            // A passive double click runs DblClick only, with no MouseDown.
            fireFromEvent(Event::DblClick);
        }
        // Consuming the event keeps it from a passive widget. Other kinds return false, so their
        // widgets get it and make their own Click.
        if (passive) {
            // The event goes no further than the runtime's own Click.
            if (self && alive_ && widget_)
                passMouseEvent(event);
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // Focus events run GotFocus and LostFocus but still reach the widget, which draws its
        // focus as usual.
        fireFromEvent(Event::GotFocus);
        return false;
    case QEvent::FocusOut:
        fireFromEvent(Event::LostFocus);
        return false;
    default:
        return false;
    }
}

// ---- geometry -------------------------------------------------------------

void Control::applyGeometry()
{
    // Each edge is rounded, not the size, so neighbouring controls meet without gaps. Left 100 and
    // width 100 at 15 twips per pixel give edges 7 and 13, so a width of 6, not lround(6.67) = 7.
    if (!widget_ || !alive_ || !hasPosition())
        return;
    const double tpp = twipsPerPixel();
    const int l = int(std::lround(left_ / tpp)), t = int(std::lround(top_ / tpp));
    const int r = int(std::lround((left_ + width_) / tpp)), b = int(std::lround((top_ + height_) / tpp));
    // The design row's sizes are not clamped, so a negative size from it is clamped here.
    widget_->setGeometry(l, t, std::max(0, r - l), std::max(0, b - t));
}

void Control::setLeft(double v)
{
    // Kinds without a place ignore geometry and keep their stored values.
    if (!hasPosition())
        return;
    left_ = v;
    applyGeometry();
}
void Control::setTop(double v)
{
    if (!hasPosition())
        return;
    top_ = v;
    applyGeometry();
}
void Control::setWidth(double v)
{
    if (!hasPosition())
        return;
    width_ = std::max(0.0, v);
    applyGeometry();
}
void Control::setHeight(double v)
{
    if (!hasPosition())
        return;
    height_ = std::max(0.0, v);
    applyGeometry();
}
void Control::move(double l, double t, double w, double h)
{
    if (!hasPosition())
        return;
    left_ = l;
    top_ = t;
    width_ = std::max(0.0, w);
    height_ = std::max(0.0, h);
    applyGeometry();
}

// ---- simple properties ----------------------------------------------------

void Control::setVisible(bool v)
{
    visible_ = v;
    // The value is stored even when dead, but nothing on screen follows it.
    if (!alive_)
        return;
    visibleChanged();
    if (widget_)
        widget_->setVisible(v);
    // Only showing a panel can cover the focused control, so the focus is checked only then.
    if (v)
        keepFocusInView();
}

// A frame or picture box that now lies over the focused control moves the
// focus on (FormWindow::focusOutFromBehindPanels).
void Control::keepFocusInView()
{
    if (!widget_ || !traits().panel)
        return;
    if (auto* fw = qobject_cast<FormWindow*>(widget_->window()))
        fw->focusOutFromBehindPanels();
}

namespace {

// Qt gives a widget its pointer as the pointer enters it, and a disabled
// widget shows its window's instead: a control enabled under a pointer at
// rest would keep showing the wrong one until the pointer moves. Its window
// shows the control's pointer at once.
void showPointerOfWidgetUnderIt(QWidget* w)
{
    // A hidden or disabled widget, or one with no cursor of its own, keeps whatever the window
    // shows.
    if (!w || !w->isVisible() || !w->isEnabled() || !w->testAttribute(Qt::WA_SetCursor))
        return;
    QWidget* top = w->window();
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return;
    const QPoint at = QCursor::pos();
    QWidget* under = top->childAt(top->mapFromGlobal(at));
    // Nothing changes while the pointer is over another widget.
    if (under != w && !w->isAncestorOf(under))
        return;
    // Set on the native window, the cursor shows at once, without waiting for the pointer to move.
    handle->setCursor(w->cursor());
}

} // namespace

void Control::setEnabled(bool v)
{
    const bool was = enabled_;
    enabled_ = v;
    if (!alive_)
        return;
    enabledChanged(was);
    // Only a change from disabled to enabled refreshes the pointer.
    if (v && !was)
        showPointerOfWidgetUnderIt(widget_);
}

void Control::enabledChanged(bool)
{
    if (widget_)
        widget_->setEnabled(enabled_);
}

void Control::setCaption(const QString& c)
{
    caption_ = c;
    if (alive_)
        applyCaption();
    // The fit and the accessibility notice happen even on a dead control, and even when the
    // caption is unchanged.
    if (autoSize_)
        fitToCaption();
    accessibilityCaptionChanged(*this);
}

void Control::setToolTipText(const QString& t)
{
    toolTip_ = t;
    if (widget_ && alive_)
        widget_->setToolTip(t);
}

void Control::setBackColor(double ref)
{
    // Any stored form is normalised first: -2147483643 becomes 0x80000005.
    back_ = normaliseColorRef(ref);
    if (live())
        applyColours();
}

void Control::setForeColor(double ref)
{
    fore_ = normaliseColorRef(ref);
    if (live())
        applyColours();
}

void Control::setBackStyle(int s)
{
    // Only 0 means transparent; any other number is opaque, and backStyle then reads 1.
    transparent_ = s == 0;
    if (live())
        applyColours();
}

void Control::setBorderStyle(int s)
{
    border_ = s;
    // applyBorder runs whenever a widget exists, dead or not; colours are applied again only while
    // alive.
    if (!widget_)
        return;
    applyBorder();
    if (alive_)
        applyColours();
}

void Control::applyBoxPalette(bool buttonBox)
{
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, toQColor(back_));
    pal.setColor(QPalette::WindowText, toQColor(fore_));
    widget_->setPalette(pal);
    // Option and check buttons would fill with their button colour: the
    // whole box takes the control's BackColor, as labels do.
    if (buttonBox)
        widget_->setBackgroundRole(QPalette::Window);
    // The box is filled only when opaque; a transparent one shows its container through it.
    widget_->setAutoFillBackground(!transparent_);
}

// Unlike applyBoxPalette, this leaves the text colour and the background role alone.
void Control::applyBackFill(bool fill)
{
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, toQColor(back_));
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(fill);
}

// Base and Text are the colours of edit and list areas, so the control's colours go there, not to
// Window.
void Control::applyTextPalette()
{
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, toQColor(back_));
    pal.setColor(QPalette::Text, toQColor(fore_));
    widget_->setPalette(pal);
}

void Control::applyFont()
{
    // Setting a font field always stores it, and an autosized control refits even while dead.
    if (widget_ && alive_)
        widget_->setFont(font());
    if (autoSize_)
        fitToCaption();
}

QFont Control::font() const { return currentFont(fontFamily_, fontPoints_, bold_, italic_, underline_); }
void Control::setFontName(const QString& n)
{
    fontFamily_ = n;
    applyFont();
}
void Control::setFontSize(double points)
{
    // A size of 0 or less gives the family's default size through currentFont, while fontSize
    // still reads the number set.
    fontPoints_ = points;
    applyFont();
}
void Control::setFontBold(bool b)
{
    bold_ = b;
    applyFont();
}
void Control::setFontItalic(bool b)
{
    italic_ = b;
    applyFont();
}
void Control::setFontUnderline(bool b)
{
    underline_ = b;
    applyFont();
}

void Control::setAlignment(int a)
{
    alignment_ = a;
    if (widget_)
        applyAlignment();
}

void Control::setAutoSize(bool a)
{
    autoSize_ = a;
    // Turning AutoSize off keeps the current size.
    if (a)
        fitToCaption();
}

void Control::setMousePointer(int p)
{
    pointer_ = p;
    applyCursor();
}

void Control::setMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    applyCursor();
}

void Control::setMouseIcon(const QString& path) { setMouseIcon(readPicture(resolvePicturePath(path))); }

void Control::applyCursor()
{
    if (!widget_ || !alive_)
        return;
    bool unset = false;
    const QCursor c = cursorFor(pointer_, mouseIcon_, &unset);
    if (unset)
        widget_->unsetCursor();
    else
        widget_->setCursor(c);
}

void Control::zOrder(int position)
{
    if (!widget_ || !alive_)
        return;
    // Any position other than 0 sends the control to the back.
    if (position != 0) {
        widget_->lower();
        return;
    }
    widget_->raise();
    keepFocusInView();
    // A lightweight control raised to the front is then put back under every sibling control that
    // is not lightweight. So it is frontmost only among the lightweight ones.
    if (isLightweight()) {
        // Labels, images and shapes stay beneath the other controls of
        // their container.
        const QObjectList siblings = widget_->parentWidget() ? widget_->parentWidget()->children() : QObjectList();
        for (QObject* o : siblings) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == widget_)
                continue;
            // Widgets without the zvControl property are not controls and stay where they are.
            auto* c = qobject_cast<Control*>(w->property("zvControl").value<QObject*>());
            if (c && !c->isLightweight())
                w->raise();
        }
    }
}

void Control::setFocus()
{
    // A disabled widget takes no focus; the call then does nothing.
    if (widget_ && alive_ && widget_->isEnabled())
        widget_->setFocus(Qt::OtherFocusReason);
}

// This compares with the window's focus widget, so it can stay true while the window is not
// active.
bool Control::hasFocus() const { return widget_ && alive_ && widget_->window()->focusWidget() == widget_; }

void Control::refresh()
{
    if (widget_ && alive_)
        widget_->update();
}

// ---- pictures -------------------------------------------------------------

bool Control::loadPicture(const QString& path, std::function<void()> onFailure)
{
    // An empty path clears the picture and counts as success.
    if (path.isEmpty()) {
        setPicture(QPixmap());
        return true;
    }
    // asked is the value the next setPicture gives pictureGiven_. With pictureGiven_ at 4, asked
    // is 5, and the blank picture below makes the counter 5. A later picture makes it 6, and the
    // callback then does nothing.
    const quint64 asked = pictureGiven_ + 1;
    std::optional<QPixmap> now =
        readPictureOrLater(resolvePicturePath(path), this, [this, asked, onFailure = std::move(onFailure)](QPixmap p) {
            if (asked != pictureGiven_)
                return; // another picture was given since
            if (!p.isNull())
                setPicture(p);
            else if (onFailure)
                onFailure();
        });
    if (!now) {
        setPicture(QPixmap()); // until the worker is done
        return true;
    }
    // A failure known at once returns false and keeps the current picture; onFailure is not
    // called.
    if (now->isNull())
        return false;
    setPicture(*now);
    return true;
}

void Control::setPicture(const QPixmap& p)
{
    // Every picture counts, blanks included, so any call here makes a pending decode stale.
    ++pictureGiven_;
    picture_ = p;
    if (live()) {
        applyPicture();
        applyAlignment();
    }
}

void Control::setStretch(bool s)
{
    // Stretch is stored even when dead, and is applied the next time the control is live.
    stretch_ = s;
    if (live()) {
        applyPicture();
        applyAlignment();
    }
}

} // namespace zv
