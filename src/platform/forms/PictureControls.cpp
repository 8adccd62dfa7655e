/*
 * Builds the widgets of picture, animation and Flash controls and forwards the controls' calls to
 * them. Animated pictures and Flash players come from factories the program can set. When a
 * factory is empty or returns null, a placeholder that does nothing stands in. Painted controls
 * map their role and fields onto a PaintedBox, or onto a ChooserImage that fires Click for an
 * image that chooses. Media setters and player calls reach the player only while alive_ is set.
 */
#include "platform/forms/PictureControls.h"

#include "platform/forms/ChooserImage.h"
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureAnimation.h"
#include "platform/forms/Widgets.h"

namespace zv {

namespace {

class PlaceholderFlash : public FlashPlayer {
public:
    explicit PlaceholderFlash(QWidget* parent) : widget_(new QWidget(parent)) { widget_->setAutoFillBackground(true); }
    // The placeholder deletes its own widget. The QPointer is null when the parent has already
    // deleted it, and deleting null does nothing.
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
    // A function-local static, made on first use and empty until a factory is set.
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
    // A factory that returns null also falls back to the placeholder.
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

// ---- painted boxes ------------------------------------------------------------

QWidget* PaintedControl::createWidget(QWidget* parent)
{
    // An image with choosesFlag gets a ChooserImage instead of a PaintedBox.
    if (role_ == PaintedBox::Role::Image && spec_.choosesFlag)
        return new ChooserImage(parent);
    auto* p = new PaintedBox(role_, parent);
    if (role_ == PaintedBox::Role::PictureBox)
        p->setFocusPolicy(Qt::StrongFocus);
    return p;
}

void PaintedControl::wireSignals()
{
    // Only a ChooserImage fires Click here; for a PaintedBox the cast gives null.
    if (auto* ci = qobject_cast<ChooserImage*>(widget_.data()))
        connect(ci, &ChooserImage::activated, this, [this] { fireFromWidget(Event::Click); });
}

bool PaintedControl::focusOnPress() const
{
    // These are the same two cases that take focus from the keyboard: a PictureBox (StrongFocus)
    // and a choosing image.
    return role_ == PaintedBox::Role::PictureBox || (role_ == PaintedBox::Role::Image && spec_.choosesFlag);
}

void PaintedControl::applyColours()
{
    auto* p = widgetAs<PaintedBox>();
    // An image never fills its back; other roles fill unless transparent_ is set.
    p->setFill(role_ != PaintedBox::Role::Image && !transparent_, toQColor(back_));
    p->setTextColor(toQColor(fore_));
    p->setBorder(border_);
}

void PaintedControl::applyPicture()
{
    auto* p = widgetAs<PaintedBox>();
    p->setPicture(picture_);
    p->setStretch(stretch_);
}

void PaintedControl::applyBorder() { widgetAs<PaintedBox>()->setBorder(border_); }

// ---- animated pictures ----------------------------------------------------------

AnimationControl::AnimationControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}

AnimationControl::~AnimationControl() = default;

QWidget* AnimationControl::createWidget(QWidget* parent)
{
    animation_ = makePictureAnimation(parent);
    return animation_->widget();
}

void AnimationControl::applyColours() { applyBackFill(false); }

void AnimationControl::stopActivity()
{
    if (animation_)
        animation_->fermaAnimazione();
}

QString AnimationControl::fileAnimazione() const { return animation_ ? animation_->fileAnimazione() : QString(); }

void AnimationControl::setFileAnimazione(const QString& path)
{
    // An empty path goes through unchanged, which clears the picture; any other path goes through
    // resolvePicturePath.
    if (animation_ && alive_)
        animation_->setFileAnimazione(path.isEmpty() ? path : resolvePicturePath(path));
}

void AnimationControl::avviaAnimazione()
{
    if (animation_ && alive_)
        animation_->avviaAnimazione();
}

// False before the widget is built.
bool AnimationControl::animazioneAvviata() const { return animation_ && animation_->running(); }

// ---- Flash movies -----------------------------------------------------------------

FlashControl::FlashControl(Form& form, const ControlSpec& designRow, QObject* owner)
    : Control(form, designRow, owner), loop_(designRow.flashLoop)
{
}

FlashControl::~FlashControl() = default;

QWidget* FlashControl::createWidget(QWidget* parent)
{
    flash_ = makeFlashPlayer(parent);
    // The design's loop, quality and scale reach the player as soon as it is made, before any
    // movie is set.
    flash_->setLoop(loop_);
    flash_->setQuality(spec_.flashQuality);
    flash_->setScale(spec_.flashScale);
    return flash_->widget();
}

void FlashControl::applyColours() { applyBackFill(!transparent_); }

void FlashControl::stopActivity()
{
    if (flash_)
        flash_->stop();
}

// The model must be a FlashControl; only loop_ is copied, not the movie or the playing state.
void FlashControl::copyKindDesign(const Control& model) { loop_ = static_cast<const FlashControl&>(model).loop_; }

// The cast to QObject reaches the public event(). The call is still virtual, so the widget's own
// handler gets the event directly, without passing through event filters.
void FlashControl::passMouseEvent(QEvent* event) { static_cast<QObject*>(widget_)->event(event); }

void FlashControl::setMovie(const QString& path)
{
    movie_ = path;
    // Setting a movie resets playing_. It plays again only when the design's flashPlay flag is set
    // and the path is not empty.
    playing_ = false;
    if (flash_ && alive_)
        flash_->setMovie(path.isEmpty() ? path : resolvePicturePath(path));
    if (spec_.flashPlay && !path.isEmpty())
        play();
}

void FlashControl::play()
{
    // playing_ records the request even when there is no player yet or the control is not alive.
    playing_ = true;
    if (flash_ && alive_)
        flash_->play();
}

void FlashControl::stop()
{
    playing_ = false;
    if (flash_ && alive_)
        flash_->stop();
}

void FlashControl::stopPlay()
{
    playing_ = false;
    if (flash_ && alive_)
        flash_->stopPlay();
}

void FlashControl::setLoop(bool l)
{
    loop_ = l;
    if (flash_ && alive_)
        flash_->setLoop(l);
}

} // namespace zv
