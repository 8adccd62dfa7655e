/*
 * Applies a display object's filter list to its rendered image and blends finished groups onto a
 * backdrop. applyFilters converts the image to premultiplied float pixels and runs each active
 * filter in list order, each on the result of the one before. It then writes the pixels back.
 * Shadows, glows and bevels blur the source alpha, sample it at an offset and merge an effect
 * colour through compose. filterMargins tells callers how much to grow the image first, and
 * hidesObject whether the object itself will vanish. blendOnto mixes a group into the backdrop
 * pixel by pixel with blendPixel.
 */
#include "platform/swf/SwfEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::swf {

BlendMode blendModeOf(int value)
{
    // Values inside the known range map directly; everything else draws as Normal.
    if (value >= int(BlendMode::Normal) && value <= int(BlendMode::HardLight))
        return BlendMode(value);
    return BlendMode::Normal; // 0 and values no player knows
}

namespace {

// An image as floats, premultiplied, 0..255 per channel: r, g, b, a.
struct Pixels {
    int w = 0, h = 0;
    std::vector<float> v;
    // Four floats per pixel, row-major. Callers must keep x and y inside the image.
    float* at(int x, int y) { return &v[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]; }
    const float* at(int x, int y) const { return &v[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]; }
};

Pixels pixelsOf(const QImage& img)
{
    Pixels p{img.width(), img.height(), std::vector<float>(std::size_t(img.width()) * std::size_t(img.height()) * 4)};
    for (int y = 0; y < p.h; ++y) {
        // Scanlines are read as QRgb, so the image must use 32 bits per pixel.
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < p.w; ++x) {
            float* o = p.at(x, y);
            o[0] = float(qRed(row[x]));
            o[1] = float(qGreen(row[x]));
            o[2] = float(qBlue(row[x]));
            o[3] = float(qAlpha(row[x]));
        }
    }
    return p;
}

void store(const Pixels& p, QImage& img)
{
    for (int y = 0; y < p.h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < p.w; ++x) {
            const float* c = p.at(x, y);
            const int a = std::clamp(int(std::lround(c[3])), 0, 255);
            // Each channel is clamped to at most the alpha, which keeps the written pixel validly
            // premultiplied.
            auto ch = [a](float v) { return std::clamp(int(std::lround(v)), 0, a); };
            row[x] = qRgba(ch(c[0]), ch(c[1]), ch(c[2]), a);
        }
    }
}

// One box pass over `n` values `stride` apart: the window of `width` pixels
// centred on each, whole neighbours weighing 1 and the two beyond weighing
// what is left of the width; the sum over the width, cut to whole levels.
void blurLine(float* data, int n, std::size_t stride, double width, std::vector<double>& prefix, std::vector<float>& out)
{
    // Example for width 4: reach is 1.5, whole is 1 and frac is 0.5. Each output is the sum of
    // i-1..i+1 plus half of i-2 and i+2, divided by 4. Values outside the line count as 0.
    const double reach = (width - 1) / 2;
    const int whole = int(std::floor(reach));
    const double frac = reach - whole;
    prefix.assign(std::size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        prefix[std::size_t(i) + 1] = prefix[std::size_t(i)] + data[std::size_t(i) * stride];
    auto value = [&](int i) { return i < 0 || i >= n ? 0.0 : double(data[std::size_t(i) * stride]); };
    out.assign(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - whole), hi = std::min(n - 1, i + whole);
        // The prefix sums give each window's total in constant time, whatever the width.
        double sum = prefix[std::size_t(hi) + 1] - prefix[std::size_t(lo)];
        if (frac > 0)
            sum += frac * (value(i - whole - 1) + value(i + whole + 1));
        // The small bias keeps sums that should be exact from flooring one level too low through
        // float error.
        out[std::size_t(i)] = float(std::floor(sum / width + 1e-4));
    }
    // Results go to a scratch buffer first because value() still reads the original data during
    // the loop above.
    for (int i = 0; i < n; ++i)
        data[std::size_t(i) * stride] = out[std::size_t(i)];
}

// Blurs `channels` interleaved planes (4 for colour, 1 for alpha alone).
void blurPlanes(std::vector<float>& v, int w, int h, int channels, double bx, double by, int passes)
{
    // Blur widths are capped at 255. A width of 1 or less skips that axis.
    bx = std::min(bx, 255.0);
    by = std::min(by, 255.0);
    std::vector<double> prefix;
    std::vector<float> out;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass blurs rows, then columns. Rows start at their first value for each channel
        // with channels as stride; columns use a stride of a whole row.
        if (bx > 1)
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < channels; ++c)
                    blurLine(&v[std::size_t(y) * std::size_t(w) * std::size_t(channels) + std::size_t(c)], w,
                             std::size_t(channels), bx, prefix, out);
        if (by > 1)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    blurLine(&v[std::size_t(x) * std::size_t(channels) + std::size_t(c)], h,
                             std::size_t(w) * std::size_t(channels), by, prefix, out);
    }
}

// Passes beyond the authoring tools' highest quality (3) change little and
// cost much: a file's larger counts are taken as 3.
constexpr int mostPasses = 3;
// A count of 0 turns blurs, glows and bevels into no-ops (see acts).
int passesOf(const Filter& f) { return std::clamp(f.passes, 0, mostPasses); }

// The blur size on the device: a blur of 1 is none, and stays so at any scale.
double scaledBlur(double blur, double scale) { return (blur - 1) * scale + 1; }

QPointF offsetOf(const Filter& f, QPointF scale)
{
    // Distance scales by the vertical scale only. The angle goes through std::cos and std::sin, so
    // it is in radians.
    const double d = f.distance * scale.y();
    return {std::cos(f.angle) * d, std::sin(f.angle) * d};
}

bool moves(const Filter& f) { return f.kind == Filter::DropShadow || f.bevel(); }

// The blurred alpha of the source, 0..1.
struct AlphaPlane {
    int w = 0, h = 0;
    std::vector<float> a;
    // Bilinear, transparent outside.
    double at(double x, double y) const
    {
        // Samples at pixel centres: a point at 0.5 reads pixel 0 exactly, and points between
        // centres mix four neighbours.
        const double fx = x - 0.5, fy = y - 0.5;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double tx = fx - x0, ty = fy - y0;
        auto v = [this](int px, int py) {
            return px < 0 || py < 0 || px >= w || py >= h ? 0.0 : double(a[std::size_t(py) * std::size_t(w) + std::size_t(px)]);
        };
        return (v(x0, y0) * (1 - tx) + v(x0 + 1, y0) * tx) * (1 - ty) + (v(x0, y0 + 1) * (1 - tx) + v(x0 + 1, y0 + 1) * tx) * ty;
    }
};

AlphaPlane blurredAlpha(const Pixels& src, const Filter& f, QPointF scale)
{
    AlphaPlane p{src.w, src.h, std::vector<float>(std::size_t(src.w) * std::size_t(src.h))};
    for (std::size_t i = 0; i < p.a.size(); ++i)
        p.a[i] = src.v[i * 4 + 3];
    // Only the alpha channel is copied out and blurred, then brought to 0..1.
    blurPlanes(p.a, p.w, p.h, 1, scaledBlur(f.blurX, scale.x()), scaledBlur(f.blurY, scale.y()), passesOf(f));
    for (float& x : p.a)
        x /= 255.0f;
    return p;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The effect colour of a pixel, premultiplied, 0..255.
struct Effect {
    double r = 0, g = 0, b = 0, a = 0;
};

Effect premultiplied(const QColor& c, double alpha)
{
    // The colour's own alpha is multiplied by the level, then every channel is premultiplied by
    // that product.
    const double a = c.alphaF() * alpha;
    return {c.red() * a, c.green() * a, c.blue() * a, 255 * a};
}

// Puts an effect pixel `e` with the source pixel `s` (both premultiplied).
// Behind: the effect under the object (outer glows and shadows); inside: on
// the object, within its alpha; over: on top (full bevels).
enum class Place { Behind, Inside, Over };

// Behind is the source drawn over the effect. knockout keeps the effect only where the object is
// not, and hideObject leaves the effect alone. Inside masks the effect by the object's alpha. Over
// draws the effect on top.
void compose(float* s, const Effect& e, Place place, bool knockout, bool hideObject)
{
    const double sa = s[3] / 255.0, ea = e.a / 255.0;
    const double in[4] = {s[0], s[1], s[2], s[3]};
    const double g[4] = {e.r, e.g, e.b, e.a};
    for (int c = 0; c < 4; ++c) {
        double out;
        switch (place) {
        case Place::Behind:
            out = hideObject ? g[c] : knockout ? g[c] * (1 - sa) : in[c] + g[c] * (1 - sa);
            break;
        case Place::Inside:
            out = knockout || hideObject ? g[c] * sa : g[c] * sa + in[c] * (1 - ea);
            break;
        case Place::Over:
        default:
            out = knockout || hideObject ? g[c] : in[c] * (1 - ea) + g[c];
            break;
        }
        s[c] = float(out);
    }
}

void glow(Pixels& px, const Filter& f, QPointF scale)
{
    const AlphaPlane b = blurredAlpha(px, f, scale);
    const QPointF o = f.kind == Filter::DropShadow ? offsetOf(f, scale) : QPointF();
    const bool gradient = f.gradient();
    const std::vector<QColor> ramp = gradient ? gradientRamp(f.stops) : std::vector<QColor>();
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            // A shadow at a pixel reads the blurred alpha an offset away, against the offset, so
            // it appears moved along the offset.
            const double alpha = b.at(x + 0.5 - o.x(), y + 0.5 - o.y());
            // Inner glows use the inverse alpha, so they rise toward the object's edges from
            // within. Strength scales the level, which is clamped to 0..1.
            const double level = clamp01((f.inner ? 1 - alpha : alpha) * f.strength);
            const Effect e =
                gradient ? premultiplied(ramp[std::size_t(std::lround(level * 255))], 1) : premultiplied(f.color, level);
            compose(px.at(x, y), e, f.inner ? Place::Inside : Place::Behind, f.knockout, f.hideObject);
        }
}

void bevel(Pixels& px, const Filter& f, QPointF scale)
{
    const AlphaPlane b = blurredAlpha(px, f, scale);
    const QPointF o = offsetOf(f, scale);
    const bool gradient = f.gradient();
    const std::vector<QColor> ramp = gradient ? gradientRamp(f.stops) : std::vector<QColor>();
    const Place place = f.onTop ? Place::Over : f.inner ? Place::Inside : Place::Behind;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // The highlight side reads ahead along the offset and the shadow side reads behind it.
            // Their difference is zero on flat areas.
            const double lit = b.at(cx + o.x(), cy + o.y()), dark = b.at(cx - o.x(), cy - o.y());
            Effect e;
            if (gradient) {
                // Flat areas land on the middle index 128. A difference of 1 at strength 1 gives
                // 255.5, which rounds to 256 and is clamped to 255.
                const int i = std::clamp(int(std::lround(128 + (lit - dark) * f.strength * 127.5)), 0, 255);
                e = premultiplied(ramp[std::size_t(i)], 1);
            } else {
                // The highlight colour shows where the highlight side is denser and the shadow
                // colour where it is thinner, so only one of them is non-zero at any pixel.
                const Effect h = premultiplied(f.color, clamp01((lit - dark) * f.strength));
                const Effect s = premultiplied(f.shadow, clamp01((dark - lit) * f.strength));
                e = {h.r + s.r, h.g + s.g, h.b + s.b, std::min(255.0, h.a + s.a)};
            }
            compose(px.at(x, y), e, place, f.knockout, f.hideObject);
        }
}

void blur(Pixels& px, const Filter& f, QPointF scale)
{
    blurPlanes(px.v, px.w, px.h, 4, scaledBlur(f.blurX, scale.x()), scaledBlur(f.blurY, scale.y()), passesOf(f));
}

// Straight colour of a premultiplied pixel, 0..255.
void straight(const float* p, double out[4])
{
    const double a = p[3];
    for (int c = 0; c < 3; ++c)
        out[c] = a > 0 ? std::min(255.0, p[c] * 255.0 / a) : 0.0;
    out[3] = a;
}

void colorMatrix(Pixels& px, const Filter& f)
{
    // A colour matrix needs 20 values: four rows of five, each row ending in an offset on the
    // 0..255 scale.
    if (f.matrix.size() < 20)
        return;
    const std::vector<double>& m = f.matrix;
    for (std::size_t i = 0; i < px.v.size(); i += 4) {
        double s[4];
        straight(&px.v[i], s);
        double out[4];
        for (int row = 0; row < 4; ++row) {
            const double* k = &m[std::size_t(row) * 5];
            // The matrix acts on straight colour. The result is premultiplied again by its own new
            // alpha.
            out[row] = std::clamp(k[0] * s[0] + k[1] * s[1] + k[2] * s[2] + k[3] * s[3] + k[4], 0.0, 255.0);
        }
        const double a = out[3] / 255.0;
        for (int c = 0; c < 3; ++c)
            px.v[i + std::size_t(c)] = float(out[c] * a);
        px.v[i + 3] = float(out[3]);
    }
}

void convolution(Pixels& px, const Filter& f)
{
    if (f.matrixX <= 0 || f.matrixY <= 0 || f.matrix.size() < std::size_t(f.matrixX) * std::size_t(f.matrixY))
        return;
    // A divisor of 0 is taken as 1.
    const double divisor = f.divisor == 0 ? 1 : f.divisor;
    std::vector<double> src(px.v.size());
    // Reads come from a straight-colour copy, so pixels already written never feed their
    // neighbours.
    for (std::size_t i = 0; i < px.v.size(); i += 4)
        straight(&px.v[i], &src[i]);
    const double outside[4] = {double(f.defaultColor.red()), double(f.defaultColor.green()), double(f.defaultColor.blue()),
                               double(f.defaultColor.alpha())};
    auto sample = [&](int x, int y) -> const double* {
        if (x < 0 || y < 0 || x >= px.w || y >= px.h) {
            // Off-image samples either repeat the nearest edge pixel or use the default colour,
            // given straight with its own alpha.
            if (!f.clamp)
                return outside;
            x = std::clamp(x, 0, px.w - 1);
            y = std::clamp(y, 0, px.h - 1);
        }
        return &src[(std::size_t(y) * std::size_t(px.w) + std::size_t(x)) * 4];
    };
    // For a 3-wide kernel cx is 1, so the window spans x-1..x+1. Even sizes reach one further back
    // than forward.
    const int cx = f.matrixX / 2, cy = f.matrixY / 2;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < f.matrixY; ++j)
                for (int i = 0; i < f.matrixX; ++i) {
                    const double k = f.matrix[std::size_t(j) * std::size_t(f.matrixX) + std::size_t(i)];
                    const double* s = sample(x + i - cx, y + j - cy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += k * s[c];
                }
            const double* self = &src[(std::size_t(y) * std::size_t(px.w) + std::size_t(x)) * 4];
            double out[4];
            for (int c = 0; c < 4; ++c)
                out[c] = std::clamp(sum[c] / divisor + f.bias, 0.0, 255.0);
            // With preserveAlpha the pixel keeps its source alpha, and only the colour comes from
            // the kernel.
            if (f.preserveAlpha)
                out[3] = self[3];
            float* o = px.at(x, y);
            for (int c = 0; c < 3; ++c)
                o[c] = float(out[c] * out[3] / 255.0);
            o[3] = float(out[3]);
        }
}

// Whether the filter changes anything at all.
bool acts(const Filter& f)
{
    switch (f.kind) {
    case Filter::ColorMatrix:
    case Filter::Convolution:
        return true;
    default:
        // Blurs, glows, shadows and bevels act only with at least one pass.
        return passesOf(f) > 0;
    }
}

} // namespace

QMargins filterMargins(const FilterList& filters, QPointF scale, int largest)
{
    double mx = 0, my = 0;
    for (const Filter& f : filters) {
        // Only filters that blur or move add margin. Colour matrices and convolutions keep the
        // image size.
        if (!acts(f) || f.kind == Filter::ColorMatrix || f.kind == Filter::Convolution)
            continue;
        const double bx = std::clamp(scaledBlur(f.blurX, scale.x()), 1.0, 255.0);
        const double by = std::clamp(scaledBlur(f.blurY, scale.y()), 1.0, 255.0);
        // Each pass spreads by half the width less one. For example, blur 5 at scale 1 with 3
        // passes adds 6.
        mx += passesOf(f) * (bx - 1) / 2;
        my += passesOf(f) * (by - 1) / 2;
        // Margins add up across filters, because each later filter works on what the earlier ones
        // spread.
        if (moves(f)) {
            const QPointF o = offsetOf(f, scale);
            mx += std::abs(o.x());
            my += std::abs(o.y());
        }
    }
    const double most = std::max(0, largest);
    // Each side is capped at largest (a negative value counts as 0), rounded up and given one
    // spare pixel.
    const int x = int(std::ceil(std::min(mx, most))) + 1, y = int(std::ceil(std::min(my, most))) + 1;
    return {x, y, x, y};
}

bool hidesObject(const FilterList& filters)
{
    // True if any active shadow, glow or bevel knocks out or hides the object.
    return std::any_of(filters.begin(), filters.end(), [](const Filter& f) {
        const bool composes = f.kind != Filter::Blur && f.kind != Filter::ColorMatrix && f.kind != Filter::Convolution;
        return composes && acts(f) && (f.knockout || f.hideObject);
    });
}

void applyFilters(QImage& image, const FilterList& filters, QPointF scale)
{
    // A null image is left as it is.
    if (image.isNull())
        return;
    Pixels px = pixelsOf(image);
    for (const Filter& f : filters) {
        if (!acts(f))
            continue;
        switch (f.kind) {
        case Filter::DropShadow:
        case Filter::Glow:
        case Filter::GradientGlow:
            glow(px, f, scale);
            break;
        case Filter::Bevel:
        case Filter::GradientBevel:
            bevel(px, f, scale);
            break;
        case Filter::Blur:
            blur(px, f, scale);
            break;
        case Filter::ColorMatrix:
            colorMatrix(px, f);
            break;
        case Filter::Convolution:
            convolution(px, f);
            break;
        }
    }
    store(px, image);
}

namespace {

// One channel of a separable mode, straight colours 0..1.
double separable(BlendMode mode, double s, double d)
{
    switch (mode) {
    case BlendMode::Multiply:
        return s * d;
    case BlendMode::Screen:
        return s + d - s * d;
    case BlendMode::Lighten:
        return std::max(s, d);
    case BlendMode::Darken:
        return std::min(s, d);
    case BlendMode::Difference:
        return std::abs(d - s);
    case BlendMode::Overlay:
        // Overlay tests the backdrop channel, while HardLight tests the source channel with the
        // same formula.
        return d <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::HardLight:
        return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::Invert:
        // Invert uses only the backdrop. Normal and every unlisted mode keep the source.
        return 1 - d;
    default:
        return s;
    }
}

QRgb blendPixel(BlendMode mode, QRgb sp, QRgb dp)
{
    const double sa = qAlpha(sp) / 255.0, da = qAlpha(dp) / 255.0;
    // A fully transparent source pixel leaves the backdrop unchanged.
    if (sa <= 0)
        return dp;
    const double S[3] = {qRed(sp) / 255.0, qGreen(sp) / 255.0, qBlue(sp) / 255.0};
    const double D[3] = {qRed(dp) / 255.0, qGreen(dp) / 255.0, qBlue(dp) / 255.0};
    // The result's alpha is the usual source-over alpha, whatever the mode.
    const double oa = sa + da * (1 - sa);
    double o[3];
    for (int c = 0; c < 3; ++c) {
        switch (mode) {
        case BlendMode::Add:
            // Add and Subtract work directly on the premultiplied channels.
            o[c] = std::min(1.0, S[c] + D[c]);
            break;
        case BlendMode::Subtract:
            o[c] = std::max(0.0, D[c] - S[c]);
            break;
        default: {
            const double s = S[c] / sa, d = da > 0 ? D[c] / da : 0;
            // Source-only and backdrop-only parts are kept as they are, and the overlap takes the
            // mode's result on straight colours, capped at 1.
            o[c] = S[c] * (1 - da) + D[c] * (1 - sa) + sa * da * separable(mode, std::min(1.0, s), std::min(1.0, d));
            break;
        }
        }
    }
    const int a = std::clamp(int(std::lround(oa * 255)), 0, 255);
    // Channels are clamped to at most the alpha, so the output stays validly premultiplied.
    auto ch = [a](double v) { return std::clamp(int(std::lround(v * 255)), 0, a); };
    return qRgba(ch(o[0]), ch(o[1]), ch(o[2]), a);
}

} // namespace

void blendOnto(QImage& backdrop, const QImage& group, QPoint offset, BlendMode mode)
{
    // Only the part of the group that lands inside the backdrop is touched; an offset off the
    // image changes nothing.
    const QRect area = QRect(offset, group.size()).intersected(backdrop.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(backdrop.scanLine(y));
        // Both images are read as 32-bit QRgb rows. The group's row and column are the backdrop's
        // less the offset.
        const auto* s = reinterpret_cast<const QRgb*>(group.constScanLine(y - offset.y()));
        for (int x = area.left(); x <= area.right(); ++x)
            d[x] = blendPixel(mode, s[x - offset.x()], d[x]);
    }
}

} // namespace zv::swf
