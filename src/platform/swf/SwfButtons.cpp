// Buttons under the pointer: which button the pointer is over or pressing,
// and the transitions between their states with their sounds and actions.
#include "platform/swf/SwfDraw.h"

#include <vector>

namespace zv::swf {

namespace {

// A button on the stage: where it is drawn and the timeline holding it.
struct PlacedButton {
    Instance* inst = nullptr;
    TimelineState* parent = nullptr;
    QTransform world; // button space -> device pixels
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
        if (!inst.children || inst.clipDepth > 0 || !inst.visible)
            continue; // a hidden button is not hit, nor any inside a hidden clip
        const QTransform w = inst.matrix.toTransform() * world;
        if (inst.ch->kind == Character::Button)
            out.push_back({&inst, &ts, w});
        else if (inst.ch->kind == Character::Sprite)
            collectButtons(*inst.children, w, nesting + 1, out);
    }
}

// The button of serial `serial` on the display list, or null.
const Instance* buttonOf(const TimelineState& ts, int serial, int nesting)
{
    if (nesting > limits::maxNesting)
        return nullptr;
    for (const auto& [depth, inst] : ts.list) {
        if (!inst.children)
            continue;
        if (inst.ch->kind == Character::Button && inst.children->serial == serial)
            return &inst;
        if (inst.ch->kind == Character::Sprite)
            if (const Instance* found = buttonOf(*inst.children, serial, nesting + 1))
                return found;
    }
    return nullptr;
}

} // namespace

bool Player::overButton() const
{
    if (!tracked_ || (track_ != Track::OverUp && track_ != Track::OverDown) || !movie_->isValid())
        return false;
    return buttonOf(*main_, tracked_, 0) != nullptr;
}

int Player::keyCode(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return 1;
    case Qt::Key_Right:
        return 2;
    case Qt::Key_Home:
        return 3;
    case Qt::Key_End:
        return 4;
    case Qt::Key_Insert:
        return 5;
    case Qt::Key_Delete:
        return 6;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Up:
        return 14;
    case Qt::Key_Down:
        return 15;
    case Qt::Key_PageUp:
        return 16;
    case Qt::Key_PageDown:
        return 17;
    case Qt::Key_Tab:
        return 18;
    case Qt::Key_Escape:
        return 19;
    default:
        break;
    }
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126)
        return text[0].unicode();
    return 0;
}

bool Player::keyPress(int code)
{
    if (code <= 0 || code > 127 || !movie_->isValid())
        return false;
    actionRuns_ = 0;
    sound_.endEntry();
    // The first button, in drawing order, with actions for the key runs
    // them all, in file order; what they change is what the next key finds.
    std::vector<PlacedButton> buttons;
    collectButtons(*main_, QTransform(), 0, buttons);
    for (PlacedButton& b : buttons) {
        std::vector<const ActionList*> lists;
        for (const ButtonChar::CondAction& a : b.button().actions)
            if ((a.conditions >> 9) == code)
                lists.push_back(&a.actions);
        if (lists.empty())
            continue;
        Stepper s{*this};
        for (const ActionList* list : lists)
            s.runButtonActions(*b.parent, *list);
        onPass_ = false;
        return true;
    }
    return false;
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

} // namespace zv::swf
