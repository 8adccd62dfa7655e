#pragma once
// Pictures and media: images, picture boxes (and frames, which paint the
// same way), animated pictures (TMaxAni) and Flash movies.
#include "platform/forms/Control.h"
#include "platform/forms/Widgets.h"

#include <memory>

namespace zv {

class FlashPlayer;
class PictureAnimation;

// A control painted by PaintedBox: its picture, stretched or at the top
// left, over its BackColor (images are transparent) within its border. An
// image that chooses (ChooserImage.h) takes the focus and clicks by keys; a
// picture box takes the focus by a click.
class PaintedControl : public Control {
    Q_OBJECT
public:
    PaintedControl(Form& form, const ControlSpec& designRow, QObject* owner, PaintedBox::Role role)
        : Control(form, designRow, owner), role_(role)
    {
    }

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override;
    void applyPicture() override;
    void applyBorder() override;
    bool focusOnPress() const override;

private:
    PaintedBox::Role role_;
};

// An animated GIF (TMaxAni) through the program's animated picture
// (PictureAnimation.h).
class AnimationControl : public Control {
    Q_OBJECT
public:
    AnimationControl(Form& form, const ControlSpec& designRow, QObject* owner);
    ~AnimationControl() override;
    QString fileAnimazione() const;
    void setFileAnimazione(const QString& path);
    void avviaAnimazione();
    bool animazioneAvviata() const;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void applyColours() override;
    void stopActivity() override;

private:
    std::unique_ptr<PictureAnimation> animation_;
};

// A Flash movie (ShockwaveFlash) through the program's Flash player
// (FlashPlayer.h). The movie sees the mouse too (its buttons).
class FlashControl : public Control {
    Q_OBJECT
public:
    FlashControl(Form& form, const ControlSpec& designRow, QObject* owner);
    ~FlashControl() override;
    QString movie() const { return movie_; }
    void setMovie(const QString& path);
    void play();
    void stop();
    void stopPlay();
    bool playing() const { return playing_; }
    bool loop() const { return loop_; }
    void setLoop(bool l);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void applyColours() override;
    void stopActivity() override;
    void copyKindDesign(const Control& model) override;
    void passMouseEvent(QEvent* event) override;

private:
    std::unique_ptr<FlashPlayer> flash_;
    QString movie_;
    bool playing_ = false, loop_;
};

} // namespace zv
