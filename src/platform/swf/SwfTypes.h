#pragma once
// Plain value types shared by the SWF reader, the player and the writer.
// Coordinates are twips (1/20 pixel) unless a name says otherwise.
#include <QColor>
#include <QGradientStops>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zv::swf {

// A 2x3 affine matrix as SWF stores it: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    QTransform toTransform() const { return QTransform(a, b, c, d, tx, ty); }
    static Matrix fromTransform(const QTransform& t)
    {
        return {float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())};
    }
    static Matrix lerp(const Matrix& p, const Matrix& q, double t);
    bool operator==(const Matrix&) const = default;
};

// Colour transform: each channel is multiplied, then the add term (0..255
// scale) is added, then clamped.
struct ColorTransform {
    float rm = 1, gm = 1, bm = 1, am = 1;
    float ra = 0, ga = 0, ba = 0, aa = 0;
    bool isIdentity() const { return rm == 1 && gm == 1 && bm == 1 && am == 1 && ra == 0 && ga == 0 && ba == 0 && aa == 0; }
    bool onlyAlpha() const { return rm == 1 && gm == 1 && bm == 1 && ra == 0 && ga == 0 && ba == 0 && aa == 0; }
    QColor apply(const QColor& c) const;
    // This transform applied first, then `outer`.
    ColorTransform then(const ColorTransform& outer) const;
    bool operator==(const ColorTransform&) const = default;
};

struct FillStyle {
    enum Kind : std::uint8_t { Solid, Linear, Radial, Focal, Bitmap };
    Kind kind = Solid;
    QColor color = Qt::black;
    Matrix matrix;                              // gradient square or bitmap pixels -> shape twips
    QGradientStops stops;                       // positions 0..1
    std::shared_ptr<const QGradientStops> ramp; // rampStops(stops) when read from a file, else null
    std::uint8_t spread = 0;                    // 0 pad, 1 reflect, 2 repeat
    bool linearRgb = false;                     // stops blended in linear light rather than as stored
    double focal = 0;                           // -1..1
    std::uint16_t bitmapId = 0;
    bool clipped = false; // bitmap: edge pixels extend instead of tiling
    bool smooth = true;
};

// The 256 colours of a gradient, entry i for ratio i, built from the stops in
// the order the file gives them (never sorted): equal ratios make a hard edge,
// a ratio below the one before it is reached one entry after that one. The
// colour transform is applied to each stop before the ramp is built. No stops
// give black, one stop gives its colour everywhere. With `linearRgb` the
// red, green and blue of neighbouring stops are mixed in linear light (alpha
// as stored).
std::vector<QColor> gradientRamp(const QGradientStops& stops, const ColorTransform& cx = {}, bool linearRgb = false);
// The ramp as 256 evenly spaced stops, ready for a QGradient.
QGradientStops rampStops(const QGradientStops& stops, const ColorTransform& cx = {}, bool linearRgb = false);
QGradientStops rampStops(const FillStyle& f, const ColorTransform& cx = {});

struct LineStyle {
    double width = 20; // twips
    QColor color = Qt::black;
    Qt::PenCapStyle cap = Qt::RoundCap;    // at the start of an open line, and at its end
    std::optional<Qt::PenCapStyle> endCap; // when the end's cap is another one
    Qt::PenJoinStyle join = Qt::RoundJoin;
    double miterLimit = 3;
    bool hasFill = false;
    FillStyle fill;
    bool noHScale = false;     // the width ignores horizontal scaling
    bool noVScale = false;     // the width ignores vertical scaling
    bool pixelHinting = false; // anchors and width snap to whole device pixels
};

struct StyleSet {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
};

// One shape record with absolute coordinates (the pen already applied).
struct ShapeRecord {
    enum Type : std::uint8_t { Style, Edge };
    Type type = Edge;
    bool curve = false; // Edge: quadratic curve through `control`
    bool hasMove = false, hasFill0 = false, hasFill1 = false, hasLine = false, newStyles = false;
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
    QPointF control;            // Edge: control point (curves)
    QPointF to;                 // Edge: anchor; Style: the move target
    std::uint32_t styleSet = 0; // Style with newStyles: index of the new style set
};

// How an object is combined with what is drawn below it.
enum class BlendMode : std::uint8_t {
    Normal = 1,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    HardLight
};
// The file's value; unknown values draw normally.
BlendMode blendModeOf(int value);

// A bitmap filter of a placed object or button record. Sizes are pixels of
// the stage at its own size, the angle radians.
struct Filter {
    enum Kind : std::uint8_t { DropShadow, Blur, Glow, Bevel, GradientGlow, Convolution, ColorMatrix, GradientBevel };
    Kind kind = Blur;
    QColor color = Qt::black;  // shadow and glow; the highlight of a bevel
    QColor shadow = Qt::black; // bevel
    QGradientStops stops;      // gradient glow and bevel
    double blurX = 0, blurY = 0, angle = 0, distance = 0, strength = 1;
    int passes = 1;
    bool inner = false, knockout = false, hideObject = false, onTop = false;
    // Convolution: matrixX · matrixY factors row by row.
    int matrixX = 0, matrixY = 0;
    double divisor = 1, bias = 0;
    std::vector<double> matrix; // also the colour matrix: 4 rows of 5
    QColor defaultColor = Qt::transparent;
    bool clamp = true, preserveAlpha = false;
    bool gradient() const { return kind == GradientGlow || kind == GradientBevel; } // colours from stops
    bool bevel() const { return kind == Bevel || kind == GradientBevel; }
};
using FilterList = std::vector<Filter>;

struct Action {
    enum Op : std::uint8_t { Play, Stop, NextFrame, PrevFrame, GotoFrame, GotoLabel, SetTarget, StopSounds };
    Op op = Stop;
    int frame = 0; // GotoFrame, 0-based
    QString text;  // GotoLabel label, SetTarget path
    bool operator==(const Action&) const = default;
};
using ActionList = std::vector<Action>;

// How the movie rectangle is fitted into the control.
enum class ScaleMode { ShowAll, NoBorder, ExactFit, NoScale };

} // namespace zv::swf
