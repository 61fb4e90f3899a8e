// broadsheet-font: builds the reader's 8x16 font file from GNU Unifont.
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/font/unifont.h"
#include "tools/pictures/file_bytes.h"

namespace {

constexpr int EXIT_BAD_INPUT = 1;
constexpr int EXIT_USAGE = 2;
const char DEFAULT_UNIFONT[] = "/usr/share/unifont/unifont.hex";

const char USAGE[] =
    "usage: broadsheet-font [--unifont FILE.hex] OUTPUT\n"
    "       broadsheet-font --help\n";

const char HELP[] =
    "\n"
    "Writes OUTPUT (data.003): 256 glyphs of 16 bytes, 4096 bytes in all, in code page 437\n"
    "order; byte 16*g+y is line y of glyph g, bit 7 the leftmost pixel. The glyphs are the\n"
    "8x16 ones of GNU Unifont's .hex file (default /usr/share/unifont/unifont.hex, from the\n"
    "Debian package unifont); code 0 is blank. The reader clears the rightmost column of\n"
    "glyphs 0-175 to space letters, so a glyph there that uses that column and not the\n"
    "leftmost one moves one column left. A character that the file lacks, or has only\n"
    "as a 16x16 glyph, is an error naming its code.\n"
    "\n"
    "Exit status: 0 done, 1 bad input, 2 bad command line.\n";

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "broadsheet-font: %s\n%s", problem.c_str(), USAGE);
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s%s", USAGE, HELP);
        return 0;
    }
    std::string unifont = DEFAULT_UNIFONT;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--unifont") {
            if (i + 1 == args.size()) return usage_error("--unifont needs a file");
            unifont = args[++i];
        } else if (args[i].starts_with("-")) {
            return usage_error("unknown option '" + args[i] + "'");
        } else if (output.empty()) {
            output = args[i];
        } else {
            return usage_error("more than one OUTPUT given");
        }
    }
    if (output.empty()) return usage_error("no OUTPUT given");
    try {
        const std::vector<std::uint8_t> bytes = read_file_bytes(unifont);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        const FontData font = build_cp437_font(parse_unifont_hex(in, unifont), unifont);
        write_file_bytes(output, font);
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "broadsheet-font: %s\n", error.what());
        return EXIT_BAD_INPUT;
    }
}
