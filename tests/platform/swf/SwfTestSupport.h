#pragma once
// Helpers of the SWF tests: render a movie made by the writer and compare
// pixels with what the movie describes.
#include "platform/swf/SwfPlayer.h"
#include "swfwriter/SwfWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zv::swf::test {

constexpr double T = 20; // twips per pixel

inline QImage render(const QByteArray& swf, QSize size = {100, 100}, ScaleMode mode = ScaleMode::ShowAll)
{
    Player p(Movie::parse(swf));
    return p.renderImage(size, mode);
}

inline ::testing::AssertionResult colorNear(const QImage& img, int x, int y, QColor want, int tolerance = 10)
{
    QColor got = img.pixelColor(x, y);
    int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()), std::abs(got.blue() - want.blue()),
                      std::abs(got.alpha() - want.alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.name(QColor::HexArgb).toStdString()
                                         << ", expected " << want.name(QColor::HexArgb).toStdString();
}

// A writer for a 100x100 px movie at 10 fps with a white background.
inline SwfWriter movie100(double fps = 10)
{
    SwfWriter w(QSizeF(100, 100), fps);
    w.setBackground(Qt::white);
    return w;
}

inline int rectShape(SwfWriter& w, QRectF px, QColor c, int version = 4)
{
    ShapeBuilder s;
    int f = s.addFill(solidFill(c));
    s.rect(QRectF(px.x() * T, px.y() * T, px.width() * T, px.height() * T), f);
    return w.defineShape(s, version);
}

inline Matrix translate(double xPx, double yPx)
{
    Matrix m;
    m.tx = float(xPx * T);
    m.ty = float(yPx * T);
    return m;
}

inline PlaceOptions at(double xPx, double yPx)
{
    PlaceOptions o;
    o.matrix = translate(xPx, yPx);
    return o;
}

// A one-frame movie showing `character` at depth 1, drawn at 100x100.
inline QImage renderOne(SwfWriter& w, int character, const PlaceOptions& o = {})
{
    w.place(1, character, o);
    w.showFrame();
    return render(w.finish());
}

} // namespace zv::swf::test
