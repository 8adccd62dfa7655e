// Colour transforms and the colour ramps of gradients.
#include "platform/swf/SwfTypes.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

QColor ColorTransform::apply(const QColor& c) const
{
    auto ch = [](int v, float m, float a) { return std::clamp(int(std::lround(v * m + a)), 0, 255); };
    return QColor(ch(c.red(), rm, ra), ch(c.green(), gm, ga), ch(c.blue(), bm, ba), ch(c.alpha(), am, aa));
}

ColorTransform ColorTransform::then(const ColorTransform& o) const
{
    return {rm * o.rm, gm * o.gm, bm * o.bm, am * o.am, ra * o.rm + o.ra, ga * o.gm + o.ga, ba * o.bm + o.ba, aa * o.am + o.aa};
}

namespace {

// The sRGB transfer curve, 8-bit code to linear light and back.
double toLinear(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int fromLinear(double l)
{
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(c * 255)), 0, 255);
}

QColor mixColors(const QColor& a, const QColor& b, double w, bool linearRgb)
{
    auto m = [w](int x, int y) { return int(std::lround(x + (y - x) * w)); };
    if (!linearRgb)
        return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
    auto l = [w](int x, int y) { return fromLinear(toLinear(x) + (toLinear(y) - toLinear(x)) * w); };
    return QColor(l(a.red(), b.red()), l(a.green(), b.green()), l(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

} // namespace

std::vector<QColor> gradientRamp(const QGradientStops& stops, const ColorTransform& cx, bool linearRgb)
{
    std::vector<QColor> ramp(256, QColor(Qt::black));
    const int n = int(stops.size());
    if (n == 0)
        return ramp;
    std::vector<int> r(static_cast<std::size_t>(n), 0);
    std::vector<QColor> c(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        r[std::size_t(i)] = std::clamp(int(std::lround(stops[i].first * 255)), 0, 255);
        c[std::size_t(i)] = cx.apply(stops[i].second);
    }
    // One walk over the stops in file order, moving on at most one stop per entry.
    std::size_t k = 0;
    for (int t = 0; t < 256; ++t) {
        if (int(k) + 1 < n && t > r[k + 1])
            ++k;
        const std::size_t j = std::min<std::size_t>(k + 1, std::size_t(n - 1));
        if (t <= r[k] || r[k] == r[j])
            ramp[std::size_t(t)] = c[k];
        else if (t > r[j])
            ramp[std::size_t(t)] = c[j];
        else
            ramp[std::size_t(t)] = mixColors(c[k], c[j], double(t - r[k]) / double(r[j] - r[k]), linearRgb);
    }
    return ramp;
}

QGradientStops rampStops(const QGradientStops& stops, const ColorTransform& cx, bool linearRgb)
{
    // A point of the gradient shows the entry nearest to it, round(t · 255):
    // entry i covers t · 255 from i − ½ to i + ½, so a hard edge stays hard
    // at any size. Between entries that differ by two levels or less a blend
    // of the two is never more than a level from that, and costs fewer
    // stops: there the stops sit on the entries' centres. Each step is a pair
    // of stops a hair apart (stops at one position would swap places).
    const std::vector<QColor> ramp = gradientRamp(stops, cx, linearRgb);
    auto steps = [&](std::size_t a, std::size_t b) {
        const QColor &x = ramp[a], &y = ramp[b];
        return std::max({std::abs(x.red() - y.red()), std::abs(x.green() - y.green()), std::abs(x.blue() - y.blue()),
                         std::abs(x.alpha() - y.alpha())})
               > 2;
    };
    constexpr double hair = 1e-7;
    const double last = double(ramp.size() - 1);
    QGradientStops out;
    out.reserve(qsizetype(ramp.size()) + 16);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        if (i > 0 && steps(i - 1, i))
            out.append({(double(i) - 0.5) / last, ramp[i]});
        out.append({double(i) / last, ramp[i]});
        if (i + 1 < ramp.size() && steps(i, i + 1))
            out.append({(double(i) + 0.5) / last - hair, ramp[i]});
    }
    return out;
}

QGradientStops rampStops(const FillStyle& f, const ColorTransform& cx) { return rampStops(f.stops, cx, f.linearRgb); }

} // namespace zv::swf
