#pragma once
// Our SWF player as the movie player of the ShockwaveFlash control.
#include "platform/forms/FlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"

#include <QPointer>

namespace zv {

class SwfFlashPlayer : public FlashPlayer {
public:
    explicit SwfFlashPlayer(QWidget* parent);
    ~SwfFlashPlayer() override;
    QWidget* widget() override { return widget_; }
    SwfPlayerWidget* player() { return widget_; }
    // The control sets a movie stopped and gives Play itself when its design
    // setting Play is on: the new movie shows its first frame until then.
    void setMovie(const QString& path) override;
    void play() override;
    void stop() override;
    void stopPlay() override;
    void setLoop(bool loop) override;
    void setQuality(const QString& name) override;
    void setScale(const QString& name) override;

private:
    QPointer<SwfPlayerWidget> widget_;
};

// From now on every ShockwaveFlash control plays its movies with SwfFlashPlayer.
void installSwfFlashPlayer();

} // namespace zv
