#pragma once
// An animated GIF in a rectangle (the TMaxAni control): it shows the still
// first frame of its file until the animation is started, then plays it in
// a loop, scaled to the rectangle.
#include <QLabel>
#include <QString>

class QMovie;

namespace zv {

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
    bool running() const;
    // The frame shown now (null when there is no picture).
    QPixmap currentFrame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFrame();
    QString file_;
    QMovie* movie_ = nullptr;
};

} // namespace zv
