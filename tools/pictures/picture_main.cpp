// broadsheet-picture: turns PNG art into the reader's picture files and back.
#include <string>
#include <vector>

#include "tools/common/command_line.h"
#include "tools/common/file_bytes.h"
#include "tools/pictures/picture_file.h"
#include "tools/pictures/png_io.h"

namespace {

const ToolDescription TOOL = {
    .name = "broadsheet-picture",
    .usage =
        "usage: broadsheet-picture encode INPUT.png OUTPUT\n"
        "       broadsheet-picture decode --height 50|300 INPUT OUTPUT.png\n"
        "       broadsheet-picture --help\n",
    .help =
        "\n"
        "encode  Writes the PNG as a picture file: an IFF ILBM file, 640 pixels wide, 4 planes,\n"
        "        ByteRun1 rows, with the 16 reader colours in its CMAP. The PNG's height picks\n"
        "        the file: 640x50 makes data.001 (rows 0-24 the footer bar, 25-49 the header\n"
        "        bar; row data from file position 1002), 640x300 makes data.002 (the page\n"
        "        background, of which only pixels 0-319 are shown; row data from position 1490).\n"
        "        An indexed PNG gives its palette indexes (0-15) as pixel values; an RGB(A) or\n"
        "        grey PNG must use only the reader's colours 0-7 (8-bit, level*255/63 rounded)\n"
        "        and white (taken as 15), fully opaque. The file may not exceed 40008 bytes.\n"
        "decode  Writes a picture file's rows as an indexed PNG with the reader's colours. The\n"
        "        header is ignored, as the reader ignores it: --height 50 decodes 50 rows from\n"
        "        file position 1002 (data.001), --height 300 decodes 300 rows from 1490\n"
        "        (data.002). Data the reader would misread is an error naming row and plane.\n",
};

void encode(const std::string& input, const std::string& output) {
    write_file_bytes(output, write_picture_file(read_png_picture(input), input));
}

void decode(const PictureLayout& layout, const std::string& input, const std::string& output) {
    write_png_picture(read_picture_rows(read_file_bytes(input), layout, input), output);
}

void run_command(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("no command given");
    if (args[0] == "encode") {
        if (args.size() != 3) throw UsageError("encode takes INPUT.png and OUTPUT");
        encode(args[1], args[2]);
    } else if (args[0] == "decode") {
        if (args.size() != 5 || args[1] != "--height") {
            throw UsageError("decode takes --height 50|300, INPUT and OUTPUT.png");
        }
        const PictureLayout* layout = nullptr;
        if (args[2] == "50" || args[2] == "300") layout = layout_for_height(std::stoi(args[2]));
        if (layout == nullptr) throw UsageError("--height must be 50 or 300, not '" + args[2] + "'");
        decode(*layout, args[3], args[4]);
    } else {
        throw UsageError("unknown command '" + args[0] + "'");
    }
}

}  // namespace

int main(int argc, char** argv) { return run_tool(TOOL, argc, argv, run_command); }
