/*
 * Applies timelines to display lists: control tags place, move and remove instances by depth,
 * frames are replayed up to a target, and action lists move the playhead. An instance's character
 * decides its children: a sprite gets its own timeline that is built and runs its first frame at
 * once, and a button gets a still list per state plus a hit-test list. The counters reached
 * through `pl` bound instances, video decoders and action runs per tick. tick advances children
 * before their parent, then runs the actions of the frame reached.
 */
#include "platform/swf/SwfDisplayList.h"

#include <algorithm>

namespace zv::swf {

// Each timeline takes the next serial from the player. A sprite's first frame is placed and its
// actions run while it is being created.
std::unique_ptr<TimelineState> Stepper::makeChildren(const Character* ch, int nesting)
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

std::unique_ptr<TimelineState> Stepper::buttonState(const ButtonChar& b, int state, int nesting)
{
    auto ts = std::make_unique<TimelineState>();
    ts->nesting = nesting;
    // With no timeline, frames() reads 0, so gotoFrame and tick leave this list alone.
    ts->playing = false;
    ts->serial = ++pl.timelines_;
    showState(*ts, b, state);
    return ts;
}

void Stepper::showState(TimelineState& ts, const ButtonChar& b, int state)
{
    // Clearing destroys the old instances and their tokens before the new records are counted
    // against the limit.
    ts.list.clear();
    for (const ControlTag& c : b.states[state])
        apply(ts, c);
}

void Stepper::setCharacter(Instance& inst, const Character* ch, int nesting)
{
    inst.ch = ch;
    // The old children are freed before the new ones are made, so they do not count against the
    // instance limit together.
    inst.children.reset();
    inst.children = makeChildren(ch, nesting + 1);
    inst.hitArea.reset();
    inst.buttonState = ButtonChar::Up;
    if (ch->kind == Character::Button && inst.children)
        inst.hitArea = buttonState(*static_cast<const ButtonChar*>(ch), ButtonChar::HitTest, inst.children->nesting);
    // The old decoder's slot is freed first, so a video replacing a video reuses it; past the
    // decoder limit the instance gets none.
    inst.video.reset();
    inst.videoToken.reset();
    if (ch->kind == Character::Video && pl.videos_ < limits::maxVideoDecoders) {
        inst.videoToken.emplace(&pl.videos_);
        inst.video = std::make_unique<VideoDecoder>(*static_cast<const VideoChar*>(ch));
    }
}

void Stepper::apply(TimelineState& ts, const ControlTag& c)
{
    if (c.kind == ControlTag::Remove) {
        ts.list.erase(c.depth);
        return;
    }
    auto it = ts.list.find(c.depth);
    const Character* ch = c.hasCharacter ? pl.movie_->character(c.character) : nullptr;
    // Whatever stood at the depth goes first, so a missing character or a full instance count
    // leaves the depth empty.
    if (c.hasCharacter && (!c.move || it == ts.list.end())) {
        if (it != ts.list.end())
            ts.list.erase(it);
        if (!ch || pl.instances_ >= limits::maxInstances)
            return;
        it = ts.list.emplace(c.depth, Instance(&pl.instances_)).first;
        setCharacter(it->second, ch, ts.nesting);
    } else if (it == ts.list.end()) {
        return; // modifying an empty depth does nothing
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
    if (c.hasVisible)
        inst.visible = c.visible;
    if (c.hasCache)
        inst.cached = c.cached;
    // A tag without a background keeps the earlier one.
    if (c.background)
        inst.background = c.background;
}

void Stepper::gotoFrame(TimelineState& ts, int target, bool fresh)
{
    int n = frames(ts);
    if (n == 0)
        return;
    // Example: with 10 frames, a target of 15 goes to frame 9.
    target = std::clamp(target, 0, n - 1);
    if (target == ts.frame && !fresh)
        return;
    // Going from frame 7 to 3 clears the list and replays frames 0 to 3; `fresh` forces the replay
    // even for the current frame.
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

void Stepper::runActions(TimelineState& ts, int frame)
{
    int pending = frame;
    bool first = true;
    // The first pass always runs, and each pass caused by a goto uses one of the per-tick runs.
    // When several lists land, the last one's frame runs next.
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

void Stepper::runButtonActions(TimelineState& ts, const ActionList& list)
{
    if (!ts.tl)
        return;
    // The counter is incremented whether or not the limit allows the follow-up run.
    if (const int landed = runList(ts, list); landed >= 0 && pl.actionRuns_++ < limits::maxActionRunsPerTick)
        runActions(ts, landed);
}

int Stepper::runList(TimelineState& ts, const ActionList& list)
{
    int landed = -1;
    bool self = true;
    for (const Action& a : list) {
        if (a.op == Action::SetTarget) {
            // A SetTarget with text skips the following actions until one with empty text.
            self = a.text.isEmpty();
            continue;
        }
        if (!self)
            continue; // other clips are not scripted
        int target = -1;
        switch (a.op) {
        case Action::Play:
            ts.playing = true;
            break;
        case Action::Stop:
            ts.playing = false;
            break;
        case Action::NextFrame:
            target = ts.frame + 1;
            break;
        case Action::PrevFrame:
            target = std::max(0, ts.frame - 1);
            break;
        case Action::GotoFrame:
            target = a.frame;
            break;
        case Action::GotoLabel:
            target = ts.tl->frameOf(a.text);
            break;
        case Action::SetTarget:
            break;
        case Action::StopSounds:
            pl.sound_.stopAll();
            break;
        }
        // An unknown label is ignored, and any other goto stops playback. `landed` is set only
        // when the frame changes: NextFrame on the last frame clamps there and lands nowhere.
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

void Stepper::tick(TimelineState& ts, bool isMain)
{
    // Children advance first, even while this timeline is stopped.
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
            return; // a single frame looping shows the same list
        // Looping rebuilds frame 0 from a fresh list, so objects placed by later frames go.
        gotoFrame(ts, 0, true);
        if (isMain)
            pl.loopedBack_ = true;
    } else {
        gotoFrame(ts, next);
    }
    runActions(ts, ts.frame);
}

} // namespace zv::swf
