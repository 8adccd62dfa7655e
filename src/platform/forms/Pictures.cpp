#include "platform/forms/Pictures.h"

#include "platform/system/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace zv {

// Reading by content asks every image plugin installed whether it knows the
// file, and so loads them all, with their libraries, at the first picture
// of the run (the splash's). Qt's own readers need no plugin.
QPixmap readPicture(const QString& file)
{
    static const QByteArrayList ownReaders = {"png", "bmp", "xpm", "xbm", "ppm", "pgm", "pbm"};
    const std::optional<QByteArray> bytes = readWholeRegularFile(file, kLargestPicture);
    if (!bytes)
        return QPixmap();
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    if (ownReaders.contains(suffix)) {
        QBuffer buffer;
        buffer.setData(*bytes);
        QImageReader reader(&buffer, suffix);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return QPixmap::fromImage(std::move(image));
    }
    QPixmap byContent;
    byContent.loadFromData(*bytes);
    return byContent;
}

QCursor mouseIconCursor(const QPixmap& icon) { return QCursor(icon, kMouseIconHotX, kMouseIconHotY); }

} // namespace zv
