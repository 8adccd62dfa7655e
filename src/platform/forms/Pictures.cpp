#include "platform/forms/Pictures.h"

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
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    if (ownReaders.contains(suffix)) {
        QImageReader reader(file, suffix);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return QPixmap::fromImage(std::move(image));
    }
    return QPixmap(file);
}

} // namespace zv
