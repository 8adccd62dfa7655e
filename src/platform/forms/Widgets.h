#pragma once
// Widgets behind the control kinds that Qt has no exact match for, and the
// window of a form. Internal to the forms runtime.
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <vector>

class QKeyEvent;

namespace zv {

class Form;
class MenuBar;

// The top-level window of a loaded form: an optional menu bar over the
// client area where the controls stand. The form unloading it (or going
// itself) cuts the link first: from then on the window's events reach no
// form, however long the window lingers before it is deleted.
// Whether a shown frame or picture box, stacked above `w` or above one of
// its containers up to `top`, covers the whole of it (an open panel).
bool hiddenBehindPanel(const QWidget* w, const QWidget* top);

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form& form);
    Form* form() const { return form_; }
    void detach() { form_ = nullptr; }
    MenuBar* menuBar(); // created on first use
    bool hasMenuBar() const;
    // A key pressed in the window that opens the menu bar (MenuBar.h).
    bool menuKey(const QKeyEvent& e);
    int menuBarHeight() const; // pixels, 0 without a visible menu bar
    QWidget* client() const { return client_; }
    void layoutChildren();

    // Tab stops, in the order the controls were created: a control that
    // takes the focus by Tab, enabled and shown (its containers too), not
    // the face of a big button (a picture box lying on a button) and not
    // hidden behind an open panel (a frame or picture box shown over the
    // whole of it). An option group is one stop, entered at its chosen
    // option (at its first when none is chosen; the arrows move inside
    // it), and a control with no keyboard action (a picture box whose keys
    // no handler takes) is none.
    bool isTabStop(QWidget* w) const;
    // The Tab stop after (or before) `from`, going round; nullptr when none.
    QWidget* nextTabStop(QWidget* from, bool forward) const;
    // Gives the focus to the first Tab stop, when no control has it.
    void focusFirstTabStop();
    // A panel shown or brought to the front over the control that has the
    // focus: the focus goes on to the next Tab stop, so that no key acts
    // on a control the user cannot see.
    void focusOutFromBehindPanels();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The focus could go there: a control that takes the focus by Tab,
    // enabled, shown, no face, not behind a panel.
    bool canTakeTab(QWidget* w) const;
    // The option where Tab enters its group.
    bool entersGroup(QWidget* option) const;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form* form_;
    MenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    bool pressed_ = false;
};

// A painted control: frames (border and caption), picture boxes and images
// (picture, stretched or at the top left), labels drawn by QLabel elsewhere.
class PaintedBox : public QWidget {
    Q_OBJECT
public:
    enum class Role { Frame, PictureBox, Image };
    PaintedBox(Role role, QWidget* parent);
    void setCaption(const QString& c)
    {
        caption_ = c;
        update();
    }
    void setBorder(int b)
    {
        border_ = b;
        update();
    }
    void setPicture(const QPixmap& p)
    {
        picture_ = p;
        update();
    }
    void setStretch(bool s)
    {
        stretch_ = s;
        update();
    }
    void setFill(bool fill, const QColor& c)
    {
        fill_ = fill;
        back_ = c;
        update();
    }
    void setTextColor(const QColor& c)
    {
        fore_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Role role_;
    QString caption_;
    int border_ = 0;
    QPixmap picture_;
    bool stretch_ = false, fill_ = true;
    QColor back_, fore_;
};

// Shapes; they take no mouse input.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    explicit ShapeWidget(QWidget* parent);
    int shape = 0;       // 0 rectangle, 1 square, 2 oval, 3 circle, 4/5 rounded
    int borderStyle = 1; // 0 none
    int borderWidth = 1; // pixels
    QColor borderColor, fillColor, backColor;
    int fillStyle = 1;   // 0 solid, 1 transparent
    bool opaque = false; // BackStyle 1

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One panel of a status bar; a width of -1 takes what the text needs.
struct StatusPanel {
    QString text;
    QPixmap picture;
    bool visible = true;
    int width = -1;
};

// A status bar: panels with a picture and a text, laid out from the left.
class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarWidget(QWidget* parent);
    using Panel = StatusPanel;
    std::vector<Panel> panels;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
