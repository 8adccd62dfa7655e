#include "platform/media/SwfPlayerWidget.h"

#include "platform/forms/PaintNow.h"
#include "platform/media/BrokenPicture.h"
#include "platform/media/MovieSound.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace zv {

namespace {

bool cacheOn = true;
std::size_t cacheBudget = swf::FrameCache::defaultBudget;

// The frame cache of one window, a child of it: it goes when the window goes.
class FrameCacheHolder : public QObject {
public:
    static constexpr const char* name = "zvSwfFrameCache";
    explicit FrameCacheHolder(QObject* window) : QObject(window), cache(std::make_shared<swf::FrameCache>(cacheBudget))
    {
        setObjectName(QLatin1String(name));
    }
    // A control that outlives its window for a moment keeps an empty cache.
    ~FrameCacheHolder() override { cache->clear(); }
    std::shared_ptr<swf::FrameCache> cache;
};

bool together = true;

// The clock's tick under way: the kept pictures that its controls move on to
// are painted together at its end, where they are (a part of each control).
bool framePass = false;
std::vector<PaintPart> frameParts;

} // namespace

// One clock per frame interval (and, when controls are not drawn together,
// per control), made on demand and kept by the application. A clock moves its
// controls on when their next frame is due; when the program wakes anyway
// (another timer, input, the window system) less than frameSlackMs before
// that, it moves them on in that pass and shows the frame a little early,
// instead of waking the program again for it: the movies still play in
// step with the real clock, as each is given the time up to the frame's due
// moment. Its own timer wakes the program only when nothing else did.
class FrameClock : public QObject {
public:
    struct Key {
        int ms;
        const SwfPlayerWidget* owner; // null: shared
        bool operator<(const Key& o) const { return std::tie(ms, owner) < std::tie(o.ms, o.owner); }
    };
    static std::map<Key, QPointer<FrameClock>>& all()
    {
        static std::map<Key, QPointer<FrameClock>> clocks;
        return clocks;
    }
    static FrameClock* forKey(const Key& key)
    {
        QPointer<FrameClock>& c = all()[key];
        if (!c)
            c = new FrameClock(key.ms);
        return c;
    }

    explicit FrameClock(int ms) : QObject(QCoreApplication::instance()), interval_(ms)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, &FrameClock::awake);
    }
    void join(SwfPlayerWidget* w)
    {
        if (std::find(members_.begin(), members_.end(), w) == members_.end())
            members_.push_back(w);
        if (!timer_.isActive())
            schedule(Clock::now() + std::chrono::milliseconds(interval_));
    }
    void leave(SwfPlayerWidget* w)
    {
        members_.erase(std::remove(members_.begin(), members_.end(), w), members_.end());
        if (members_.empty())
            timer_.stop();
    }
    bool running() const { return timer_.isActive(); }
    static int ownWakeUps() { return ownWakeUps_; }

private:
    using Clock = std::chrono::steady_clock;

    void schedule(Clock::time_point due)
    {
        due_ = due;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        timer_.start(int(std::max<qint64>(0, wait.count())));
    }

    // The program is awake for something else: a frame due soon is shown now.
    void awake()
    {
        if (!timer_.isActive() || members_.empty() || ticking_)
            return;
        const double ahead = std::chrono::duration<double, std::milli>(due_ - Clock::now()).count();
        const double slack = std::min(SwfPlayerWidget::frameSlackMs, interval_ / 2.0);
        if (ahead <= slack)
            tick();
    }

    // A control may leave (or another join) while the controls move on.
    void tick()
    {
        if (!timer_.isActive())
            ++ownWakeUps_;
        const Clock::time_point now = Clock::now();
        const double ahead = std::max(0.0, std::chrono::duration<double, std::milli>(due_ - now).count());
        ticking_ = true;
        SwfPlayerWidget::beginFramePass();
        const std::vector<SwfPlayerWidget*> ticking = members_;
        for (SwfPlayerWidget* w : ticking)
            if (std::find(members_.begin(), members_.end(), w) != members_.end())
                w->onTimer(ahead);
        SwfPlayerWidget::endFramePass();
        ticking_ = false;
        if (members_.empty())
            return;
        // The next frame one interval after this one's due moment; a clock
        // that fell a whole frame behind starts again from now.
        Clock::time_point next = due_ + std::chrono::milliseconds(interval_);
        if (next <= now)
            next = now + std::chrono::milliseconds(interval_);
        schedule(next);
    }

    const int interval_;
    QTimer timer_;
    Clock::time_point due_;
    bool ticking_ = false;
    std::vector<SwfPlayerWidget*> members_;
    static inline int ownWakeUps_ = 0;
};

void SwfPlayerWidget::beginFramePass()
{
    framePass = true;
    frameParts.clear();
}

void SwfPlayerWidget::endFramePass()
{
    framePass = false;
    paintNow(std::exchange(frameParts, {}), [](QWidget& w, QPainter& p) { static_cast<SwfPlayerWidget&>(w).paintFrame(p); });
}

void SwfPlayerWidget::setDrawnTogether(bool on) { together = on; }
bool SwfPlayerWidget::drawnTogether() { return together; }

int SwfPlayerWidget::clockWakeUps() { return FrameClock::ownWakeUps(); }

int SwfPlayerWidget::runningClocks()
{
    int n = 0;
    for (const auto& [key, clock] : FrameClock::all())
        n += clock && clock->running() ? 1 : 0;
    return n;
}

void SwfPlayerWidget::setFrameCacheEnabled(bool enabled) { cacheOn = enabled; }
bool SwfPlayerWidget::frameCacheEnabled() { return cacheOn; }
void SwfPlayerWidget::setFrameCacheBudget(std::size_t bytes) { cacheBudget = bytes; }
std::size_t SwfPlayerWidget::frameCacheBudget() { return cacheBudget; }

std::shared_ptr<swf::FrameCache> SwfPlayerWidget::frameCache()
{
    if (!cacheOn)
        return nullptr;
    QWidget* w = window();
    if (!cache_ || cacheWindow_ != w) {
        auto* holder = dynamic_cast<FrameCacheHolder*>(
            w->findChild<QObject*>(QLatin1String(FrameCacheHolder::name), Qt::FindDirectChildrenOnly));
        if (!holder)
            holder = new FrameCacheHolder(w);
        cache_ = holder->cache;
        cacheWindow_ = w;
    }
    return cache_;
}

bool SwfPlayerWidget::framesCached() const
{
    if (!cacheOn || !player_ || !loop_ || width() <= 0 || height() <= 0 || devicePixelRatioF() != 1.0)
        return false;
    const swf::Movie& m = player_->movie();
    if (!m.drawnByFrameAlone() || m.frameCount() > maxCachedFrames)
        return false;
    const std::size_t frameBytes = std::size_t(width()) * std::size_t(height()) * 4;
    return frameBytes <= cacheBudget / maxFrameShare;
}

SwfPlayerWidget::SwfPlayerWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

SwfPlayerWidget::~SwfPlayerWidget()
{
    leaveClock();
    silence();
}

namespace {

// A movie this small, whose body is declared this small too (a compressed
// movie grows to its declared length), is read and parsed in a few
// milliseconds: it is loaded at once. A larger one is loaded on a worker
// thread, so that the window's thread never waits for it.
constexpr qint64 kQuickMovieBytes = 512 * 1024;
constexpr quint32 kQuickMovieBody = 2 * 1024 * 1024;

bool quickToLoad(const QString& path)
{
    RegularFile file(path);
    if (!file.isOpen())
        return true; // refused at once by the loader
    if (file.size() > kQuickMovieBytes)
        return false;
    const std::optional<QByteArray> head = file.read(8);
    if (!head || head->size() < 8)
        return true; // no movie: nothing to parse
    // Only a compressed movie grows beyond its file, to the length it declares.
    const auto* b = reinterpret_cast<const unsigned char*>(head->constData());
    const quint32 declared = quint32(b[4]) | quint32(b[5]) << 8 | quint32(b[6]) << 16 | quint32(b[7]) << 24;
    const bool compressed = (b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
    return !compressed || declared <= kQuickMovieBody;
}

} // namespace

void SwfPlayerWidget::setMovie(const QString& path)
{
    silence();
    path_ = path;
    player_.reset();
    showHand(false); // the new movie has seen no pointer yet
    loading_ = false;
    ++loads_;
    // Only a plain file is read: a device or a pipe named by a set would
    // hang the board. Anything else shows the broken-picture mark.
    if (!path.isEmpty() && paths::isMediaFile(path)) {
        if (quickToLoad(path)) {
            adoptMovie(swf::Movie::load(path));
        } else {
            loading_ = true;
            QThreadPool::globalInstance()->start([path, load = loads_, self = QPointer<SwfPlayerWidget>(this)] {
                std::shared_ptr<const swf::Movie> movie = swf::Movie::load(path);
                QMetaObject::invokeMethod(
                    qApp,
                    [self, load, movie = std::move(movie)] {
                        if (self && self->loads_ == load) {
                            self->loading_ = false;
                            self->adoptMovie(movie);
                        }
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    restartClock();
    updateOpaque();
    updateTimer();
    updateSound();
    update();
}

bool SwfPlayerWidget::loading() const { return loading_; }

// The movie loaded for the path shown now: it takes the control's playing
// state and loop as they stand.
void SwfPlayerWidget::adoptMovie(const std::shared_ptr<const swf::Movie>& movie)
{
    if (!movie || !movie->isValid()) {
        update();
        return;
    }
    player_ = std::make_unique<swf::Player>(movie);
    player_->setLoop(loop_);
    if (!playing_)
        player_->stop();
    restartClock();
    updateOpaque();
    updateTimer();
    updateSound();
    update();
}

// A movie paints its whole rectangle, its background included; a control
// without one shows the window through it.
void SwfPlayerWidget::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, together && player_ && player_->movie().background().alpha() == 255);
}

void SwfPlayerWidget::play() { setPlaying(true); }

void SwfPlayerWidget::stop() { setPlaying(false); }

void SwfPlayerWidget::stopPlay()
{
    playing_ = false;
    if (player_)
        player_->rewind();
    updateTimer();
    updateSound();
    update();
}

void SwfPlayerWidget::setPlaying(bool playing)
{
    playing_ = playing;
    if (player_) {
        if (playing) {
            // A movie that stopped on its last frame without looping starts again.
            if (!player_->isPlaying() && !loop_ && player_->currentFrame() == player_->frameCount() - 1)
                player_->rewind();
            player_->play();
        } else {
            player_->stop();
        }
    }
    restartClock();
    updateTimer();
    updateSound();
}

bool SwfPlayerWidget::isPlaying() const { return player_ && player_->isPlaying(); }
int SwfPlayerWidget::currentFrame() const { return player_ ? player_->currentFrame() : 0; }
int SwfPlayerWidget::frameCount() const { return player_ ? player_->frameCount() : 0; }

void SwfPlayerWidget::setLoop(bool loop)
{
    loop_ = loop;
    if (player_)
        player_->setLoop(loop);
}

void SwfPlayerWidget::setScaleMode(swf::ScaleMode mode)
{
    scale_ = mode;
    update();
}

void SwfPlayerWidget::setQuality(Quality q)
{
    quality_ = q;
    update();
}

std::optional<swf::ScaleMode> SwfPlayerWidget::scaleModeFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"showall")
        return swf::ScaleMode::ShowAll;
    if (n == u"noborder")
        return swf::ScaleMode::NoBorder;
    if (n == u"exactfit")
        return swf::ScaleMode::ExactFit;
    if (n == u"noscale")
        return swf::ScaleMode::NoScale;
    return std::nullopt;
}

std::optional<SwfPlayerWidget::Quality> SwfPlayerWidget::qualityFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"low" || n == u"autolow")
        return Quality::Low;
    if (n == u"medium")
        return Quality::Medium;
    if (n == u"high" || n == u"autohigh")
        return Quality::High;
    if (n == u"best")
        return Quality::Best;
    return std::nullopt;
}

int SwfPlayerWidget::advance(double ms)
{
    if (!player_)
        return 0;
    int played = player_->advanceBy(ms);
    if (played > 0)
        frameChanged();
    if (heardOn_)
        sound_->apply(player_->takeSoundEvents());
    if (!player_->isAnimating())
        updateTimer();
    return played;
}

swf::FrameCache::Picture SwfPlayerWidget::keptPicture(swf::FrameCache::Key& key)
{
    auto cache = frameCache();
    if (!cache)
        return {};
    return together ? cache->findNear(key, 1) : cache->find(key);
}

QRect SwfPlayerWidget::pictureRect(QSize size, const swf::FrameCache::Picture& picture) const
{
    const QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
    return QRect(at + picture.offset, picture.image.size());
}

// Around its picture a kept frame is the movie's plain background, the same
// in every frame: when the new frame is kept too, only the rectangle that
// holds the old picture and the new one is painted again, and sent to the
// screen.
void SwfPlayerWidget::frameChanged()
{
    next_.reset();
    const int frame = painted_.isValid() && framesCached() ? player_->pictureFrame() : -1;
    if (frame >= 0) {
        swf::FrameCache::Key key{&player_->movie(), size(), scale_, quality_ != Quality::Low, frame};
        const swf::FrameCache::Key wanted = key;
        swf::FrameCache::Picture picture = keptPicture(key);
        if (!picture.isNull()) {
            const QRect next = pictureRect(key.size, picture);
            next_ = NextPicture{wanted, key.size, std::move(picture)};
            const QRect part = painted_.united(next);
            if (framePass)
                frameParts.push_back({this, part});
            else
                update(part);
            return;
        }
    }
    update();
}

void SwfPlayerWidget::onTimer(double ahead)
{
    // The movie is given the time up to the frame's due moment: what it was
    // given ahead last time is taken from what passed since.
    const double given = double(clock_.nsecsElapsed()) / 1e6 + ahead - lead_;
    clock_.restart();
    lead_ = ahead;
    advance(std::max(0.0, given));
}

void SwfPlayerWidget::restartClock()
{
    clock_.restart();
    lead_ = 0;
}

void SwfPlayerWidget::updateTimer()
{
    // Only a visible movie that can change its picture costs timer ticks.
    bool run = player_ && isVisible() && player_->isAnimating();
    if (!run) {
        leaveClock();
        return;
    }
    const int ms = std::max(1, int(std::ceil(player_->frameInterval())));
    const SwfPlayerWidget* owner = together ? nullptr : this;
    if (clockMs_ == ms && clockOwner_ == owner)
        return;
    leaveClock();
    clockMs_ = ms;
    clockOwner_ = owner;
    restartClock();
    FrameClock::forKey({ms, owner})->join(this);
}

void SwfPlayerWidget::leaveClock()
{
    if (clockMs_ == 0)
        return;
    if (auto it = FrameClock::all().find({clockMs_, clockOwner_}); it != FrameClock::all().end() && it->second)
        it->second->leave(this);
    clockMs_ = 0;
    clockOwner_ = nullptr;
}

void SwfPlayerWidget::updateSound()
{
    const bool heard = player_ && playing_ && isVisible() && player_->movie().hasSound();
    if (!heard) {
        silence();
        return;
    }
    if (heardOn_)
        return;
    if (!sound_)
        sound_ = std::make_shared<swf::SoundMixer>();
    heardOn_ = &movieSoundOutput();
    heardOn_->join(sound_);
    player_->setSoundLive(true);
    sound_->apply(player_->takeSoundEvents());
}

void SwfPlayerWidget::silence()
{
    if (!heardOn_)
        return;
    if (player_)
        player_->setSoundLive(false);
    sound_->stopAll();
    heardOn_->leave(sound_.get());
    heardOn_ = nullptr;
}

void SwfPlayerWidget::showEvent(QShowEvent*)
{
    updateTimer();
    updateSound();
}

void SwfPlayerWidget::hideEvent(QHideEvent*)
{
    painted_ = QRect();
    next_.reset();
    leaveClock();
    silence();
}

void SwfPlayerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p);
}

void SwfPlayerWidget::paintFrame(QPainter& p)
{
    std::optional<NextPicture> next = std::exchange(next_, std::nullopt);
    painted_ = QRect();
    if (!player_) {
        // A movie that cannot be loaded shows the broken-picture mark on the
        // control's background; no movie at all, or one still loading,
        // shows the background only.
        if (!path_.isEmpty() && !loading_)
            drawBrokenPicture(p, rect(), palette().color(backgroundRole()));
        return;
    }
    const bool antialias = quality_ != Quality::Low;
    if (const int frame = framesCached() ? player_->pictureFrame() : -1; frame >= 0) {
        if (auto cache = frameCache()) {
            swf::FrameCache::Key key{&player_->movie(), size(), scale_, antialias, frame};
            swf::FrameCache::Picture picture;
            if (next && next->wanted == key) {
                key.size = next->size;
                picture = std::move(next->picture);
            } else {
                picture = keptPicture(key);
            }
            const QColor background = player_->movie().background();
            if (picture.isNull()) {
                // Kept without the plain background around the movie's
                // pictures, which takes most of a small tile.
                key.size = size();
                picture = swf::FrameCache::pack(player_->renderImage(size(), scale_, antialias), qPremultiply(background.rgba()));
                // Drawn over an opaque background, the picture is opaque:
                // kept so, it is copied to the window, not blended.
                if (together && background.alpha() == 255)
                    picture.image = std::move(picture.image).convertToFormat(QImage::Format_RGB32);
                cache->insert(key, player_->sharedMovie(), picture);
            }
            // A picture of a tile a pixel smaller or larger, in the middle of
            // this one, the colour around it.
            const QPoint at((width() - key.size.width()) / 2, (height() - key.size.height()) / 2);
            if (key.size != size())
                swf::FrameCache::fillAround(p, rect(), QRect(at, key.size), background);
            swf::FrameCache::draw(p, at, key.size, picture);
            painted_ = pictureRect(key.size, picture);
            return;
        }
    }
    player_->render(p, QRectF(rect()), scale_, antialias);
}

void SwfPlayerWidget::showHand(bool hand)
{
    if (hand == hand_)
        return;
    hand_ = hand;
    if (hand) {
        ownCursor_.reset();
        if (testAttribute(Qt::WA_SetCursor))
            ownCursor_ = cursor();
        setCursor(Qt::PointingHandCursor);
    } else if (ownCursor_) {
        setCursor(*ownCursor_);
    } else {
        unsetCursor();
    }
}

void SwfPlayerWidget::pointer(std::optional<QPointF> pos, bool down)
{
    const bool moved = player_ && player_->setPointer(pos, down, QRectF(rect()), scale_);
    showHand(player_ && pos && isEnabled() && player_->overButton());
    if (moved)
        changed();
}

void SwfPlayerWidget::keyPressEvent(QKeyEvent* e)
{
    if (!player_ || !player_->keyPress(swf::Player::keyCode(e->key(), e->text()))) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    changed();
}

void SwfPlayerWidget::changed()
{
    // A button's new state, its sound, and the frame its actions went to.
    update();
    if (heardOn_)
        sound_->apply(player_->takeSoundEvents());
    updateTimer();
}

void SwfPlayerWidget::mousePressEvent(QMouseEvent* e)
{
    pointer(e->position(), e->buttons() & Qt::LeftButton);
    e->accept();
}

void SwfPlayerWidget::mouseReleaseEvent(QMouseEvent* e)
{
    pointer(e->position(), e->buttons() & Qt::LeftButton);
    e->accept();
}

void SwfPlayerWidget::mouseMoveEvent(QMouseEvent* e)
{
    pointer(e->position(), e->buttons() & Qt::LeftButton);
    e->accept();
}

void SwfPlayerWidget::leaveEvent(QEvent*) { pointer(std::nullopt, QGuiApplication::mouseButtons() & Qt::LeftButton); }

void SwfPlayerWidget::changeEvent(QEvent* e)
{
    // Enabled again under a pointer at rest: the hand where the movie last
    // saw it over a button.
    if (e->type() == QEvent::EnabledChange)
        showHand(player_ && isEnabled() && underMouse() && player_->overButton());
    QWidget::changeEvent(e);
}

void SwfPlayerWidget::resizeEvent(QResizeEvent* e)
{
    // The pictures at the old size are of no more use to this control, and
    // the other tiles of a board change their size with it.
    if (cache_ && player_ && e->oldSize().isValid())
        cache_->forget(&player_->movie(), e->oldSize());
}

} // namespace zv
