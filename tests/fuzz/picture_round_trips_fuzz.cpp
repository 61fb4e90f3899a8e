// Fuzz target: broadsheet-picture's round trips, on the input as a PNG (when it starts with
// the PNG signature) or else as a picture file of either layout. Properties: every refusal
// names the file; a PNG that encodes gives a file the reader accepts, which decodes to the
// PNG's pixels, and a PNG written from those pixels reads back to them; a picture file that
// decodes gives a PNG that reads back to its pixels and encodes to a file that decodes to
// them again.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/picture.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/pictures/picture_file.h"
#include "tools/pictures/png_io.h"

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void require_same_pixels(const tools::IndexedImage& seen, const tools::IndexedImage& expected,
                         const char* property) {
    if (seen.width != expected.width || seen.height != expected.height ||
        seen.pixels != expected.pixels)
        property_broken(property);
}

// The PNG written from image reads back to it.
void check_png_round_trip(const tools::IndexedImage& image) {
    tools::write_png_picture(image, "out.png");
    require_same_pixels(tools::read_png_picture("out.png"), image,
                        "a written PNG reads back to its pixels");
}

// The file encoded from image is one the reader accepts, and decodes back to image.
void check_encoding(const std::vector<uint8_t>& file, const tools::IndexedImage& image) {
    const tools::PictureLayout* known = tools::layout_for_height(image.height);
    require(known != nullptr, "an encoded picture has one of the two heights");
    const tools::PictureLayout& layout = *known;
    require(file.size() <= PICTURE_FILE_LIMIT, "an encoded file fits the reader's buffer");
    const DecodeEnd end = check_picture_rows({file.data(), uint32_t(file.size())},
                                             uint32_t(layout.row_data_position), layout.height);
    require(end.fault == PictureFault::none, "the reader accepts an encoded file");
    require_same_pixels(tools::read_picture_rows(file, layout, "encoded"), image,
                        "an encoded file decodes to its pixels");
}

void from_png(Bytes png) {
    write_whole_file("in.png", png);
    const auto image = refused_or("in.png", [] { return tools::read_png_picture("in.png"); });
    if (!image) return;
    const auto file =
        refused_or("in.png", [&] { return tools::write_picture_file(*image, "in.png"); });
    if (!file) return;
    check_encoding(*file, *image);
    check_png_round_trip(*image);
}

void from_picture_file(Bytes input) {
    const std::vector<uint8_t> file(input.begin(), input.end());
    for (const tools::PictureLayout* layout : {&tools::BARS_LAYOUT, &tools::BACKGROUND_LAYOUT}) {
        const auto image = refused_or(
            "in.ilbm", [&] { return tools::read_picture_rows(file, *layout, "in.ilbm"); });
        if (!image) continue;
        check_png_round_trip(*image);
        // Packed afresh, the rows take no more room than the file gave them.
        check_encoding(tools::write_picture_file(*image, "decoded"), *image);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool png =
        size >= sizeof PNG_SIGNATURE && std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0;
    if (png) {
        from_png({data, size});
    } else {
        from_picture_file({data, size});
    }
    return 0;
}
