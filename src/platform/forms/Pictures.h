#pragma once
// Pictures of the windows (design pictures, mouse icons, image lists) read
// from their files.
#include <QCursor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace zv {

// No picture the program shows comes near this size; a larger file is
// taken as damaged.
inline constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

// The picture in `file`; a null pixmap when it cannot be read (also when it
// is no regular file, or larger than kLargestPicture). A file whose
// name gives a kind that Qt reads by itself (PNG, BMP, XPM, ...) is read by
// that reader alone; any other file, and one whose content turns out to be
// of another kind, is read by its content as QPixmap reads it.
QPixmap readPicture(const QString& file);

// A picture file up to this size is decoded well within a frame's time on
// the window's thread; a larger one is decoded on a worker thread.
inline constexpr qint64 kQuickPictureBytes = 256 * 1024;

// The picture in `file` as readPicture() reads it, for the window's thread:
// at once when the file is refused by what it is or by its size, or is small
// enough to decode here; otherwise nullopt, and `later` runs on the window's
// thread with the picture (null when it cannot be read) once a worker has
// decoded it, unless `context` is gone by then.
std::optional<QPixmap> readPictureOrLater(const QString& file, QObject* context, std::function<void(QPixmap)> later);

// The pointer of a mouse icon. An icon carries no hot spot of its own: it
// points with the pixel at column 3, row 1, the tip of the design's arrow.
inline constexpr int kMouseIconHotX = 3;
inline constexpr int kMouseIconHotY = 1;
QCursor mouseIconCursor(const QPixmap& icon);

} // namespace zv
