#include "platform/swf/SwfPlayer.h"

#include "platform/swf/SwfEffects.h"
#include "platform/swf/SwfReader.h"
#include "platform/swf/SwfVideo.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace zv::swf {

// Counts the live display objects of a player, so a hostile movie cannot
// make it hold more than a fixed number.
class InstanceToken {
public:
    explicit InstanceToken(int* counter) : counter_(counter) { ++*counter_; }
    InstanceToken(InstanceToken&& o) noexcept : counter_(std::exchange(o.counter_, nullptr)) {}
    InstanceToken& operator=(InstanceToken&&) = delete;
    ~InstanceToken()
    {
        if (counter_)
            --*counter_;
    }

private:
    int* counter_;
};

struct Instance {
    explicit Instance(int* counter) : token(counter) {}
    const Character* ch = nullptr;
    Matrix matrix;
    ColorTransform cxform;
    std::uint16_t ratio = 0;
    std::uint16_t clipDepth = 0;
    BlendMode blend = BlendMode::Normal;
    std::shared_ptr<const FilterList> filters;
    std::unique_ptr<TimelineState> children;   // sprites and buttons
    std::unique_ptr<TimelineState> hitArea;    // buttons: the hit-test records, never drawn
    std::uint8_t buttonState = ButtonChar::Up;
    std::unique_ptr<VideoDecoder> video;       // video streams
    std::optional<InstanceToken> videoToken;
    InstanceToken token;
};

struct TimelineState {
    const Timeline* tl = nullptr;  // null for a button's static list
    int frame = -1;
    bool playing = true;
    int nesting = 0;
    int serial = 0;                // tells the timelines' sound streams apart
    std::map<int, Instance> list;
};

// The timeline rules: frames, display-list changes, actions.
struct Stepper {
    Player& pl;

    int frames(const TimelineState& ts) const { return ts.tl ? int(ts.tl->frames.size()) : 0; }

    std::unique_ptr<TimelineState> makeChildren(const Character* ch, int nesting)
    {
        if (nesting > limits::maxNesting)
            return nullptr;
        if (ch->kind == Character::Sprite) {
            auto ts = std::make_unique<TimelineState>();
            ts->tl = &static_cast<const SpriteChar*>(ch)->timeline;
            ts->nesting = nesting;
            ts->serial = ++pl.timelines_;
            if (frames(*ts) > 0) {
                gotoFrame(*ts, 0);
                runActions(*ts, 0);
            }
            return ts;
        }
        if (ch->kind == Character::Button)
            return buttonState(*static_cast<const ButtonChar*>(ch), ButtonChar::Up, nesting);
        return nullptr;
    }

    // What a button shows in one state (or its hit area), as a still list.
    std::unique_ptr<TimelineState> buttonState(const ButtonChar& b, int state, int nesting)
    {
        auto ts = std::make_unique<TimelineState>();
        ts->nesting = nesting;
        ts->playing = false;
        ts->serial = ++pl.timelines_;
        showState(*ts, b, state);
        return ts;
    }

    // The records of a state replace what the button showed; sprites among
    // them start afresh.
    void showState(TimelineState& ts, const ButtonChar& b, int state)
    {
        ts.list.clear();
        for (const ControlTag& c : b.states[state])
            apply(ts, c);
    }

    void setCharacter(Instance& inst, const Character* ch, int nesting)
    {
        inst.ch = ch;
        inst.children.reset();
        inst.children = makeChildren(ch, nesting + 1);
        inst.hitArea.reset();
        inst.buttonState = ButtonChar::Up;
        if (ch->kind == Character::Button && inst.children)
            inst.hitArea = buttonState(*static_cast<const ButtonChar*>(ch), ButtonChar::HitTest, inst.children->nesting);
        inst.video.reset();
        inst.videoToken.reset();
        if (ch->kind == Character::Video && pl.videos_ < limits::maxVideoDecoders) {
            inst.videoToken.emplace(&pl.videos_);
            inst.video = std::make_unique<VideoDecoder>(*static_cast<const VideoChar*>(ch));
        }
    }

    void apply(TimelineState& ts, const ControlTag& c)
    {
        if (c.kind == ControlTag::Remove) {
            ts.list.erase(c.depth);
            return;
        }
        auto it = ts.list.find(c.depth);
        const Character* ch = c.hasCharacter ? pl.movie_->character(c.character) : nullptr;
        if (c.hasCharacter && (!c.move || it == ts.list.end())) {
            if (it != ts.list.end())
                ts.list.erase(it);
            if (!ch || pl.instances_ >= limits::maxInstances)
                return;
            it = ts.list.emplace(c.depth, Instance(&pl.instances_)).first;
            setCharacter(it->second, ch, ts.nesting);
        } else if (it == ts.list.end()) {
            return;                // modifying an empty depth does nothing
        } else if (c.hasCharacter && ch && ch != it->second.ch) {
            setCharacter(it->second, ch, ts.nesting);
        }
        Instance& inst = it->second;
        if (c.hasMatrix)
            inst.matrix = c.matrix;
        if (c.hasCxform)
            inst.cxform = c.cxform;
        if (c.hasRatio)
            inst.ratio = c.ratio;
        if (c.hasClip)
            inst.clipDepth = c.clipDepth;
        if (c.hasFilters)
            inst.filters = c.filters;
        if (c.hasBlend)
            inst.blend = c.blend;
    }

    // Moves the playhead; a move backwards starts again from a fresh list.
    void gotoFrame(TimelineState& ts, int target, bool fresh = false)
    {
        int n = frames(ts);
        if (n == 0)
            return;
        target = std::clamp(target, 0, n - 1);
        if (target == ts.frame && !fresh)
            return;
        if (target < ts.frame || fresh) {
            ts.list.clear();
            ts.frame = -1;
        }
        for (int f = ts.frame + 1; f <= target; ++f)
            for (const ControlTag& c : ts.tl->frames[std::size_t(f)].tags)
                apply(ts, c);
        ts.frame = target;
        pl.sound_.enter(*ts.tl, target, ts.serial);
    }

    // Runs the actions of a frame; a goto runs the actions of the frame it
    // lands on afterwards. Bounded per tick, so actions cannot loop forever.
    void runActions(TimelineState& ts, int frame)
    {
        int pending = frame;
        bool first = true;
        while (pending >= 0 && (first || pl.actionRuns_ < limits::maxActionRunsPerTick)) {
            if (!first)
                ++pl.actionRuns_;
            first = false;
            const int f = pending;
            pending = -1;
            for (const ActionList& list : ts.tl->frames[std::size_t(f)].actions)
                if (const int landed = runList(ts, list); landed >= 0)
                    pending = landed;
        }
    }

    // A button's actions act on the timeline that holds the button; a goto
    // among them runs the actions of the frame it lands on.
    void runButtonActions(TimelineState& ts, const ActionList& list)
    {
        if (!ts.tl)
            return;
        if (const int landed = runList(ts, list); landed >= 0 && pl.actionRuns_++ < limits::maxActionRunsPerTick)
            runActions(ts, landed);
    }

    // Runs one action list on `ts`; the frame the last goto moved to, or -1.
    int runList(TimelineState& ts, const ActionList& list)
    {
        int landed = -1;
        bool self = true;
        for (const Action& a : list) {
            if (a.op == Action::SetTarget) {
                self = a.text.isEmpty();
                continue;
            }
            if (!self)
                continue;  // other clips are not scripted
            int target = -1;
            switch (a.op) {
            case Action::Play: ts.playing = true; break;
            case Action::Stop: ts.playing = false; break;
            case Action::NextFrame: target = ts.frame + 1; break;
            case Action::PrevFrame: target = std::max(0, ts.frame - 1); break;
            case Action::GotoFrame: target = a.frame; break;
            case Action::GotoLabel: target = ts.tl->frameOf(a.text); break;
            case Action::SetTarget: break;
            case Action::StopSounds: pl.sound_.stopAll(); break;
            }
            if (a.op == Action::NextFrame || a.op == Action::PrevFrame || a.op == Action::GotoFrame
                || (a.op == Action::GotoLabel && target >= 0)) {
                ts.playing = false;
                int before = ts.frame;
                gotoFrame(ts, target);
                if (ts.frame != before)
                    landed = ts.frame;
            }
        }
        return landed;
    }

    void tick(TimelineState& ts, bool isMain)
    {
        for (auto& [depth, inst] : ts.list)
            if (inst.children)
                tick(*inst.children, false);
        int n = frames(ts);
        if (!ts.playing || n == 0)
            return;
        int next = ts.frame + 1;
        if (next >= n) {
            if (isMain && !pl.loop_) {
                ts.playing = false;
                return;
            }
            if (n == 1)
                return;            // a single frame looping shows the same list
            gotoFrame(ts, 0, true);
            if (isMain)
                pl.loopedBack_ = true;
        } else {
            gotoFrame(ts, next);
        }
        runActions(ts, ts.frame);
    }
};

// --- drawing ----------------------------------------------------------------

namespace {

QImage transformImage(const QImage& src, const ColorTransform& cx)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = cx.apply(QColor::fromRgba(row[x])).rgba();
    }
    return img;
}

// A transparent image to draw into; null when it cannot be had.
QImage transparentImage(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    if (!img.isNull())
        img.fill(Qt::transparent);
    return img;
}

// A focal point on the circle itself would put the start of the gradient on
// its end; it is kept just inside.
constexpr double focalLimit = 0.98;

} // namespace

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
    const std::vector<QColor> ramp = gradientRamp(stops, cx, linearRgb);
    QGradientStops out;
    out.reserve(qsizetype(ramp.size()));
    for (std::size_t i = 0; i < ramp.size(); ++i)
        out.append({double(i) / double(ramp.size() - 1), ramp[i]});
    return out;
}

QGradientStops rampStops(const FillStyle& f, const ColorTransform& cx) { return rampStops(f.stops, cx, f.linearRgb); }

namespace {

// Device-space paths. Curves are flattened here, finely enough that a shape
// made of many small curves lands on the same pixels as the curves would.
constexpr double flatness = 1 / 32.0;      // largest distance from the curve, in pixels

void addFlatCubic(QPainterPath& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // Wang's bound: n segments keep the chord within `flatness`.
    auto len = [](QPointF v) { return std::hypot(v.x(), v.y()); };
    const double m = std::max(len(p0 - 2 * p1 + p2), len(p1 - 2 * p2 + p3));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * m / flatness))), 1, 1024);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        out.lineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    out.lineTo(p3);
}

// `path` through `t`, with every anchor and control point rounded to
// `snap` (a pixel centre or corner) when hinting, curves flattened.
QPainterPath devicePath(const QPainterPath& path, const QTransform& t, std::optional<double> snap = {})
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    auto map = [&](const QPainterPath::Element& e) {
        QPointF q = t.map(QPointF(e.x, e.y));
        if (snap)
            q = QPointF(std::round(q.x() - *snap) + *snap, std::round(q.y() - *snap) + *snap);
        return q;
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: out.moveTo(map(e)); break;
        case QPainterPath::LineToElement: out.lineTo(map(e)); break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                addFlatCubic(out, out.currentPosition(), map(e), map(path.elementAt(i + 1)), map(path.elementAt(i + 2)));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    // A closed contour ends on its first point, which is what makes the
    // stroker join it there instead of capping it.
    return out;
}

// The device width of a stroke: its width scaled as the line style says,
// never below one pixel (a width of 0 is a one-pixel hairline).
double strokeWidth(const LineStyle& l, const QTransform& world)
{
    const double sx = std::hypot(world.m11(), world.m12());   // length of the transformed x unit
    const double sy = std::hypot(world.m21(), world.m22());
    double s;
    if (l.noHScale && l.noVScale)
        s = 1 / 20.0;
    else if (l.noHScale)
        s = sy;
    else if (l.noVScale)
        s = sx;
    else
        s = std::sqrt((sx * sx + sy * sy) / 2);
    double w = l.width * s;
    if (!std::isfinite(w))
        w = 1;
    return std::max(w, 1.0);
}

struct Painter {
    QPainter& p;
    const Movie& movie;
    QPointF filterScale{1, 1};     // device pixels per stage pixel, for filter sizes
    bool inLayer = false;          // drawn inside a layer: alpha and erase have something to act on
    std::int64_t* effectBudget = nullptr;   // pixel work left for filters and groups in this picture

    // `toDevice`: gradient square -> device pixels.
    QBrush gradientBrush(const FillStyle& f, const ColorTransform& cx, const QTransform& toDevice) const
    {
        QGradient g;
        if (f.kind == FillStyle::Linear)
            g = QLinearGradient(-16384, 0, 16384, 0);
        else if (f.kind == FillStyle::Radial)
            g = QRadialGradient(0, 0, 16384);
        else
            g = QRadialGradient(QPointF(0, 0), 16384, QPointF(std::clamp(f.focal, -focalLimit, focalLimit) * 16384, 0));
        g.setStops(cx.isIdentity() && f.ramp ? *f.ramp : rampStops(f, cx));
        g.setSpread(f.spread == 1 ? QGradient::ReflectSpread : f.spread == 2 ? QGradient::RepeatSpread : QGradient::PadSpread);
        QBrush b(g);
        b.setTransform(f.matrix.toTransform() * toDevice);
        return b;
    }

    const QImage* bitmap(std::uint16_t id) const
    {
        const Character* c = movie.character(id);
        if (!c || c->kind != Character::Bitmap)
            return nullptr;
        const QImage& img = static_cast<const BitmapChar*>(c)->image;
        return img.isNull() ? nullptr : &img;
    }

    // `path` is in the painter's coordinates; `toPainter` maps shape twips there.
    void fillBitmap(const QPainterPath& path, const FillStyle& f, const ColorTransform& cx, const QTransform& toPainter)
    {
        const QImage* src = bitmap(f.bitmapId);
        if (!src)
            return;
        QImage tinted;
        const QImage* img = src;
        double opacity = 1;
        if (cx.onlyAlpha()) {
            opacity = std::clamp(double(cx.am), 0.0, 1.0);
        } else if (!cx.isIdentity()) {
            tinted = transformImage(*src, cx);
            img = &tinted;
        }
        p.save();
        p.setOpacity(p.opacity() * opacity);
        p.setRenderHint(QPainter::SmoothPixmapTransform, f.smooth);
        const QTransform m = f.matrix.toTransform() * toPainter;
        if (!f.clipped) {
            QBrush b(*img);
            b.setTransform(m);
            p.fillPath(path, b);
            p.restore();
            return;
        }
        // Clipped: the image once, its edge pixels stretched outwards.
        p.setClipPath(path, Qt::IntersectClip);
        bool invertible = false;
        QTransform inv = m.inverted(&invertible);
        p.setTransform(m * p.transform());
        const double w = img->width(), h = img->height();
        if (invertible) {
            QRectF area = inv.mapRect(path.boundingRect());
            double l = std::min(area.left(), 0.0), t = std::min(area.top(), 0.0);
            double r = std::max(area.right(), w), b = std::max(area.bottom(), h);
            auto strip = [&](QRectF target, QRectF source) {
                if (target.width() > 0 && target.height() > 0)
                    p.drawImage(target, *img, source);
            };
            strip({l, 0, -l, h}, {0, 0, 1, h});
            strip({w, 0, r - w, h}, {w - 1, 0, 1, h});
            strip({0, t, w, -t}, {0, 0, w, 1});
            strip({0, h, w, b - h}, {0, h - 1, w, 1});
            strip({l, t, -l, -t}, {0, 0, 1, 1});
            strip({w, t, r - w, -t}, {w - 1, 0, 1, 1});
            strip({l, h, -l, b - h}, {0, h - 1, 1, 1});
            strip({w, h, r - w, b - h}, {w - 1, h - 1, 1, 1});
        }
        p.drawImage(QPointF(0, 0), *img);
        p.restore();
    }

    static QPen strokePen(const LineStyle& l, double width)
    {
        QPen pen;
        pen.setCapStyle(l.cap);
        pen.setJoinStyle(l.join);
        pen.setMiterLimit(l.miterLimit);
        pen.setWidthF(width);
        return pen;
    }

    // How much a linear transform stretches lengths: least and most (its
    // two singular values).
    static std::pair<double, double> stretch(const QTransform& linear)
    {
        const double a = linear.m11(), b = linear.m12(), c = linear.m21(), d = linear.m22();
        const double s = a * a + b * b + c * c + d * d, det = a * d - b * c;
        const double root = std::sqrt(std::max(0.0, s * s - 4 * det * det));
        return {std::sqrt(std::max(0.0, (s - root) / 2)), std::sqrt((s + root) / 2)};
    }

    // A line that scales with its shape is stroked where the shape is drawn,
    // in twips, and its outline transformed with the shape: a shape stretched
    // wide gets thick sides and a thin top. Its thinnest part stays one pixel.
    static QPainterPath stretchedStroke(const QPainterPath& path, const LineStyle& l, const QTransform& linear)
    {
        const auto [least, most] = stretch(linear);
        QPainterPathStroker stroker(strokePen(l, std::max(l.width, 1 / least)));
        stroker.setCurveThreshold(flatness / most);
        return devicePath(stroker.createStroke(path), linear);
    }

    // The shape's fills flattened and its strokes turned into outlines under
    // `linear`; strokes hinted to the pixel grid depend on the position too
    // and are made when drawn.
    static std::shared_ptr<const ScaledPaths> scaledPaths(const ShapeChar& shape, const QTransform& linear)
    {
        if (auto cached = shape.cachedPaths(linear))
            return cached;
        auto out = std::make_shared<ScaledPaths>();
        for (const ShapeLayer& layer : shape.layers) {
            auto& fills = out->fills.emplace_back();
            for (const FillPath& fp : layer.fills)
                fills.push_back(devicePath(fp.path, linear));
            auto& strokes = out->strokes.emplace_back();
            auto& hairlines = out->hairlines.emplace_back();
            for (const StrokePath& sp : layer.strokes) {
                const LineStyle& l = layer.styles.lines[sp.style];
                // A flattened transform (no width in some direction) keeps a device pen.
                const auto [least, most] = stretch(linear);
                const bool scales = !l.noHScale && !l.noVScale && least > 1e-6 && std::isfinite(most);
                const double w = scales ? l.width * most : strokeWidth(l, linear);
                hairlines.push_back(w <= 1 && !l.pixelHinting);
                if (l.pixelHinting) {
                    strokes.emplace_back();
                } else if (w <= 1) {
                    strokes.push_back(devicePath(sp.path, linear));
                } else if (scales) {
                    strokes.push_back(stretchedStroke(sp.path, l, linear));
                } else {
                    QPainterPathStroker stroker(strokePen(l, w));
                    strokes.push_back(stroker.createStroke(devicePath(sp.path, linear)));
                }
            }
        }
        shape.keepPaths(linear, out);
        return out;
    }

    // `path` in device pixels, moved by the painter's transform.
    void drawFill(const FillStyle& f, const QPainterPath& path, const ColorTransform& cx, const QTransform& linear)
    {
        switch (f.kind) {
        case FillStyle::Solid:
            p.fillPath(path, cx.apply(f.color));
            break;
        case FillStyle::Bitmap:
            fillBitmap(path, f, cx, linear);
            break;
        default:
            p.fillPath(path, gradientBrush(f, cx, linear));
            break;
        }
    }

    // The fills of one layer tile the plane: a pixel on an edge they share is
    // covered by both in parts that add up to the whole. Each fill is drawn
    // alone and their pictures added, so the pixel gets exactly the mix of
    // the two, with nothing of what is below showing through the seam.
    void drawAdjacentFills(const ShapeLayer& layer, const std::vector<QPainterPath>& paths, const QTransform& world, const ColorTransform& cx)
    {
        const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
        const QRect device(0, 0, p.device()->width(), p.device()->height());
        auto onDevice = [&](const QRectF& r) { return r.translated(world.dx(), world.dy()).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(device); };
        QRectF covered;
        for (const QPainterPath& path : paths)
            covered |= path.controlPointRect();
        const QRect box = onDevice(covered);
        if (box.isEmpty())
            return;
        QImage sum = transparentImage(box.size());
        if (sum.isNull())
            return;
        QPainter sp(&sum);
        sp.setCompositionMode(QPainter::CompositionMode_Plus);
        for (std::size_t i = 0; i < layer.fills.size(); ++i) {
            const QRect area = onDevice(paths[i].controlPointRect());
            if (area.isEmpty())
                continue;
            QImage one = transparentImage(area.size());
            if (one.isNull())
                continue;
            {
                QPainter op(&one);
                op.setRenderHints(p.renderHints());
                op.setPen(Qt::NoPen);
                op.setTransform(QTransform::fromTranslate(world.dx() - area.left(), world.dy() - area.top()));
                Painter{op, movie}.drawFill(layer.styles.fills[layer.fills[i].style], paths[i], cx, linear);
            }
            sp.drawImage(area.topLeft() - box.topLeft(), one);
        }
        sp.end();
        p.save();
        p.resetTransform();
        p.drawImage(box.topLeft(), sum);
        p.restore();
    }

    void drawShape(const ShapeChar& shape, const QTransform& world, const ColorTransform& cx)
    {
        // Paths are drawn in device pixels, made once per scale of the shape
        // and moved to where it stands: fills flattened finely, strokes with
        // pens of their device width.
        const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
        const QTransform shift = QTransform::fromTranslate(world.dx(), world.dy());
        const std::shared_ptr<const ScaledPaths> paths = scaledPaths(shape, linear);
        p.setTransform(shift);
        for (std::size_t li = 0; li < shape.layers.size(); ++li) {
            const ShapeLayer& layer = shape.layers[li];
            if (layer.tiled && layer.fills.size() > 1 && p.testRenderHint(QPainter::Antialiasing))
                drawAdjacentFills(layer, paths->fills[li], world, cx);
            else
                for (std::size_t i = 0; i < layer.fills.size(); ++i)
                    drawFill(layer.styles.fills[layer.fills[i].style], paths->fills[li][i], cx, linear);
            for (std::size_t i = 0; i < layer.strokes.size(); ++i) {
                const LineStyle& l = layer.styles.lines[layer.strokes[i].style];
                const bool gradient = l.hasFill && l.fill.kind != FillStyle::Solid && l.fill.kind != FillStyle::Bitmap;
                if (paths->hairlines[li][i]) {
                    QPen pen = strokePen(l, 1);
                    pen.setCosmetic(true);
                    if (gradient)
                        pen.setBrush(gradientBrush(l.fill, cx, linear));
                    else
                        pen.setColor(cx.apply(l.color));
                    p.strokePath(paths->strokes[li][i], pen);
                    continue;
                }
                if (!l.pixelHinting) {
                    const QPainterPath& outline = paths->strokes[li][i];
                    if (gradient)
                        p.fillPath(outline, gradientBrush(l.fill, cx, linear));
                    else
                        p.fillPath(outline, cx.apply(l.color));
                    continue;
                }
                // Hinted: anchors on the pixel grid, a whole-pixel width.
                const double w = std::max(1.0, std::round(strokeWidth(l, world)));
                const double snap = std::fmod(w, 2.0) == 1 ? 0.5 : 0.0;   // an odd width covers whole pixels around pixel centres
                QPen pen = strokePen(l, w);
                if (gradient)
                    pen.setBrush(gradientBrush(l.fill, cx, world));
                else
                    pen.setColor(cx.apply(l.color));
                p.resetTransform();
                p.strokePath(devicePath(layer.strokes[i].path, world, snap), pen);
                p.setTransform(shift);
            }
        }
    }

    // A picture stretched over `target` (twips of the character's space).
    void drawPicture(const QImage& img, const QRectF& target, const QTransform& world, const ColorTransform& cx, bool smooth)
    {
        if (img.isNull() || target.isEmpty())
            return;
        p.save();
        p.setTransform(world);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        if (cx.onlyAlpha()) {
            p.setOpacity(p.opacity() * std::clamp(double(cx.am), 0.0, 1.0));
            p.drawImage(target, img);
        } else {
            p.drawImage(target, transformImage(img, cx));
        }
        p.restore();
    }

    void drawEditText(const EditTextChar& e, const QTransform& world, const ColorTransform& cx)
    {
        if (e.border) {
            // White inside, and a black line one device pixel wide on the
            // outermost pixels inside the bounds, laid on the pixel grid.
            const QRectF area = world.mapRect(e.bounds);
            const QRect box(QPoint(int(std::lround(area.left())), int(std::lround(area.top()))),
                            QPoint(int(std::lround(area.right())) - 1, int(std::lround(area.bottom())) - 1));
            if (!box.isEmpty()) {
                p.resetTransform();
                p.fillRect(box, cx.apply(Qt::white));
                const QColor black = cx.apply(Qt::black);
                p.fillRect(QRect(box.left(), box.top(), box.width(), 1), black);
                p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), black);
                p.fillRect(QRect(box.left(), box.top(), 1, box.height()), black);
                p.fillRect(QRect(box.right(), box.top(), 1, box.height()), black);
            }
        }
        p.setTransform(world);
        p.save();
        p.setClipRect(e.bounds, Qt::IntersectClip);
        drawFieldText(p, e, movie, cx);
        p.restore();
        p.setPen(Qt::NoPen);
    }

    static QPainterPath coverage(const Instance& inst, const QTransform& parent, int nesting)
    {
        const QTransform w = inst.matrix.toTransform() * parent;
        QPainterPath out;
        out.setFillRule(Qt::WindingFill);
        switch (inst.ch->kind) {
        case Character::Shape:
            out = w.map(static_cast<const ShapeChar*>(inst.ch)->coverage());
            break;
        case Character::Morph:
            out = w.map(static_cast<const MorphChar*>(inst.ch)->at(inst.ratio)->coverage());
            break;
        case Character::Text: {
            auto* t = static_cast<const TextChar*>(inst.ch);
            for (const auto& run : t->runs)
                out.addPath((t->matrix.toTransform() * w).map(run.path));
            break;
        }
        case Character::Bitmap: {
            auto* b = static_cast<const BitmapChar*>(inst.ch);
            out.addPolygon(w.map(QPolygonF(QRectF(0, 0, b->image.width() * 20.0, b->image.height() * 20.0))));
            break;
        }
        case Character::EditText:
            out.addPolygon(w.map(QPolygonF(static_cast<const EditTextChar*>(inst.ch)->bounds)));
            break;
        case Character::Video: {
            auto* v = static_cast<const VideoChar*>(inst.ch);
            out.addPolygon(w.map(QPolygonF(QRectF(0, 0, v->width * 20.0, v->height * 20.0))));
            break;
        }
        default:
            if (inst.children && nesting < limits::maxNesting)
                for (const auto& [d, child] : inst.children->list)
                    if (child.clipDepth == 0)
                        out.addPath(coverage(child, w, nesting + 1));
            break;
        }
        out.setFillRule(Qt::WindingFill);
        return out;
    }

    void drawList(const TimelineState& ts, const QTransform& world, const ColorTransform& cx, int nesting)
    {
        struct Mask {
            int until;
            QPainterPath path;
        };
        std::vector<Mask> masks;
        for (const auto& [depth, inst] : ts.list) {
            std::erase_if(masks, [depth = depth](const Mask& m) { return m.until < depth; });
            if (inst.clipDepth > 0) {
                masks.push_back({inst.clipDepth, coverage(inst, world, nesting)});
                continue;
            }
            if (masks.empty()) {
                drawPlaced(inst, world, cx, nesting);
                continue;
            }
            p.save();
            p.resetTransform();
            for (const Mask& m : masks)
                p.setClipPath(m.path, Qt::IntersectClip);
            drawPlaced(inst, world, cx, nesting);
            p.restore();
        }
    }

    // The area an object covers on the device (strokes and a pixel of
    // smoothing included), empty when it draws nothing.
    QRectF deviceBounds(const Instance& inst, const QTransform& parent, int nesting) const
    {
        const QTransform w = inst.matrix.toTransform() * parent;
        QRectF r;
        switch (inst.ch->kind) {
        case Character::Shape: r = w.mapRect(static_cast<const ShapeChar*>(inst.ch)->bounds); break;
        case Character::Morph: r = w.mapRect(static_cast<const MorphChar*>(inst.ch)->at(inst.ratio)->bounds); break;
        case Character::Text: {
            auto* t = static_cast<const TextChar*>(inst.ch);
            for (const auto& run : t->runs)
                r |= (t->matrix.toTransform() * w).mapRect(run.path.controlPointRect());
            break;
        }
        case Character::Bitmap: {
            auto* b = static_cast<const BitmapChar*>(inst.ch);
            r = w.mapRect(QRectF(0, 0, b->image.width() * 20.0, b->image.height() * 20.0));
            break;
        }
        case Character::EditText: r = w.mapRect(static_cast<const EditTextChar*>(inst.ch)->bounds); break;
        case Character::Video: {
            auto* v = static_cast<const VideoChar*>(inst.ch);
            r = w.mapRect(QRectF(0, 0, v->width * 20.0, v->height * 20.0));
            break;
        }
        case Character::Sprite:
        case Character::Button:
            if (inst.children && nesting < limits::maxNesting)
                for (const auto& [d, child] : inst.children->list) {
                    if (child.clipDepth != 0)
                        continue;
                    const QRectF b = deviceBounds(child, w, nesting + 1);   // with what its own filters add
                    r |= child.filters && !b.isEmpty() ? b.marginsAdded(QMarginsF(filterMargins(*child.filters, filterScale))) : b;
                }
            break;
        case Character::Font: break;
        }
        return r.isEmpty() ? QRectF() : r.adjusted(-2, -2, 2, 2);
    }

    // An object with filters or a blend mode other than normal is drawn alone
    // into an image of device pixels, filtered there, then combined with what
    // is below it: the stage, or the image of the group it stands in.
    void drawPlaced(const Instance& inst, const QTransform& parent, const ColorTransform& parentCx, int nesting)
    {
        const BlendMode mode = inst.blend;
        if (!inst.filters && mode == BlendMode::Normal) {
            drawInstance(inst, parent, parentCx, nesting);
            return;
        }
        if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && !inLayer)
            return;                // nothing to act on: not drawn at all
        if (p.device()->devType() != QInternal::Image) {
            drawInstance(inst, parent, parentCx, nesting);
            return;
        }
        auto& target = *static_cast<QImage*>(p.device());
        const QRect area = target.rect();
        const FilterList* filters = inst.filters.get();
        QMargins grow = filters ? filterMargins(*filters, filterScale, std::max(area.width(), area.height())) : QMargins();
        QRect box = mode == BlendMode::Alpha ? area : deviceBounds(inst, parent, nesting).toAlignedRect().intersected(area.marginsAdded(grow));
        if (box.isEmpty())
            return;
        box = box.marginsAdded(grow);
        // Flash leaves out the filters of an object too big for its picture.
        constexpr int largestSide = 8191;
        constexpr qint64 largestArea = 16777215;
        if (filters && (box.width() > largestSide || box.height() > largestSide || qint64(box.width()) * box.height() > largestArea)) {
            filters = nullptr;
            box = box.marginsRemoved(grow).intersected(area);
            if (mode == BlendMode::Normal) {
                drawInstance(inst, parent, parentCx, nesting);
                return;
            }
        }
        if (!filters)
            box = box.intersected(area);
        // A picture holds only so much of this work; what comes after is drawn plainly.
        const std::int64_t work = 4096 + std::int64_t(box.width()) * box.height() * (1 + (filters ? 6 * std::int64_t(filters->size()) : 0));
        if (!effectBudget || *effectBudget < work) {
            if (mode != BlendMode::Alpha && mode != BlendMode::Erase)
                drawInstance(inst, parent, parentCx, nesting);
            return;
        }
        *effectBudget -= work;
        QImage group = transparentImage(box.size());
        if (group.isNull())
            return;
        {
            QPainter gp(&group);
            gp.setRenderHints(p.renderHints());
            gp.setPen(Qt::NoPen);
            Painter inner{gp, movie, filterScale, inLayer || mode == BlendMode::Layer, effectBudget};
            const QTransform shifted = parent * QTransform::fromTranslate(-box.left(), -box.top());
            // A filtered object is drawn in its own colours; its colour
            // transform then acts on the filtered picture, effects included.
            inner.drawInstance(inst, shifted, filters ? ColorTransform() : parentCx, nesting, !filters);
        }
        if (filters) {
            applyFilters(group, *filters, filterScale);
            const ColorTransform cx = inst.cxform.then(parentCx);
            if (!cx.isIdentity())
                group = transformImage(group, cx).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        p.save();
        p.resetTransform();
        switch (mode) {
        case BlendMode::Normal:
        case BlendMode::Layer: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
        case BlendMode::Alpha: p.setCompositionMode(QPainter::CompositionMode_DestinationIn); break;
        case BlendMode::Erase: p.setCompositionMode(QPainter::CompositionMode_DestinationOut); break;
        default: {
            // Worked out on a copy of what is below, put back through the clip.
            const QRect onTarget = box.intersected(area);
            QImage below = target.copy(onTarget);
            blendOnto(below, group, box.topLeft() - onTarget.topLeft(), mode);
            group = std::move(below);
            box = onTarget;
            p.setCompositionMode(QPainter::CompositionMode_Source);
            break;
        }
        }
        p.drawImage(box.topLeft(), group);
        p.restore();
    }

    // `ownColour` false: the object's own colour transform is left out.
    void drawInstance(const Instance& inst, const QTransform& parent, const ColorTransform& parentCx, int nesting, bool ownColour = true)
    {
        const QTransform w = inst.matrix.toTransform() * parent;
        const ColorTransform cx = ownColour ? inst.cxform.then(parentCx) : parentCx;
        switch (inst.ch->kind) {
        case Character::Shape:
            drawShape(*static_cast<const ShapeChar*>(inst.ch), w, cx);
            break;
        case Character::Morph:
            drawShape(*static_cast<const MorphChar*>(inst.ch)->at(inst.ratio), w, cx);
            break;
        case Character::Bitmap: {
            const QImage& img = static_cast<const BitmapChar*>(inst.ch)->image;
            drawPicture(img, QRectF(0, 0, img.width() * 20.0, img.height() * 20.0), w, cx, p.testRenderHint(QPainter::SmoothPixmapTransform));
            break;
        }
        case Character::Video:
            if (inst.video) {
                // Smoothed as the stream asks from version 8 on, before by the quality alone.
                auto* v = static_cast<const VideoChar*>(inst.ch);
                const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform) && (movie.version() < 8 || v->smoothing);
                drawPicture(inst.video->frame(inst.ratio), QRectF(0, 0, v->width * 20.0, v->height * 20.0), w, cx, smooth);
            }
            break;
        case Character::Text: {
            auto* t = static_cast<const TextChar*>(inst.ch);
            p.setTransform(t->matrix.toTransform() * w);
            for (const auto& run : t->runs)
                p.fillPath(run.path, cx.apply(run.color));
            break;
        }
        case Character::EditText:
            drawEditText(*static_cast<const EditTextChar*>(inst.ch), w, cx);
            break;
        case Character::Sprite:
        case Character::Button:
            if (inst.children && nesting < limits::maxNesting)
                drawList(*inst.children, w, cx, nesting + 1);
            break;
        case Character::Font:
            break;
        }
    }
};

// --- buttons under the pointer --------------------------------------------

// A button on the stage: where it is drawn and the timeline holding it.
struct PlacedButton {
    Instance* inst = nullptr;
    TimelineState* parent = nullptr;
    QTransform world;              // button space -> device pixels
    int serial() const { return inst->children->serial; }
    const ButtonChar& button() const { return *static_cast<const ButtonChar*>(inst->ch); }

    // Whether `pos` (device pixels) lies in the filled shapes of the hit-test records.
    bool hits(QPointF pos) const
    {
        if (!inst->hitArea)
            return false;
        for (const auto& [depth, child] : inst->hitArea->list)
            if (Painter::coverage(child, world, inst->hitArea->nesting).contains(pos))
                return true;
        return false;
    }
};

// Every button of the display list, bottom to top as they are drawn.
void collectButtons(TimelineState& ts, const QTransform& world, int nesting, std::vector<PlacedButton>& out)
{
    if (nesting > limits::maxNesting)
        return;
    for (auto& [depth, inst] : ts.list) {
        if (!inst.children || inst.clipDepth > 0)
            continue;
        const QTransform w = inst.matrix.toTransform() * world;
        if (inst.ch->kind == Character::Button)
            out.push_back({&inst, &ts, w});
        else if (inst.ch->kind == Character::Sprite)
            collectButtons(*inst.children, w, nesting + 1, out);
    }
}

} // namespace

QColor ColorTransform::apply(const QColor& c) const
{
    auto ch = [](int v, float m, float a) { return std::clamp(int(std::lround(v * m + a)), 0, 255); };
    return QColor(ch(c.red(), rm, ra), ch(c.green(), gm, ga), ch(c.blue(), bm, ba), ch(c.alpha(), am, aa));
}

ColorTransform ColorTransform::then(const ColorTransform& o) const
{
    return {rm * o.rm, gm * o.gm, bm * o.bm, am * o.am,
            ra * o.rm + o.ra, ga * o.gm + o.ga, ba * o.bm + o.ba, aa * o.am + o.aa};
}

Player::Player(std::shared_ptr<const Movie> movie) : movie_(std::move(movie)), main_(std::make_unique<TimelineState>())
{
    if (!movie_)
        movie_ = Movie::parse({});
    main_->tl = &movie_->timeline();
    Stepper s{*this};
    actionRuns_ = 0;
    sound_.beginEntry();
    if (s.frames(*main_) > 0) {
        s.gotoFrame(*main_, 0);
        s.runActions(*main_, 0);
    }
    sound_.finishEntry();
}

Player::~Player() = default;

void Player::play() { main_->playing = true; }
void Player::stop() { main_->playing = false; }
bool Player::isPlaying() const { return main_->playing && movie_->frameCount() > 0; }
bool Player::isAnimating() const
{
    auto animating = [](const auto& self, const TimelineState& ts) -> bool {
        if (ts.playing && ts.tl && ts.tl->frames.size() > 1)
            return true;
        for (const auto& [depth, inst] : ts.list)
            if (inst.children && self(self, *inst.children))
                return true;
        return false;
    };
    return animating(animating, *main_);
}

int Player::currentFrame() const { return std::max(0, main_->frame); }

void Player::rewind()
{
    Stepper s{*this};
    actionRuns_ = 0;
    sound_.beginEntry();
    s.gotoFrame(*main_, 0, true);
    sound_.finishEntry();
    main_->playing = false;
    onPass_ = true;
}

void Player::gotoFrame(int frame)
{
    Stepper s{*this};
    actionRuns_ = 0;
    sound_.endEntry();
    int before = main_->frame;
    s.gotoFrame(*main_, frame);
    if (main_->frame != before) {
        s.runActions(*main_, main_->frame);
        onPass_ = false;
    }
}

void Player::tick()
{
    actionRuns_ = 0;
    sound_.endEntry();
    const int before = main_->frame;
    loopedBack_ = false;
    Stepper{*this}.tick(*main_, true);
    onPass_ = loopedBack_ || (onPass_ && main_->frame == before + 1);
}

int Player::pictureFrame() const
{
    return onPass_ && movie_->drawnByFrameAlone() && main_->frame >= 0 ? main_->frame : -1;
}

bool Player::setPointer(std::optional<QPointF> pos, bool down, const QRectF& viewport, ScaleMode mode)
{
    const QTransform stage = stageTransform(movie_->frameRect(), viewport, mode);
    const bool press = down && !pointerDown_, release = !down && pointerDown_;
    pointerDown_ = down;
    actionRuns_ = 0;
    bool changed = false;

    std::vector<PlacedButton> buttons;
    // The buttons as they stand now (actions may have changed the list).
    auto collect = [&] {
        buttons.clear();
        if (movie_->isValid())
            collectButtons(*main_, stage, 0, buttons);
    };
    auto find = [&](int serial) -> PlacedButton* {
        for (PlacedButton& b : buttons)
            if (b.serial() == serial)
                return &b;
        return nullptr;
    };
    auto topmost = [&]() -> PlacedButton* {
        if (!pos)
            return nullptr;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (it->hits(*pos))
                return &*it;
        return nullptr;
    };
    // One transition: the state shown, the slot's sound, then the actions
    // (which may change the display list: nothing of it is used after them).
    auto fire = [&](PlacedButton& b, ButtonChar::Transition t, ButtonChar::State state, int soundSlot) {
        Stepper s{*this};
        sound_.endEntry();
        const ButtonChar& bc = b.button();
        if (b.inst->buttonState != state) {
            b.inst->buttonState = state;
            s.showState(*b.inst->children, bc, state);
        }
        if (soundSlot >= 0 && bc.sounds[soundSlot].id != 0)
            sound_.start(bc.sounds[soundSlot]);
        TimelineState& parent = *b.parent;
        for (const ButtonChar::CondAction& a : bc.actions)
            if (a.conditions & t)
                s.runButtonActions(parent, a.actions);
        onPass_ = false;
        changed = true;
        collect();
    };

    collect();
    PlacedButton* tracked = tracked_ ? find(tracked_) : nullptr;
    if (!tracked) {
        // Gone from the display list: a press on it ends with it.
        tracked_ = 0;
        track_ = Track::Idle;
    }
    if (tracked && (track_ == Track::OverDown || track_ == Track::OutDown)) {
        // The pressed button has the pointer until the release.
        const bool inside = pos && tracked->hits(*pos);
        if (release && track_ == Track::OverDown) {
            track_ = Track::OverUp;
            fire(*tracked, ButtonChar::OverDownToOverUp, ButtonChar::Over, 3);
        } else if (release) {
            track_ = Track::Idle;
            tracked_ = 0;
            fire(*tracked, ButtonChar::OutDownToIdle, ButtonChar::Up, 0);
        } else if (!inside && tracked->button().trackAsMenu) {
            track_ = Track::Idle;
            tracked_ = 0;
            fire(*tracked, ButtonChar::OverDownToIdle, ButtonChar::Up, -1);
        } else if (!inside && track_ == Track::OverDown) {
            track_ = Track::OutDown;
            fire(*tracked, ButtonChar::OverDownToOutDown, ButtonChar::Over, -1);
        } else if (inside && track_ == Track::OutDown) {
            track_ = Track::OverDown;
            fire(*tracked, ButtonChar::OutDownToOverDown, ButtonChar::Down, -1);
        }
        if (track_ == Track::OverDown || track_ == Track::OutDown)
            return changed;
    }
    PlacedButton* hit = topmost();
    const int hitSerial = hit ? hit->serial() : 0;
    if (hitSerial != tracked_) {
        if (PlacedButton* old = tracked_ ? find(tracked_) : nullptr) {
            tracked_ = 0;
            track_ = Track::Idle;
            fire(*old, ButtonChar::OverUpToIdle, ButtonChar::Up, 0);
            hit = topmost();
        }
        tracked_ = 0;
        track_ = Track::Idle;
        // Entering with the button held is no visit to a push button; a
        // press that comes with the arrival is one that starts over it.
        if (hit && (!down || press)) {
            tracked_ = hit->serial();
            track_ = Track::OverUp;
            fire(*hit, ButtonChar::IdleToOverUp, ButtonChar::Over, 1);
            hit = find(tracked_);
        } else if (hit && down && hit->button().trackAsMenu) {
            tracked_ = hit->serial();
            track_ = Track::OverDown;
            fire(*hit, ButtonChar::IdleToOverDown, ButtonChar::Down, -1);
            return changed;
        }
    }
    if (press && hit && hit->serial() == tracked_ && track_ == Track::OverUp) {
        track_ = Track::OverDown;
        fire(*hit, ButtonChar::OverUpToOverDown, ButtonChar::Down, 2);
    }
    return changed;
}

double Player::frameInterval() const
{
    double fps = movie_->frameRate();
    if (!(fps > 0.01))
        fps = 12;
    return 1000.0 / std::min(fps, 120.0);
}

int Player::advanceBy(double ms)
{
    const double interval = frameInterval();
    clock_ += std::max(0.0, ms);
    int played = 0;
    while (clock_ >= interval && played < 5) {
        tick();
        clock_ -= interval;
        ++played;
    }
    if (clock_ >= interval)
        clock_ = 0;                // stalled: skip ahead instead of racing
    return played;
}

QTransform Player::stageTransform(const QRectF& movieRect, const QRectF& viewport, ScaleMode mode)
{
    const double w = movieRect.width(), h = movieRect.height();
    if (w <= 0 || h <= 0)
        return {};
    double sx = viewport.width() / w, sy = viewport.height() / h;
    switch (mode) {
    case ScaleMode::ShowAll: sx = sy = std::min(sx, sy); break;
    case ScaleMode::NoBorder: sx = sy = std::max(sx, sy); break;
    case ScaleMode::ExactFit: break;
    case ScaleMode::NoScale: sx = sy = 1 / 20.0; break;
    }
    QTransform t;
    t.translate(viewport.left() + (viewport.width() - w * sx) / 2, viewport.top() + (viewport.height() - h * sy) / 2);
    t.scale(sx, sy);
    t.translate(-movieRect.left(), -movieRect.top());
    return t;
}

void Player::render(QPainter& painter, const QRectF& viewport, ScaleMode mode, bool antialias) const
{
    if (!movie_->isValid())
        return;
    painter.save();
    painter.setClipRect(viewport, Qt::IntersectClip);
    painter.fillRect(viewport, movie_->background());
    const QTransform stage = stageTransform(movie_->frameRect(), viewport, mode);
    painter.setClipRect(stage.mapRect(movie_->frameRect()).intersected(viewport), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, antialias);
    painter.setPen(Qt::NoPen);
    if (movie_->hasEffects() && painter.device()->devType() != QInternal::Image) {
        // Filters and blend modes read back what is drawn: they are worked
        // out on an image, which is then shown.
        const QRect area = viewport.toAlignedRect();
        QImage img = transparentImage(area.size());
        if (!img.isNull()) {
            QPainter ip(&img);
            render(ip, viewport.translated(-area.topLeft()), mode, antialias);
            ip.end();
            painter.resetTransform();
            painter.drawImage(area.topLeft(), img);
        }
        painter.restore();
        return;
    }
    // Filter sizes follow the stage's scale on the device only.
    const QPointF filterScale(std::abs(stage.m11()) * 20, std::abs(stage.m22()) * 20);
    std::int64_t effectBudget = 8ll << 20;
    Painter{painter, *movie_, filterScale, false, &effectBudget}.drawList(*main_, stage, ColorTransform(), 0);
    painter.restore();
}

QImage Player::renderImage(const QSize& size, ScaleMode mode, bool antialias) const
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    img.fill(Qt::transparent);
    QPainter p(&img);
    render(p, QRectF(QPointF(0, 0), QSizeF(size)), mode, antialias);
    p.end();
    return img;
}

} // namespace zv::swf
