#pragma once
// Pixels of a picture in a strong red: the cross of the broken-picture mark.
#include <QColor>
#include <QImage>

namespace zv::test {

inline int redMarkPixels(const QImage& im)
{
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}

} // namespace zv::test
