#pragma once
// One control of a loaded window. Controls exist while their window is
// loaded; after an unload the object may linger briefly, "dead": every
// property then reads as empty and setting it does nothing.
//
// Geometry is in twips (doubles) relative to the container's inner area.
// Setting a value from code that runs a handler (an option's or a check
// box's Value, a list's or combo's ListIndex, a scroll bar's Value, a text
// box's Text, a folder/drive list's Path/Drive, a tab strip's selection)
// runs it exactly when the value really changes; so does a scroll bar's
// new Min or Max that moves its value to the bound.
#include "platform/forms/Color.h"
#include "platform/forms/Design.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>


class QScrollBar;

namespace zv {

class Form;
class FlashPlayer;
class PictureAnimation;

class Control : public QObject {
    Q_OBJECT
public:
    Control(Form& form, const ControlSpec& designRow, QObject* owner);
    ~Control() override;

    // Identity.
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }             // -1 when not in an array
    bool isArrayMember() const { return index_ >= 0; }
    Form& form() const { return form_; }
    Control* container() const { return container_; }
    bool alive() const { return alive_; }
    // Controls that have a place (not timers, menu items, image lists, lines).
    bool hasPosition() const;
    bool isLine() const { return kind_ == Kind::Line; }
    // Whether the kind has a caption (labels, buttons, options, check boxes,
    // frames, menu items).
    bool hasCaption() const;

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
    // Lines: the two end points.
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);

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
    QString fontName() const;
    void setFontName(const QString& n);
    double fontSize() const;
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool b);
    bool fontItalic() const;
    void setFontItalic(bool b);
    bool fontUnderline() const;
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

    // Pictures (images, picture boxes, buttons): a file path; "" clears.
    bool loadPicture(const QString& path);
    void setPicture(const QPixmap& p);
    QPixmap picture() const { return picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool s);

    // Options (true/false as 1/0), check boxes (0, 1, 2), scroll bars,
    // progress bars.
    int value() const;
    void setValue(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int v);
    void setMax(int v);
    int smallChange() const { return smallChange_; }
    int largeChange() const { return largeChange_; }
    void setSmallChange(int v);
    void setLargeChange(int v);

    // Text boxes and editable combos.
    QString text() const;
    void setText(const QString& t);

    // List boxes, combos, file lists, folder lists.
    int listIndex() const;
    void setListIndex(int i);
    int listCount() const;
    QString list(int i) const;
    void addItem(const QString& item, int at = -1);
    void removeItem(int i);
    void clear();

    // Timers.
    int interval() const { return interval_; }
    void setInterval(int ms);
    // While `idle` holds, a tick has nothing to do and runs no handler at
    // all: no lookup, no dispatch (a focus timer that finds the focus where
    // it belongs). The test runs on every tick, so it must be cheap.
    void setTimerIdleWhile(std::function<bool()> idle) { timerIdle_ = std::move(idle); }

    // Shapes.
    ColorRef borderColor() const { return borderColor_; }
    void setBorderColor(double ref);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    ColorRef fillColor() const { return fillColor_; }
    void setFillColor(double ref);
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    int shape() const { return shape_; }
    void setShape(int s);

    // Tab strips: tabs numbered from 1 as in the toolkit.
    int tabCount() const;
    QString tabCaption(int tab) const;
    void setTabCaption(int tab, const QString& c);
    int selectedTab() const;
    void setSelectedTab(int tab);

    // Status bars: panels numbered from 1.
    int panelCount() const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& t);
    bool panelVisible(int panel) const;
    void setPanelVisible(int panel, bool v);
    void setPanelPicture(int panel, const QPixmap& p);
    QPixmap panelPicture(int panel) const;
    void setPanelWidth(int panel, double twips);

    // Image lists: pictures keyed by a string, shown at the list's size.
    bool imageListHas(const QString& key) const;
    bool imageListAdd(const QString& key, const QString& path);
    int imageListCount() const;
    void imageListClear();
    // List views: items with a text and the icon of an image-list key.
    void listViewAdd(const QString& text, const QString& iconKey);
    void listViewClear();
    int listViewCount() const;
    QString listViewText(int i) const;          // from 0
    QString selectedItemText() const;           // "" when none
    void selectListViewItem(int i);

    // Drive, folder and file lists.
    QString path() const { return path_; }
    void setPath(const QString& p);
    QString drive() const { return path_; }
    void setDrive(const QString& d) { setPath(d); }
    QString pattern() const { return pattern_; }
    void setPattern(const QString& p);
    QString fileName() const;
    void refresh();

    // Menu items.
    bool checked() const { return checked_; }
    void setChecked(bool c);

    // Animated GIF (TMaxAni).
    QString fileAnimazione() const;
    void setFileAnimazione(const QString& path);
    void avviaAnimazione();
    bool animazioneAvviata() const;

    // Flash movies (ShockwaveFlash).
    QString movie() const { return movie_; }
    void setMovie(const QString& path);
    void play();
    void stop();
    void stopPlay();
    bool playing() const { return playing_; }
    bool loop() const { return loop_; }
    void setLoop(bool l);

    // The widget while loaded (nullptr for timers, menu items, image lists).
    QWidget* widget() const { return widget_; }
    QAction* action() const { return action_; }
    QMenu* subMenu() const { return menu_; }

    // The runtime's own use.
    void build(QWidget* parentWidget, Control* container);
    void buildMenu(QWidget* menuBar, Control* parentMenu, bool hasItems);
    void kill();
    void retire();
    void copyDesignFrom(const Control& other);
    const ControlSpec& designRow() const { return spec_; }
    void raiseAboveLightweight();
    bool isLightweight() const;
    void fireTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    void applyFont();
    void applyColours();
    void applyCursor();
    void applyCaption();
    void applyPicture();
    void fitToCaption();
    void keepFocusInView();
    void refreshFileList();
    void refreshDirList();
    void fire(int event);
    void fireFromEvent(int event);
    QString handlerName(int event) const;
    void wireSignals();
    void setScrollRange(QScrollBar& s, const std::function<void()>& apply);

    Form& form_;
    ControlSpec spec_;
    Kind kind_;
    QString name_;
    int index_;
    Control* container_ = nullptr;
    bool alive_ = true;
    QPointer<QWidget> widget_;
    QPointer<QTimer> timer_;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    std::unique_ptr<FlashPlayer> flash_;
    std::unique_ptr<PictureAnimation> animation_;
    int suppress_ = 0;         // > 0 while code changes a value itself

    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool visible_ = true, enabled_ = true;
    QString tag_, caption_, toolTip_;
    ColorRef back_ = 0, fore_ = 0, borderColor_ = 0, fillColor_ = 0;
    bool transparent_ = false;
    int border_ = 0, borderWidth_ = 1, fillStyle_ = 1, shape_ = 0;
    QString fontFamily_;
    double fontPoints_ = 8.25;
    bool bold_ = false, italic_ = false, underline_ = false;
    int alignment_ = 0;
    bool autoSize_ = false, stretch_ = false;
    int pointer_ = vbDefault;
    QPixmap mouseIcon_, picture_;
    int min_ = 0, max_ = 32767, smallChange_ = 1, largeChange_ = 1, progress_ = 0;
    int interval_ = 0;
    std::function<bool()> timerIdle_;
    bool ticking_ = false;     // a tick's handler runs
    QString path_, pattern_;
    bool checked_ = false;
    QString movie_;
    bool playing_ = false, loop_ = true;
    int imageSide_ = 0;
    std::vector<std::pair<QString, QPixmap>> images_;
    QPoint pressPos_;
    bool pressed_ = false;

    friend class Form;
};

} // namespace zv
