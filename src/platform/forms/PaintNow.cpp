/*
 * Paints chosen rectangles of opaque controls straight into their window's backing store, grouped
 * by window, so each window gets one beginPaint, one painter and one flush over the union of its
 * clips. paintableNow decides each part by walking up the parents for clipping and effects, and
 * uses coveredAbove for stacking. A refused part falls back to update(rect). regionOf builds the
 * union as banded rectangles, and two file counters record how many parts took each path.
 */
#include "platform/forms/PaintNow.h"

#include "platform/forms/FocusMark.h"

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>

namespace zv {

namespace {

int paintedNow = 0;
int leftToRepaint = 0;

// Whether a widget painted after `w` in its window's repaint pass covers
// `area` (w's parent's coordinates): a later sibling of w or of one of its
// parents, or a child of w. Widgets of their own window stand apart.
bool coveredAbove(const QWidget& w, QRect area)
{
    // Later entries of children() paint after earlier ones, so only the tail from `from` is
    // checked. Windows and hidden widgets are skipped.
    auto covering = [](const QObjectList& widgets, QObjectList::const_iterator from, const QRect& r) {
        return std::any_of(from, widgets.end(), [&r](const QObject* o) {
            const auto* s = qobject_cast<const QWidget*>(o);
            return s && !s->isWindow() && s->isVisible() && s->geometry().intersects(r);
        });
    };
    const QObjectList& own = w.children();
    // w's children use w's own coordinates, hence the shift by -w.pos().
    if (covering(own, own.begin(), area.translated(-w.pos())))
        return true;
    for (const QWidget* at = &w; !at->isWindow(); at = at->parentWidget()) {
        const QObjectList& siblings = at->parentWidget()->children();
        auto it = std::find(siblings.begin(), siblings.end(), at);
        if (it != siblings.end() && covering(siblings, std::next(it), area))
            return true;
        // Moves the area from at's parent's coordinates to the grandparent's before the next level
        // up.
        area.translate(at->parentWidget()->pos());
    }
    return false;
}

} // namespace

QRegion regionOf(const std::vector<QRect>& rects)
{
    // Each top and each one-past-bottom cuts the plane into strips within which coverage cannot
    // change. For example, 10x10 rectangles at (0,0) and (5,5) give edges 0,5,10,15 and the rows
    // [0,10), then [0,15), then [5,15).
    std::vector<int> edges;
    for (const QRect& r : rects)
        if (!r.isEmpty()) {
            edges.push_back(r.top());
            edges.push_back(r.bottom() + 1);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<QRect> bands;
    std::size_t above = 0;                      // where the last row begins in `bands`
    std::vector<std::pair<int, int>> row, last; // [left, right) of each rectangle of a row
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1]; // [top, bottom)
        row.clear();
        for (const QRect& r : rects)
            if (!r.isEmpty() && r.top() <= top && r.bottom() + 1 >= bottom)
                row.emplace_back(r.left(), r.right() + 1);
        std::sort(row.begin(), row.end());
        // An in-place merge of the sorted spans; spans that merely touch (first equals the
        // previous end) are merged too.
        std::size_t merged = 0;
        for (const auto& span : row) {
            if (merged > 0 && span.first <= row[merged - 1].second)
                row[merged - 1].second = std::max(row[merged - 1].second, span.second);
            else
                row[merged++] = span;
        }
        row.resize(merged);
        // An empty strip clears `last`, so the next row starts new bands and cannot stretch one
        // across the gap.
        if (row.empty()) {
            last.clear();
            continue;
        }
        // A row equal to the one just above and touching it lengthens that row's rectangles, which
        // run from `above` to the end of bands.
        if (row == last && !bands.empty() && bands.back().bottom() + 1 == top) {
            for (std::size_t k = above; k < bands.size(); ++k)
                bands[k].setBottom(bottom - 1);
            continue;
        }
        above = bands.size();
        for (const auto& [left, right] : row)
            bands.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
        last = row;
    }
    QRegion region;
    // setRects takes the bands as given, so they must already be in the sorted, non-overlapping
    // form built above.
    region.setRects(bands.data(), int(bands.size()));
    return region;
}

bool paintableNow(const PaintPart& part, QRect* clip)
{
    const QWidget* w = part.widget;
    // A part is refused when pixels painted here could be wrong or painted over: a widget that is
    // hidden, not opaque, masked, itself a window, or under a focus ring.
    if (!w || !w->isVisible() || !w->updatesEnabled() || !w->testAttribute(Qt::WA_OpaquePaintEvent) || w->isWindow()
        || !w->mask().isEmpty() || focusRingPaintsOver(*w))
        return false;
    QWidget* window = w->window();
    const QWindow* handle = window->windowHandle();
    const QBackingStore* store = window->backingStore();
    // Only an exposed window at device pixel ratio 1, whose backing store matches its size, is
    // painted into directly.
    if (!handle || !handle->isExposed() || !store || store->size() != window->size() || window->devicePixelRatio() != 1.0)
        return false;
    // The part in its window, cut to the widget and to each of its parents.
    const QRect own = part.rect & w->rect();
    QRect area = own;
    for (const QWidget* at = w; !at->isWindow(); at = at->parentWidget()) {
        // A graphics effect on the widget or on any parent refuses the part.
        if (at->graphicsEffect())
            return false;
        // Each level clips the area to its parent's rectangle, so parts a parent cuts off are left
        // out of the clip.
        area = area.translated(at->pos()) & at->parentWidget()->rect();
    }
    if (area.isEmpty() || coveredAbove(*w, own.translated(w->pos())))
        return false;
    if (clip)
        *clip = area;
    return true;
}

void paintNow(const std::vector<PaintPart>& parts, const std::function<void(QWidget&, QPainter&)>& paint)
{
    struct Now {
        QWidget* widget;
        QRect clip;
    };
    std::map<QWidget*, std::vector<Now>> byWindow;
    for (const PaintPart& part : parts) {
        QRect clip;
        if (paintableNow(part, &clip)) {
            byWindow[part.widget->window()].push_back({part.widget, clip});
        } else if (part.widget) {
            part.widget->update(part.rect);
            ++leftToRepaint;
        }
    }
    for (auto& [window, now] : byWindow) {
        std::vector<QRect> clips;
        clips.reserve(now.size());
        for (const Now& n : now)
            clips.push_back(n.clip);
        const QRegion region = regionOf(clips);
        QBackingStore* store = window->backingStore();
        // The painter is scoped so that it ends before endPaint. Each widget is painted with its
        // own clip and with the origin moved to its place in the window.
        store->beginPaint(region);
        {
            QPainter p(store->paintDevice());
            for (const Now& n : now) {
                p.save();
                p.setClipRect(n.clip);
                p.translate(n.widget->mapTo(window, QPoint(0, 0)));
                paint(*n.widget, p);
                p.restore();
            }
        }
        store->endPaint();
        store->flush(region, window->windowHandle());
        // Counts parts, not windows.
        paintedNow += int(now.size());
    }
}

int partsPaintedNow() { return paintedNow; }
int partsLeftToRepaint() { return leftToRepaint; }

} // namespace zv
