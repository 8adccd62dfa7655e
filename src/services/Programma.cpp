/*
 * Runs the program: installs the media players, passes the start-up checks while holding a
 * single-instance object, shows the splash and enters Qt's event loop. An event filter on the
 * splash's native window turns its first exposure into one queued call of the caller's callback.
 */
#include "services/Programma.h"

#include "platform/media/AnimatedPicture.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/system/SingleInstance.h"
#include "services/Avvio.h"
#include "services/FormAvvio.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zv {

namespace {

// Calls back once, when its window is first exposed on screen.
class ShownWatcher : public QObject {
public:
    ShownWatcher(QWindow* window, std::function<void()> callback) : callback_(std::move(callback))
    {
        window->installEventFilter(this);
        // An already exposed window may send no new Expose event, so the call is queued at once.
        if (window->isExposed())
            QTimer::singleShot(0, this, [this] { fire(); });
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] { fire(); });
        return false;
    }

private:
    void fire()
    {
        if (callback_) {
            // Cleared before the call, so later Expose events do nothing.
            auto cb = std::move(callback_);
            callback_ = nullptr;
            cb();
        }
    }
    std::function<void()> callback_;
};

} // namespace

int EseguiProgramma(const std::function<void()>& splashShown)
{
    installSwfFlashPlayer(); // Flash controls play with our own SWF player
    installAnimatedPicture();
    SingleInstance istanza;
    if (!AvvioProgramma(istanza))
        return 0;
    FormAvvio& splash = FormAvvio::get();
    splash.show();
    std::unique_ptr<ShownWatcher> watcher;
    if (splashShown && splash.window()) {
        // Creates the native window, since windowHandle() is null until it exists.
        splash.window()->winId();
        watcher = std::make_unique<ShownWatcher>(splash.window()->windowHandle(), splashShown);
    }
    return QApplication::exec();
}

} // namespace zv
