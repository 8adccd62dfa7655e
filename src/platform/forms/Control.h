#pragma once
// One control of a loaded window. Controls exist while their window is
// loaded; after an unload the object may linger briefly, "dead": every
// property then reads as empty and setting it does nothing.
//
// Control holds what every control has (place, colours, font, caption,
// Enabled, Visible, Tag, pointer, z-order, focus, handlers). Each kind, or
// family of kinds, is a subclass in a file of its own that builds its widget
// and gives the properties of its kind (ButtonControls.h, TextControls.h,
// ListControls.h, RangeControls.h, BarControls.h, ListViewControls.h,
// PictureControls.h, StaticControls.h, TimerControl.h, MenuControl.h);
// makeControl() makes the one a design row names. The other properties of a
// kind are its class's alone (text, list entries, values and ranges, tabs,
// panels, image lists and list views, paths, menu checks, animations,
// movies, timers, shapes): a window holds such a control by its kind
// (ControlRef<TextBoxControl>, Form::control<T>), and the compiler refuses
// the property on another kind. Code that meets controls of every kind (the
// probe) asks the family classes below (HasText, HasList, HasValue); a
// control reached by a name known only at run time as a kind it is not is
// refused before any property is used (Form::control<T> throws, a held
// control is a fault at load: Form.h).
//
// Geometry is in twips (doubles) relative to the container's inner area.
// Setting a value from code that runs a handler (an option's or a check
// box's Value, a list's or combo's ListIndex, a scroll bar's Value, a text
// box's Text, a folder/drive list's Path/Drive, a tab strip's selection)
// runs it exactly when the value really changes; so does a scroll bar's
// new Min or Max that moves its value to the bound.
#include "platform/forms/Color.h"
#include "platform/forms/Design.h"
#include "platform/forms/Event.h"
#include "platform/forms/KindTraits.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zv {

class Form;
class Control;

// The control a design row names, of the class of its kind, owned by `owner`.
Control* makeControl(Form& form, const ControlSpec& designRow, QObject* owner);

class Control : public QObject {
    Q_OBJECT
public:
    ~Control() override;

    // Identity.
    Kind kind() const { return kind_; }
    const KindTraits& traits() const { return kindTraits(kind_); }
    const QString& name() const { return name_; }
    int index() const { return index_; } // -1 when not in an array
    bool isArrayMember() const { return index_ >= 0; }
    Form& form() const { return form_; }
    Control* container() const { return container_; }
    bool alive() const { return alive_; }
    // Controls that have a place (not timers, menu items, image lists).
    bool hasPosition() const { return traits().hasPosition; }
    // Whether the kind has a caption (labels, buttons, options, check boxes,
    // frames, menu items).
    bool hasCaption() const { return traits().hasCaption; }

    // Geometry, twips.
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void move(double l, double t, double w, double h);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    QString tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }
    QString caption() const { return caption_; }
    void setCaption(const QString& c);
    QString toolTipText() const { return toolTip_; }
    void setToolTipText(const QString& t);

    // Colours, as references (see Color.h).
    ColorRef backColor() const { return back_; }
    void setBackColor(double ref);
    ColorRef foreColor() const { return fore_; }
    void setForeColor(double ref);
    int backStyle() const { return transparent_ ? 0 : 1; }
    void setBackStyle(int s);
    int borderStyle() const { return border_; }
    void setBorderStyle(int s);

    // Font.
    QString fontName() const { return fontFamily_; }
    void setFontName(const QString& n);
    double fontSize() const { return fontPoints_; }
    void setFontSize(double points);
    bool fontBold() const { return bold_; }
    void setFontBold(bool b);
    bool fontItalic() const { return italic_; }
    void setFontItalic(bool b);
    bool fontUnderline() const { return underline_; }
    void setFontUnderline(bool b);
    // The font the control draws its text in, as its name, size and style
    // make it.
    QFont font() const;

    int alignment() const { return alignment_; }
    void setAlignment(int a);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);

    // Mouse pointer: vbDefault, vbArrow, vbHourglass, vbCustom (uses MouseIcon).
    int mousePointer() const { return pointer_; }
    void setMousePointer(int p);
    QPixmap mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    void setMouseIcon(const QString& path);

    // 0: to the front, 1: to the back.
    void zOrder(int position = 0);
    void setFocus();
    bool hasFocus() const;
    // Repaints; file and folder lists read their folder again.
    virtual void refresh();

    // Pictures (images, picture boxes, buttons): a file path; "" clears.
    // Shows the picture of `path` (none for an empty path). False when the
    // file cannot be shown, known at once for a file that is missing, no
    // regular file, too large, or small and unreadable. A larger file is
    // decoded on a worker thread: the control shows no picture until it is
    // there, and `onFailure` runs on the window's thread if it turns out
    // unreadable, unless another picture was given to the control meanwhile.
    bool loadPicture(const QString& path, std::function<void()> onFailure = {});
    void setPicture(const QPixmap& p);
    QPixmap picture() const { return picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool s);

    // The widget while loaded (nullptr for timers, menu items, image lists).
    QWidget* widget() const { return widget_; }
    // The runtime's own use.
    void build(QWidget* parentWidget, Control* container);
    void kill();
    void retire();
    void copyDesignFrom(const Control& other);
    const ControlSpec& designRow() const { return spec_; }
    bool isLightweight() const { return traits().lightweight; }

protected:
    Control(Form& form, const ControlSpec& designRow, QObject* owner);

    // Hooks of the kinds. The widget of the kind (nullptr for none), built
    // from the design row; called once, while the window loads.
    virtual QWidget* createWidget(QWidget* parent) = 0;
    // After the widget has its place, font and colours: connects its
    // signals to the handlers.
    virtual void wireSignals() {}
    // Stops what runs by itself (timers, animations, movies) on unload.
    virtual void stopActivity() {}
    // A loaded array member takes the lowest member's values of its kind.
    virtual void copyKindDesign(const Control&) {}
    virtual void applyColours() {}
    virtual void applyCaption() {}
    virtual void applyPicture() {}
    virtual void applyBorder() {}
    virtual void applyAlignment() {}
    virtual void applyGeometry();
    virtual void enabledChanged(bool was);
    // After Visible changed on a live control (menu items show or hide
    // their entry).
    virtual void visibleChanged() {}
    // The control is unloaded from a loaded window: takes away what the kind
    // keeps outside its widget (a menu item's entry and menu).
    virtual void retireParts() {}
    virtual void fitToCaption() {}
    // The mouse pressed on the control gives it the focus (picture boxes,
    // images that choose).
    virtual bool focusOnPress() const { return false; }
    // A control whose widget does not take the mouse (see KindTraits) sees
    // the event after the runtime has made its Click (Flash movies).
    virtual void passMouseEvent(QEvent*) {}

    // Reads a picture file named as the design and the windows name them
    // (relative to the program folder, Windows form, any case).
    static QString resolvePicturePath(const QString& path);
    // Palette of labels, options, check boxes: BackColor fills the box
    // unless it is transparent.
    void applyBoxPalette(bool buttonBox);
    // BackColor as the Window colour behind what the widget paints, filled
    // or not.
    void applyBackFill(bool fill);
    // Palette of the kinds drawn on the window's colours.
    void applyTextPalette();

    template <class W> W* widgetAs() const { return static_cast<W*>(widget_.data()); }
    bool live() const { return widget_ && alive_; }

    void fire(Event event);
    void fireFromEvent(Event event);
    QString handlerName(Event event) const;
    void keepFocusInView();

    // Runs the body with the control's own change signals ignored.
    struct Quiet {
        explicit Quiet(int& counter) : c(counter) { ++c; }
        ~Quiet() { --c; }
        int& c;
    };
    // Runs a handler of the control's own widget (a signal), unless code
    // changes the value itself.
    void fireFromWidget(Event event)
    {
        if (suppress_ == 0 && alive_)
            fireFromEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

    Form& form_;
    ControlSpec spec_;
    QPointer<QWidget> widget_;
    int suppress_ = 0; // > 0 while code changes a value itself
    bool alive_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true, enabled_ = true;
    QString caption_;
    ColorRef back_ = 0, fore_ = 0;
    bool transparent_ = false;
    int border_ = 0;
    QString fontFamily_;
    double fontPoints_ = 8.25;
    bool bold_ = false, italic_ = false, underline_ = false;
    int alignment_ = 0;
    bool autoSize_ = false, stretch_ = false;
    QPixmap picture_;
    quint64 pictureGiven_ = 0; // counts the pictures given, so a late decode knows it is stale
    Control* container_ = nullptr;

private:
    void applyFont();
    void applyCursor();

    Kind kind_;
    QString name_;
    int index_;
    QString tag_, toolTip_;
    int pointer_ = vbDefault;
    QPixmap mouseIcon_;
    QPoint pressPos_;
    bool pressed_ = false;
};

// The Value of the kinds that have one: options (true/false as 1/0), check
// boxes (0, 1, 2), scroll bars and progress bars. A window holds such a
// control by its kind; code that meets controls of every kind (the probe)
// asks dynamic_cast<const HasValue*>.
class HasValue {
public:
    virtual int value() const = 0;
    virtual void setValue(int v) = 0;

protected:
    HasValue() = default;
    HasValue(const HasValue&) = default;
    HasValue& operator=(const HasValue&) = default;
    ~HasValue() = default;
};

// The Text of the kinds that have one: text boxes and combos (an editable
// combo's text; in style 2 setting it does nothing). Change runs when code
// really changes it. A window holds such a control by its kind; code that
// meets controls of every kind (the probe) asks dynamic_cast<const HasText*>.
class HasText {
public:
    virtual QString text() const = 0;
    virtual void setText(const QString& t) = 0;

protected:
    HasText() = default;
    HasText(const HasText&) = default;
    HasText& operator=(const HasText&) = default;
    ~HasText() = default;
};

// The entries of the kinds that have them: list boxes, combos (and drive
// lists), file lists, folder lists and list views. ListIndex is the chosen
// entry (-1: none); setting it from code runs Click exactly when it really
// changes (a folder list's Change, a drive list's). A window holds such a
// control by its kind; code that meets controls of every kind (the probe)
// asks dynamic_cast<const HasList*>.
class HasList {
public:
    virtual int listIndex() const = 0;
    virtual void setListIndex(int i) = 0;
    virtual int listCount() const = 0;
    virtual QString list(int i) const = 0;
    // Inserts `item` before entry `at` (-1 or past the end: at the end).
    virtual void addItem(const QString& item, int at = -1) = 0;
    virtual void removeItem(int i) = 0;
    // Loses every entry.
    virtual void clear() = 0;

protected:
    HasList() = default;
    HasList(const HasList&) = default;
    HasList& operator=(const HasList&) = default;
    ~HasList() = default;
};

} // namespace zv
