#pragma once
// Pictures of the windows (design pictures, mouse icons, image lists) read
// from their files.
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

} // namespace zv
