// Buttons under the pointer, through the player: states, hit areas,
// transitions with their actions and sounds.
#include "SwfButtonMovie.h"
#include "SwfTestSupport.h"

#include "platform/swf/SwfSoundMixer.h"

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

const QRectF viewport(0, 0, 100, 100);

struct Step {
    const char* what;
    std::optional<QPointF> pos; // none: the pointer leaves the control
    bool down;
    QRgb shown; // at the button's centre
    int frame;  // of the main timeline after the step
};

void play(Player& p, const std::vector<Step>& steps, QPointF centre = {50, 50})
{
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        p.setPointer(s.pos, s.down, viewport, ScaleMode::ShowAll);
        const QImage img = p.renderImage(QSize(100, 100));
        EXPECT_TRUE(colorNear(img, int(centre.x()), int(centre.y()), QColor::fromRgba(s.shown), 0));
        EXPECT_EQ(p.currentFrame(), s.frame);
    }
}

const QPointF inside(50, 50), corner(23, 23), outside(5, 5);

} // namespace

TEST(SwfButtons, APushButtonFollowsThePointerThroughEveryState)
{
    Player p(Movie::parse(buttonMovie()));
    play(p, {
                {"at rest", std::nullopt, false, upColor, 0},
                {"in the square's corner, outside the hit circle", corner, false, upColor, 0},
                {"into the hit area", inside, false, overColor, frameOf(ButtonChar::IdleToOverUp)},
                {"moving inside", QPointF(55, 45), false, overColor, frameOf(ButtonChar::IdleToOverUp)},
                {"press", inside, true, downColor, frameOf(ButtonChar::OverUpToOverDown)},
                {"dragged out", outside, true, overColor, frameOf(ButtonChar::OverDownToOutDown)},
                {"dragged back in", inside, true, downColor, frameOf(ButtonChar::OutDownToOverDown)},
                {"release inside", inside, false, overColor, frameOf(ButtonChar::OverDownToOverUp)},
                {"out", outside, false, upColor, frameOf(ButtonChar::OverUpToIdle)},
            });
}

TEST(SwfButtons, AReleaseOutsideEndsThePress)
{
    Player p(Movie::parse(buttonMovie()));
    play(p, {
                {"over", inside, false, overColor, frameOf(ButtonChar::IdleToOverUp)},
                {"press", inside, true, downColor, frameOf(ButtonChar::OverUpToOverDown)},
                {"dragged off the control", std::nullopt, true, overColor, frameOf(ButtonChar::OverDownToOutDown)},
                {"released there", std::nullopt, false, upColor, frameOf(ButtonChar::OutDownToIdle)},
                // A press that starts off the button does not press it when dragged on.
                {"pressed outside", outside, true, upColor, frameOf(ButtonChar::OutDownToIdle)},
                {"dragged in", inside, true, upColor, frameOf(ButtonChar::OutDownToIdle)},
            });
}

TEST(SwfButtons, AMenuButtonLetsGoWhenLeftAndTakesAPressDraggedIn)
{
    ButtonMovieOptions o;
    o.trackAsMenu = true;
    Player p(Movie::parse(buttonMovie(o)));
    play(p, {
                {"over", inside, false, overColor, frameOf(ButtonChar::IdleToOverUp)},
                {"press", inside, true, downColor, frameOf(ButtonChar::OverUpToOverDown)},
                {"dragged out", outside, true, upColor, frameOf(ButtonChar::OverDownToIdle)},
                {"dragged back in", inside, true, downColor, frameOf(ButtonChar::IdleToOverDown)},
            });
}

TEST(SwfButtons, TheHitAreaFollowsTheMatricesAboveTheButtonAndTheStage)
{
    // In a sprite moved right by 50 px and halved: the circle's centre is at
    // (75, 25).
    ButtonMovieOptions o;
    o.actions = false;
    Matrix m;
    m.a = m.d = 0.5f;
    m.tx = 50 * T;
    o.sprite = m;
    Player p(Movie::parse(buttonMovie(o)));
    play(p,
         {
             {"where the button would stand unmoved", inside, false, upColor, 0},
             {"on the moved button", QPointF(75, 25), false, overColor, 0},
         },
         {75, 25});
    // Drawn twice as large, the same spot of the movie is at twice the pixels.
    EXPECT_TRUE(p.setPointer(QPointF(10, 10), false, QRectF(0, 0, 200, 200), ScaleMode::ShowAll));
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 75, 25, QColor::fromRgba(upColor), 0));
    EXPECT_TRUE(p.setPointer(QPointF(150, 50), false, QRectF(0, 0, 200, 200), ScaleMode::ShowAll));
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 75, 25, QColor::fromRgba(overColor), 0));
    EXPECT_FALSE(p.setPointer(QPointF(151, 50), false, QRectF(0, 0, 200, 200), ScaleMode::ShowAll));
}

TEST(SwfButtons, EachTransitionStartsTheSoundOfItsSlot)
{
    std::vector<int> sounds;
    ButtonMovieOptions o;
    o.sounds = &sounds;
    Player p(Movie::parse(buttonMovie(o)));
    p.setSoundLive(true);
    p.takeSoundEvents();
    auto started = [&](std::optional<QPointF> pos, bool down) {
        p.setPointer(pos, down, viewport, ScaleMode::ShowAll);
        std::vector<int> ids;
        for (const SoundEvent& e : p.takeSoundEvents())
            if (e.kind == SoundEvent::Start)
                ids.push_back(e.soundId);
        return ids;
    };
    using Ids = std::vector<int>;
    EXPECT_EQ(started(inside, false), Ids{sounds[1]}); // IdleToOverUp
    EXPECT_EQ(started(inside, true), Ids{sounds[2]});  // OverUpToOverDown
    EXPECT_EQ(started(outside, true), Ids{});          // dragged out: no slot
    EXPECT_EQ(started(inside, true), Ids{});
    EXPECT_EQ(started(inside, false), Ids{sounds[3]});  // OverDownToOverUp
    EXPECT_EQ(started(outside, false), Ids{sounds[0]}); // OverUpToIdle
    EXPECT_EQ(started(outside, false), Ids{});
}

TEST(SwfButtons, AButtonGoneWhilePressedEndsThePress)
{
    Player p(Movie::parse(buttonMovie()));
    play(p, {
                {"over", inside, false, overColor, frameOf(ButtonChar::IdleToOverUp)},
                {"press", inside, true, downColor, frameOf(ButtonChar::OverUpToOverDown)},
            });
    p.gotoFrame(0); // back: the display list is made anew
    play(p, {
                {"the new button, with the press held", inside, true, upColor, 0},
                {"released: no release inside on a button never pressed", inside, false, overColor,
                 frameOf(ButtonChar::IdleToOverUp)},
            });
}

TEST(SwfButtons, TheFirstKindOfButtonRunsItsActionsOnReleaseInside)
{
    // DefineButton: one record in every state (the up state drawn red) and
    // one action list, which goes to frame 1.
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    ShapeBuilder s;
    s.rect(QRectF(400, 400, 1200, 1200), s.addFill(solidFill(QColor::fromRgba(upColor))));
    const int shape = w.defineShape(s);
    BitWriter b;
    b.u16(2);
    b.u8(0x0f);
    b.u16(shape);
    b.u16(1);
    b.matrix(Matrix());
    b.u8(0);
    b.u8(0x81); // GotoFrame 1
    b.u16(2);
    b.u16(1);
    b.u8(0);
    w.tag(7, b.data());
    w.place(1, 2);
    w.doAction({Action{Action::Stop, 0, {}}});
    w.showFrame();
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    play(p, {
                {"over", inside, false, upColor, 0},
                {"press", inside, true, upColor, 0},
                {"release", inside, false, upColor, 1},
            });
}

TEST(SwfButtons, DefineButtonCxformTintsTheRecordsOfTheFirstKindOfButton)
{
    // A DefineButton of two red squares (depths 1 and 2, written in that
    // order), then its DefineButtonCxform: one transform acts on every
    // record; several act one per record, in the order the records are
    // written; a record past the last transform keeps its colours.
    ColorTransform toGreen, toBlue;
    toGreen.rm = 0;
    toGreen.ga = 200;
    toBlue.rm = 0.5;
    toBlue.ba = 255;
    auto tinted = [](const ColorTransform& c) { return c.apply(QColor(200, 0, 0)); };
    struct Case {
        std::vector<ColorTransform> transforms;
        int records;
        std::vector<QColor> want; // the squares' colours, in record order
    };
    const std::vector<Case> cases = {
        {{toGreen}, 2, {tinted(toGreen), tinted(toGreen)}},
        {{toGreen, toBlue}, 2, {tinted(toGreen), tinted(toBlue)}},
        {{toGreen, toBlue}, 3, {tinted(toGreen), tinted(toBlue), QColor(200, 0, 0)}},
    };
    for (const Case& c : cases) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::white);
        std::vector<int> shapes;
        for (int k = 0; k < c.records; ++k)
            shapes.push_back(rectShape(w, {10.0 + 30 * k, 40, 20, 20}, QColor(200, 0, 0)));
        const int id = 100;
        BitWriter b;
        b.u16(id);
        for (int k = 0; k < c.records; ++k) {
            b.u8(0x0f);
            b.u16(shapes[std::size_t(k)]);
            b.u16(k + 1);
            b.matrix(Matrix());
        }
        b.u8(0);
        b.u8(0); // no actions
        w.tag(7, b.data());
        BitWriter cx;
        cx.u16(id);
        for (const ColorTransform& t : c.transforms)
            cx.cxform(t, false);
        w.tag(23, cx.data());
        w.place(1, id);
        w.showFrame();
        const QImage img = render(w.finish());
        for (int k = 0; k < c.records; ++k)
            EXPECT_TRUE(colorNear(img, 20 + 30 * k, 50, c.want[std::size_t(k)], 1))
                << c.transforms.size() << " transforms, record " << k;
    }
}

TEST(SwfButtons, AButtonWithActionsRestsInItsUpStateFrameAfterFrame)
{
    // A button of the second kind whose records share depths across states
    // (up: red at depth 1; over and down: green at depth 1 and a blue mark
    // at depth 2), with actions on every transition, placed in frame 1,
    // moved in frame 3, replaced by a copy of itself in frame 5 and kept to
    // the end of a six-frame loop. No pointer ever comes: every frame shows
    // the up state, also inside a sprite that loops on its own.
    for (bool inSprite : {false, true}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::white);
        auto square = [&](QRgb c, QRectF r) {
            ShapeBuilder s;
            s.rect(QRectF(r.x() * T, r.y() * T, r.width() * T, r.height() * T), s.addFill(solidFill(QColor::fromRgba(c))));
            return w.defineShape(s);
        };
        const int up = square(upColor, {20, 20, 60, 60}), over = square(overColor, {20, 20, 60, 60}),
                  mark = square(downColor, {40, 40, 20, 20});
        std::vector<ButtonChar::CondAction> actions;
        for (std::uint16_t t = 1; t <= 0x100; t = std::uint16_t(t << 1))
            actions.push_back({t, {Action{Action::GotoFrame, 2, {}}, Action{Action::Play, 0, {}}}});
        const std::vector<ButtonRecordSpec> records = {
            {1, up, 1, {}, {}, {}, {}}, {6, over, 1, {}, {}, {}, {}}, {6, mark, 2, {}, {}, {}, {}}, {8, up, 1, {}, {}, {}, {}}};
        const int button = w.defineButton2(records, actions), copy = w.defineButton2(records, actions);
        auto frames = [&](TimelineWriter& tl) {
            tl.place(1, button);
            tl.showFrame();
            tl.showFrame();
            tl.modify(1, at(1, 0));
            tl.showFrame();
            tl.showFrame();
            tl.replace(1, copy);
            tl.showFrame();
            tl.showFrame();
        };
        if (inSprite) {
            TimelineWriter tl;
            frames(tl);
            w.place(1, w.defineSprite(tl));
            for (int f = 0; f < 4; ++f)
                w.showFrame();
        } else {
            frames(w);
        }
        Player p(Movie::parse(w.finish()));
        p.setLoop(true);
        for (int tick = 0; tick < 14; ++tick) {
            const QImage img = p.renderImage(QSize(100, 100));
            for (QPoint pt : {QPoint(50, 50), QPoint(30, 30)})
                EXPECT_TRUE(colorNear(img, pt.x(), pt.y(), QColor::fromRgba(upColor), 0))
                    << (inSprite ? "sprite, " : "") << "tick " << tick;
            p.tick();
        }
    }
}

TEST(SwfButtons, KeysTakeTheMoviesCodes)
{
    const std::pair<int, QString> keys[] = {
        {Qt::Key_Left, ""},        {Qt::Key_Right, ""},    {Qt::Key_Home, ""},
        {Qt::Key_End, ""},         {Qt::Key_Insert, ""},   {Qt::Key_Delete, ""},
        {Qt::Key_Backspace, "\b"}, {Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"},
        {Qt::Key_Up, ""},          {Qt::Key_Down, ""},     {Qt::Key_PageUp, ""},
        {Qt::Key_PageDown, ""},    {Qt::Key_Tab, "\t"},    {Qt::Key_Escape, "\x1b"},
        {Qt::Key_A, "a"},          {Qt::Key_A, "A"},       {Qt::Key_Space, " "},
        {Qt::Key_AsciiTilde, "~"}, {Qt::Key_F1, ""},       {Qt::Key_Eacute, QString::fromUtf8("é")}};
    const int codes[] = {1, 2, 3, 4, 5, 6, 8, 13, 13, 14, 15, 16, 17, 18, 19, 'a', 'A', 32, 126, 0, 0};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(Player::keyCode(keys[i].first, keys[i].second), codes[i]) << i;
}

TEST(SwfButtons, AKeyRunsTheActionsOfItsCodeOnTheButtonsTimeline)
{
    // Inside a sprite: the actions move the sprite's timeline, not the main one.
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    ShapeBuilder s;
    s.rect(QRectF(400, 400, 1200, 1200), s.addFill(solidFill(Qt::red)));
    const int square = w.defineShape(s);
    const int button = w.defineButton2({{1, square, 1, {}, {}, {}, {}}},
                                       {{std::uint16_t(ButtonChar::IdleToOverUp | (14 << 9)), {Action{Action::GotoFrame, 2, {}}}},
                                        {std::uint16_t(14 << 9), {Action{Action::Play, 0, {}}}}});
    TimelineWriter inner;
    inner.place(1, button);
    inner.doAction({Action{Action::Stop, 0, {}}});
    ShapeBuilder mark;
    mark.rect(QRectF(0, 0, 200, 200), mark.addFill(solidFill(Qt::blue)));
    const int blue = w.defineShape(mark);
    for (int f = 0; f < 4; ++f) {
        if (f == 2)
            inner.place(2, blue);
        inner.showFrame();
    }
    w.place(1, w.defineSprite(inner));
    w.doAction({Action{Action::Stop, 0, {}}});
    w.showFrame();
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    EXPECT_FALSE(p.keyPress(15));
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 5, 5, Qt::white, 0));
    EXPECT_TRUE(p.keyPress(14));
    // Both records of the key ran, in file order: to frame 3, then on playing.
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 5, 5, Qt::blue, 0));
    p.tick();
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 5, 5, Qt::blue, 0)); // frame 4
    p.tick();
    EXPECT_TRUE(colorNear(p.renderImage(QSize(100, 100)), 5, 5, Qt::white, 0)); // looped to frame 1
}
