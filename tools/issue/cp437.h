// Code page 437 and UTF-8: the one table between the issue's Unicode text and its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace issue_compiler {

// The Unicode character that each byte is drawn as: 01h-1Fh and 7Fh are their graphic
// symbols, FFh is the no-break space and 00h, which draws blank, is U+2400 (SYMBOL FOR NULL),
// so every byte has a character of its own and the table can be reversed.
char32_t cp437_to_unicode(uint8_t byte);

// The exact inverse of cp437_to_unicode; nothing for characters outside the table.
std::optional<uint8_t> unicode_to_cp437(char32_t character);

// A character of article or title text: the apostrophe and the single quotation marks become
// the backtick (60h), the typographic double quotes become 22h, a few look-alikes (Greek beta
// and mu, the ohm sign, the n-ary sum) take the code page's glyph for them, the rest goes
// through the table.
std::optional<uint8_t> text_character_to_cp437(char32_t character);

void append_utf8(std::string& out, char32_t character);

// "U+2014" for messages.
std::string code_point_name(char32_t character);

}  // namespace issue_compiler
