// broadsheet-picture: turns PNG art into the reader's picture files and back.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pictures/file_bytes.h"
#include "tools/pictures/picture_file.h"
#include "tools/pictures/png_io.h"

namespace {

constexpr int EXIT_BAD_INPUT = 1;
constexpr int EXIT_USAGE = 2;

const char USAGE[] =
    "usage: broadsheet-picture encode INPUT.png OUTPUT\n"
    "       broadsheet-picture decode --height 50|300 INPUT OUTPUT.png\n"
    "       broadsheet-picture --help\n";

const char HELP[] =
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
    "        (data.002). Data the reader would misread is an error naming row and plane.\n"
    "\n"
    "Exit status: 0 done, 1 bad input, 2 bad command line.\n";

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "broadsheet-picture: %s\n%s", problem.c_str(), USAGE);
    return EXIT_USAGE;
}

void encode(const std::string& input, const std::string& output) {
    write_file_bytes(output, write_picture_file(read_png_picture(input), input));
}

void decode(const PictureLayout& layout, const std::string& input, const std::string& output) {
    write_png_picture(read_picture_rows(read_file_bytes(input), layout, input), output);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s%s", USAGE, HELP);
        return 0;
    }
    try {
        if (!args.empty() && args[0] == "encode") {
            if (args.size() != 3) return usage_error("encode takes INPUT.png and OUTPUT");
            encode(args[1], args[2]);
            return 0;
        }
        if (!args.empty() && args[0] == "decode") {
            if (args.size() != 5 || args[1] != "--height") {
                return usage_error("decode takes --height 50|300, INPUT and OUTPUT.png");
            }
            const PictureLayout* layout = nullptr;
            if (args[2] == "50" || args[2] == "300") layout = layout_for_height(std::stoi(args[2]));
            if (layout == nullptr) return usage_error("--height must be 50 or 300, not '" + args[2] + "'");
            decode(*layout, args[3], args[4]);
            return 0;
        }
        return usage_error(args.empty() ? "no command given" : "unknown command '" + args[0] + "'");
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "broadsheet-picture: %s\n", error.what());
        return EXIT_BAD_INPUT;
    }
}
