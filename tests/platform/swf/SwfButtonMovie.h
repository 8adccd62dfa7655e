#pragma once
// A movie with one button, for the tests of buttons under the pointer.
#include "swfwriter/SwfWriter.h"

#include <vector>

namespace zv::swf::test {

// The button: a square from (20, 20) to (80, 80) px, red when up, green
// when over, blue when down; its hit area is the circle of radius 20 px
// about (50, 50), so the square's corners are not part of it. Every
// transition's action goes to a frame of its own (frame 0 stops), in the
// order the tests meet them, so that no jump goes back:
inline int frameOf(ButtonChar::Transition t)
{
    switch (t) {
    case ButtonChar::IdleToOverUp:
        return 1;
    case ButtonChar::OverUpToOverDown:
        return 2;
    case ButtonChar::OverDownToOutDown:
        return 3;
    case ButtonChar::OutDownToOverDown:
        return 4;
    case ButtonChar::OverDownToOverUp:
        return 5;
    case ButtonChar::OverUpToIdle:
        return 6;
    case ButtonChar::OutDownToIdle:
        return 7;
    case ButtonChar::OverDownToIdle:
        return 8;
    case ButtonChar::IdleToOverDown:
        return 9;
    }
    return 0;
}

constexpr QRgb upColor = 0xffdc2828, overColor = 0xff28c83c, downColor = 0xff2832dc;

struct ButtonMovieOptions {
    bool trackAsMenu = false;
    std::optional<Matrix> sprite; // the button inside a sprite placed with this matrix
    bool actions = true;
    // Given: the button gets a sound in each slot (OverUpToIdle,
    // IdleToOverUp, OverUpToOverDown, OverDownToOverUp), their ids put here.
    std::vector<int>* sounds = nullptr;
};

inline QByteArray buttonMovie(const ButtonMovieOptions& o = {})
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    auto square = [&](QRgb c) {
        ShapeBuilder s;
        s.rect(QRectF(400, 400, 1200, 1200), s.addFill(solidFill(QColor::fromRgba(c))));
        return w.defineShape(s);
    };
    ShapeBuilder circle;
    circle.ellipse(QPointF(1000, 1000), 400, 400, circle.addFill(solidFill(Qt::black)));
    const int hit = w.defineShape(circle);
    std::vector<ButtonRecordSpec> records = {{1, square(upColor), 1, {}, {}, {}, {}},
                                             {2, square(overColor), 1, {}, {}, {}, {}},
                                             {4, square(downColor), 1, {}, {}, {}, {}},
                                             {8, hit, 1, {}, {}, {}, {}}};
    std::vector<ButtonChar::CondAction> actions;
    for (auto t : o.actions ? std::vector<ButtonChar::Transition>{ButtonChar::IdleToOverUp, ButtonChar::OverUpToIdle,
                                                                  ButtonChar::OverUpToOverDown, ButtonChar::OverDownToOverUp,
                                                                  ButtonChar::OverDownToOutDown, ButtonChar::OutDownToOverDown,
                                                                  ButtonChar::OutDownToIdle, ButtonChar::IdleToOverDown,
                                                                  ButtonChar::OverDownToIdle}
                            : std::vector<ButtonChar::Transition>{})
        actions.push_back({std::uint16_t(t), {Action{Action::GotoFrame, frameOf(t), {}}}});
    const int button = w.defineButton2(records, actions, o.trackAsMenu);
    if (o.sounds) {
        std::vector<int>& ids = *o.sounds;
        for (int i = 0; i < 4; ++i)
            ids.push_back(w.defineSound(SoundFormat(), 100, QByteArray(200, char(10 * i))));
        w.defineButtonSound(button, {ids[0], ids[1], ids[2], ids[3]});
    }
    if (o.sprite) {
        TimelineWriter inner;
        inner.place(1, button);
        inner.showFrame();
        for (int f = 1; f < 10; ++f)
            inner.showFrame();
        PlaceOptions p;
        p.matrix = *o.sprite;
        w.place(1, w.defineSprite(inner), p);
    } else {
        w.place(1, button);
    }
    w.doAction({Action{Action::Stop, 0, {}}});
    w.showFrame();
    for (int f = 1; f < 10; ++f)
        w.showFrame();
    return w.finish();
}

} // namespace zv::swf::test
