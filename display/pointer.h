// The software pointer: a white 8x8 arrow OR-ed into plane 3 at the mouse position, the bytes
// under it saved and put back when it moves or the view moves under it.
#pragma once

#include <cstdint>

#include "display/adapter.h"

struct PointerState {
    uint16_t x, y;            // the mouse position last read by update_pointer
    uint16_t saved_words[8];  // the two plane-3 bytes under each image line, low byte first
    uint16_t drawn_address;   // top-left byte of the drawn image
    uint16_t last_start;      // the display start the last update saw
};

// Row 25 of the header store, which is never written: the first restore puts back zeros
// there and, wrapping past the end of memory, on lines 0 to 2.
constexpr uint16_t POINTER_FIRST_ADDRESS = HEADER_STORE + (HEADER_LINES - 1) * LINE_BYTES;
static_assert(POINTER_FIRST_ADDRESS == 65000);
// The header bar lies above pointer y 0.
constexpr uint16_t POINTER_TOP_OFFSET = HEADER_LINES * LINE_BYTES;

// Every variable starts at 0, except the drawn address.
constexpr PointerState POINTER_AT_START = {0, 0, {}, POINTER_FIRST_ADDRESS, 0};
extern PointerState pointer_state;
extern const uint8_t POINTER_SHAPE[8];

// Called by the screens' poll loops and each page-turn step: redraws the pointer when the
// display start or the mouse has moved. Relies on the map mask holding plane 3 alone.
void update_pointer();

// Forgets the image after the screen under it has been replaced; memory is not touched.
void park_pointer();
