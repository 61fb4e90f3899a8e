// The beam clock, the two waits and the frame rule.
#include "display/beam.h"

#include <cstring>

#include "display/adapter.h"
#include "display/compose.h"
#include "display/trace.h"
#include "platform/platform.h"

BeamClock beam_clock = {START_PERIOD, 0};

namespace {

int64_t phase_of(int64_t period) { return ((period % FRAME_PERIODS) + FRAME_PERIODS) % FRAME_PERIODS; }

// The composed picture, recomposed only when memory or registers changed since. Writes that
// change nothing visible (the menu's bar erased and drawn again each frame) keep the
// version, so hosts need not convert or present the same picture twice.
struct FrameCache {
    Frame frames[2];
    int shown;  // index of the frame handed out last
    bool composed;
    uint64_t seen_changes;
    uint64_t seen_writes;
};
FrameCache frame_cache;

bool same_picture(const Frame& a, const Frame& b) {
    return a.blank == b.blank && std::memcmp(a.colours, b.colours, sizeof a.colours) == 0 &&
           std::memcmp(a.pixels, b.pixels, sizeof a.pixels) == 0;
}

void show_frame(uint64_t number) {
    FrameCache& cache = frame_cache;
    const bool changed = !cache.composed || cache.seen_changes != display_adapter.changes ||
                         cache.seen_writes != display_adapter.memory_writes;
    if (changed) {
        Frame& shown = cache.frames[cache.shown];
        Frame& next = cache.frames[1 - cache.shown];
        compose_frame(next);
        if (!cache.composed || !same_picture(next, shown)) {
            next.version = shown.version + 1;
            cache.shown = 1 - cache.shown;
        }
        cache.composed = true;
        cache.seen_changes = display_adapter.changes;
        cache.seen_writes = display_adapter.memory_writes;
    }
    Frame& frame = cache.frames[cache.shown];
    frame.number = number;
    frame_shown(frame);
}

// Moves the clock on to `target`, beginning every frame whose line 0 it reaches on the way.
void advance_to(int64_t target) {
    while (int64_t(beam_clock.next_frame) * FRAME_PERIODS <= target) {
        const uint64_t number = beam_clock.next_frame++;
        beam_clock.period = int64_t(number) * FRAME_PERIODS;
        if (frame_begins(number)) show_frame(number);
    }
    beam_clock.period = target;
}

}  // namespace

void reset_beam_clock() {
    beam_clock = {START_PERIOD, 0};
    frame_cache.composed = false;
}

void wait_vertical_retrace() {
    trace_event(TraceOp::wait_vertical_retrace);
    int64_t delta = (RETRACE_END - phase_of(beam_clock.period) + FRAME_PERIODS) % FRAME_PERIODS;
    if (delta == 0) delta = FRAME_PERIODS;  // just after a retrace: wait for the next one
    advance_to(beam_clock.period + delta);
}

void wait_scan_line() {
    trace_event(TraceOp::wait_scan_line);
    const int64_t phase = phase_of(beam_clock.period);
    advance_to(beam_clock.period + (phase < SHOWN_LINES - 1 ? 1 : FRAME_PERIODS - phase));
}

void spend_poll_period() { advance_to(beam_clock.period + 1); }
