// What the hosts do with a composed frame: its colours in 8 bits and its hash.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/frame.h"

struct Rgb8 {
    uint8_t red, green, blue;
};

// The colour a pixel value shows: 6-bit DAC levels scaled to 8 bits (level * 255 / 63,
// rounded); every value is black while the screen is blank.
std::array<Rgb8, 16> frame_palette(const Frame& frame);
// The same as ARGB8888 pixels, alpha 0xFF, as write_frame_argb writes them.
std::array<uint32_t, 16> frame_argb_colours(const Frame& frame);

// FNV-1a (64 bits) over the 224,000 pixel values, row-major, then one byte: 1 if blank.
uint64_t frame_hash(const Frame& frame);
// A hash as scripts write it: 16 lowercase hexadecimal digits.
std::string hash_text(uint64_t hash);
