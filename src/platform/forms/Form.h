#pragma once
// Windows of the program.
//
// How to write a window
// ---------------------
//   class FormAvvio : public FormOf<FormAvvio> {        // one instance: FormAvvio::get()
//   public:
//       FormAvvio() : FormOf("FormAvvio") {
//           onClick("Command1", [this] { Command1_Click(); });
//           onClick("Label2", [this](int Index) { Label2_Click(Index); });  // array: gets the index
//       }
//       Design design() const override {                 // controls in creation order, twips
//           return Design{
//               button("Command1").caption("&Avvio").at(2520, 5040, 3015, 1215).font("Comic Sans MS", 24, Bold),
//               image("Image1").at(600, 4920, 1335, 1215).stretch().picture("avvio.png"),
//               label("Label2", 1).caption("19/03/2005").at(5760, 5520, 2415, 495).centred().transparentBack(),
//               label("Label2", 0).caption("Zirvano").at(840, 360, 6255, 4095).centred(),
//               frame("Frame1").at(120, 120, 4095, 1815),
//               option("Option1", 0).in("Frame1").at(120, 1320, 3500, 375),   // inside Frame1
//               menu("mnuFile").caption("&File"), menu("mnuEsci").caption("&Esci").in("mnuFile"),
//           }.client(8520, 6630).caption("");
//       }
//   protected:
//       void Form_Load() override { ... }                // runs after the controls are built
//       void Form_Activate() override { ... }
//       void Form_Resize() override { ... }
//   private:
//       void Command1_Click() { FormMenu::get().show(); unload(); }
//       clsResize Ridimensionatore;                       // fields live for the whole run
//       ControlRef<> Image1_{*this, "Image1"};            // the controls the code uses
//       ControlArray<> Label2_{*this, "Label2"};
//   };
//   // It names itself once (static constexpr const char* kNome) and
//   // registerWindows() (src/Windows.cpp) lists it by type, so that
//   // Forms::byName finds it; open a window by its type wherever its library
//   // is reachable, by a name of services/Finestre.h from a library below.
//
// - Design rows (Design.h): label, button, image, pictureBox, frame, option,
//   checkBox, textBox, listBox, comboBox, hScroll, timer, shapeControl,
//   tabStrip, statusBar, listView, imageList, progressBar,
//   driveList, dirList, fileList, menu, animation (TMaxAni), flashMovie
//   (ShockwaveFlash); name and optional array index, then chained values:
//   .at(l,t,w,h) twips, .in("Frame1") / .in("Frame1", 0) container,
//   .caption, .font(name, size, Bold|Italic|Underline), .backColor/.foreColor
//   (colour references), .tag, .tip, .hidden(), .disabled(), .transparentBack(),
//   .centred(), .autoSize(), .stretch(), .picture(path), .mouseIcon(path),
//   .value, .range, .interval, .list({...}) (entries, tab captions, status
//   panels), .graphical(), .filePattern, .checked (menus). Window values:
//   Design{...}.client(w, h).caption("...").backColor(c).keyPreview().
// - The window's code reaches its controls through members that hold them
//   by name, found once at each load: ControlRef<T> one control (Image1_->
//   setVisible(true)), ControlArray<T> the members of an array (Label2_[1],
//   .member(i) nullptr for an index it lacks, .all() in index order, members
//   loaded at run time included). T is the kind's class (OptionControl) or
//   Control. A kind's own properties (Text, ListIndex and the entries,
//   Value, Min, Movie, Path, Checked, a menu item's entry, panels, tabs...)
//   are its class's alone: hold the control as that kind,
//   or reach it by a name known at run time with control<T>("Name"). A control that some windows sharing the code lack is held with
//   Presence::optional and is nullptr there (.ptr(), operator bool). Like
//   ctl(), reaching one loads the window when it is not loaded; .ifLoaded()
//   does not.
// - ctl("Name") / ctl("Name", index) give a control by a name known only at
//   run time (the language loader, the probe, the resizer, tests), loading
//   the window when it is not loaded; find() gives nullptr where ctl()
//   throws std::out_of_range. controls() lists them in creation order (menu
//   items included, members loaded at run time last); members("Name") lists
//   an array by index.
// - Handlers are registered once, in the constructor, by control name; a
//   handler of an array receives the Index, and any handler may leave the
//   index out.
// - Names are checked when the window loads: every handler's control, every
//   required ControlRef and ControlArray and every container of the design
//   (.in) must be a control of the design (containers: one built before), a
//   held control must be of the kind it is held as, and an array an array.
//   A name that is not is a fault of the program, written and counted as a caught error
//   (Dispatch.h), so that every test that loads the window fails; the
//   window goes on loading. Mouse handlers get (Index,) Button, Shift, X, Y in twips; key
//   handlers (Index,) int& KeyCode, int Shift / int& KeyAscii, by reference:
//   KeyAscii = 0 swallows the character, another value types that one;
//   KeyCode = 0 in the window's Form_KeyDown (KeyPreview) keeps the key from
//   the control's handler.
// - Arrays: loadControl("mnuLanguage", 3) creates member 3 as a copy of the
//   lowest member (hidden, but for menu items); unloadControl removes it.
// - show() loads when needed, shows and activates (Form_Activate runs when
//   the window becomes the program's active window, not when it already is);
//   showModal() returns once the window is unloaded or hidden, after the
//   window active before it has been activated again (its Form_Activate
//   runs in full). While shown modally the window is a dialog of the window
//   active before it, which the window system keeps it in front of.
// - unload() runs Form_Unload (Cancel = 1 keeps the window) and destroys the
//   controls; the Form object and its fields stay. Closing the window with
//   its title-bar button is an unload. From the end of Form_Unload on, no
//   handler of the window runs (the focus leaving a control raises nothing)
//   and nothing loads it again until the unload is over; the widgets are
//   deleted later, once no handler runs (Dispatch.h).
// - A handler that throws, called for a Qt event or signal, is stopped at
//   the runtime's dispatch: the error goes to standard error on one line
//   ("zirvano: caught error in ...") and the window goes on (Dispatch.h).
// - Input follows the toolkit's rules: a disabled control, or one inside a
//   disabled container, takes no mouse input; a list box clicks when its
//   selection changes, not on focus (ListBox.h); Enter and Space press the
//   focused button (CommandButton.h); a key acts once per press, in the
//   window that had the press, and a held key once (KeyRouter.h). An option
//   or a check box takes a click anywhere in its rectangle (OptionButton.h);
//   Tab goes round the shown, enabled controls in design order, past faces
//   of big buttons and controls behind an open panel, and a window opens
//   with the focus on the first of them (FormWindow, Widgets.h); a scroll
//   bar is a Tab stop moved by keys (ScrollBar.h); F10 and Alt + letter
//   open the menu bar (MenuBar.h); the focused control shows a mark three
//   pixels wide (FocusMark.h).
// - Width/Height/Left/Top are the outer size and place, ScaleWidth/
//   ScaleHeight the inner area below the menu bar, all in twips. Form_Resize
//   runs on every size change. A window given exactly the screen's place and
//   size also asks the window manager for the full-screen state.
// - Twips and colours: Units.h (twipsPerPixel, toPixels, screenWidthTwips,
//   roundHalfEven) and Color.h (toQColor, the one reference conversion).
// - Tests: tests/support/TestHooks.h (click, pressKey, typeText, tick,
//   whenModal, ...), setScreenSizeOverride (Units.h), Forms::unloadAll().
#include "platform/forms/Control.h"
#include "platform/forms/Design.h"
#include "platform/forms/Event.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

class QWidget;
class QMenuBar;

namespace zv {

class HeldControl;
class FormWindow;

// Window states.
enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Key codes and shift flags of key and mouse handlers.
enum KeyCodes : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};
enum ShiftFlags : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// The toolkit's Shift argument (vbShiftMask | vbCtrlMask | vbAltMask) and
// Button argument (vbLeftButton | vbRightButton | vbMiddleButton) of Qt's.
int shiftFlags(Qt::KeyboardModifiers m);
int buttonFlags(Qt::MouseButtons b);

struct Handlers {
    QString control; // the name as the window registered it
    std::function<void(int)> click, dblClick, change, scroll, timer, gotFocus, lostFocus;
    std::function<void(int, int, int, double, double)> mouseDown, mouseMove, mouseUp;
    std::function<void(int, int&, int)> keyDown, keyUp;
    std::function<void(int, int&)> keyPress;
};

class Form {
public:
    explicit Form(const QString& name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }
    virtual Design design() const { return {}; }

    // Life cycle.
    void load();
    bool unload(); // false when Form_Unload cancelled
    void show();
    // Shows this window in place of `leaving`, which is hidden as soon as
    // this one is on the screen and before this one's activation runs: an
    // activation may wait, handling events, and the window left behind must
    // not take the activation back meanwhile. `leaving` stays as it is when
    // this window does not come up, and is shown again when this one goes
    // away during its activation without showing it.
    void showInPlaceOf(Form& leaving);
    void showModal();
    void hide();
    bool isLoaded() const { return loaded_; }
    bool isShown() const;
    bool isModal() const { return modalDepth_ > 0; }
    // Makes this the program's active window (runs Form_Activate unless it
    // already is the active one).
    void activate();
    static Form* activeForm();

    // Window properties.
    QString caption() const;
    void setCaption(const QString& c);
    QString tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }
    ColorRef backColor() const { return back_; }
    void setBackColor(double ref);
    ColorRef foreColor() const { return fore_; }
    void setForeColor(double ref) { fore_ = normaliseColorRef(ref); }
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool k) { keyPreview_ = k; }
    int mousePointer() const { return pointer_; }
    void setMousePointer(int p);
    void setMouseIcon(const QPixmap& icon);
    QPixmap mouseIcon() const { return mouseIcon_; }
    int windowState() const;
    void setWindowState(int s);

    // Outer geometry (frame, title and menu bar included) and inner area, twips.
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void move(double l, double t, double w, double h);
    double scaleWidth() const;
    double scaleHeight() const;
    // Freezes and thaws the drawing of the window (nested calls allowed).
    void freezeDrawing(bool freeze);

    // Controls.
    Control& ctl(const QString& name, int index = -1);
    Control* find(const QString& name, int index = -1) const;
    // ctl() of a control of kind T; one of another kind throws
    // std::invalid_argument.
    template <class T> T& control(const QString& name, int index = -1)
    {
        if (auto* c = dynamic_cast<T*>(&ctl(name, index)))
            return *c;
        throw std::invalid_argument(QStringLiteral("%1: %2 is another kind of control").arg(name_, name).toStdString());
    }
    std::vector<Control*> controls() const;                   // creation order
    std::vector<Control*> members(const QString& name) const; // ascending index
    bool isArray(const QString& name) const;
    Control& loadControl(const QString& name, int index);
    void unloadControl(const QString& name, int index);
    // Whether the point (x, y), in twips of `container`'s area (nullptr: the
    // window's client area) as its mouse handlers receive it, lies on a
    // visible control placed directly in it, where that control is drawn.
    // A move a control leaves to its container (a button with no mouse
    // button down) reaches the container's handler there.
    bool overControlIn(const Control* container, double x, double y) const;

    // Handlers, by control name (see the header comment).
    template <class F> void onClick(const QString& n, F f) { handlers(n).click = idx(std::move(f)); }
    template <class F> void onDblClick(const QString& n, F f) { handlers(n).dblClick = idx(std::move(f)); }
    template <class F> void onChange(const QString& n, F f) { handlers(n).change = idx(std::move(f)); }
    template <class F> void onScroll(const QString& n, F f) { handlers(n).scroll = idx(std::move(f)); }
    template <class F> void onTimer(const QString& n, F f) { handlers(n).timer = idx(std::move(f)); }
    template <class F> void onGotFocus(const QString& n, F f) { handlers(n).gotFocus = idx(std::move(f)); }
    template <class F> void onLostFocus(const QString& n, F f) { handlers(n).lostFocus = idx(std::move(f)); }
    template <class F> void onMouseDown(const QString& n, F f) { handlers(n).mouseDown = mouse(std::move(f)); }
    template <class F> void onMouseMove(const QString& n, F f) { handlers(n).mouseMove = mouse(std::move(f)); }
    template <class F> void onMouseUp(const QString& n, F f) { handlers(n).mouseUp = mouse(std::move(f)); }
    template <class F> void onKeyDown(const QString& n, F f) { handlers(n).keyDown = key(std::move(f)); }
    template <class F> void onKeyUp(const QString& n, F f) { handlers(n).keyUp = key(std::move(f)); }
    template <class F> void onKeyPress(const QString& n, F f) { handlers(n).keyPress = keyAscii(std::move(f)); }

    // Whether a handler acts on the control's input (a click, a double
    // click, a change, a key or a mouse button), as the program registered it.
    bool acts(const QString& controlName) const;
    // Whether a handler takes the control's keys (key down, up or press).
    bool takesKeys(const QString& controlName) const;

    // The window while loaded.
    QWidget* window() const;
    QWidget* clientArea() const;

    // The runtime's own use.
    void fire(Event e, Control& c);
    void fireMouse(Event e, Control* c, int button, int shift, double x, double y);
    bool fireKey(Event e, Control* c, int& code, int shift);
    void fireKeyPress(Control* c, int& ascii);
    void windowResized();
    void windowCloseRequested(bool& accept);
    void windowActivatedBySystem();
    void clientMouse(int kind, int button, int shift, double x, double y); // 0 click, 1 move

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_Click() {}
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y)
    {
        (void)Button;
        (void)Shift;
        (void)X;
        (void)Y;
    }

private:
    void showWindow(Form* leaving);
    Handlers& handlers(const QString& name);
    const Handlers* handlersFor(const QString& name) const;
    template <class F> static std::function<void(int)> idx(F f)
    {
        if constexpr (std::is_invocable_v<F&, int>)
            return f;
        else
            return [f](int) mutable { f(); };
    }
    template <class F> static std::function<void(int, int, int, double, double)> mouse(F f)
    {
        if constexpr (std::is_invocable_v<F&, int, int, int, double, double>)
            return f;
        else
            return [f](int, int b, int s, double x, double y) mutable { f(b, s, x, y); };
    }
    template <class F> static std::function<void(int, int&, int)> key(F f)
    {
        if constexpr (std::is_invocable_v<F&, int, int&, int>)
            return f;
        else
            return [f](int, int& k, int s) mutable { f(k, s); };
    }
    template <class F> static std::function<void(int, int&)> keyAscii(F f)
    {
        if constexpr (std::is_invocable_v<F&, int, int&>)
            return f;
        else
            return [f](int, int& k) mutable { f(k); };
    }
    void buildControls(const Design& d);
    Control* createControl(const ControlSpec& designRow);
    void checkNames(const Design& d);
    void applyFullScreenWish();
    bool standOver(Form* owner);
    void restack();
    void teardown();

    QString name_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;       // the widgets are being taken down
    bool inUnloadHandler_ = false; // Form_Unload runs
    bool inLoadHandler_ = false;   // Form_Load runs
    bool showAfterLoad_ = false;   // a show was asked while Form_Load ran
    int modalDepth_ = 0;
    FormWindow* window_ = nullptr;
    std::vector<Control*> controls_;
    std::map<QString, Handlers> handlers_;
    QString tag_, caption_;
    ColorRef back_ = vbButtonFace, fore_ = vbWindowText;
    bool keyPreview_ = false;
    int pointer_ = vbDefault;
    QPixmap mouseIcon_;
    int state_ = vbNormal;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0; // outer, twips (model)
    int freeze_ = 0;
    std::function<void()> modalExit_;
    std::vector<ControlSpec> building_;
    std::vector<HeldControl*> held_;
    friend class FormWindow;
    friend class Control;
    friend class HeldControl;
};

// Whether a control the window holds must be in its design. A window that
// shares its code with others (the boards, the editors) holds a control that
// some of them lack as optional: it is then nullptr there, and a misspelt
// name is still a fault wherever the control is required.
enum class Presence { required, optional };

// What the window holds by name: the controls of ControlRef and ControlArray,
// found once at each load (checkNames) and forgotten at the unload.
class HeldControl {
public:
    HeldControl(const HeldControl&) = delete;
    HeldControl& operator=(const HeldControl&) = delete;
    const QString& name() const { return name_; }

protected:
    HeldControl(Form& form, const QString& name, int index, Presence presence);
    virtual ~HeldControl();
    // Loads the window when it is not loaded, as ctl() does (a reference
    // made while the window is loaded finds its control(s) then).
    void ensureLoaded() const
    {
        if (!bound_)
            bindLate();
    }
    // "Name" or "Name(index)", for the messages.
    QString label(int index) const;
    [[noreturn]] void missing(int index) const;

    Form& form_;
    QString name_;
    int index_;
    Presence presence_;
    bool bound_ = false; // found at the window's load, until its unload

private:
    // Finds the control(s) in the loaded window; the fault found, or "".
    virtual QString bind() = 0;
    virtual void release() = 0;
    // A member loaded or unloaded at run time.
    virtual void added(Control&) {}
    virtual void removed(Control&) = 0;
    void bindLate() const;
    friend class Form;
};

// The kind a held control must be of: a control of the design that is
// another kind is a fault at load, as a name that is none.
template <class T> QString heldKindFault(const QString& what, Control* c)
{
    static_assert(std::is_base_of_v<Control, T>);
    if constexpr (std::is_same_v<T, Control>)
        return {};
    else
        return dynamic_cast<T*>(c) ? QString() : QStringLiteral("%1 is held by the window as another kind of control").arg(what);
}

// One control of the window held by name (see the header comment), of kind
// T: a control of the design that is not a T is a fault at load. Like ctl(),
// it loads the window when it is not loaded; an optional control that the
// design lacks reads as nullptr (ptr(), operator bool), and reaching it
// through get() throws std::out_of_range as ctl() does.
template <class T = Control> class ControlRef : public HeldControl {
public:
    ControlRef(Form& form, const QString& name, int index = -1, Presence presence = Presence::required)
        : HeldControl(form, name, index, presence)
    {
    }
    ControlRef(Form& form, const QString& name, Presence presence) : HeldControl(form, name, -1, presence) {}

    T* ptr() const
    {
        ensureLoaded();
        return found_;
    }
    T& get() const
    {
        if (T* c = ptr())
            return *c;
        missing(index_);
    }
    explicit operator bool() const { return ptr() != nullptr; }
    // The control while the window is loaded, without loading it: nullptr
    // when the window is not loaded or lacks it.
    T* ifLoaded() const
    {
        if (bound_)
            return found_;
        Control* c = form_.find(name_, index_);
        return c && heldKindFault<T>(name_, c).isEmpty() ? static_cast<T*>(c) : nullptr;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    operator T&() const { return get(); }

private:
    QString bind() override
    {
        Control* c = form_.find(name_, index_);
        found_ = nullptr;
        if (!c)
            return presence_ == Presence::required
                       ? QStringLiteral("%1 is held by the window but is no control of it").arg(label(index_))
                       : QString();
        const QString fault = heldKindFault<T>(label(index_), c);
        if (fault.isEmpty())
            found_ = static_cast<T*>(c);
        return fault;
    }
    void release() override { found_ = nullptr; }
    void added(Control& c) override
    {
        if (c.index() == index_ && heldKindFault<T>(name_, &c).isEmpty())
            found_ = static_cast<T*>(&c);
    }
    void removed(Control& c) override
    {
        if (found_ == &c)
            found_ = nullptr;
    }
    T* found_ = nullptr;
};

// The members of a control array held by name, of kind T, found once at each
// load and kept as members are loaded and unloaded at run time. A required
// array must have a member in the design; a name that is a single control is
// a fault too. Like ctl(), it loads the window when it is not loaded.
template <class T = Control> class ControlArray : public HeldControl {
public:
    ControlArray(Form& form, const QString& name, Presence presence = Presence::required) : HeldControl(form, name, -1, presence)
    {
    }

    // Member `index`; one the array does not have throws std::out_of_range
    // as ctl() does.
    T& operator[](int index) const
    {
        if (T* c = member(index))
            return *c;
        missing(index);
    }
    // Member `index`, or nullptr when the array has none of that index.
    T* member(int index) const
    {
        ensureLoaded();
        return index >= 0 && index < int(members_.size()) ? members_[std::size_t(index)] : nullptr;
    }
    // The members by ascending index.
    std::vector<T*> all() const
    {
        ensureLoaded();
        std::vector<T*> out;
        for (T* c : members_)
            if (c)
                out.push_back(c);
        return out;
    }
    // Whether the window has the array (an optional one may lack it).
    explicit operator bool() const { return !all().empty(); }

private:
    QString bind() override
    {
        members_.clear();
        if (form_.find(name_, -1))
            return QStringLiteral("%1 is held by the window as a control array but is a single control").arg(name_);
        const std::vector<Control*> found = form_.members(name_);
        if (found.empty())
            return presence_ == Presence::required ? QStringLiteral("%1 is held by the window but is no control of it").arg(name_)
                                                   : QString();
        for (Control* c : found) {
            const QString fault = heldKindFault<T>(label(c->index()), c);
            if (!fault.isEmpty()) {
                members_.clear();
                return fault;
            }
            put(*c);
        }
        return {};
    }
    void release() override { members_.clear(); }
    void added(Control& c) override
    {
        if (c.index() >= 0 && heldKindFault<T>(name_, &c).isEmpty())
            put(c);
    }
    void removed(Control& c) override
    {
        for (T*& m : members_)
            if (m == &c)
                m = nullptr;
    }
    void put(Control& c)
    {
        const auto i = std::size_t(c.index());
        if (members_.size() <= i)
            members_.resize(i + 1, nullptr);
        members_[i] = static_cast<T*>(&c);
    }
    std::vector<T*> members_; // by index; nullptr where the array has no member
};

// The registry of windows by class name.
class Forms {
public:
    // The one instance of the named window class (created on first use).
    // A name no class has is a fault of the program: counted as a caught
    // error (Dispatch::fault), and the result is nullptr.
    static Form* byName(const QString& name);
    // Whether a window of that name exists or is registered.
    static bool has(const QString& name);
    // Every window created so far.
    static std::vector<Form*> all();
    static void registerFactory(const QString& name, std::function<Form&()> get);
    // The names of the registered window classes, in alphabetical order.
    static QStringList registeredNames();
    // Tests: unloads every loaded window and forgets the active window.
    static void unloadAll();
};

// Base of a window class: one instance per class, reached by get(). Base is
// Form, or a window class that several windows share (a board, an editor).
template <class T, class Base = Form> class FormOf : public Base {
public:
    using Base::Base;
    static T& get()
    {
        static T* instance = new T(); // lives for the whole run
        return *instance;
    }
};

} // namespace zv
