#pragma once
// Plays one movie: the display lists of the main timeline and of every
// sprite, frame timing, the simple frame actions, and drawing with QPainter.
// Usable without a window.
#include "platform/swf/SwfMovie.h"
#include "platform/swf/SwfSoundMixer.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

namespace zv::swf {

struct TimelineState;

class Player {
public:
    explicit Player(std::shared_ptr<const Movie> movie);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const Movie& movie() const { return *movie_; }
    const std::shared_ptr<const Movie>& sharedMovie() const { return movie_; }
    bool isValid() const { return movie_->isValid(); }

    // Timeline control. Frames are 0-based.
    void play();
    void stop();
    // Back to the first frame with a fresh display list, stopped.
    void rewind();
    void gotoFrame(int frame);
    bool isPlaying() const;
    // Whether ticks can change the picture: the main timeline or a sprite
    // inside it is playing.
    bool isAnimating() const;
    int currentFrame() const;
    int frameCount() const { return movie_->frameCount(); }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // One frame of the movie: every playing timeline moves on by one.
    void tick();
    // Lets `ms` milliseconds pass at the movie's frame rate; returns the
    // frames played. A long stall is not made up for beyond a few frames.
    int advanceBy(double ms);
    double frameInterval() const; // ms

    // Draws the current frame into `viewport` (device pixels of the painter).
    void render(QPainter& painter, const QRectF& viewport, ScaleMode mode, bool antialias = true) const;
    QImage renderImage(const QSize& size, ScaleMode mode = ScaleMode::ShowAll, bool antialias = true) const;

    // The frame of the main timeline when the stage shows that frame's
    // picture and nothing else could make it differ: the movie is drawn by
    // frame alone, and it has played on frame by frame since its first
    // frame (as loaded, rewound, or looped back). -1 otherwise (a pause with
    // sprites moving on, a jump).
    int pictureFrame() const;

    // Movie twips -> viewport pixels.
    static QTransform stageTransform(const QRectF& movieRect, const QRectF& viewport, ScaleMode mode);

    // The pointer over the control: its position in the viewport's pixels
    // (none: it left the control) and whether the main button is held.
    // Buttons under it change state, start their sounds and run their
    // actions. Returns whether anything changed.
    bool setPointer(std::optional<QPointF> pos, bool down, const QRectF& viewport, ScaleMode mode);

    // Whether the pointer is over (or pressing) a button, with actions or
    // without: the player shows its hand there.
    bool overButton() const;

    // A key pressed while the control has the focus, as the movie codes
    // keys (1 left, 2 right, 13 enter, 32..126 the character, ...): every
    // button on the stage runs its actions for that key. Returns whether
    // any did.
    bool keyPress(int code);
    // The movie's code of a key, 0 when it has none.
    static int keyCode(int qtKey, const QString& text);

    int liveInstances() const { return instances_; }

    // Sound: while the movie is heard, the sounds its frames start are kept
    // for takeSoundEvents(). Going live on the first frame brings its sounds.
    void setSoundLive(bool live) { sound_.setLive(live); }
    std::vector<SoundEvent> takeSoundEvents() { return sound_.take(*movie_); }

private:
    friend struct Stepper;
    std::shared_ptr<const Movie> movie_;
    std::unique_ptr<TimelineState> main_;
    bool loop_ = true;
    double clock_ = 0;
    int instances_ = 0;
    int videos_ = 0; // live video decoders
    int actionRuns_ = 0;
    SoundQueue sound_;
    int timelines_ = 0;
    bool onPass_ = true;      // played frame by frame from a fresh first frame
    bool loopedBack_ = false; // the last tick started the main timeline afresh
    // The button the pointer is over or pressed (by its serial, 0 none).
    enum class Track : std::uint8_t { Idle, OverUp, OverDown, OutDown };
    int tracked_ = 0;
    Track track_ = Track::Idle;
    bool pointerDown_ = false;
};

} // namespace zv::swf
