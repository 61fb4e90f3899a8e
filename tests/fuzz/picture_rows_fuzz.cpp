// Fuzz target: the picture rows' check and decode, on the input as the row data of each
// picture file. Properties: the check and the decode agree on where and how the rows end;
// neither reads past the file (exact-size buffer under ASan); the decode writes nothing
// outside the plane rows it decodes (sentinels everywhere else); broadsheet-picture reads
// exactly the files the reader accepts, with the same pixels.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/picture.h"
#include "display/machine.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_platform.h"
#include "tools/pictures/picture_file.h"

namespace {

constexpr uint8_t SENTINEL = 0xA5;

struct Layout {
    uint32_t row_data;
    uint16_t rows;
    uint16_t offset;  // where the program decodes such rows
    const tools::PictureLayout& tool_layout;
};
const Layout LAYOUTS[] = {
    {BARS_ROW_DATA, BARS_ROWS, FOOTER_BAR, tools::BARS_LAYOUT},
    {BACKGROUND_ROW_DATA, BACKGROUND_ROWS, TILE_SOURCE, tools::BACKGROUND_LAYOUT},
};

std::string end_text(const DecodeEnd& end) {
    return "position " + std::to_string(end.place.position) + " offset " +
           std::to_string(end.place.offset) + " fault " + std::to_string(int(end.fault)) + " row " +
           std::to_string(end.row) + " plane " + std::to_string(end.plane);
}

// Video memory stays all sentinels between inputs: after each decode the rows it may write
// are checked to be the only bytes changed, and filled again.
bool memory_ready = false;

// The plane bytes between two 80-byte plane rows, and before and after them all, are sentinels.
void check_outside_rows(const Layout& layout, uint16_t last_row) {
    static uint8_t sentinels[PLANE_BYTES];
    if (sentinels[0] != SENTINEL) std::memset(sentinels, SENTINEL, sizeof sentinels);
    const uint32_t first = layout.offset;
    // Both layouts end inside the plane.
    const uint32_t end = first + uint32_t(last_row) * LINE_BYTES + SCREEN_BYTES;
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t* bytes = machine.video_memory.planes[plane];
        bool outside_clean = std::memcmp(bytes, sentinels, first) == 0 &&
                             std::memcmp(bytes + end, sentinels, PLANE_BYTES - end) == 0;
        for (uint32_t gap = first + SCREEN_BYTES; gap < end; gap += LINE_BYTES)
            outside_clean = outside_clean &&
                            std::memcmp(bytes + gap, sentinels, LINE_BYTES - SCREEN_BYTES) == 0;
        if (!outside_clean)
            property_broken("the decode writes only inside its plane rows",
                            "plane " + std::to_string(plane));
        std::memset(machine.video_memory.planes[plane] + first, SENTINEL, end - first);
    }
}

// The pixel value at x, y of rows decoded from `offset` on: one bit of each plane.
uint8_t decoded_pixel(const Layout& layout, int x, int y) {
    const uint16_t offset = uint16_t(layout.offset + y * LINE_BYTES + x / 8);
    uint8_t value = 0;
    for (int plane = 0; plane < 4; ++plane)
        value |=
            uint8_t(((machine.video_memory.planes[plane][offset] >> (7 - x % 8)) & 1) << plane);
    return value;
}

// What broadsheet-picture decode makes of the file, or nothing when it refuses it.
void compare_with_tool(const std::vector<uint8_t>& file, const Layout& layout,
                       bool reader_accepts) {
    const std::optional<tools::IndexedImage> image = refused_or("fuzz.ilbm", [&] {
        return tools::read_picture_rows(file, layout.tool_layout, "fuzz.ilbm");
    });
    if (image.has_value() != reader_accepts)
        property_broken(reader_accepts ? "the tool reads every file the reader accepts"
                                       : "the tool refuses every file the reader refuses");
    if (!image) return;
    require(image->width == PICTURE_WIDTH && image->height == layout.rows,
            "the tool reads the picture's size");
    for (int y = 0; y < layout.rows; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            if (image->at(x, y) != decoded_pixel(layout, x, y))
                property_broken("the tool reads the reader's pixels",
                                "x " + std::to_string(x) + ", y " + std::to_string(y));
        }
    }
}

void check_layout(Bytes rows, const Layout& layout) {
    // The header is never read; the rows follow it, and the buffer ends where they do.
    std::vector<uint8_t> file(layout.row_data + rows.size());
    std::memcpy(file.data() + layout.row_data, rows.data(), rows.size());
    const ByteSpan span = {file.data(), uint32_t(file.size())};

    if (!memory_ready) {
        reset_core();
        std::memset(&machine.video_memory, SENTINEL, sizeof machine.video_memory);
        memory_ready = true;
    }
    const DecodeEnd check = check_picture_rows(span, layout.row_data, layout.rows);
    const DecodeEnd decode =
        decode_picture_rows(span, {layout.row_data, layout.offset}, layout.rows);

    if (check.fault != decode.fault || check.row != decode.row || check.plane != decode.plane ||
        check.place.position != decode.place.position)
        property_broken("the check and the decode end alike",
                        "check " + end_text(check) + ", decode " + end_text(decode));
    require(decode.place.position <= span.size, "the decode ends inside the file");
    if (decode.fault == PictureFault::none) {
        require(decode.row == layout.rows - 1, "a clean decode goes through every row");
        require(decode.place.offset == uint16_t(layout.offset + layout.rows * LINE_BYTES),
                "a clean decode ends a line per row on");
    }
    require(map_mask() == PLANE_3_ONLY, "the decode leaves plane 3 selected");
    const bool reader_accepts =
        decode.fault == PictureFault::none && file.size() <= PICTURE_FILE_LIMIT;
    compare_with_tool(file, layout, reader_accepts);
    check_outside_rows(layout, decode.row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const Layout& layout : LAYOUTS) check_layout({data, size}, layout);
    return 0;
}
