// PNG files as pictures of the reader's pixel values, for editors and for the art sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/picture_file.h"

namespace tools {

// Reads path as pixel values: each pixel's colour, from the PNG's own palette when it is
// indexed, must be one of the reader's colours and opaque, and becomes its pixel value (see
// image_from_palette and image_from_rgba). Throws std::runtime_error naming path, and the
// first pixel of a colour the reader does not have.
IndexedImage read_png_picture(const std::string& path);

// Writes image as an indexed PNG with the reader's 16 colours. Throws std::runtime_error
// naming path when the file cannot be written.
void write_png_picture(const IndexedImage& image, const std::string& path);
// Writes rgb, three bytes a pixel row by row, as an RGB PNG. Throws as write_png_picture.
void write_rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb,
                   const std::string& path);

// The pixel checks of read_png_picture over decoded PNG data; source names the data in
// messages. Indexed: indexes one byte per pixel into palette, four bytes (RGBA) per entry; a
// pixel whose entry holds the reader's colour of the same value keeps its index as its
// value, any other takes pixel_value_for_colour of its entry. RGBA: four bytes per pixel,
// mapped with pixel_value_for_colour.
IndexedImage image_from_palette(int width, int height, const std::vector<std::uint8_t>& indexes,
                                const std::vector<std::uint8_t>& palette,
                                const std::string& source);
IndexedImage image_from_rgba(int width, int height, const std::vector<std::uint8_t>& rgba,
                             const std::string& source);

}  // namespace tools
