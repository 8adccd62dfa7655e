#include "platform/forms/Form.h"
#include "platform/forms/Pictures.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/KeyRouter.h"
#include "platform/forms/MenuBar.h"
#include "platform/forms/MenuControl.h"
#include "platform/forms/Units.h"
#include "platform/forms/Widgets.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <set>
#include <utility>

namespace zv {

namespace {

struct Factory {
    QString name; // as registered
    std::function<Form&()> get;
};

struct Registry {
    std::map<QString, Factory> factories; // by lower-case name
    std::vector<Form*> forms;
    Form* active = nullptr;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString keyOf(const QString& name) { return name.toLower(); }

// "Name" or "Name(3)".
std::pair<QString, int> parseContainer(const QString& text)
{
    const int open = text.indexOf(QLatin1Char('('));
    if (open < 0 || !text.endsWith(QLatin1Char(')')))
        return {text, -1};
    bool ok = false;
    const int i = text.mid(open + 1, text.size() - open - 2).toInt(&ok);
    return {text.left(open), ok ? i : -1};
}

} // namespace

int shiftFlags(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int buttonFlags(Qt::MouseButtons b)
{
    int f = 0;
    if (b & Qt::LeftButton)
        f |= vbLeftButton;
    if (b & Qt::RightButton)
        f |= vbRightButton;
    if (b & Qt::MiddleButton)
        f |= vbMiddleButton;
    return f;
}

// ---- registry -------------------------------------------------------------

Form* Forms::byName(const QString& name)
{
    for (Form* f : registry().forms)
        if (keyOf(f->name()) == keyOf(name))
            return f;
    auto it = registry().factories.find(keyOf(name));
    if (it == registry().factories.end()) {
        Dispatch::fault(QStringLiteral("Forms"), QStringLiteral("byName"), QStringLiteral("no window named \"%1\"").arg(name));
        return nullptr;
    }
    return &it->second.get();
}

bool Forms::has(const QString& name)
{
    for (Form* f : registry().forms)
        if (keyOf(f->name()) == keyOf(name))
            return true;
    return registry().factories.count(keyOf(name)) > 0;
}

std::vector<Form*> Forms::all() { return registry().forms; }

void Forms::registerFactory(const QString& name, std::function<Form&()> get)
{
    registry().factories[keyOf(name)] = Factory{name, std::move(get)};
}

QStringList Forms::registeredNames()
{
    QStringList names;
    for (const auto& [key, factory] : registry().factories)
        names << factory.name;
    return names;
}

void Forms::unloadAll()
{
    // Unload handlers may create window classes: walk over a copy.
    const std::vector<Form*> forms = registry().forms;
    for (Form* f : forms) {
        if (f->isLoaded()) {
            f->hide();
            f->unload();
        }
    }
    registry().active = nullptr;
}

// ---- life cycle -----------------------------------------------------------

Form::Form(const QString& name) : name_(name) { registry().forms.push_back(this); }

Form::~Form()
{
    auto& forms = registry().forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (registry().active == this)
        registry().active = nullptr;
    // A window class that goes while loaded (a window of a test) takes its
    // controls and window down with no handler; the window may still have
    // events on their way, so it is deleted later, already cut off.
    if (loaded_)
        teardown();
}

Form* Form::activeForm() { return registry().active; }

void Form::load()
{
    // A window being taken down is not loaded again from inside its own
    // unload (a handler of another window reaching one of its controls).
    if (loaded_ || loading_ || unloading_)
        return;
    KeyRouter::install();
    loading_ = true;
    const Design d = design();
    window_ = new FormWindow(*this);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setObjectName(name_);
    caption_ = d.captionText;
    window_->setWindowTitle(caption_);
    tag_ = d.tagText;
    back_ = normaliseColorRef(d.back.value_or(vbButtonFace));
    fore_ = normaliseColorRef(d.fore.value_or(vbButtonText));
    keyPreview_ = d.keyPreviewFlag;
    pointer_ = d.pointer;
    mouseIcon_ = d.mouseIconPath.isEmpty() ? QPixmap() : readPicture(d.mouseIconPath);
    state_ = vbNormal;
    if (d.fontName || d.fontSize) {
        QFont f = window_->font();
        if (d.fontName)
            f.setFamily(*d.fontName);
        if (d.fontSize)
            f.setPointSizeF(*d.fontSize);
        window_->setFont(f);
    }
    loaded_ = true;
    buildControls(d);
    checkNames(d);
    if (d.clientWidth > 0 && d.clientHeight > 0)
        window_->resize(toPixels(d.clientWidth), toPixels(d.clientHeight) + window_->menuBarHeight());
    window_->layoutChildren();
    setBackColor(back_);
    setMousePointer(pointer_);
    loading_ = false;
    accessibilityLoaded(*this);
    inLoadHandler_ = true;
    try {
        Form_Load();
    } catch (...) {
        inLoadHandler_ = showAfterLoad_ = false;
        throw;
    }
    inLoadHandler_ = false;
    if (std::exchange(showAfterLoad_, false) && loaded_)
        show();
}

void Form::buildControls(const Design& d)
{
    building_ = d.controls;
    for (const ControlSpec& designRow : d.controls)
        createControl(designRow);
    building_.clear();
    restack();
}

Control* Form::createControl(const ControlSpec& designRow)
{
    auto* c = makeControl(*this, designRow, window_);
    Control* container = nullptr;
    if (!designRow.container.isEmpty()) {
        const auto [cname, cindex] = parseContainer(designRow.container);
        container = find(cname, cindex);
    }
    controls_.push_back(c);
    if (designRow.kind == Kind::Menu) {
        bool parent = false;
        for (const ControlSpec& s : building_)
            parent = parent || (s.kind == Kind::Menu && keyOf(s.container) == keyOf(designRow.name));
        if (auto* item = qobject_cast<MenuControl*>(c))
            item->buildMenu(window_->menuBar(), container, parent);
    } else
        c->build(container && container->widget() ? container->widget() : window_->client(), container);
    return c;
}

// A name the window gives in code or as a container that is no control of
// its design is a fault of the program: it is reported at once, rather than
// as a handler that never runs or as a failure when the line that uses it
// runs in front of the user.
void Form::checkNames(const Design& d)
{
    const QString what = QStringLiteral("load");
    std::set<QString> names;
    std::set<std::pair<QString, int>> built;
    for (const ControlSpec& designRow : d.controls) {
        if (!designRow.container.isEmpty()) {
            const auto [cname, cindex] = parseContainer(designRow.container);
            if (!built.count({keyOf(cname), cindex}))
                Dispatch::fault(name_, what,
                                QStringLiteral("%1, the container of %2, is no control built before it")
                                    .arg(designRow.container, designRow.name));
        }
        built.insert({keyOf(designRow.name), designRow.index});
        names.insert(keyOf(designRow.name));
    }
    for (const auto& [key, h] : handlers_)
        if (!names.count(key))
            Dispatch::fault(name_, what,
                            QStringLiteral("a handler is registered for %1, which is no control of the window").arg(h.control));
    for (HeldControl* h : held_) {
        const QString fault = h->bind();
        h->bound_ = true;
        if (!fault.isEmpty())
            Dispatch::fault(name_, what, fault);
    }
}

// Labels, images, shapes and lines lie beneath the other controls of their
// container; within each group, later controls lie on top.
void Form::restack()
{
    for (Control* c : controls_)
        if (c->isLightweight() && c->widget())
            c->widget()->raise();
    for (Control* c : controls_)
        if (!c->isLightweight() && c->widget())
            c->widget()->raise();
}

bool Form::unload()
{
    if (!loaded_)
        return true;
    if (unloading_ || inUnloadHandler_)
        return false; // already on its way out
    int cancel = 0;
    inUnloadHandler_ = true;
    try {
        Form_Unload(cancel);
    } catch (...) {
        inUnloadHandler_ = false;
        throw;
    }
    inUnloadHandler_ = false;
    if (cancel != 0 || !loaded_)
        return !loaded_;
    teardown();
    if (modalExit_)
        modalExit_();
    return true;
}

// Takes the widgets down. No handler of this window runs from here on: the
// controls are dead before anything moves, the focus leaves them without
// passing to another control, and the window is cut off from the form
// before it is hidden. The window, with the controls and widgets it owns,
// is deleted once no handler runs.
void Form::teardown()
{
    unloading_ = true;
    const std::vector<Control*> dying = controls_;
    for (Control* c : dying)
        c->kill();
    FormWindow* w = window_;
    if (w) {
        if (QWidget* focused = w->focusWidget())
            focused->clearFocus();
        w->detach();
        w->hide();
    }
    controls_.clear();
    for (HeldControl* h : held_) {
        h->release();
        h->bound_ = false;
    }
    loaded_ = false;
    window_ = nullptr;
    if (registry().active == this)
        registry().active = nullptr;
    unloading_ = false;
    Dispatch::retire(w);
}

void Form::show() { showWindow(nullptr); }

void Form::showInPlaceOf(Form& leaving) { showWindow(&leaving); }

void Form::showWindow(Form* leaving)
{
    // A load handler may let events through (a window's translation does),
    // and one of them may ask for this window again, as a second click on
    // what opens it: the window is shown once its load handler is done, or
    // it would be activated before the handler had placed and filled it.
    if (inLoadHandler_) {
        showAfterLoad_ = true;
        return;
    }
    load();
    if (!loaded_)
        return;
    if (!window_->isVisible()) {
        applyFullScreenWish();
        window_->show();
        window_->focusFirstTabStop();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window_->raise();
        window_->activateWindow();
    }
    if (leaving && leaving != this && leaving->isShown())
        leaving->hide();
    activate();
    // The window went away during its activation, and nothing brought the
    // one it replaced back: that one comes back, or the program would be
    // left with no window.
    if (leaving && leaving != this && !isShown() && leaving->isLoaded() && !leaving->isShown())
        leaving->show();
}

void Form::showModal()
{
    load();
    if (!loaded_)
        return;
    Form* previous = registry().active;
    if (window_->isVisible())
        window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    const Qt::WindowFlags ownFlags = window_->windowFlags();
    const bool owned = standOver(previous);
    QEventLoop loop;
    modalExit_ = [&loop] { loop.quit(); };
    ++modalDepth_;
    show();
    if (loaded_ && window_->isVisible())
        loop.exec();
    --modalDepth_;
    modalExit_ = nullptr;
    if (loaded_ && window_) {
        window_->setWindowModality(Qt::NonModal);
        if (owned && !window_->isVisible()) {
            if (QWindow* handle = window_->windowHandle())
                handle->setTransientParent(nullptr);
            window_->setWindowFlags(ownFlags);
        }
    }
    if (registry().active == this)
        registry().active = nullptr;
    if (previous && previous != this && previous->isLoaded() && previous->isShown())
        previous->activate();
}

// A window shown modally is told to the window system as a dialog of the
// window that was active, which then keeps it in front of that window
// whatever takes the activation: under a compositor a full-screen window
// (the menu, a board) is otherwise raised over every other window when it is
// activated again (the desktop's window switcher, a click that reaches it),
// and the dialog is left hidden behind it with the pointer held inside it.
// The buttons of the frame stay as they were.
bool Form::standOver(Form* owner)
{
    if (!owner || owner == this || !owner->isShown() || !owner->window_->windowHandle())
        return false;
    window_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                            | Qt::WindowCloseButtonHint);
    window_->winId();
    QWindow* handle = window_->windowHandle();
    if (!handle)
        return false;
    handle->setTransientParent(owner->window_->windowHandle());
    return true;
}

void Form::hide()
{
    if (!loaded_)
        return;
    window_->hide();
    if (registry().active == this)
        registry().active = nullptr;
    if (modalExit_)
        modalExit_();
}

bool Form::isShown() const { return loaded_ && window_ && window_->isVisible(); }

void Form::activate()
{
    if (!loaded_ || unloading_ || registry().active == this)
        return;
    registry().active = this;
    Form_Activate();
}

void Form::windowActivatedBySystem()
{
    if (!loaded_ || loading_ || unloading_ || !isShown() || registry().active == this)
        return;
    // A modal window of the program keeps the activation while it is up.
    for (Form* f : registry().forms)
        if (f != this && f->isModal() && f->isShown())
            return;
    activate();
}

void Form::windowResized()
{
    if (loaded_ && !loading_ && !unloading_ && window_)
        Form_Resize();
}

void Form::clientMouse(int kind, int button, int shift, double x, double y)
{
    if (!loaded_ || unloading_)
        return;
    if (kind == 0)
        Form_Click();
    else
        Form_MouseMove(button, shift, x, y);
}

void Form::windowCloseRequested(bool& accept) { accept = unload(); }

// ---- window properties ----------------------------------------------------

QString Form::caption() const { return caption_; }

void Form::setCaption(const QString& c)
{
    load();
    caption_ = c;
    if (window_)
        window_->setWindowTitle(c);
}

void Form::setBackColor(double ref)
{
    load();
    back_ = normaliseColorRef(ref);
    if (!window_)
        return;
    QPalette pal = window_->client()->palette();
    pal.setColor(QPalette::Window, toQColor(back_));
    window_->client()->setPalette(pal);
}

void Form::setMousePointer(int p)
{
    load();
    pointer_ = p;
    if (!window_)
        return;
    if (p == vbDefault || (p == vbCustom && mouseIcon_.isNull()))
        window_->unsetCursor();
    else if (p == vbHourglass)
        window_->setCursor(Qt::WaitCursor);
    else if (p == vbCustom)
        window_->setCursor(mouseIconCursor(mouseIcon_));
    else
        window_->setCursor(Qt::ArrowCursor);
}

void Form::setMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    setMousePointer(pointer_);
}

int Form::windowState() const
{
    if (!window_)
        return state_;
    const Qt::WindowStates s = window_->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return state_ == vbMinimized && !window_->isVisible() ? vbMinimized : vbNormal;
}

void Form::setWindowState(int s)
{
    load();
    state_ = s;
    if (!window_)
        return;
    Qt::WindowStates ws = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == vbMinimized)
        ws |= Qt::WindowMinimized;
    else if (s == vbMaximized)
        ws |= Qt::WindowMaximized;
    window_->setWindowState(ws);
    window_->layoutChildren();
    windowResized();
}

// ---- geometry -------------------------------------------------------------

namespace {
QMargins frameMargins(const QWidget* w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}
} // namespace

double Form::left() const { return window_ ? toTwips(window_->frameGeometry().left()) : left_; }
double Form::top() const { return window_ ? toTwips(window_->frameGeometry().top()) : top_; }
double Form::width() const { return window_ ? toTwips(window_->frameGeometry().width()) : width_; }
double Form::height() const { return window_ ? toTwips(window_->frameGeometry().height()) : height_; }

void Form::setLeft(double v)
{
    load();
    move(v, top(), width(), height());
}
void Form::setTop(double v)
{
    load();
    move(left(), v, width(), height());
}
void Form::setWidth(double v)
{
    load();
    move(left(), top(), v, height());
}
void Form::setHeight(double v)
{
    load();
    move(left(), top(), width(), v);
}

void Form::move(double l, double t, double w, double h)
{
    load();
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    if (!window_)
        return;
    const QRect screen(QPoint(0, 0), screenPixels());
    const QRect wanted(toPixels(l), toPixels(t), std::max(1, toPixels(w)), std::max(1, toPixels(h)));
    const bool full = !hasScreenSizeOverride() && wanted == screen;
    if (!full && (window_->windowState() & Qt::WindowFullScreen))
        window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    const QMargins m = frameMargins(window_);
    window_->move(wanted.topLeft());
    window_->resize(std::max(1, wanted.width() - m.left() - m.right()), std::max(1, wanted.height() - m.top() - m.bottom()));
    // Asked for the whole screen: no need to ask the window system where the
    // frame now stands (a round trip to the X server) before wishing it.
    if (full && !(window_->windowState() & Qt::WindowFullScreen))
        window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
}

// A window given the whole screen asks the window manager to be full screen,
// so that no desktop panel covers it.
void Form::applyFullScreenWish()
{
    if (!window_ || hasScreenSizeOverride())
        return;
    const QRect screen(QPoint(0, 0), screenPixels());
    if (window_->frameGeometry() == screen && !(window_->windowState() & Qt::WindowFullScreen))
        window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
}

double Form::scaleWidth() const { return window_ ? toTwips(window_->width()) : 0; }
double Form::scaleHeight() const { return window_ ? toTwips(std::max(0, window_->height() - window_->menuBarHeight())) : 0; }

void Form::freezeDrawing(bool freeze)
{
    if (!window_)
        return;
    freeze_ = std::max(0, freeze_ + (freeze ? 1 : -1));
    window_->setUpdatesEnabled(freeze_ == 0);
}

QWidget* Form::window() const { return window_; }
QWidget* Form::clientArea() const { return window_ ? window_->client() : nullptr; }

// ---- controls -------------------------------------------------------------

Control* Form::find(const QString& name, int index) const
{
    const QString key = keyOf(name);
    for (Control* c : controls_)
        if (keyOf(c->name()) == key && c->index() == index)
            return c;
    return nullptr;
}

Control& Form::ctl(const QString& name, int index)
{
    load();
    if (Control* c = find(name, index))
        return *c;
    throw std::out_of_range(QStringLiteral("%1 has no control %2%3")
                                .arg(name_, name, index >= 0 ? QStringLiteral("(%1)").arg(index) : QString())
                                .toStdString());
}

std::vector<Control*> Form::controls() const { return controls_; }

std::vector<Control*> Form::members(const QString& name) const
{
    std::vector<Control*> out;
    const QString key = keyOf(name);
    for (Control* c : controls_)
        if (keyOf(c->name()) == key && c->index() >= 0)
            out.push_back(c);
    std::sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->index() < b->index(); });
    return out;
}

bool Form::isArray(const QString& name) const { return !members(name).empty(); }

bool Form::overControlIn(const Control* container, double x, double y) const
{
    // Against the drawn rectangle, in pixels made twips: a control's twips
    // are rounded to whole pixels when it is drawn, and the pointer is over
    // what is drawn.
    const double tpp = twipsPerPixel();
    for (Control* c : controls_) {
        if (c->container() != container || !c->hasPosition() || !c->visible() || !c->widget())
            continue;
        const QRect r = c->widget()->geometry();
        if (x >= r.x() * tpp && x < (r.x() + r.width()) * tpp && y >= r.y() * tpp && y < (r.y() + r.height()) * tpp)
            return true;
    }
    return false;
}

Control& Form::loadControl(const QString& name, int index)
{
    load();
    const std::vector<Control*> existing = members(name);
    if (existing.empty())
        throw std::out_of_range(QStringLiteral("%1: %2 is not a control array").arg(name_, name).toStdString());
    if (find(name, index))
        throw std::invalid_argument(QStringLiteral("%1: %2(%3) is already loaded").arg(name_, name).arg(index).toStdString());
    const Control* model = existing.front();
    ControlSpec designRow = model->designRow();
    designRow.index = index;
    auto* c = makeControl(*this, designRow, window_);
    c->copyDesignFrom(*model);
    controls_.push_back(c);
    if (auto* item = qobject_cast<MenuControl*>(c))
        item->buildMenu(window_->menuBar(), model->container(), false);
    else
        c->build(model->widget() ? model->widget()->parentWidget() : window_->client(), model->container());
    if (c->widget())
        c->zOrder(0);
    for (HeldControl* h : held_)
        if (keyOf(h->name()) == keyOf(name))
            h->added(*c);
    return *c;
}

void Form::unloadControl(const QString& name, int index)
{
    Control* c = find(name, index);
    if (!c)
        return;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    for (HeldControl* h : held_)
        if (keyOf(h->name()) == keyOf(name))
            h->removed(*c);
    c->kill();
    c->retire();
}

// ---- controls held by name ---------------------------------------------------

HeldControl::HeldControl(Form& form, const QString& name, int index, Presence presence)
    : form_(form), name_(name), index_(index), presence_(presence)
{
    form_.held_.push_back(this);
}

HeldControl::~HeldControl()
{
    auto& held = form_.held_;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

QString HeldControl::label(int index) const { return index >= 0 ? QStringLiteral("%1(%2)").arg(name_).arg(index) : name_; }

void HeldControl::bindLate() const
{
    form_.load();
    if (bound_ || !form_.isLoaded() || form_.loading_)
        return;
    auto& self = const_cast<HeldControl&>(*this);
    const QString fault = self.bind();
    self.bound_ = true;
    if (!fault.isEmpty())
        Dispatch::fault(form_.name(), QStringLiteral("load"), fault);
}

// The window is not loaded, or has no such control: as ctl() says it.
void HeldControl::missing(int index) const
{
    throw std::out_of_range(QStringLiteral("%1 has no control %2").arg(form_.name(), label(index)).toStdString());
}

// ---- events ---------------------------------------------------------------

Handlers& Form::handlers(const QString& name)
{
    Handlers& h = handlers_[keyOf(name)];
    if (h.control.isEmpty())
        h.control = name;
    return h;
}

const Handlers* Form::handlersFor(const QString& name) const
{
    auto it = handlers_.find(keyOf(name));
    return it == handlers_.end() ? nullptr : &it->second;
}

bool Form::acts(const QString& controlName) const
{
    const Handlers* h = handlersFor(controlName);
    return h && (h->click || h->dblClick || h->change || h->keyDown || h->keyUp || h->keyPress || h->mouseDown || h->mouseUp);
}

bool Form::takesKeys(const QString& controlName) const
{
    const Handlers* h = handlersFor(controlName);
    return h && (h->keyDown || h->keyUp || h->keyPress);
}

void Form::fire(Event e, Control& c)
{
    const Handlers* h = handlersFor(c.name());
    if (!h || !c.alive() || !loaded_ || unloading_)
        return;
    const int i = c.index();
    switch (e) {
    case Event::Click:
        if (h->click)
            h->click(i);
        break;
    case Event::DblClick:
        if (h->dblClick)
            h->dblClick(i);
        break;
    case Event::Change:
        if (h->change)
            h->change(i);
        break;
    case Event::Scroll:
        if (h->scroll)
            h->scroll(i);
        break;
    case Event::Timer:
        if (h->timer)
            h->timer(i);
        break;
    case Event::GotFocus:
        if (h->gotFocus)
            h->gotFocus(i);
        break;
    case Event::LostFocus:
        if (h->lostFocus)
            h->lostFocus(i);
        break;
    default:
        break;
    }
}

void Form::fireMouse(Event e, Control* c, int button, int shift, double x, double y)
{
    if (!loaded_ || unloading_)
        return;
    if (!c) {
        if (e == Event::MouseMove)
            Form_MouseMove(button, shift, x, y);
        return;
    }
    const Handlers* h = handlersFor(c->name());
    if (!h || !c->alive())
        return;
    const auto& fn = e == Event::MouseDown ? h->mouseDown : e == Event::MouseUp ? h->mouseUp : h->mouseMove;
    if (fn)
        fn(c->index(), button, shift, x, y);
}

bool Form::fireKey(Event e, Control* c, int& code, int shift)
{
    if (!loaded_ || unloading_)
        return code != 0;
    QPointer<Control> guard(c);
    if (!c || keyPreview_) {
        if (e == Event::KeyDown)
            Form_KeyDown(code, shift);
        else
            Form_KeyUp(code, shift);
    }
    if (!c || !guard || !c->alive() || code == 0 || !loaded_ || unloading_)
        return code != 0;
    if (const Handlers* h = handlersFor(c->name())) {
        const auto& fn = e == Event::KeyDown ? h->keyDown : h->keyUp;
        if (fn)
            fn(c->index(), code, shift);
    }
    return code != 0;
}

void Form::fireKeyPress(Control* c, int& ascii)
{
    if (!loaded_ || unloading_)
        return;
    QPointer<Control> guard(c);
    if (!c || keyPreview_)
        Form_KeyPress(ascii);
    if (!c || !guard || !c->alive() || ascii == 0 || !loaded_ || unloading_)
        return;
    if (const Handlers* h = handlersFor(c->name()); h && h->keyPress)
        h->keyPress(c->index(), ascii);
}

} // namespace zv
