// The beam clock, the two waits and the frame rule.
#include "display/beam.h"

#include "display/adapter.h"
#include "display/compose.h"
#include "display/trace.h"
#include "platform/platform.h"

BeamClock beam_clock = {START_PERIOD, 0};

namespace {

// The one composed picture, recomposed only when memory or registers changed since.
struct FrameCache {
    Frame frame;
    bool composed;
    uint64_t seen_changes;
    uint64_t seen_writes;
};
FrameCache frame_cache;

int64_t phase_of(int64_t period) { return ((period % FRAME_PERIODS) + FRAME_PERIODS) % FRAME_PERIODS; }

void show_frame(uint64_t number) {
    FrameCache& cache = frame_cache;
    const bool changed = !cache.composed || cache.seen_changes != display_adapter.changes ||
                         cache.seen_writes != display_adapter.memory_writes;
    if (changed) {
        compose_frame(cache.frame);
        cache.frame.version++;
        cache.composed = true;
        cache.seen_changes = display_adapter.changes;
        cache.seen_writes = display_adapter.memory_writes;
    }
    cache.frame.number = number;
    frame_shown(cache.frame);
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
