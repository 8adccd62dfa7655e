#pragma once
// An animated GIF in a rectangle (the TMaxAni control): it shows the still
// first frame of its file until the animation is started, then plays it,
// scaled to the rectangle, with the delays and the loop count of the file.
// The decoded and scaled frames come from GifFrames, shared with every
// other picture that shows the same file at the same size. A picture that
// is hidden does no work: its animation waits and it lets its frames go;
// shown again, it takes them back and goes on from the frame it showed.
#include <QLabel>
#include <QString>

#include <memory>

class QPainter;

namespace zv {

class GifFrames;

class AnimatedPicture : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    ~AnimatedPicture() override;

    QString fileAnimazione() const { return file_; }
    // Loads the file and shows its first frame, not animated. "" clears.
    void setFileAnimazione(const QString& path);
    // Starts the animation of the loaded file; false when there is none.
    bool avviaAnimazione();
    void fermaAnimazione();
    bool running() const { return running_; }
    // The frame shown now, at the picture's size (null when there is none).
    QPixmap currentFrame() const;
    // The number of the frame shown now (-1 when there is none), and the
    // milliseconds until the next one while the animation runs.
    int frameNumber() const { return current_; }
    int nextDelay() const { return running_ ? delay_ : -1; }
    // When the next step is due, in milliseconds on the clock that every
    // picture shares (-1 while no step is due: nothing wakes the program
    // for this picture).
    qint64 nextStepDue() const { return stepDue_ ? due_ : -1; }
    // The step due taken now, as the shared step timer takes it when it is
    // due (the frame it shows is painted through the window's repaint).
    void takeStep();
    // How often the shared step timer has woken the program.
    static int stepWakeUps();
    // Whether it holds frames now (a hidden picture holds none).
    bool holdsFrames() const { return frames_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadNextFrame(bool starting);
    void finish();
    // The frame in view shown: at a step of the animation from frame
    // `steppedFrom`, what changed from that frame is painted with the other
    // pictures' steps of the same pass, straight into the window where
    // nothing stands over it; otherwise through the window's repaint.
    void showFrame(int steppedFrom = -1);
    QRect partShowing(const QRect& inFrame) const;
    enum class Fit { Centred, PixelOff, Scaled };
    Fit fit() const;
    void paintPicture(QPainter& p);
    void takeFramesForSize();
    void framesArrived();
    bool takeFramesBack();
    void release();
    void scheduleStep(bool align);
    void cancelStep();
    friend class StepClock;

    QString file_;
    std::shared_ptr<GifFrames> frames_;
    QPixmap shown_;
    bool stepDue_ = false; // the shared step timer holds a step for it at due_
    int current_ = -1;     // the frame shown
    int next_ = 0;         // the frame the next step shows
    int delay_ = 0;        // the delay of the frame shown
    qint64 due_ = 0;       // when the next step is due, on the shared clock (ms)
    bool running_ = false;
    bool firstPass_ = true; // the loop count is read at the end of the first pass
    int playsLeft_ = -1;
    bool hidden_ = false;         // hidden after being shown: no frames, no timer
    bool startWhenReady_ = false; // started while its frames were being decoded
};

// Makes every TMaxAni control an AnimatedPicture (until then the forms
// show a placeholder that never runs).
void installAnimatedPicture();

} // namespace zv
