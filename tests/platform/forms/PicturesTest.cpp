// Pictures read from files, by the reader their name names or by content.
#include "platform/forms/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 7 × 5 picture, red on the left half, blue on the right, in `format`.
QByteArray picture(const char* format)
{
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format)) << format;
    return bytes;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(Pictures, ReadByNameOrByContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray content;
        bool readable;
    };
    const Case cases[] = {
        {"a.png", picture("PNG"), true},
        {"upper.PNG", picture("PNG"), true},
        {"b.bmp", picture("BMP"), true},
        {"c.ppm", picture("PPM"), true},
        {"d.jpg", picture("JPG"), true},
        {"e.gif.png", picture("PNG"), true},
        // The name says PNG, the content is another kind: read by content.
        {"jpeg-named.png", picture("JPG"), true},
        {"bmp-named.png", picture("BMP"), true},
        {"png-named.bmp", picture("PNG"), true},
        {"png-named.jpg", picture("PNG"), true},
        {"no-suffix", picture("PNG"), true},
        {"broken.png", QByteArray("\x89PNG\r\n\x1a\n not really"), false},
        {"empty.png", QByteArray(), false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(write(path, c.content)) << c.name;
        const QPixmap p = zv::readPicture(path);
        EXPECT_EQ(!p.isNull(), c.readable) << c.name;
        if (p.isNull() || !c.readable)
            continue;
        EXPECT_EQ(p.size(), QSize(7, 5)) << c.name;
        const QImage img = p.toImage();
        // JPEG blurs the edge a little; the middle of each half stays.
        EXPECT_GT(qRed(img.pixel(1, 2)), 200) << c.name;
        EXPECT_LT(qBlue(img.pixel(1, 2)), 60) << c.name;
        EXPECT_GT(qBlue(img.pixel(5, 2)), 200) << c.name;
        EXPECT_LT(qRed(img.pixel(5, 2)), 60) << c.name;
    }
    EXPECT_TRUE(zv::readPicture(dir.filePath("missing.png")).isNull());
    EXPECT_TRUE(zv::readPicture(QString()).isNull());
}
