#include "platform/forms/Pictures.h"

#include "platform/system/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

namespace zv {

namespace {

// Reading by content asks every image plugin installed whether it knows the
// file, and so loads them all, with their libraries, at the first picture
// of the run (the splash's). Qt's own readers need no plugin.
QImage decodePicture(const QByteArray& bytes, const QString& file)
{
    static const QByteArrayList ownReaders = {"png", "bmp", "xpm", "xbm", "ppm", "pgm", "pbm"};
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    if (ownReaders.contains(suffix)) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, suffix);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    QImage byContent;
    byContent.loadFromData(bytes);
    return byContent;
}

// The whole of an open file that its size allows.
std::optional<QByteArray> readAll(RegularFile& f)
{
    bool end = false;
    std::optional<QByteArray> bytes = f.size() > kLargestPicture ? std::nullopt : f.read(kLargestPicture, &end);
    if (!end)
        return std::nullopt; // grown past the bound since it was opened
    return bytes;
}

} // namespace

QPixmap readPicture(const QString& file)
{
    const std::optional<QByteArray> bytes = readWholeRegularFile(file, kLargestPicture);
    if (!bytes)
        return QPixmap();
    return QPixmap::fromImage(decodePicture(*bytes, file));
}

std::optional<QPixmap> readPictureOrLater(const QString& file, QObject* context, std::function<void(QPixmap)> later)
{
    auto f = std::make_shared<RegularFile>(file);
    if (!f->isOpen() || f->size() > kLargestPicture)
        return QPixmap();
    if (f->size() <= kQuickPictureBytes) {
        const std::optional<QByteArray> bytes = readAll(*f);
        return bytes ? QPixmap::fromImage(decodePicture(*bytes, file)) : QPixmap();
    }
    QPointer<QObject> target = context;
    QThreadPool::globalInstance()->start([f, file, target, later = std::move(later)] {
        const std::optional<QByteArray> bytes = readAll(*f);
        QImage image = bytes ? decodePicture(*bytes, file) : QImage();
        QMetaObject::invokeMethod(
            qApp,
            [target, later, image = std::move(image)]() mutable {
                if (target)
                    later(QPixmap::fromImage(std::move(image)));
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

QCursor mouseIconCursor(const QPixmap& icon) { return QCursor(icon, kMouseIconHotX, kMouseIconHotY); }

} // namespace zv
