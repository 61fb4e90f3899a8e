// PNG reading through libpng's classic interface, which hands over the file's own values
// untouched by gamma handling, so that colours can be matched exactly; writing through the
// simplified interface. The files themselves are read and written whole by file_bytes.
#include "tools/pictures/png_io.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>

#include "tools/common/file_bytes.h"
#include "tools/pictures/picture_colours.h"

namespace tools {
namespace {

// What a PNG holds after the transformations below: one byte per pixel (indexed) or RGBA.
struct DecodedPng {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> palette;  // indexed: RGBA per entry, alpha from tRNS
};

// libpng reports errors through a callback that must not return; it jumps back into
// decode_png, which holds no object with a destructor between setjmp and the jump.
struct ErrorSink {
    char message[256];
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// The file's bytes as libpng reads them, from the start on.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->position < count) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->position, count);
    source->position += count;
}

constexpr png_uint_32 LARGEST_SIDE = 4096;  // far beyond any picture file, small enough to allocate

// Decodes source into out; on failure returns false with sink->message set.
bool decode_png(PngSource& source, DecodedPng& out, std::vector<png_bytep>& row_pointers,
                ErrorSink* sink) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, on_png_error, on_png_warning);
    if (png == nullptr) {
        std::snprintf(sink->message, sizeof sink->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, read_png_bytes);
    png_set_user_limits(png, LARGEST_SIDE, LARGEST_SIDE);
    png_read_info(png, info);
    const int colour_type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_error(png, "16 bits per channel; save the picture with 8 bits per channel or indexed");
    }
    out.indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
    if (out.indexed) {
        png_set_packing(png);  // 1, 2 and 4-bit indexes become one byte each
        png_colorp entries = nullptr;
        int entry_count = 0;
        png_get_PLTE(png, info, &entries, &entry_count);
        png_bytep alphas = nullptr;
        int alpha_count = 0;
        png_get_tRNS(png, info, &alphas, &alpha_count, nullptr);
        for (int e = 0; e < entry_count; ++e) {
            out.palette.insert(out.palette.end(),
                               {entries[e].red, entries[e].green, entries[e].blue,
                                e < alpha_count ? alphas[e] : std::uint8_t{0xFF}});
        }
    } else {
        png_set_expand(png);  // low-depth grey to 8 bits, tRNS to alpha
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    const png_size_t row_bytes = png_get_rowbytes(png, info);
    out.bytes.resize(row_bytes * out.height);
    row_pointers.resize(out.height);
    for (png_uint_32 y = 0; y < out.height; ++y) row_pointers[y] = out.bytes.data() + y * row_bytes;
    png_read_image(png, row_pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Throws for a pixel that is not fully opaque: the reader has no transparency.
void check_opaque(std::uint8_t alpha, const std::string& source, int x, int y) {
    if (alpha != 0xFF) {
        throw std::runtime_error(source + ": pixel at x " + std::to_string(x) + ", y " +
                                 std::to_string(y) + " is not opaque (alpha " +
                                 std::to_string(alpha) + ")");
    }
}

// Encodes pixels as png describes them and writes the file; the colormap only for indexed
// formats.
void write_png(png_image& png, const std::uint8_t* pixels, const std::uint8_t* colormap,
               const std::string& path) {
    png.version = PNG_IMAGE_VERSION;
    // The first call only measures the file.
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> file;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, colormap)) {
        file.resize(size);
        png_image_write_to_memory(&png, file.data(), &size, 0, pixels, 0, colormap);
    }
    if (PNG_IMAGE_FAILED(png)) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error(path + ": cannot make the PNG: " + message);
    }
    file.resize(size);
    write_file_bytes(path, file);
}

}  // namespace

IndexedImage image_from_palette(int width, int height, const std::vector<std::uint8_t>& indexes,
                                const std::vector<std::uint8_t>& palette,
                                const std::string& source) {
    static const std::array<Rgb, PICTURE_COLOURS> colours = picture_colours_8bit();
    const std::size_t entries = palette.size() / 4;
    IndexedImage image{width, height, std::vector<std::uint8_t>(indexes.size())};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            const std::uint8_t index = indexes[i];
            if (index >= entries) {
                throw std::runtime_error(source + ": pixel at x " + std::to_string(x) + ", y " +
                                         std::to_string(y) + " has palette index " +
                                         std::to_string(index) + ", past the " +
                                         std::to_string(entries) + " colours of the palette");
            }
            const std::uint8_t* entry = &palette[4 * std::size_t{index}];
            check_opaque(entry[3], source, x, y);
            const Rgb colour{entry[0], entry[1], entry[2]};
            // An index that already shows its own colour keeps its value: values 8-14 are all
            // white, and a PNG decoded from a picture file must encode back to the same file.
            const bool own_colour = index < PICTURE_COLOURS && colour == colours[index];
            image.pixels[i] = own_colour ? index : pixel_value_for_colour(colour, source, x, y);
        }
    }
    return image;
}

IndexedImage image_from_rgba(int width, int height, const std::vector<std::uint8_t>& rgba,
                             const std::string& source) {
    IndexedImage image{width, height, std::vector<std::uint8_t>(rgba.size() / 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            const std::uint8_t* pixel = &rgba[4 * i];
            check_opaque(pixel[3], source, x, y);
            image.pixels[i] = pixel_value_for_colour({pixel[0], pixel[1], pixel[2]}, source, x, y);
        }
    }
    return image;
}

IndexedImage read_png_picture(const std::string& path) {
    const std::vector<std::uint8_t> file = read_file_bytes(path);
    PngSource source{file};
    DecodedPng png;
    std::vector<png_bytep> row_pointers;
    ErrorSink sink{};
    if (!decode_png(source, png, row_pointers, &sink)) {
        throw std::runtime_error(path + ": not a readable PNG: " + sink.message);
    }
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    if (png.indexed) return image_from_palette(width, height, png.bytes, png.palette, path);
    return image_from_rgba(width, height, png.bytes, path);
}

void write_png_picture(const IndexedImage& image, const std::string& path) {
    std::vector<std::uint8_t> colormap;
    for (const Rgb& colour : picture_colours_8bit()) {
        colormap.insert(colormap.end(), {colour.red, colour.green, colour.blue});
    }
    png_image png{};
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = PICTURE_COLOURS;
    write_png(png, image.pixels.data(), colormap.data(), path);
}

void write_rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb,
                   const std::string& path) {
    png_image png{};
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    write_png(png, rgb.data(), nullptr, path);
}

}  // namespace tools
