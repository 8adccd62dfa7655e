#pragma once
// The display lists of a playing movie and the timeline rules that change
// them: placing and removing objects, frames, the frame and button actions
// (internal to the player).
#include "platform/swf/SwfPlayer.h"
#include "platform/swf/SwfReader.h"
#include "platform/swf/SwfVideo.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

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
    bool visible = true;
    bool cached = false;                     // cached as a bitmap
    std::optional<QColor> background;        // filled over the object's bounds, behind it
    std::unique_ptr<TimelineState> children; // sprites and buttons
    std::unique_ptr<TimelineState> hitArea;  // buttons: the hit-test records, never drawn
    std::uint8_t buttonState = ButtonChar::Up;
    std::unique_ptr<VideoDecoder> video; // video streams
    std::optional<InstanceToken> videoToken;
    InstanceToken token;
};

struct TimelineState {
    const Timeline* tl = nullptr; // null for a button's static list
    int frame = -1;
    bool playing = true;
    int nesting = 0;
    int serial = 0; // tells the timelines' sound streams apart
    std::map<int, Instance> list;
};

// The timeline rules: frames, display-list changes, actions.
struct Stepper {
    Player& pl;

    int frames(const TimelineState& ts) const { return ts.tl ? int(ts.tl->frames.size()) : 0; }

    std::unique_ptr<TimelineState> makeChildren(const Character* ch, int nesting);

    // What a button shows in one state (or its hit area), as a still list.
    std::unique_ptr<TimelineState> buttonState(const ButtonChar& b, int state, int nesting);

    // The records of a state replace what the button showed; sprites among
    // them start afresh.
    void showState(TimelineState& ts, const ButtonChar& b, int state);

    void setCharacter(Instance& inst, const Character* ch, int nesting);

    void apply(TimelineState& ts, const ControlTag& c);

    // Moves the playhead; a move backwards starts again from a fresh list.
    void gotoFrame(TimelineState& ts, int target, bool fresh = false);

    // Runs the actions of a frame; a goto runs the actions of the frame it
    // lands on afterwards. Bounded per tick, so actions cannot loop forever.
    void runActions(TimelineState& ts, int frame);

    // A button's actions act on the timeline that holds the button; a goto
    // among them runs the actions of the frame it lands on.
    void runButtonActions(TimelineState& ts, const ActionList& list);

    // Runs one action list on `ts`; the frame the last goto moved to, or -1.
    int runList(TimelineState& ts, const ActionList& list);

    void tick(TimelineState& ts, bool isMain);
};

} // namespace zv::swf
