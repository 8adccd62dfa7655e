#pragma once
// What a ShockwaveFlash control needs of a movie player. The control gets
// its player from a factory, so the real player widget can be plugged in:
//   setFlashPlayerFactory([](QWidget* parent) { return std::make_unique<MyAdapter>(parent); });
// Until a factory is set, the control shows a plain widget in its background
// colour that only remembers the movie and whether it plays.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zv {

class FlashPlayer {
public:
    virtual ~FlashPlayer() = default;
    virtual QWidget* widget() = 0; // a child of the parent given to the factory
    virtual void setMovie(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void stopPlay() = 0; // stop and go back to the first frame
    virtual void setLoop(bool loop) = 0;
    virtual void setQuality(const QString&) {}
    virtual void setScale(const QString&) {}
};

using FlashPlayerFactory = std::function<std::unique_ptr<FlashPlayer>(QWidget* parent)>;
void setFlashPlayerFactory(FlashPlayerFactory factory); // empty: the plain placeholder
std::unique_ptr<FlashPlayer> makeFlashPlayer(QWidget* parent);

} // namespace zv
