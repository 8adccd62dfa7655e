#include "platform/forms/Control.h"

#include "platform/forms/ChooserImage.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/PictureAnimation.h"
#include "platform/forms/Form.h"
#include "platform/forms/FolderList.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Pictures.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Units.h"
#include "platform/forms/Widgets.h"
#include "platform/system/Paths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <cmath>

namespace zv {

namespace {

// Runs the body with the control's own change signals ignored.
struct Quiet {
    explicit Quiet(int& counter) : c(counter) { ++c; }
    ~Quiet() { --c; }
    int& c;
};

QString withoutMnemonics(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            out += caption[i];
        } else if (caption[i] != QLatin1Char('&')) {
            out += caption[i];
        }
    }
    return out;
}

QString resolvePicturePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString native = paths::toNative(path);
    if (QFileInfo(native).isRelative())
        native = paths::join(paths::programFolder(), native);
    return paths::resolveCaseInsensitive(native);
}

bool isWindowBackgroundKind(Kind k)
{
    switch (k) {
    case Kind::TextBox: case Kind::ListBox: case Kind::ComboBox: case Kind::DriveList:
    case Kind::DirList: case Kind::FileList: case Kind::ListView:
        return true;
    default:
        return false;
    }
}

// Whether a file name matches one of the patterns ("*.gif;*.png"), without
// regard to case.
bool matchesPattern(const QString& name, const QString& patterns)
{
    const QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (list.isEmpty())
        return true;
    for (const QString& p : list) {
        const QString trimmed = p.trimmed();
        if (trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(trimmed),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

class PlaceholderFlash : public FlashPlayer {
public:
    explicit PlaceholderFlash(QWidget* parent) : widget_(new QWidget(parent)) { widget_->setAutoFillBackground(true); }
    ~PlaceholderFlash() override { delete widget_.data(); }
    QWidget* widget() override { return widget_; }
    void setMovie(const QString&) override {}
    void play() override {}
    void stop() override {}
    void stopPlay() override {}
    void setLoop(bool) override {}

private:
    QPointer<QWidget> widget_;
};

FlashPlayerFactory& flashFactory()
{
    static FlashPlayerFactory f;
    return f;
}

class PlaceholderAnimation : public PictureAnimation {
public:
    // The widget belongs to its parent, as the real picture does.
    explicit PlaceholderAnimation(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    QString fileAnimazione() const override { return file_; }
    void setFileAnimazione(const QString& path) override { file_ = path; }
    bool avviaAnimazione() override { return false; }
    void fermaAnimazione() override {}
    bool running() const override { return false; }

private:
    QPointer<QWidget> widget_;
    QString file_;
};

PictureAnimationFactory& animationFactory()
{
    static PictureAnimationFactory f;
    return f;
}

} // namespace

void setFlashPlayerFactory(FlashPlayerFactory factory) { flashFactory() = std::move(factory); }

void setPictureAnimationFactory(PictureAnimationFactory factory) { animationFactory() = std::move(factory); }

std::unique_ptr<PictureAnimation> makePictureAnimation(QWidget* parent)
{
    if (animationFactory())
        if (auto p = animationFactory()(parent))
            return p;
    return std::make_unique<PlaceholderAnimation>(parent);
}

std::unique_ptr<FlashPlayer> makeFlashPlayer(QWidget* parent)
{
    if (flashFactory())
        if (auto p = flashFactory()(parent))
            return p;
    return std::make_unique<PlaceholderFlash>(parent);
}

Control::Control(Form& form, const ControlSpec& designRow, QObject* owner)
    : QObject(owner), form_(form), spec_(designRow), kind_(designRow.kind), name_(designRow.name), index_(designRow.index)
{
    left_ = designRow.left;
    top_ = designRow.top;
    width_ = designRow.width;
    height_ = designRow.height;
    x1_ = designRow.x1;
    y1_ = designRow.y1;
    x2_ = designRow.x2;
    y2_ = designRow.y2;
    visible_ = designRow.visibleFlag;
    enabled_ = designRow.enabledFlag;
    tag_ = designRow.tagText;
    caption_ = designRow.captionText.value_or(QString());
    toolTip_ = designRow.toolTip;
    const bool windowBack = isWindowBackgroundKind(kind_);
    back_ = normaliseColorRef(designRow.back.value_or(windowBack ? vbWindowBackground : vbButtonFace));
    fore_ = normaliseColorRef(designRow.fore.value_or(windowBack ? vbWindowText : vbButtonText));
    borderColor_ = normaliseColorRef(designRow.borderCol.value_or(vbWindowText));
    fillColor_ = normaliseColorRef(designRow.fillCol.value_or(0));
    transparent_ = designRow.transparent;
    const bool bordered = kind_ == Kind::Frame || kind_ == Kind::PictureBox || kind_ == Kind::Shape || kind_ == Kind::Line
                          || kind_ == Kind::TextBox || kind_ == Kind::ListBox;
    border_ = designRow.border >= 0 ? designRow.border : (bordered ? 1 : 0);
    borderWidth_ = designRow.borderW;
    fillStyle_ = designRow.fillStyleValue;
    shape_ = designRow.shapeValue;
    const QFont appFont = QApplication::font();
    fontFamily_ = designRow.fontName.value_or(appFont.family());
    fontPoints_ = designRow.fontSize.value_or(appFont.pointSizeF() > 0 ? appFont.pointSizeF() : 8.25);
    if (designRow.fontStyle >= 0) {
        bold_ = designRow.fontStyle & Bold;
        italic_ = designRow.fontStyle & Italic;
        underline_ = designRow.fontStyle & Underline;
    }
    alignment_ = designRow.alignment;
    autoSize_ = designRow.autoSizeFlag;
    stretch_ = designRow.stretchFlag;
    pointer_ = designRow.pointer;
    if (!designRow.mouseIconPath.isEmpty())
        mouseIcon_ = readPicture(resolvePicturePath(designRow.mouseIconPath));
    min_ = designRow.minValue;
    max_ = designRow.maxValue;
    smallChange_ = designRow.smallStep;
    largeChange_ = designRow.largeStep;
    interval_ = designRow.intervalMs;
    pattern_ = designRow.pattern.isEmpty() ? QStringLiteral("*.*") : designRow.pattern;
    checked_ = designRow.checkedFlag;
    loop_ = designRow.flashLoop;
    imageSide_ = designRow.imageSize;
    if (!designRow.picturePath.isEmpty())
        picture_ = readPicture(resolvePicturePath(designRow.picturePath));
}

Control::~Control() = default;

bool Control::hasPosition() const
{
    switch (kind_) {
    case Kind::Timer: case Kind::Menu: case Kind::ImageList: case Kind::Line:
        return false;
    default:
        return true;
    }
}

bool Control::hasCaption() const
{
    switch (kind_) {
    case Kind::Label: case Kind::Button: case Kind::Frame: case Kind::Option: case Kind::Check: case Kind::Menu:
        return true;
    default:
        return false;
    }
}

bool Control::isLightweight() const
{
    return kind_ == Kind::Label || kind_ == Kind::Image || kind_ == Kind::Shape || kind_ == Kind::Line;
}

void Control::build(QWidget* parent, Control* container)
{
    container_ = container;
    QWidget* w = nullptr;
    switch (kind_) {
    case Kind::Label: {
        auto* l = new QLabel(parent);
        l->setWordWrap(spec_.wordWrapFlag);
        l->setTextFormat(Qt::PlainText);
        w = l;
        break;
    }
    case Kind::Button:
        w = new CommandButton(parent);
        break;
    case Kind::Image:
        if (spec_.choosesFlag)
            w = new ChooserImage(parent);
        else
            w = new PaintedBox(PaintedBox::Role::Image, parent);
        break;
    case Kind::PictureBox:
        w = new PaintedBox(PaintedBox::Role::PictureBox, parent);
        w->setFocusPolicy(Qt::StrongFocus);
        break;
    case Kind::Frame:
        w = new PaintedBox(PaintedBox::Role::Frame, parent);
        break;
    case Kind::Option: {
        auto* o = new OptionButton(parent);
        o->setChecked(spec_.valueInt != 0);
        w = o;
        break;
    }
    case Kind::Check: {
        auto* c = new CheckBox(parent);
        c->setTristate(spec_.valueInt == 2);
        c->setCheckState(spec_.valueInt == 1 ? Qt::Checked : spec_.valueInt == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        w = c;
        break;
    }
    case Kind::TextBox: {
        auto* t = new QLineEdit(parent);
        t->setText(spec_.text);
        t->setFrame(border_ != 0);
        w = t;
        break;
    }
    case Kind::ListBox: case Kind::FileList: {
        auto* l = new ListBox(parent);
        if (kind_ == Kind::ListBox)
            l->addItems(spec_.items);
        w = l;
        break;
    }
    case Kind::DirList:
        w = new FolderList(parent);
        break;
    case Kind::ComboBox: case Kind::DriveList: {
        auto* c = new QComboBox(parent);
        c->setEditable(kind_ == Kind::ComboBox && spec_.style == 0);
        if (kind_ == Kind::ComboBox) {
            c->addItems(spec_.items);
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(spec_.text);
        } else {
            for (const QFileInfo& d : QDir::drives())
                c->addItem(d.absolutePath());
            c->setCurrentIndex(0);
            path_ = c->currentText();
        }
        w = c;
        break;
    }
    case Kind::HScroll: {
        auto* s = new ScrollBar(parent);
        s->setTracking(false);
        s->setRange(min_, max_);
        s->setSingleStep(smallChange_);
        s->setPageStep(largeChange_);
        s->setValue(spec_.valueInt);
        w = s;
        break;
    }
    case Kind::Timer:
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, [this] { fireTimer(); });
        if (enabled_ && interval_ > 0)
            timer_->start(interval_);
        break;
    case Kind::Shape: case Kind::Line: {
        auto* s = new ShapeWidget(parent);
        s->isLine = kind_ == Kind::Line;
        w = s;
        break;
    }
    case Kind::TabStrip: {
        auto* t = new QTabBar(parent);
        for (const QString& c : spec_.items)
            t->addTab(c);
        w = t;
        break;
    }
    case Kind::StatusBar: {
        auto* s = new StatusBarWidget(parent);
        const int n = spec_.items.isEmpty() ? 1 : int(spec_.items.size());
        s->panels.resize(n);
        for (int i = 0; i < spec_.items.size(); ++i)
            s->panels[i].text = spec_.items[i];
        w = s;
        break;
    }
    case Kind::ListView: {
        auto* l = new QListWidget(parent);
        l->setViewMode(QListView::IconMode);
        l->setResizeMode(QListView::Adjust);
        l->setMovement(QListView::Static);
        l->setWordWrap(true);
        w = l;
        break;
    }
    case Kind::ImageList: case Kind::Menu:
        break;
    case Kind::ProgressBar: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setRange(min_, max_);
        p->setValue(spec_.valueInt);
        w = p;
        break;
    }
    case Kind::TMaxAni:
        animation_ = makePictureAnimation(parent);
        w = animation_->widget();
        break;
    case Kind::ShockwaveFlash:
        flash_ = makeFlashPlayer(parent);
        w = flash_->widget();
        flash_->setLoop(loop_);
        flash_->setQuality(spec_.flashQuality);
        flash_->setScale(spec_.flashScale);
        break;
    }
    widget_ = w;
    if (!w)
        return;
    w->setProperty("zvControl", QVariant::fromValue(static_cast<QObject*>(this)));
    w->setMouseTracking(true);
    w->installEventFilter(this);
    if (kind_ == Kind::DirList) {
        path_ = QDir::currentPath();
        refreshDirList();
    }
    if (kind_ == Kind::FileList) {
        path_ = QDir::currentPath();
        refreshFileList();
    }
    applyFont();
    applyColours();
    applyCaption();
    applyPicture();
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

void Control::buildMenu(QWidget* menuBarWidget, Control* parentMenu, bool hasItems)
{
    container_ = parentMenu;
    auto* bar = qobject_cast<QMenuBar*>(menuBarWidget);
    if (hasItems) {
        menu_ = new QMenu(caption_, menuBarWidget);
        action_ = menu_->menuAction();
    } else {
        action_ = new QAction(caption_, this);
        connect(action_, &QAction::triggered, this, [this] {
            if (alive_)
                fireFromEvent(int(Event::Click));
        });
    }
    if (parentMenu && parentMenu->menu_)
        parentMenu->menu_->addAction(action_);
    else if (bar)
        bar->addAction(action_);
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    if (!spec_.shortcutText.isEmpty())
        action_->setShortcut(QKeySequence(spec_.shortcutText));
}

// Cuts the control off from its handlers: no event or signal reaches them
// from now on. Nothing is deleted here; the window takes its controls with
// it, and retire() takes a single control away.
void Control::kill()
{
    alive_ = false;
    if (timer_)
        timer_->stop();
    if (animation_)
        animation_->fermaAnimazione();
    if (flash_)
        flash_->stop();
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
    if (action_)
        action_->setVisible(false);
    if (menu_)
        Dispatch::retire(menu_);
    Dispatch::retire(this);
}

QString Control::handlerName(int event) const
{
    static const char* const names[] = {"Click", "DblClick", "Change", "Scroll", "Timer", "GotFocus", "LostFocus",
                                        "MouseDown", "MouseMove", "MouseUp", "KeyDown", "KeyPress", "KeyUp"};
    QString n = name_ + QLatin1Char('_') + QLatin1String(names[event]);
    if (index_ >= 0)
        n += QStringLiteral("(%1)").arg(index_);
    return n;
}

// A handler run by a Qt event or signal: see Dispatch.
void Control::fireFromEvent(int event)
{
    Dispatch::run(form_.name(), handlerName(event), [this, event] { fire(event); });
}

void Control::copyDesignFrom(const Control& o)
{
    left_ = o.left_; top_ = o.top_; width_ = o.width_; height_ = o.height_;
    x1_ = o.x1_; y1_ = o.y1_; x2_ = o.x2_; y2_ = o.y2_;
    enabled_ = o.enabled_;
    visible_ = kind_ == Kind::Menu ? o.visible_ : false;
    tag_ = o.tag_; caption_ = o.caption_; toolTip_ = o.toolTip_;
    back_ = o.back_; fore_ = o.fore_; borderColor_ = o.borderColor_; fillColor_ = o.fillColor_;
    transparent_ = o.transparent_; border_ = o.border_; borderWidth_ = o.borderWidth_;
    fillStyle_ = o.fillStyle_; shape_ = o.shape_;
    fontFamily_ = o.fontFamily_; fontPoints_ = o.fontPoints_;
    bold_ = o.bold_; italic_ = o.italic_; underline_ = o.underline_;
    alignment_ = o.alignment_; autoSize_ = o.autoSize_; stretch_ = o.stretch_;
    pointer_ = o.pointer_; mouseIcon_ = o.mouseIcon_; picture_ = o.picture_;
    min_ = o.min_; max_ = o.max_; smallChange_ = o.smallChange_; largeChange_ = o.largeChange_;
    interval_ = o.interval_; pattern_ = o.pattern_; loop_ = o.loop_; imageSide_ = o.imageSide_;
    checked_ = false;
}

void Control::wireSignals()
{
    auto quietFire = [this](Event e) {
        if (suppress_ == 0 && alive_)
            fireFromEvent(int(e));
    };
    if (auto* b = qobject_cast<QPushButton*>(widget_.data())) {
        connect(b, &QPushButton::clicked, this, [=, this] { quietFire(Event::Click); });
    } else if (auto* ci = qobject_cast<ChooserImage*>(widget_.data())) {
        connect(ci, &ChooserImage::activated, this, [=, this] { quietFire(Event::Click); });
    } else if (auto* o = qobject_cast<QRadioButton*>(widget_.data())) {
        connect(o, &QRadioButton::toggled, this, [=, this](bool on) { if (on) quietFire(Event::Click); });
    } else if (auto* c = qobject_cast<QCheckBox*>(widget_.data())) {
        connect(c, &QCheckBox::stateChanged, this, [=, this] { quietFire(Event::Click); });
    } else if (auto* t = qobject_cast<QLineEdit*>(widget_.data())) {
        connect(t, &QLineEdit::textChanged, this, [=, this] { quietFire(Event::Change); });
    } else if (auto* s = qobject_cast<QScrollBar*>(widget_.data())) {
        connect(s, &QScrollBar::valueChanged, this, [=, this] { quietFire(Event::Change); });
        connect(s, &QScrollBar::sliderMoved, this, [=, this] { quietFire(Event::Scroll); });
    } else if (auto* tb = qobject_cast<QTabBar*>(widget_.data())) {
        connect(tb, &QTabBar::currentChanged, this, [=, this] { quietFire(Event::Click); });
    } else if (auto* cb = qobject_cast<QComboBox*>(widget_.data())) {
        if (kind_ == Kind::DriveList) {
            connect(cb, &QComboBox::currentIndexChanged, this, [=, this] {
                if (suppress_ == 0 && alive_ && cb->currentText() != path_) {
                    path_ = cb->currentText();
                    fireFromEvent(int(Event::Change));
                }
            });
        } else {
            connect(cb, &QComboBox::currentIndexChanged, this, [=, this] { quietFire(Event::Click); });
            connect(cb, &QComboBox::editTextChanged, this, [=, this] { quietFire(Event::Change); });
        }
    } else if (auto* lb = qobject_cast<ListBox*>(widget_.data())) {
        connect(lb, &ListBox::selectedRowChanged, this, [=, this] { quietFire(Event::Click); });
        connect(lb, &QListWidget::itemDoubleClicked, this, [=, this] { quietFire(Event::DblClick); });
    } else if (auto* l = qobject_cast<QListWidget*>(widget_.data())) {
        if (kind_ == Kind::DirList) {
            connect(l, &QListWidget::itemActivated, this, [=, this](QListWidgetItem* item) {
                if (suppress_ == 0 && alive_ && item) {
                    const QString to = FolderList::folderOf(item);
                    Dispatch::run(form_.name(), handlerName(int(Event::Change)), [this, to] { setPath(to); });
                }
            });
        } else if (kind_ == Kind::ListView) {
            connect(l, &QListWidget::itemDoubleClicked, this, [=, this] { quietFire(Event::DblClick); });
            connect(l, &QListWidget::itemClicked, this, [=, this] { quietFire(Event::Click); });
        }
    }
}

void Control::fire(int e)
{
    if (alive_)
        form_.fire(Event(e), *this);
}

void Control::fireTimer()
{
    if (!alive_ || !enabled_ || interval_ <= 0)
        return;
    if (ticking_)
        return; // a tick whose handler is still running is not re-entered
    if (timerIdle_ && timerIdle_())
        return;
    ticking_ = true;
    QPointer<Control> self(this);
    fireFromEvent(int(Event::Timer));
    if (self)
        ticking_ = false;
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_ || !alive_)
        return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                       || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    if (mouse && !widget_->isEnabled()) {
        // A disabled control, or any control inside a disabled container,
        // takes no mouse input. Qt hands the event to the widget's filters
        // before the widget refuses it, and then passes it on to the
        // container: it stops here and goes nowhere.
        pressed_ = false;
        event->accept();
        return true;
    }
    const bool passive = kind_ == Kind::Label || kind_ == Kind::Image || kind_ == Kind::Frame || kind_ == Kind::PictureBox
                         || kind_ == Kind::StatusBar || kind_ == Kind::TMaxAni || kind_ == Kind::ShockwaveFlash;
    const double tpp = twipsPerPixel();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const int button = buttonFlags(me->button());
        const int buttons = buttonFlags(me->buttons());
        const int shift = shiftFlags(me->modifiers());
        const double x = me->position().x() * tpp, y = me->position().y() * tpp;
        QPointer<Control> self(this);
        if (type == QEvent::MouseButtonPress) {
            pressed_ = me->button() == Qt::LeftButton;
            if (kind_ == Kind::PictureBox || qobject_cast<ChooserImage*>(widget_.data()))
                widget_->setFocus(Qt::MouseFocusReason);
            if (self && alive_)
                Dispatch::run(form_.name(), handlerName(int(Event::MouseDown)),
                              [&] { form_.fireMouse(Event::MouseDown, this, button, shift, x, y); });
        } else if (type == QEvent::MouseButtonRelease) {
            const bool wasPressed = pressed_;
            pressed_ = false;
            const bool inside = widget_ && widget_->rect().contains(me->position().toPoint());
            if (passive && wasPressed && inside && me->button() == Qt::LeftButton)
                fireFromEvent(int(Event::Click));
            if (self && alive_)
                Dispatch::run(form_.name(), handlerName(int(Event::MouseUp)),
                              [&] { form_.fireMouse(Event::MouseUp, this, button, shift, x, y); });
        } else if (type == QEvent::MouseMove) {
            Dispatch::run(form_.name(), handlerName(int(Event::MouseMove)),
                          [&] { form_.fireMouse(Event::MouseMove, this, buttons, shift, x, y); });
        } else if (passive) {
            fireFromEvent(int(Event::DblClick));
        }
        if (passive) {
            // A Flash movie sees the pointer too (its buttons); as with the
            // other passive controls, the event goes no further.
            if (kind_ == Kind::ShockwaveFlash && self && alive_ && widget_)
                static_cast<QObject*>(widget_)->event(event);
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        fireFromEvent(int(Event::GotFocus));
        return false;
    case QEvent::FocusOut:
        fireFromEvent(int(Event::LostFocus));
        return false;
    default:
        return false;
    }
}

// ---- geometry -------------------------------------------------------------

void Control::applyGeometry()
{
    if (!widget_ || !alive_)
        return;
    const double tpp = twipsPerPixel();
    if (kind_ == Kind::Line) {
        auto* s = static_cast<ShapeWidget*>(widget_.data());
        const QPointF a(x1_ / tpp, y1_ / tpp), b(x2_ / tpp, y2_ / tpp);
        const int pad = std::max(1, borderWidth_);
        const QRect box = QRectF(a, b).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad);
        s->from = a - box.topLeft();
        s->to = b - box.topLeft();
        s->setGeometry(box);
        s->update();
        return;
    }
    if (!hasPosition())
        return;
    const int l = int(std::lround(left_ / tpp)), t = int(std::lround(top_ / tpp));
    const int r = int(std::lround((left_ + width_) / tpp)), b = int(std::lround((top_ + height_) / tpp));
    widget_->setGeometry(l, t, std::max(0, r - l), std::max(0, b - t));
}

void Control::setLeft(double v) { if (!hasPosition()) return; left_ = v; applyGeometry(); }
void Control::setTop(double v) { if (!hasPosition()) return; top_ = v; applyGeometry(); }
void Control::setWidth(double v) { if (!hasPosition()) return; width_ = std::max(0.0, v); applyGeometry(); }
void Control::setHeight(double v) { if (!hasPosition()) return; height_ = std::max(0.0, v); applyGeometry(); }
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
void Control::setX1(double v) { if (!isLine()) return; x1_ = v; applyGeometry(); }
void Control::setY1(double v) { if (!isLine()) return; y1_ = v; applyGeometry(); }
void Control::setX2(double v) { if (!isLine()) return; x2_ = v; applyGeometry(); }
void Control::setY2(double v) { if (!isLine()) return; y2_ = v; applyGeometry(); }

// ---- simple properties ----------------------------------------------------

void Control::setVisible(bool v)
{
    visible_ = v;
    if (!alive_)
        return;
    if (action_) {
        action_->setVisible(v);
        if (auto* fw = qobject_cast<FormWindow*>(form_.window()))
            fw->layoutChildren();
    }
    if (widget_)
        widget_->setVisible(v);
    if (v)
        keepFocusInView();
}

// A frame or picture box that now lies over the focused control moves the
// focus on (FormWindow::focusOutFromBehindPanels).
void Control::keepFocusInView()
{
    if (!widget_ || (kind_ != Kind::Frame && kind_ != Kind::PictureBox))
        return;
    if (auto* fw = qobject_cast<FormWindow*>(widget_->window()))
        fw->focusOutFromBehindPanels();
}

void Control::setEnabled(bool v)
{
    const bool was = enabled_;
    enabled_ = v;
    if (!alive_)
        return;
    if (timer_) {
        if (!v)
            timer_->stop();
        else if (!was && interval_ > 0)
            timer_->start(interval_);
    }
    if (action_)
        action_->setEnabled(v);
    if (widget_)
        widget_->setEnabled(v);
}

void Control::setCaption(const QString& c)
{
    caption_ = c;
    applyCaption();
    if (autoSize_)
        fitToCaption();
}

void Control::applyCaption()
{
    if (!alive_)
        return;
    if (action_) {
        if (menu_)
            menu_->setTitle(caption_);
        action_->setText(caption_);
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(widget_.data()); l && kind_ == Kind::Label)
        l->setText(withoutMnemonics(caption_));
    else if (auto* b = qobject_cast<QAbstractButton*>(widget_.data()))
        b->setText(caption_);
    else if (auto* p = qobject_cast<PaintedBox*>(widget_.data()); p && kind_ == Kind::Frame)
        p->setCaption(caption_);
}

void Control::setToolTipText(const QString& t)
{
    toolTip_ = t;
    if (widget_ && alive_)
        widget_->setToolTip(t);
}

void Control::setBackColor(double ref)
{
    back_ = normaliseColorRef(ref);
    applyColours();
}

void Control::setForeColor(double ref)
{
    fore_ = normaliseColorRef(ref);
    applyColours();
}

void Control::setBackStyle(int s)
{
    transparent_ = s == 0;
    applyColours();
}

void Control::setBorderStyle(int s)
{
    border_ = s;
    if (auto* p = qobject_cast<PaintedBox*>(widget_.data()))
        p->setBorder(s);
    else if (auto* t = qobject_cast<QLineEdit*>(widget_.data()))
        t->setFrame(s != 0);
    applyColours();
}

void Control::applyColours()
{
    if (!widget_ || !alive_)
        return;
    const QColor back = toQColor(back_), fore = toQColor(fore_);
    QPalette pal = widget_->palette();
    switch (kind_) {
    case Kind::Label: case Kind::Option: case Kind::Check:
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, fore);
        widget_->setPalette(pal);
        // Option and check buttons would fill with their button colour: the
        // whole box takes the control's BackColor, as labels do.
        if (kind_ != Kind::Label)
            widget_->setBackgroundRole(QPalette::Window);
        widget_->setAutoFillBackground(!transparent_);
        break;
    case Kind::Button:
        pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::ButtonText, fore);
        widget_->setPalette(pal);
        break;
    case Kind::Image: case Kind::PictureBox: case Kind::Frame: {
        auto* p = static_cast<PaintedBox*>(widget_.data());
        p->setFill(kind_ != Kind::Image && !transparent_, back);
        p->setTextColor(fore);
        p->setBorder(border_);
        break;
    }
    case Kind::TextBox: case Kind::ListBox: case Kind::ComboBox: case Kind::DriveList:
    case Kind::DirList: case Kind::FileList: case Kind::ListView:
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
        widget_->setPalette(pal);
        break;
    case Kind::Shape: case Kind::Line: {
        auto* s = static_cast<ShapeWidget*>(widget_.data());
        s->borderColor = toQColor(borderColor_);
        s->fillColor = toQColor(fillColor_);
        s->backColor = back;
        s->opaque = kind_ == Kind::Shape && spec_.back.has_value() && !transparent_;
        s->borderStyle = border_;
        s->borderWidth = borderWidth_;
        s->fillStyle = fillStyle_;
        s->shape = shape_;
        s->update();
        break;
    }
    case Kind::TMaxAni: case Kind::ShockwaveFlash: case Kind::StatusBar:
        pal.setColor(QPalette::Window, back);
        widget_->setPalette(pal);
        widget_->setAutoFillBackground(!transparent_ && kind_ != Kind::TMaxAni);
        break;
    default:
        break;
    }
}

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

void Control::applyFont()
{
    if (widget_ && alive_)
        widget_->setFont(currentFont(fontFamily_, fontPoints_, bold_, italic_, underline_));
    if (autoSize_)
        fitToCaption();
}

QString Control::fontName() const { return fontFamily_; }
void Control::setFontName(const QString& n) { fontFamily_ = n; applyFont(); }
double Control::fontSize() const { return fontPoints_; }
QFont Control::font() const { return currentFont(fontFamily_, fontPoints_, bold_, italic_, underline_); }
void Control::setFontSize(double points) { fontPoints_ = points; applyFont(); }
bool Control::fontBold() const { return bold_; }
void Control::setFontBold(bool b) { bold_ = b; applyFont(); }
bool Control::fontItalic() const { return italic_; }
void Control::setFontItalic(bool b) { italic_ = b; applyFont(); }
bool Control::fontUnderline() const { return underline_; }
void Control::setFontUnderline(bool b) { underline_ = b; applyFont(); }

void Control::setAlignment(int a)
{
    alignment_ = a;
    if (auto* l = qobject_cast<QLabel*>(widget_.data()); l && kind_ == Kind::Label) {
        const Qt::Alignment h = a == 2 ? Qt::AlignHCenter : a == 1 ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(h | Qt::AlignTop);
    }
}

void Control::setAutoSize(bool a)
{
    autoSize_ = a;
    if (a)
        fitToCaption();
}

void Control::fitToCaption()
{
    if (kind_ != Kind::Label)
        return;
    const QFont f = currentFont(fontFamily_, fontPoints_, bold_, italic_, underline_);
    const QFontMetricsF fm(f);
    const QString shown = withoutMnemonics(caption_);
    const double tpp = twipsPerPixel();
    if (spec_.wordWrapFlag) {
        const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, width_ / tpp), 1e6), Qt::TextWordWrap, shown);
        height_ = std::ceil(r.height()) * tpp;
    } else {
        width_ = std::ceil(fm.horizontalAdvance(shown)) * tpp;
        height_ = std::ceil(fm.height()) * tpp;
    }
    applyGeometry();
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

QCursor cursorFor(int pointer, const QPixmap& icon, bool* unset)
{
    *unset = false;
    switch (pointer) {
    case vbArrow: return QCursor(Qt::ArrowCursor);
    case 2: return QCursor(Qt::CrossCursor);
    case 3: return QCursor(Qt::IBeamCursor);
    case 5: return QCursor(Qt::SizeAllCursor);
    case 6: return QCursor(Qt::SizeBDiagCursor);
    case 7: return QCursor(Qt::SizeVerCursor);
    case 8: return QCursor(Qt::SizeFDiagCursor);
    case 9: return QCursor(Qt::SizeHorCursor);
    case 10: return QCursor(Qt::UpArrowCursor);
    case vbHourglass: return QCursor(Qt::WaitCursor);
    case 12: return QCursor(Qt::ForbiddenCursor);
    case 13: return QCursor(Qt::BusyCursor);
    case 14: return QCursor(Qt::WhatsThisCursor);
    case 15: return QCursor(Qt::SizeAllCursor);
    case vbCustom:
        if (!icon.isNull())
            return QCursor(icon);
        break;
    default:
        break;
    }
    *unset = true;
    return QCursor();
}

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

void Control::raiseAboveLightweight()
{
    if (widget_)
        widget_->raise();
}

void Control::zOrder(int position)
{
    if (!widget_ || !alive_)
        return;
    if (position != 0) {
        widget_->lower();
        return;
    }
    widget_->raise();
    keepFocusInView();
    if (isLightweight()) {
        // Labels, images, shapes and lines stay beneath the other controls of
        // their container.
        const QObjectList siblings = widget_->parentWidget() ? widget_->parentWidget()->children() : QObjectList();
        for (QObject* o : siblings) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == widget_)
                continue;
            auto* c = qobject_cast<Control*>(w->property("zvControl").value<QObject*>());
            if (c && !c->isLightweight())
                w->raise();
        }
    }
}

void Control::setFocus()
{
    if (widget_ && alive_ && widget_->isEnabled())
        widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const
{
    return widget_ && alive_ && widget_->window()->focusWidget() == widget_;
}

// ---- pictures -------------------------------------------------------------

bool Control::loadPicture(const QString& path)
{
    if (path.isEmpty()) {
        setPicture(QPixmap());
        return true;
    }
    QPixmap p = readPicture(resolvePicturePath(path));
    if (p.isNull())
        return false;
    setPicture(p);
    return true;
}

void Control::setPicture(const QPixmap& p)
{
    picture_ = p;
    applyPicture();
}

void Control::setStretch(bool s)
{
    stretch_ = s;
    applyPicture();
}

void Control::applyPicture()
{
    if (!widget_ || !alive_)
        return;
    if (auto* p = qobject_cast<PaintedBox*>(widget_.data())) {
        p->setPicture(picture_);
        p->setStretch(stretch_);
    } else if (auto* b = qobject_cast<QPushButton*>(widget_.data())) {
        b->setIcon(QIcon(picture_));
    }
    setAlignment(alignment_);
}

// ---- values ---------------------------------------------------------------

int Control::value() const
{
    if (!alive_ || !widget_)
        return kind_ == Kind::ProgressBar ? progress_ : 0;
    if (auto* o = qobject_cast<QRadioButton*>(widget_.data()))
        return o->isChecked() ? 1 : 0;
    if (auto* c = qobject_cast<QCheckBox*>(widget_.data()))
        return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* s = qobject_cast<QScrollBar*>(widget_.data()))
        return s->value();
    if (auto* p = qobject_cast<QProgressBar*>(widget_.data()))
        return p->value();
    return 0;
}

void Control::setValue(int v)
{
    if (!alive_ || !widget_)
        return;
    if (auto* o = qobject_cast<QRadioButton*>(widget_.data())) {
        const bool on = v != 0;
        if (on == o->isChecked())
            return;
        {
            Quiet q(suppress_);
            if (on) {
                o->setChecked(true);
            } else {
                o->setAutoExclusive(false);
                o->setChecked(false);
                o->setAutoExclusive(true);
            }
        }
        if (on)
            fire(int(Event::Click));
    } else if (auto* c = qobject_cast<QCheckBox*>(widget_.data())) {
        if (value() == v)
            return;
        {
            Quiet q(suppress_);
            if (v == 2)
                c->setTristate(true);
            c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        }
        fire(int(Event::Click));
    } else if (auto* s = qobject_cast<QScrollBar*>(widget_.data())) {
        const int clamped = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
        if (clamped == s->value())
            return;
        {
            Quiet q(suppress_);
            s->setValue(clamped);
        }
        fire(int(Event::Change));
    } else if (auto* p = qobject_cast<QProgressBar*>(widget_.data())) {
        progress_ = std::clamp(v, min_, max_);
        p->setValue(progress_);
    }
}

// A new bound that leaves a scroll bar's value outside its range moves the
// value to the nearest bound, and that change runs the change handler.
void Control::setScrollRange(QScrollBar& s, const std::function<void()>& apply)
{
    const int before = s.value();
    {
        Quiet q(suppress_);
        apply();
    }
    if (s.value() != before)
        fire(int(Event::Change));
}

void Control::setMin(int v)
{
    min_ = v;
    if (auto* s = qobject_cast<QScrollBar*>(widget_.data())) {
        setScrollRange(*s, [&] { s->setMinimum(v); });
    } else if (auto* p = qobject_cast<QProgressBar*>(widget_.data())) {
        p->setMinimum(v);
    }
}

void Control::setMax(int v)
{
    max_ = v;
    if (auto* s = qobject_cast<QScrollBar*>(widget_.data())) {
        setScrollRange(*s, [&] { s->setMaximum(v); });
    } else if (auto* p = qobject_cast<QProgressBar*>(widget_.data())) {
        p->setMaximum(v);
    }
}

void Control::setSmallChange(int v)
{
    smallChange_ = v;
    if (auto* s = qobject_cast<QScrollBar*>(widget_.data()))
        s->setSingleStep(v);
}

void Control::setLargeChange(int v)
{
    largeChange_ = v;
    if (auto* s = qobject_cast<QScrollBar*>(widget_.data()))
        s->setPageStep(v);
}

QString Control::text() const
{
    if (!alive_ || !widget_)
        return QString();
    if (auto* t = qobject_cast<QLineEdit*>(widget_.data()))
        return t->text();
    if (auto* c = qobject_cast<QComboBox*>(widget_.data()))
        return c->currentText();
    if (auto* lb = qobject_cast<ListBox*>(widget_.data()))
        return lb->selectedRow() >= 0 ? lb->item(lb->selectedRow())->text() : QString();
    if (auto* l = qobject_cast<QListWidget*>(widget_.data()))
        return l->currentItem() ? l->currentItem()->text() : QString();
    return caption_;
}

void Control::setText(const QString& t)
{
    if (!alive_ || !widget_)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(widget_.data())) {
        if (e->text() == t)
            return;
        {
            Quiet q(suppress_);
            e->setText(t);
        }
        fire(int(Event::Change));
    } else if (auto* c = qobject_cast<QComboBox*>(widget_.data()); c && c->isEditable()) {
        if (c->currentText() == t)
            return;
        {
            Quiet q(suppress_);
            c->setEditText(t);
        }
        fire(int(Event::Change));
    }
}

// ---- lists ----------------------------------------------------------------

namespace {
int dirOffset(const QListWidget* l)
{
    const auto* folders = qobject_cast<const FolderList*>(l);
    return folders ? folders->pathRows() : 0;
}
} // namespace

int Control::listIndex() const
{
    if (!alive_ || !widget_)
        return -1;
    if (auto* c = qobject_cast<QComboBox*>(widget_.data()))
        return c->currentIndex();
    if (auto* lb = qobject_cast<ListBox*>(widget_.data()))
        return lb->selectedRow();
    if (auto* l = qobject_cast<QListWidget*>(widget_.data())) {
        const int row = l->currentRow();
        if (kind_ == Kind::DirList)
            return row < dirOffset(l) ? -1 : row - dirOffset(l);
        return row;
    }
    return -1;
}

void Control::setListIndex(int i)
{
    if (!alive_ || !widget_)
        return;
    if (i < -1 || i >= listCount())
        return;
    if (i == listIndex())
        return;
    {
        Quiet q(suppress_);
        if (auto* c = qobject_cast<QComboBox*>(widget_.data())) {
            c->setCurrentIndex(i);
            if (kind_ == Kind::DriveList && i >= 0)
                path_ = c->currentText();
        } else if (auto* lb = qobject_cast<ListBox*>(widget_.data())) {
            lb->selectRow(i);
        } else if (auto* l = qobject_cast<QListWidget*>(widget_.data())) {
            l->setCurrentRow(i < 0 ? -1 : i + (kind_ == Kind::DirList ? dirOffset(l) : 0));
            if (i < 0)
                l->clearSelection();
        }
    }
    fire(int(kind_ == Kind::DriveList ? Event::Change : Event::Click));
}

int Control::listCount() const
{
    if (!alive_ || !widget_)
        return 0;
    if (auto* c = qobject_cast<QComboBox*>(widget_.data()))
        return c->count();
    if (auto* l = qobject_cast<QListWidget*>(widget_.data()))
        return l->count() - (kind_ == Kind::DirList ? dirOffset(l) : 0);
    return 0;
}

QString Control::list(int i) const
{
    if (!alive_ || !widget_ || i < 0 || i >= listCount())
        return QString();
    if (auto* c = qobject_cast<QComboBox*>(widget_.data()))
        return c->itemText(i);
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    if (kind_ == Kind::DirList)
        return FolderList::folderOf(l->item(i + dirOffset(l)));
    return l->item(i)->text();
}

void Control::addItem(const QString& item, int at)
{
    if (!alive_ || !widget_)
        return;
    Quiet q(suppress_);
    if (auto* c = qobject_cast<QComboBox*>(widget_.data())) {
        const int before = c->currentIndex();
        c->insertItem(at < 0 || at > c->count() ? c->count() : at, item);
        if (before < 0)
            c->setCurrentIndex(-1);
    } else if (auto* l = qobject_cast<QListWidget*>(widget_.data())) {
        l->insertItem(at < 0 || at > l->count() ? l->count() : at, item);
    }
}

void Control::removeItem(int i)
{
    if (!alive_ || !widget_ || i < 0 || i >= listCount())
        return;
    Quiet q(suppress_);
    if (auto* c = qobject_cast<QComboBox*>(widget_.data()))
        c->removeItem(i);
    else if (auto* l = qobject_cast<QListWidget*>(widget_.data()))
        delete l->takeItem(i);
}

void Control::clear()
{
    if (!alive_ || !widget_)
        return;
    Quiet q(suppress_);
    if (auto* c = qobject_cast<QComboBox*>(widget_.data())) {
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
    } else if (auto* l = qobject_cast<QListWidget*>(widget_.data())) {
        l->clear();
    } else if (auto* e = qobject_cast<QLineEdit*>(widget_.data())) {
        e->clear();
    }
}

// ---- timers ---------------------------------------------------------------

void Control::setInterval(int ms)
{
    interval_ = std::max(0, ms);
    if (!timer_ || !alive_)
        return;
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

// ---- shapes ---------------------------------------------------------------

void Control::setBorderColor(double ref) { borderColor_ = normaliseColorRef(ref); applyColours(); }
void Control::setBorderWidth(int pixels) { borderWidth_ = std::max(0, pixels); applyColours(); applyGeometry(); }
void Control::setFillColor(double ref) { fillColor_ = normaliseColorRef(ref); applyColours(); }
void Control::setFillStyle(int s) { fillStyle_ = s; applyColours(); }
void Control::setShape(int s) { shape_ = s; applyColours(); }

// ---- tab strips -----------------------------------------------------------

int Control::tabCount() const
{
    auto* t = qobject_cast<QTabBar*>(widget_.data());
    return t && alive_ ? t->count() : 0;
}

QString Control::tabCaption(int tab) const
{
    auto* t = qobject_cast<QTabBar*>(widget_.data());
    return t && alive_ && tab >= 1 && tab <= t->count() ? t->tabText(tab - 1) : QString();
}

void Control::setTabCaption(int tab, const QString& c)
{
    if (auto* t = qobject_cast<QTabBar*>(widget_.data()); t && alive_ && tab >= 1 && tab <= t->count())
        t->setTabText(tab - 1, c);
}

int Control::selectedTab() const
{
    auto* t = qobject_cast<QTabBar*>(widget_.data());
    return t && alive_ ? t->currentIndex() + 1 : 0;
}

void Control::setSelectedTab(int tab)
{
    auto* t = qobject_cast<QTabBar*>(widget_.data());
    if (!t || !alive_ || tab < 1 || tab > t->count() || tab == t->currentIndex() + 1)
        return;
    {
        Quiet q(suppress_);
        t->setCurrentIndex(tab - 1);
    }
    fire(int(Event::Click));
}

// ---- status bars ----------------------------------------------------------

namespace {
StatusBarWidget::Panel* panelOf(QWidget* w, int panel)
{
    auto* s = qobject_cast<StatusBarWidget*>(w);
    if (!s || panel < 1 || panel > int(s->panels.size()))
        return nullptr;
    return &s->panels[panel - 1];
}
} // namespace

int Control::panelCount() const
{
    auto* s = qobject_cast<StatusBarWidget*>(widget_.data());
    return s && alive_ ? int(s->panels.size()) : 0;
}

QString Control::panelText(int panel) const
{
    const auto* p = alive_ ? panelOf(widget_, panel) : nullptr;
    return p ? p->text : QString();
}

void Control::setPanelText(int panel, const QString& t)
{
    if (auto* p = alive_ ? panelOf(widget_, panel) : nullptr) {
        p->text = t;
        widget_->update();
    }
}

bool Control::panelVisible(int panel) const
{
    const auto* p = alive_ ? panelOf(widget_, panel) : nullptr;
    return p && p->visible;
}

void Control::setPanelVisible(int panel, bool v)
{
    if (auto* p = alive_ ? panelOf(widget_, panel) : nullptr) {
        p->visible = v;
        widget_->update();
    }
}

void Control::setPanelPicture(int panel, const QPixmap& pic)
{
    if (auto* p = alive_ ? panelOf(widget_, panel) : nullptr) {
        p->picture = pic;
        widget_->update();
    }
}

QPixmap Control::panelPicture(int panel) const
{
    const auto* p = alive_ ? panelOf(widget_, panel) : nullptr;
    return p ? p->picture : QPixmap();
}

void Control::setPanelWidth(int panel, double twips)
{
    if (auto* p = alive_ ? panelOf(widget_, panel) : nullptr) {
        p->width = toPixels(twips);
        widget_->update();
    }
}

// ---- image lists and list views -------------------------------------------

bool Control::imageListHas(const QString& key) const
{
    for (const auto& [k, p] : images_)
        if (k == key)
            return true;
    return false;
}

bool Control::imageListAdd(const QString& key, const QString& path)
{
    if (!alive_ || imageListHas(key))
        return false;
    QPixmap p = readPicture(resolvePicturePath(path));
    if (p.isNull())
        return false;
    if (imageSide_ > 0)
        p = p.scaled(imageSide_, imageSide_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.emplace_back(key, p);
    return true;
}

int Control::imageListCount() const { return int(images_.size()); }

void Control::imageListClear() { images_.clear(); }

void Control::listViewAdd(const QString& text, const QString& iconKey)
{
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    if (!l || !alive_)
        return;
    auto* item = new QListWidgetItem(text);
    Control* images = spec_.imageListName.isEmpty() ? nullptr : form_.find(spec_.imageListName);
    if (images) {
        for (const auto& [k, p] : images->images_)
            if (k == iconKey) {
                item->setIcon(QIcon(p));
                if (l->iconSize().width() < p.width())
                    l->setIconSize(p.size());
            }
    }
    Quiet q(suppress_);
    l->addItem(item);
}

void Control::listViewClear()
{
    if (auto* l = qobject_cast<QListWidget*>(widget_.data()); l && alive_) {
        Quiet q(suppress_);
        l->clear();
    }
}

int Control::listViewCount() const
{
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    return l && alive_ ? l->count() : 0;
}

QString Control::listViewText(int i) const
{
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    return l && alive_ && i >= 0 && i < l->count() ? l->item(i)->text() : QString();
}

QString Control::selectedItemText() const
{
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    return l && alive_ && l->currentItem() ? l->currentItem()->text() : QString();
}

void Control::selectListViewItem(int i)
{
    if (auto* l = qobject_cast<QListWidget*>(widget_.data()); l && alive_ && i >= -1 && i < l->count()) {
        Quiet q(suppress_);
        l->setCurrentRow(i);
    }
}

// ---- drive, folder and file lists ------------------------------------------

void Control::setPath(const QString& p)
{
    if (!alive_)
        return;
    QString native = paths::toNative(p);
    if (kind_ == Kind::DriveList) {
        auto* c = qobject_cast<QComboBox*>(widget_.data());
        if (!c || native == path_)
            return;
        int at = c->findText(native, Qt::MatchFixedString);
        {
            Quiet q(suppress_);
            if (at < 0) {
                c->addItem(native);
                at = c->count() - 1;
            }
            c->setCurrentIndex(at);
        }
        path_ = native;
        fire(int(Event::Change));
        return;
    }
    if (kind_ != Kind::DirList && kind_ != Kind::FileList)
        return;
    const QFileInfo info(native);
    if (!info.isDir())
        return;
    native = QDir::cleanPath(info.absoluteFilePath());
    if (native == path_)
        return;
    path_ = native;
    if (kind_ == Kind::DirList) {
        refreshDirList();
        fire(int(Event::Change));
    } else {
        refreshFileList();
    }
}

void Control::setPattern(const QString& p)
{
    pattern_ = p.isEmpty() ? QStringLiteral("*.*") : p;
    if (kind_ == Kind::FileList)
        refreshFileList();
}

QString Control::fileName() const
{
    if (kind_ != Kind::FileList)
        return QString();
    return text();
}

void Control::refresh()
{
    if (kind_ == Kind::FileList)
        refreshFileList();
    else if (kind_ == Kind::DirList)
        refreshDirList();
    else if (widget_ && alive_)
        widget_->update();
}

void Control::refreshFileList()
{
    auto* l = qobject_cast<QListWidget*>(widget_.data());
    if (!l || !alive_)
        return;
    QStringList names;
    const QFileInfoList entries = QDir(path_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries)
        if (matchesPattern(e.fileName(), pattern_))
            names << e.fileName();
    Quiet q(suppress_);
    l->clear();
    l->addItems(names);
}

void Control::refreshDirList()
{
    auto* l = qobject_cast<FolderList*>(widget_.data());
    if (!l || !alive_)
        return;
    Quiet q(suppress_);
    l->showFolder(path_);
}

// ---- menu items -----------------------------------------------------------

void Control::setChecked(bool c)
{
    checked_ = c;
    if (action_ && alive_) {
        action_->setCheckable(c || action_->isCheckable());
        action_->setChecked(c);
    }
}

// ---- media ----------------------------------------------------------------

QString Control::fileAnimazione() const { return animation_ ? animation_->fileAnimazione() : QString(); }

void Control::setFileAnimazione(const QString& path)
{
    if (animation_ && alive_)
        animation_->setFileAnimazione(path.isEmpty() ? path : resolvePicturePath(path));
}

void Control::avviaAnimazione()
{
    if (animation_ && alive_)
        animation_->avviaAnimazione();
}

bool Control::animazioneAvviata() const { return animation_ && animation_->running(); }

void Control::setMovie(const QString& path)
{
    movie_ = path;
    playing_ = false;
    if (flash_ && alive_)
        flash_->setMovie(path.isEmpty() ? path : resolvePicturePath(path));
    if (spec_.flashPlay && !path.isEmpty())
        play();
}

void Control::play()
{
    playing_ = true;
    if (flash_ && alive_)
        flash_->play();
}

void Control::stop()
{
    playing_ = false;
    if (flash_ && alive_)
        flash_->stop();
}

void Control::stopPlay()
{
    playing_ = false;
    if (flash_ && alive_)
        flash_->stopPlay();
}

void Control::setLoop(bool l)
{
    loop_ = l;
    if (flash_ && alive_)
        flash_->setLoop(l);
}

} // namespace zv
