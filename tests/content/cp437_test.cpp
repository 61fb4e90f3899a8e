// The code page 437 table and the text conventions of article sources.
#include <gtest/gtest.h>

#include "tools/issue/cp437.h"
#include "tools/issue/source_text.h"

namespace issue_compiler {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        std::optional<uint8_t> back = unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(byte)));
        ASSERT_TRUE(back.has_value()) << "byte " << byte;
        EXPECT_EQ(*back, byte) << "byte " << byte;
    }
}

struct TableCase {
    uint8_t byte;
    char32_t character;
};

TEST(Cp437, BytesAreDrawnAsTheirGraphicSymbols) {
    const TableCase cases[] = {
        {0x00, U'\u2400'}, {0x01, U'☺'}, {0x0D, U'♪'}, {0x1F, U'▼'}, {0x20, U' '},
        {0x41, U'A'},      {0x60, U'`'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
        {0x82, U'é'},      {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
        {0xD9, U'┘'},      {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'},
        {0xFA, U'·'},      {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.character) << "byte " << int(c.byte);
    }
}

struct TextCase {
    char32_t character;
    std::optional<uint8_t> byte;
};

TEST(Cp437, TextCharactersFollowTheIssueConventions) {
    const TextCase cases[] = {
        {U'\'', 0x60},     {U'‘', 0x60},      {U'’', 0x60},         {U'“', 0x22},
        {U'”', 0x22},      {U'"', 0x22},      {U'β', 0xE1},         {U'μ', 0xE6},
        {U'é', 0x82},      {U'═', 0xCD},      {U'\u00A0', 0xFF},    {U'—', std::nullopt},
        {U'–', std::nullopt}, {U'…', std::nullopt}, {U'\t', std::nullopt},
        {U'\U0001F600', std::nullopt}, {U'\u0000', std::nullopt},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(text_character_to_cp437(c.character), c.byte) << code_point_name(c.character);
    }
}

TEST(Utf8, MalformedBytesAreReportedWhereTheyStand) {
    Diagnostics diagnostics;
    SourceFile file = decode_source("bad.txt", "ok\nab\xC3(\n\xEF\xBB\xBF", diagnostics);
    ASSERT_EQ(diagnostics.all().size(), 1u);
    EXPECT_EQ(format_diagnostic(diagnostics.all()[0]),
              "bad.txt:2:3: error: this is not UTF-8 text (save the file as UTF-8)");
    ASSERT_EQ(file.lines.size(), 3u);
    EXPECT_EQ(file.lines[1].text, U"ab?(");
}

TEST(Utf8, EncodesWhatItDecodes) {
    const std::string text = "a é ─ ☺ \U0001F600\r\nsecond";
    Diagnostics diagnostics;
    SourceFile file = decode_source("good.txt", "\xEF\xBB\xBF" + text, diagnostics);
    EXPECT_TRUE(diagnostics.all().empty());
    ASSERT_EQ(file.lines.size(), 2u);
    EXPECT_EQ(to_utf8(file.lines[0].text), "a é ─ ☺ \U0001F600");
    EXPECT_EQ(to_utf8(file.lines[1].text), "second");
}

}  // namespace
}  // namespace issue_compiler
