// Frame composition: the window from the start address down to the line compare, the split
// area from memory line 0 below it, four planes at a time.
#include "display/compose.h"

#include <cstring>

#include "display/adapter.h"

namespace {

// spread[v] holds the 8 bits of v one per byte, leftmost pixel (bit 7) in the lowest byte,
// so four lookups shifted by plane number make eight pixel values at once.
struct SpreadTable {
    uint64_t bits[256];
    constexpr SpreadTable() : bits() {
        for (int value = 0; value < 256; ++value) {
            for (int pixel = 0; pixel < 8; ++pixel) {
                bits[value] |= uint64_t((value >> (7 - pixel)) & 1) << (8 * pixel);
            }
        }
    }
};
constexpr SpreadTable SPREAD;

void compose_line(uint16_t offset, uint8_t* out) {
    const uint8_t* p0 = video_memory.planes[0];
    const uint8_t* p1 = video_memory.planes[1];
    const uint8_t* p2 = video_memory.planes[2];
    const uint8_t* p3 = video_memory.planes[3];
    for (int byte = 0; byte < SCREEN_BYTES; ++byte, out += 8) {
        const uint16_t at = uint16_t(offset + byte);
        const uint64_t eight = SPREAD.bits[p0[at]] | SPREAD.bits[p1[at]] << 1 |
                               SPREAD.bits[p2[at]] << 2 | SPREAD.bits[p3[at]] << 3;
        std::memcpy(out, &eight, 8);
    }
}

}  // namespace

void compose_frame(Frame& frame) {
    for (int value = 0; value < 16; ++value) {
        std::memcpy(frame.colours[value], display_adapter.dac[ATTRIBUTE_PALETTE[value]], 3);
    }
    // Text mode shows nothing of the graphics planes; its message reaches the user as text.
    frame.blank = screen_is_off() || !display_adapter.graphics_mode;
    if (frame.blank) {
        std::memset(frame.pixels, 0, sizeof frame.pixels);
        return;
    }
    const uint16_t start = read_start_address();
    const int split = line_compare();
    const uint16_t stride = line_width_bytes();
    for (int line = 0; line < FRAME_HEIGHT; ++line) {
        const uint16_t offset = line <= split ? uint16_t(start + stride * line) : uint16_t(stride * (line - split - 1));
        compose_line(offset, frame.pixels + line * FRAME_WIDTH);
    }
}
