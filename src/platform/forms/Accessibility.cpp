/*
 * Gives each form control a Qt accessibility interface through one factory: interfaces for windows
 * and client areas, a generic one for controls the runtime draws, and one for buttons, options and
 * checks. Kinds backed by Qt's own widgets get only an accessible name set on the widget. A name
 * comes from a text the window gave, or kind-specific text for status bars and animations, or a
 * namer control, or the control's own caption. A namer is a label, a captioned frame or a button a
 * face lies on; it is found once per control and cached in dynamic properties. accessibilityLoaded
 * finds the namers after the controls exist, and caption changes then reach every control the
 * changed one names.
 */
#include "platform/forms/Accessibility.h"

#include "platform/forms/AccessibleGrid.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/Widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>

#include <cmath>
#include <limits>

namespace zv {

QAccessibleInterface* accessibleGridInterface(QObject* o); // AccessibleGrid.cpp

namespace {

const char* const kNamer = "zvA11yNamer"; // the control whose caption names this one
// True once findNamer has run for the control, so a null kNamer means no namer was found rather
// than none looked up yet.
const char* const kNamerFound = "zvA11yNamerFound";
const char* const kText = "zvA11yText"; // a name the window gave

// A widget's control is stored in its zvControl property; a missing or dead control gives nullptr.
Control* controlOf(const QObject* o)
{
    if (!o)
        return nullptr;
    auto* c = qobject_cast<Control*>(o->property("zvControl").value<QObject*>());
    return c && c->alive() ? c : nullptr;
}

QString stripMnemonics(QString s)
{
    // "&&" is parked as \x01 so removing the single & keeps a literal ampersand: "Save && &Quit"
    // becomes "Save & Quit".
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    return s.trimmed();
}

// Kinds whose widget is Qt's own control, read by Qt's own accessibility:
// they are given their name as the widget's accessible name.
bool namedThroughWidget(Kind k)
{
    switch (k) {
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::ComboBox:
    case Kind::HScroll:
    case Kind::TabStrip:
    case Kind::ListView:
    case Kind::ProgressBar:
    case Kind::DriveList:
    case Kind::DirList:
    case Kind::FileList:
        return true;
    default:
        return false;
    }
}

// True when the centre of inner lies in outer's rectangle, edges included. Both are read in their
// own left/top values, so callers compare controls of one container.
bool within(const Control& inner, const Control& outer)
{
    const double cx = inner.left() + inner.width() / 2, cy = inner.top() + inner.height() / 2;
    return cx >= outer.left() && cx <= outer.left() + outer.width() && cy >= outer.top() && cy <= outer.top() + outer.height();
}

// A picture box lying on a command button of its container: the button's face.
Control* buttonUnderFace(const Control& c)
{
    if (c.kind() != Kind::PictureBox)
        return nullptr;
    for (Control* b : c.form().controls())
        if (b->alive() && b->kind() == Kind::Button && b->container() == c.container() && within(c, *b))
            return b;
    return nullptr;
}

// The first label lying on `c`: inside it as its container, or over it in
// the same container.
Control* labelOn(const Control& c)
{
    // When several labels qualify, form order decides.
    for (Control* l : c.form().controls())
        if (l->alive() && l->kind() == Kind::Label
            && (l->container() == &c || (l->container() == c.container() && within(*l, c))))
            return l;
    return nullptr;
}

// The label beside a control, in its container: left of it, above it or
// below it (and not much wider than it), within a short gap; the nearest
// wins.
Control* labelBeside(const Control& c)
{
    constexpr double kGap = 600; // twips
    Control* best = nullptr;
    double bestGap = std::numeric_limits<double>::max();
    const double l = c.left(), t = c.top(), r = l + c.width(), b = t + c.height();
    for (Control* x : c.form().controls()) {
        if (!x->alive() || x->kind() != Kind::Label || x->container() != c.container())
            continue;
        const double xl = x->left(), xt = x->top(), xr = xl + x->width(), xb = xt + x->height();
        // rowsMeet and columnsMeet test overlap of the vertical and horizontal spans.
        const bool rowsMeet = xt < b && xb > t;
        // A title over much more than the control (a window's heading) is
        // no label of it.
        const bool columnsMeet = xl < r && xr > l && x->width() <= 2 * c.width();
        double gap = std::numeric_limits<double>::max();
        // An overlap of up to 15 twips still counts as beside. Example: a control at left 1000 and
        // a label on its rows ending at 900 give gap 100. A label 100 below scores 101, so a label
        // 100 above wins.
        if (rowsMeet && xr <= l + 15)
            gap = l - xr; // left of it
        else if (columnsMeet && xb <= t + 15)
            gap = t - xb; // above
        else if (columnsMeet && xt >= b - 15)
            gap = xt - b + 1; // below: a label above is preferred at the same gap
        // Strict < keeps the first of equally near labels in form order; a label more than 600
        // twips away never names.
        if (gap <= kGap && gap < bestGap) {
            best = x;
            bestGap = gap;
        }
    }
    return best;
}

// A button prefers a label on a picture box lying on it (its face), then a label on itself. A
// picture box takes the button it faces, then a label on it, then a label beside it.
Control* findNamer(const Control& c)
{
    switch (c.kind()) {
    case Kind::Button:
        for (Control* x : c.form().controls())
            if (x->alive() && x->kind() == Kind::PictureBox && x->container() == c.container() && within(*x, c))
                if (Control* l = labelOn(*x))
                    return l;
        return labelOn(c);
    case Kind::PictureBox:
        if (Control* b = buttonUnderFace(c))
            return b;
        if (Control* l = labelOn(c))
            return l;
        return labelBeside(c);
    case Kind::Image:
        // A picture that chooses is named like a box; another one shows a
        // picture and is no control.
        if (!c.designRow().choosesFlag)
            return nullptr;
        [[fallthrough]];
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::ComboBox:
    case Kind::HScroll:
    case Kind::ListView:
    case Kind::ProgressBar:
    case Kind::DriveList:
    case Kind::DirList:
    case Kind::FileList:
        // A label beside wins over the enclosing frame, and a frame names only when it has a
        // caption.
        if (Control* l = labelBeside(c))
            return l;
        if (Control* f = c.container(); f && f->kind() == Kind::Frame && !f->caption().isEmpty())
            return f;
        return nullptr;
    default:
        return nullptr;
    }
}

// The namer is looked up only once and stored on the control, hence the const_cast. A namer that
// has since died reads as none, and no new search runs until accessibilityLoaded clears the flag.
Control* namerOf(const Control& c)
{
    if (!c.property(kNamerFound).toBool()) {
        auto& m = const_cast<Control&>(c);
        m.setProperty(kNamer, QVariant::fromValue(static_cast<QObject*>(findNamer(c))));
        m.setProperty(kNamerFound, true);
    }
    auto* n = qobject_cast<Control*>(c.property(kNamer).value<QObject*>());
    return n && n->alive() ? n : nullptr;
}

QString fileTitle(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString p = path;
    // Backslashes become slashes so Windows-style paths split on every platform:
    // "C:\anim\intro.swf" gives "intro".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).completeBaseName();
}

void sendNameChanged(QObject* o)
{
    // Nothing is built when no assistive client is active.
    if (!o || !QAccessible::isActive())
        return;
    QAccessibleEvent e(o, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

// States every control shares.
void controlStates(const QWidget* w, QAccessible::State& s, bool focusable)
{
    // A widget hidden behind a panel is reported invisible and offscreen as well, not only one
    // that is unshown.
    s.invisible = !reallyShown(w);
    s.offscreen = s.invisible;
    s.focusable = focusable && w->focusPolicy() != Qt::NoFocus;
    s.focused = w->hasFocus();
    s.disabled = !w->isEnabled();
}

// ---- windows -------------------------------------------------------------------

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        auto* w = static_cast<FormWindow*>(widget());
        // The form's caption comes first even when it is empty. The window title is used only for
        // a window without a form, and kText fills in either when it is empty.
        QString n = w->form() ? w->form()->caption() : w->windowTitle();
        if (n.isEmpty())
            n = w->property(kText).toString();
        return n;
    }
};

// The client area: its controls, the places of a grid replaced by the grid.
class ClientAccessible : public QAccessibleWidget {
public:
    explicit ClientAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    int childCount() const override { return static_cast<int>(kids().size()); }
    QAccessibleInterface* child(int i) const override
    {
        const auto k = kids();
        return i >= 0 && i < static_cast<int>(k.size()) ? k[static_cast<std::size_t>(i)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        const auto k = kids();
        const auto it = std::find(k.begin(), k.end(), c);
        return it == k.end() ? -1 : static_cast<int>(it - k.begin());
    }

private:
    std::vector<QAccessibleInterface*> kids() const
    {
        std::vector<QAccessibleInterface*> out;
        // The list is rebuilt on every call in widget-child order. A grid without a host stands as
        // its table, and a grid with a host adds nothing here. Top-level windows, menus and grid
        // places are left out.
        for (QObject* o : widget()->children()) {
            if (auto* g = qobject_cast<AccessibleGrid*>(o)) {
                if (!g->host())
                    if (QAccessibleInterface* t = g->table())
                        out.push_back(t);
                continue;
            }
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || qobject_cast<QMenu*>(w) || AccessibleGrid::isPlace(w))
                continue;
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
                out.push_back(i);
        }
        return out;
    }
};

// ---- controls drawn by the runtime ---------------------------------------------

// What every control's interface shares: the control it stands for, named
// by its caption (or the label that names it) and described by its tooltip.
class ControlWidgetAccessible : public QAccessibleWidget {
public:
    ControlWidgetAccessible(QWidget* w, QAccessible::Role role, Control* c) : QAccessibleWidget(w, role), control_(c) {}

    QString text(QAccessible::Text t) const override
    {
        // A control that has died reads as empty for every kind of text.
        if (!control_ || !control_->alive())
            return QString();
        if (t == QAccessible::Name)
            return accessibleNameOf(*control_);
        if (t == QAccessible::Description)
            return control_->toolTipText();
        return QAccessibleWidget::text(t);
    }

protected:
    // Guarded pointer: it turns null when the control is destroyed, which text() checks along with
    // alive().
    QPointer<Control> control_;
};

class ControlAccessible : public ControlWidgetAccessible {
public:
    ControlAccessible(QWidget* w, Control* c) : ControlWidgetAccessible(w, roleFor(*c), c) {}

    static QAccessible::Role roleFor(const Control& c)
    {
        switch (c.kind()) {
        case Kind::Label:
            return QAccessible::StaticText;
        case Kind::Frame:
            return QAccessible::Grouping;
        case Kind::StatusBar:
            return QAccessible::StatusBar;
        case Kind::TMaxAni:
        case Kind::ShockwaveFlash:
            return QAccessible::Animation;
        case Kind::Image:
        case Kind::PictureBox:
            // A picture that chooses reads as a button unless it is a button's face, which stays a
            // graphic so that the button alone is the stop.
            return c.designRow().choosesFlag && !buttonUnderFace(c) ? QAccessible::Button : QAccessible::Graphic;
        default:
            return QAccessible::Graphic;
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A face passes its clicks to its button: no stop of its own.
        const bool face = control_ && buttonUnderFace(*control_);
        controlStates(widget(), s, !face);
        return s;
    }
};

// Command buttons, options and check boxes.
class ButtonAccessible : public ControlWidgetAccessible {
public:
    ButtonAccessible(QAbstractButton* w, Control* c)
        : ControlWidgetAccessible(w,
                                  c->kind() == Kind::Option  ? QAccessible::RadioButton
                                  : c->kind() == Kind::Check ? QAccessible::CheckBox
                                                             : QAccessible::Button,
                                  c)
    {
    }

    // Options and checks report checkable and checked, and a check box in its partial state
    // reports mixed instead. Command buttons report pressed while held down.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        auto* b = static_cast<QAbstractButton*>(widget());
        controlStates(b, s, true);
        if (role() != QAccessible::Button) {
            s.checkable = true;
            if (auto* cb = qobject_cast<QCheckBox*>(b); cb && cb->checkState() == Qt::PartiallyChecked)
                s.checkStateMixed = true;
            else
                s.checked = b->isChecked();
        } else {
            s.pressed = b->isDown();
        }
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        // The press or toggle action is listed first and only while the button is enabled, ahead
        // of the widget's own actions.
        if (widget()->isEnabled())
            names << (role() == QAccessible::Button ? pressAction() : toggleAction());
        names << QAccessibleWidget::actionNames();
        return names;
    }
    void doAction(const QString& action) override
    {
        auto* b = static_cast<QAbstractButton*>(widget());
        // Either action name clicks the button, so a toggle request on a command button presses
        // it.
        if (b->isEnabled() && (action == pressAction() || action == toggleAction()))
            b->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* factory(const QString&, QObject* o)
{
    // Of non-widget objects, only an AccessibleGrid is answered; accessibleGridInterface gives
    // nothing for a grid that has a host.
    if (!o || !o->isWidgetType()) {
        if (auto* g = qobject_cast<AccessibleGrid*>(o))
            return accessibleGridInterface(g);
        return nullptr;
    }
    auto* w = static_cast<QWidget*>(o);
    // The host test comes first so that a host widget is answered as the table before any other
    // rule sees it.
    if (AccessibleGrid::ofHost(w))
        return accessibleGridInterface(w);
    if (auto* fw = qobject_cast<FormWindow*>(w))
        return new WindowAccessible(fw);
    // The client area is recognised as the FormWindow's client child.
    if (auto* fw = qobject_cast<FormWindow*>(w->parentWidget()); fw && fw->client() == w)
        return new ClientAccessible(w);
    Control* c = controlOf(w);
    // Only a control's own main widget gets an interface here. Its inner widgets and the kinds Qt
    // draws itself return nullptr and are left to Qt.
    if (!c || c->widget() != w || namedThroughWidget(c->kind()))
        return nullptr;
    switch (c->kind()) {
    case Kind::Button:
    case Kind::Option:
    case Kind::Check:
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return new ButtonAccessible(b, c);
        return nullptr;
    default:
        return new ControlAccessible(w, c);
    }
}

} // namespace

void installAccessibility()
{
    // A static flag makes repeated calls install the factory only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

QString accessibleNameOf(const Control& c)
{
    // The order is a window-given text, then kind-specific text, then the namer, then the
    // control's own caption.
    if (const QString given = c.property(kText).toString(); !given.isEmpty())
        return given;
    switch (c.kind()) {
    case Kind::StatusBar: {
        const auto& bar = static_cast<const StatusBarControl&>(c);
        QStringList parts;
        // Panels are numbered from 1. Visible, non-blank panels are joined, so "Ready" and "3
        // items" read "Ready, 3 items".
        for (int i = 1; i <= bar.panelCount(); ++i)
            if (bar.panelVisible(i) && !bar.panelText(i).trimmed().isEmpty())
                parts << bar.panelText(i).trimmed();
        return parts.join(QStringLiteral(", "));
    }
    case Kind::TMaxAni:
        if (const QString f = fileTitle(static_cast<const AnimationControl&>(c).fileAnimazione()); !f.isEmpty())
            return f;
        break;
    case Kind::ShockwaveFlash:
        if (const QString f = fileTitle(static_cast<const FlashControl&>(c).movie()); !f.isEmpty())
            return f;
        break;
    default:
        break;
    }
    if (Control* n = namerOf(c)) {
        // A button namer is itself named through accessibleNameOf, so a face's button reads the
        // label on the button or its face. Other namers give their caption without mnemonics.
        const QString from =
            n->kind() == Kind::Button || n->kind() == Kind::PictureBox ? accessibleNameOf(*n) : stripMnemonics(n->caption());
        if (!from.isEmpty())
            return from;
    }
    // This is used with no namer or an empty one; kinds without a caption read as "".
    return c.hasCaption() ? stripMnemonics(c.caption()) : QString();
}

void setAccessibleText(Control& c, const QString& text)
{
    c.setProperty(kText, text);
    // Qt-drawn kinds get the recomputed name set on their widget. The others only announce the
    // change, because their interface reads the name when asked.
    if (QWidget* w = c.widget()) {
        if (namedThroughWidget(c.kind()))
            w->setAccessibleName(accessibleNameOf(c));
        else
            sendNameChanged(w);
    }
}

void setAccessibleText(Form& f, const QString& text)
{
    // The window reads kText only when its caption is empty, so this name shows only then.
    if (QWidget* w = f.window()) {
        w->setProperty(kText, text);
        sendNameChanged(w);
    }
}

bool reallyShown(const QWidget* w)
{
    // A widget of zero width or height counts as not shown.
    if (!w || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
        return false;
    const auto* fw = qobject_cast<const FormWindow*>(w->window());
    // Panels are checked within the form's client area, or within the top-level window when that
    // is not a FormWindow.
    return !hiddenBehindPanel(w, fw ? fw->client() : w->window());
}

void accessibilityLoaded(Form& f)
{
    for (Control* c : f.controls()) {
        if (!c->alive())
            continue;
        // Clearing the flag makes namerOf search again against the finished control list.
        c->setProperty(kNamerFound, false);
        namerOf(*c);
        // Qt-drawn kinds need their name pushed onto the widget now, since this code is not asked
        // for it later.
        if (QWidget* w = c->widget(); w && namedThroughWidget(c->kind()))
            w->setAccessibleName(accessibleNameOf(*c));
    }
}

void accessibilityCaptionChanged(Control& changed)
{
    if (!changed.alive())
        return;
    QObject* self = &changed;
    for (Control* c : changed.form().controls()) {
        // Controls whose namer was never looked up are skipped; their name is worked out fresh
        // when first asked.
        if (!c->alive() || !c->widget() || !c->property(kNamerFound).toBool())
            continue;
        // Reached are the changed control itself and every control whose cached namer it is.
        const bool named = c == &changed || c->property(kNamer).value<QObject*>() == self;
        if (!named)
            continue;
        if (namedThroughWidget(c->kind()))
            c->widget()->setAccessibleName(accessibleNameOf(*c));
        else
            sendNameChanged(c->widget());
        // A face names its button in turn.
        if (c->kind() == Kind::PictureBox)
            if (Control* b = buttonUnderFace(*c))
                sendNameChanged(b->widget());
    }
}

void accessibilityNameChanged(Control& c)
{
    // Only the event is sent; the new text is read when the screen reader asks for it.
    if (c.alive())
        sendNameChanged(c.widget());
}

} // namespace zv
