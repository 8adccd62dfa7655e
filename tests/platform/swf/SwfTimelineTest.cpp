// The timeline: frame rate, looping, frame actions, sprites' own playheads.
#include "SwfTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// A movie of `frames` frames whose frame n shows a rectangle at x = 10·n,
// so the frame on screen can be read from the picture.
struct Counter {
    // The writer is 100x100 px with a white background at 10 fps, so the player's frame interval
    // is 100 ms.
    SwfWriter w = movie100(10);
    int marker = 0;
    explicit Counter(int frames, std::function<void(SwfWriter&, int)> perFrame = {})
    {
        // The marker is placed at depth 1 before the loop; later frames only move that depth, so
        // exactly one red square is on screen at a time.
        marker = rectShape(w, {0, 0, 10, 10}, Qt::red);
        w.place(1, marker, at(0, 0));
        for (int f = 0; f < frames; ++f) {
            // Frame 0 keeps the placement's position; frame f moves the square to x = 10·f px,
            // e.g. frame 3 covers x 30..40.
            if (f > 0)
                w.modify(1, at(10 * f, 0));
            // The callback runs before showFrame, so any tags it writes belong to frame f.
            if (perFrame)
                perFrame(w, f);
            w.showFrame();
        }
    }
    std::shared_ptr<const Movie> movie() { return Movie::parse(w.finish()); }
};

// Reads the frame back from the picture: it samples (10·f + 5, 5), the centre of frame f's square,
// for f = 0..9, and returns the first that is strongly red with little green, or -1 when none is.
int shownFrame(const Player& p)
{
    QImage img = p.renderImage({100, 100});
    for (int f = 0; f < 10; ++f)
        if (qRed(img.pixel(10 * f + 5, 5)) > 200 && qGreen(img.pixel(10 * f + 5, 5)) < 50)
            return f;
    return -1;
}

} // namespace

TEST(SwfTimeline, FramesAdvanceAtTheFrameRate)
{
    Counter c(8);
    Player p(c.movie());
    EXPECT_DOUBLE_EQ(p.frameInterval(), 100.0);
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_EQ(shownFrame(p), 0);
    int played = 0;
    // 12 steps of 25 ms make 300 ms, three whole 100 ms intervals; advanceBy returns how many
    // frames it played.
    for (int i = 0; i < 12; ++i) // 300 ms in 25 ms steps
        played += p.advanceBy(25);
    EXPECT_EQ(played, 3);
    EXPECT_EQ(p.currentFrame(), 3);
    EXPECT_EQ(shownFrame(p), 3);
    // The 300 ms were used up exactly, so 99 ms more falls short of an interval, and 1 ms more
    // completes it.
    EXPECT_EQ(p.advanceBy(99), 0);
    EXPECT_EQ(p.advanceBy(1), 1);
}

TEST(SwfTimeline, FrameRateHeaderIsEightDotEight)
{
    // 24.5 is not a whole number, so the rate checks the fraction part of the header's 8.8
    // fixed-point field.
    SwfWriter w(QSizeF(10, 10), 24.5);
    w.showFrame();
    auto m = Movie::parse(w.finish());
    EXPECT_DOUBLE_EQ(m->frameRate(), 24.5);
}

TEST(SwfTimeline, ALongStallIsNotReplayed)
{
    Counter c(8);
    Player p(c.movie());
    // 5000 ms would be 50 frames at 100 ms each; at most 5 may be played.
    EXPECT_LE(p.advanceBy(5000), 5);
    EXPECT_EQ(p.advanceBy(50), 0); // the backlog was dropped
}

TEST(SwfTimeline, LoopStartsAgainWithAFreshDisplayList)
{
    // Frame 2 adds a blue square at depth 5; after the loop it must be gone.
    Counter c(3, [](SwfWriter& w, int f) {
        if (f == 2)
            w.place(5, rectShape(w, {50, 50, 10, 10}, Qt::blue));
    });
    Player p(c.movie());
    // Two ticks reach frame 2, which places the blue square at depth 5 (x and y 50..60); the third
    // tick wraps to frame 0.
    p.tick();
    p.tick();
    EXPECT_EQ(p.currentFrame(), 2);
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 55, 55, Qt::blue));
    p.tick();
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(shownFrame(p), 0);
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 55, 55, Qt::white));
}

TEST(SwfTimeline, WithoutLoopTheMovieStopsOnItsLastFrame)
{
    Counter c(3);
    Player p(c.movie());
    // With looping off, five ticks on a three-frame movie must stop on frame 2 rather than wrap.
    p.setLoop(false);
    for (int i = 0; i < 5; ++i)
        p.tick();
    EXPECT_EQ(p.currentFrame(), 2);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(shownFrame(p), 2);
}

TEST(SwfTimeline, StopPlayAndRewind)
{
    Counter c(5);
    Player p(c.movie());
    p.tick();
    p.tick();
    // A tick while stopped leaves the playhead on frame 2; play resumes with frame 3; rewind
    // returns to frame 0 and leaves the movie stopped.
    p.stop();
    p.tick();
    EXPECT_EQ(p.currentFrame(), 2);
    p.play();
    p.tick();
    EXPECT_EQ(p.currentFrame(), 3);
    p.rewind();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_EQ(shownFrame(p), 0);
}

// One row of the table: Counter(8) with the label "Finale" on frame 6, the actions on actionFrame,
// then a number of ticks from frame 0.
struct ActionCase {
    const char* name;
    int actionFrame; // frame that carries the actions
    ActionList actions;
    int ticks; // ticks after reaching the start
    int expectFrame;
    bool expectPlaying;
};

class FrameActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(FrameActions, ActionsMoveThePlayhead)
{
    const ActionCase& a = GetParam();
    Counter c(8, [&](SwfWriter& w, int f) {
        if (f == 6)
            w.frameLabel("Finale");
        if (f == a.actionFrame)
            w.doAction(a.actions);
    });
    Player p(c.movie());
    for (int i = 0; i < a.ticks; ++i)
        p.tick();
    EXPECT_EQ(p.currentFrame(), a.expectFrame);
    EXPECT_EQ(p.isPlaying(), a.expectPlaying);
    EXPECT_EQ(shownFrame(p), a.expectFrame);
}

// E.g. GotoAndPlay: tick 1 reaches frame 1, whose actions jump to 5 and play, so tick 2 lands on
// 6. TwoGotosInOneList: tick 3 reaches frame 3 and the later goto to 2 wins.
// OtherTargetIsNotThisTimeline: the Stop follows SetTarget, so the main timeline keeps playing to
// frame 3.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameActions,
    ::testing::Values(
        ActionCase{"StopOnFirstFrame", 0, {{Action::Stop, 0, {}}}, 3, 0, false},
        ActionCase{"StopOnThirdFrame", 2, {{Action::Stop, 0, {}}}, 5, 2, false},
        ActionCase{"GotoFrameStops", 1, {{Action::GotoFrame, 5, {}}}, 1, 5, false},
        ActionCase{"GotoAndPlay", 1, {{Action::GotoFrame, 5, {}}, {Action::Play, 0, {}}}, 2, 6, true},
        ActionCase{"GotoBackwards", 4, {{Action::GotoFrame, 1, {}}, {Action::Play, 0, {}}}, 5, 2, true},
        ActionCase{"GotoLabelIgnoresCase", 1, {{Action::GotoLabel, 0, "finale"}}, 1, 6, false},
        ActionCase{"UnknownLabelDoesNothing", 1, {{Action::GotoLabel, 0, "nowhere"}}, 2, 2, true},
        ActionCase{"NextFrame", 1, {{Action::NextFrame, 0, {}}}, 3, 2, false},
        ActionCase{"PrevFrame", 3, {{Action::PrevFrame, 0, {}}}, 3, 2, false},
        ActionCase{"GotoPastTheEndClamps", 1, {{Action::GotoFrame, 500, {}}}, 1, 7, false},
        ActionCase{"OtherTargetIsNotThisTimeline", 1, {{Action::SetTarget, 0, "clip"}, {Action::Stop, 0, {}}}, 3, 3, true},
        ActionCase{
            "TwoGotosInOneList", 3, {{Action::GotoFrame, 4, {}}, {Action::GotoFrame, 2, {}}, {Action::Play, 0, {}}}, 3, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames 3 and 4 jump to each other; four ticks must end stopped on one of them instead of looping
// forever.
TEST(SwfTimeline, GotoCycleBetweenFramesEnds)
{
    // Frame 3 jumps to 4, whose actions jump back to 3, and so on.
    Counter c(6, [](SwfWriter& w, int f) {
        if (f == 3)
            w.doAction({{Action::GotoFrame, 4, {}}});
        if (f == 4)
            w.doAction({{Action::GotoFrame, 3, {}}});
    });
    Player p(c.movie());
    for (int i = 0; i < 4; ++i)
        p.tick();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.currentFrame() == 3 || p.currentFrame() == 4);
}

// The sprite has two frames, x 0 then x 10; the main timeline stops on frame 0, yet each tick
// still advances the sprite.
TEST(SwfTimeline, SpriteHasItsOwnPlayheadAndLoops)
{
    SwfWriter w = movie100(10);
    int red = rectShape(w, {0, 0, 10, 10}, Qt::red);
    TimelineWriter s;
    s.place(1, red, at(0, 50));
    s.showFrame();
    s.modify(1, at(10, 50));
    s.showFrame();
    int sprite = w.defineSprite(s);
    w.place(1, sprite);
    w.doAction({{Action::Stop, 0, {}}}); // the main timeline stops at once
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    EXPECT_FALSE(p.isPlaying());
    // Samples y 55, inside the sprite's square at y 50..60.
    auto at = [&](int x) { return colorNear(p.renderImage({100, 100}), x, 55, Qt::red); };
    EXPECT_TRUE(at(5));
    p.tick();
    EXPECT_TRUE(at(15));
    EXPECT_FALSE(at(5));
    p.tick();
    // Two ticks on a two-frame sprite bring it back to its first frame, while the main timeline
    // stays on frame 0.
    EXPECT_TRUE(at(5)); // looped
    EXPECT_EQ(p.currentFrame(), 0);
}

TEST(SwfTimeline, SpriteStopActionStopsOnlyTheSprite)
{
    SwfWriter w = movie100(10);
    int red = rectShape(w, {0, 0, 10, 10}, Qt::red);
    TimelineWriter s;
    s.place(1, red, at(0, 50));
    // The Stop sits in the sprite's first frame, so the square must stay at x 0..10 while the main
    // timeline moves on to its frame 1.
    s.doAction({{Action::Stop, 0, {}}});
    s.showFrame();
    s.modify(1, at(10, 50));
    s.showFrame();
    int sprite = w.defineSprite(s);
    w.place(1, sprite);
    w.showFrame();
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    p.tick();
    EXPECT_EQ(p.currentFrame(), 1);
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 5, 55, Qt::red));
}

TEST(SwfTimeline, RemoveObjectTakesTheDepthAway)
{
    SwfWriter w = movie100();
    int red = rectShape(w, {0, 0, 10, 10}, Qt::red);
    w.place(1, red);
    w.place(2, red, at(20, 0));
    w.showFrame();
    w.remove(1);
    // Depth 1 goes by the short remove tag and depth 2 by the tag that also names the character;
    // both squares must be gone.
    w.removeObject1(red, 2);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    p.tick();
    QImage img = p.renderImage({100, 100});
    EXPECT_TRUE(colorNear(img, 5, 5, Qt::white));
    EXPECT_TRUE(colorNear(img, 25, 5, Qt::white));
}

TEST(SwfTimeline, MoviesOfTheSameFileShareOneParse)
{
    QTemporaryDir dir;
    SwfWriter w = movie100();
    w.showFrame();
    QString path = dir.filePath("a.swf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.finish());
    f.close();
    auto a = Movie::load(path);
    auto b = Movie::load(path);
    EXPECT_TRUE(a->isValid());
    // Two loads of one path must return the same Movie object; a missing file still yields an
    // object, one that reports itself invalid.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FALSE(Movie::load(dir.filePath("missing.swf"))->isValid());
}
