#pragma once
// Pictures of the windows (design pictures, mouse icons, image lists) read
// from their files.
#include <QCursor>
#include <QPixmap>
#include <QString>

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

// The pointer of a mouse icon. An icon carries no hot spot of its own: it
// points with the pixel at column 3, row 1, the tip of the design's arrow.
inline constexpr int kMouseIconHotX = 3;
inline constexpr int kMouseIconHotY = 1;
QCursor mouseIconCursor(const QPixmap& icon);

} // namespace zv
