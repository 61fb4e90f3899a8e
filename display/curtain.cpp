// Curtain steps: three a frame, line compare first, the view start 128 lines above it.
#include "display/curtain.h"

#include "display/adapter.h"
#include "display/beam.h"

namespace {

constexpr int CURTAIN_STEPS = SPLIT_OPEN - SPLIT_CLOSED;  // 145
constexpr int STEPS_PER_FRAME = 3;

// direction +1 opens, -1 closes.
void move_curtain(uint16_t from_split, int direction, uint16_t view_column) {
    for (int step = 1; step <= CURTAIN_STEPS; ++step) {
        const uint16_t split = uint16_t(from_split + direction * step);
        set_line_compare(split);
        set_view_start(uint16_t(split - (SPLIT_OPEN - START_LINE_OPEN)), view_column);
        if (step % STEPS_PER_FRAME == 0) wait_vertical_retrace();
    }
}

}  // namespace

void open_curtain(uint16_t view_column) { move_curtain(SPLIT_CLOSED, +1, view_column); }

void close_curtain(uint16_t view_column) { move_curtain(SPLIT_OPEN, -1, view_column); }
