// Fuzz target: broadsheet-font's reader of Unifont's .hex lists and the font it builds, on
// the input as a .hex file. Properties: a reading error names the source and one of its
// lines, a building error the source; a list that reads, printed and read again, gives the
// same glyphs; a font that builds holds each code's glyph as a plain reference here makes it.
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tools/common/cp437.h"
#include "tools/font/unifont.h"

namespace {

const char SOURCE[] = "fuzz.hex";

std::string printed(const tools::HexFont& font) {
    std::string text;
    char code[16];
    for (const auto& [character, glyph] : font.narrow) {
        std::snprintf(code, sizeof code, "%06X:", unsigned(character));
        text += code;
        for (uint8_t line : glyph) {
            std::snprintf(code, sizeof code, "%02X", line);
            text += code;
        }
        text += "\n";
    }
    for (char32_t character : font.wide) {
        std::snprintf(code, sizeof code, "%06X:", unsigned(character));
        text += code + std::string(64, '0') + "\n";
    }
    return text;
}

// Code g: the glyph of its character, but code 0 blank, and below code 176 a glyph that uses
// the rightmost column and not the leftmost moved one column left.
tools::Glyph expected_glyph(const tools::HexFont& font, int code) {
    if (code == 0) return {};
    tools::Glyph glyph = font.narrow.at(tools::cp437_to_unicode(uint8_t(code)));
    uint8_t ink = 0;
    for (uint8_t line : glyph) ink |= line;
    if (code < 176 && (ink & 0x01) && !(ink & 0x80)) {
        for (uint8_t& line : glyph) line = uint8_t(line << 1);
    }
    return glyph;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = text_of({data, size});
    tools::HexFont font;
    try {
        std::istringstream in(text);
        font = tools::parse_unifont_hex(in, SOURCE);
    } catch (const std::runtime_error& error) {
        const std::string what = error.what();
        const std::string prefix = std::string(SOURCE) + " line ";
        if (what.rfind(prefix, 0) != 0)
            property_broken("a reading error names the source and the line", what.substr(0, 200));
        const int line = std::atoi(what.c_str() + prefix.size());
        if (line < 1 || line > line_count(text))
            property_broken("a reading error names a line of the source", what.substr(0, 200));
        if (what.size() > 400)
            property_broken("a reading error quotes at most 40 characters", what.substr(0, 200));
        return 0;
    }

    std::istringstream again_in(printed(font));
    const tools::HexFont again = tools::parse_unifont_hex(again_in, "printed");
    require(again.narrow == font.narrow && again.wide == font.wide,
            "a printed list reads back to the same glyphs");

    tools::FontData built;
    try {
        built = tools::build_cp437_font(font, SOURCE);
    } catch (const std::runtime_error& error) {
        if (std::string(error.what()).rfind(std::string(SOURCE) + " ", 0) != 0)
            property_broken("a building error names the source", error.what());
        return 0;
    }
    for (int code = 0; code < 256; ++code) {
        const tools::Glyph glyph = expected_glyph(font, code);
        for (int line = 0; line < 16; ++line) {
            if (built[size_t(code * 16 + line)] != glyph[size_t(line)])
                property_broken("each code has its character's glyph",
                                "code " + std::to_string(code));
        }
    }
    return 0;
}
