#pragma once
// What a TMaxAni control needs of an animated picture. The control gets
// its picture from a factory, as the Flash control gets its player, so the
// forms stand below the media that decode GIFs:
//   setPictureAnimationFactory([](QWidget* parent) { return std::make_unique<MyAdapter>(parent); });
// Until a factory is set, the control shows an empty widget that only
// remembers its file and never runs.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zv {

class PictureAnimation {
public:
    virtual ~PictureAnimation() = default;
    virtual QWidget* widget() = 0; // a child of the parent given to the factory
    virtual QString fileAnimazione() const = 0;
    virtual void setFileAnimazione(const QString& path) = 0; // "" clears
    virtual bool avviaAnimazione() = 0;                      // false when there is nothing to play
    virtual void fermaAnimazione() = 0;
    virtual bool running() const = 0;
};

using PictureAnimationFactory = std::function<std::unique_ptr<PictureAnimation>(QWidget* parent)>;
void setPictureAnimationFactory(PictureAnimationFactory factory); // empty: the plain placeholder
std::unique_ptr<PictureAnimation> makePictureAnimation(QWidget* parent);

} // namespace zv
