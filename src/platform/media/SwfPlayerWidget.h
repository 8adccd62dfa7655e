#pragma once
// The Flash player control: shows one SWF movie and plays it at the movie's
// frame rate. A path that names no loadable movie shows the broken-picture
// mark; it never fails.
#include "platform/swf/SwfFrameCache.h"
#include "platform/swf/SwfPlayer.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace zv {

class MovieSoundOutput;

class SwfPlayerWidget : public QWidget {
    Q_OBJECT
public:
    enum class Quality { Low, Medium, High, Best };

    explicit SwfPlayerWidget(QWidget* parent = nullptr);
    ~SwfPlayerWidget() override;

    // Loads the movie at `path` (empty: none) and shows its first frame. It
    // plays when the control is playing, and stays on the first frame when
    // the control is stopped. A small movie is loaded at once; a large one
    // on a worker thread (loading() until it is there), the window's thread
    // going on meanwhile.
    void setMovie(const QString& path);
    QString movie() const { return path_; }
    bool loading() const;

    void play();
    void stop();
    // Stops and goes back to the first frame.
    void stopPlay();
    bool isPlaying() const;
    // The playing state itself (the design setting Play).
    void setPlaying(bool playing);
    int currentFrame() const; // 0 = the first frame
    int frameCount() const;

    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setScaleMode(swf::ScaleMode mode);
    swf::ScaleMode scaleMode() const { return scale_; }
    void setQuality(Quality q);
    Quality quality() const { return quality_; }
    // Design-setting names: "ShowAll", "NoBorder", "ExactFit", "NoScale";
    // "Low", "Medium", "High", "Best" (also "AutoLow", "AutoHigh").
    static std::optional<swf::ScaleMode> scaleModeFromName(const QString& name);
    static std::optional<Quality> qualityFromName(const QString& name);

    // Lets `ms` milliseconds of movie time pass now (the timer calls this;
    // tests drive time with it). Returns the frames played.
    int advance(double ms);

    // Whether the movie's own sound is heard now: it has sound, and the
    // control plays and is shown.
    bool soundHeard() const { return heardOn_ != nullptr; }

    // Drawn frames kept for reuse. A small movie that loops and whose
    // pictures follow from the frame number alone is drawn once per frame and
    // size: the pictures are kept in a cache of the window the control stands
    // in (FrameCache::defaultBudget bytes, least recently used dropped),
    // shared by every control of that window, so both tiles of a pair draw
    // their movie once between them. The cache goes with the window; a
    // control that changes its size drops its movie's pictures at the old one.
    // Only the drawing is saved: the movie plays on, sound and all.
    static void setFrameCacheEnabled(bool enabled); // on by default; off draws every frame
    static bool frameCacheEnabled();
    // The budget of the caches that windows make from now on
    // (FrameCache::defaultBudget unless set; for measurements).
    static void setFrameCacheBudget(std::size_t bytes);
    static std::size_t frameCacheBudget();
    // Whether the movie shown now has its frames kept at this size.
    bool framesCached() const;
    // The cache of the window this control stands in (null when caching is
    // off or the control has no window yet).
    std::shared_ptr<swf::FrameCache> frameCache();
    // A movie is small enough to keep when so many frames, or one frame at
    // the control's size takes no more than this share of the cache.
    static constexpr int maxCachedFrames = 240;
    static constexpr std::size_t maxFrameShare = 16;

    // Drawing together. Every shown, playing control of one frame rate is
    // driven by one timer, so the tiles of a board change their pictures in
    // the same pass of the event loop and the window repaints them at once,
    // once per frame, wherever in its loop each tile started; controls whose
    // sizes differ by the pixel that rounding their places adds show one
    // picture between them; a control paints its whole rectangle itself,
    // so nothing beneath it is painted again. On by default; off, each
    // control has its own timer and its own exact size, for measurements.
    static void setDrawnTogether(bool together);
    static bool drawnTogether();
    // Timers that drive controls now (the tests' and benchmarks' view).
    static int runningClocks();
    // A frame due within this many milliseconds (at most half a frame) is
    // shown when the program wakes for something else, so that the movies
    // add no wake-ups of their own to those of a window's other timers.
    static constexpr double frameSlackMs = 20.0;
    // The times a clock's own timer had to wake the program (the tests' view).
    static int clockWakeUps();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    // The pointer reaches the movie's buttons; every mouse event stays with
    // the control.
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    // A disabled control shows no hand: it takes no pointer.
    void changeEvent(QEvent*) override;
    // With the focus, a key reaches the movie's buttons that act on it; a
    // key none of them takes goes on to the window.
    void keyPressEvent(QKeyEvent*) override;

private:
    friend class FrameClock;
    // The clock's tick, `ahead` milliseconds before the frame's due moment.
    void onTimer(double ahead = 0);
    void restartClock();
    void updateTimer();
    void leaveClock();
    void updateOpaque();
    void updateSound();
    void silence();
    void pointer(std::optional<QPointF> pos, bool down);
    // The hand over a button with actions; the control's own pointer elsewhere.
    void showHand(bool hand);
    void changed();
    void adoptMovie(const std::shared_ptr<const swf::Movie>& movie);
    // The kept picture of the frame in view (key.size becomes the size of
    // the picture found); null when the frame is not kept (yet).
    swf::FrameCache::Picture keptPicture(swf::FrameCache::Key& key);
    // Where `picture` (kept at `size`) stands in the control.
    QRect pictureRect(QSize size, const swf::FrameCache::Picture& picture) const;
    // A new frame: only what changes is painted again. During the clock's
    // tick the controls' new pictures are painted together at its end,
    // straight into the window where nothing stands over them.
    void frameChanged();
    static void beginFramePass();
    static void endFramePass();
    // Paints what the control shows now (the paint event's work).
    void paintFrame(QPainter& p);

    QString path_;
    bool loading_ = false; // a large movie is being loaded
    quint64 loads_ = 0;    // movies asked for: a late one is dropped
    std::unique_ptr<swf::Player> player_;
    bool playing_ = true;
    bool loop_ = true;
    swf::ScaleMode scale_ = swf::ScaleMode::ShowAll;
    Quality quality_ = Quality::High;
    int clockMs_ = 0;                             // the interval of the timer that drives it; 0: none
    const SwfPlayerWidget* clockOwner_ = nullptr; // that timer's owner (null: shared)
    QElapsedTimer clock_;
    double lead_ = 0; // the movie time given ahead of the clock at the last tick (ms)
    std::shared_ptr<swf::SoundMixer> sound_;
    MovieSoundOutput* heardOn_ = nullptr;
    std::shared_ptr<swf::FrameCache> cache_;
    QPointer<QWidget> cacheWindow_; // the window whose cache cache_ is
    // The rectangle of the kept picture painted last, around which the
    // control shows the movie's plain background (empty: the whole control
    // is painted at the next frame).
    QRect painted_;
    // The kept picture found for the next frame, for the paint that shows it.
    struct NextPicture {
        swf::FrameCache::Key wanted; // at the control's size
        QSize size;                  // the size of the picture found
        swf::FrameCache::Picture picture;
    };
    std::optional<NextPicture> next_;
    bool hand_ = false;                // the hand is shown over a button
    std::optional<QCursor> ownCursor_; // the pointer set on the control before it
};

} // namespace zv
