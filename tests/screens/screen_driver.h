// Drives the screens as a person would: a display laid out as start-up leaves it (with a
// patterned font, background and bars instead of the data files), and input given in steps,
// each once some frames have passed or the curtain has stood open for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/frame.h"

struct ScreenDriver {
    struct Step {
        bool after_open;  // count frames with the curtain open, rather than any frames
        int frames;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    size_t next_step = 0;
    int frames_counted = 0;
    uint64_t frame_limit = 30000;
    std::vector<uint16_t> starts;  // the start address each frame showed
    std::vector<uint16_t> splits;  // the line compare each frame showed

    ScreenDriver();  // resets everything and lays out the display
    // After `frames` frames (counted from the previous step), do `act`.
    ScreenDriver& then(int frames, std::function<void()> act);
    // Once the curtain has stood fully open for `frames` frames, do `act`.
    ScreenDriver& once_open(int frames, std::function<void()> act);
    // In the open menu, a click at x, y: the button pressed, then let go two frames later.
    ScreenDriver& choose(int x, int y);
    void on_frame();
    bool done() const { return next_step == steps.size(); }
};

void lay_out_display();

// Line `line` of glyph `glyph` in the patterned font lay_out_display loads.
uint8_t fixture_glyph_line(int glyph, int line);
void mouse_at(int x, int y);
void hold_buttons(uint16_t buttons);
void type(uint8_t scan_code);

// The frame as it would show now (composed from memory and registers as they stand).
std::unique_ptr<Frame> compose_now();

// Pixels of two frames that differ.
int pixels_differing(const Frame& a, const Frame& b);
