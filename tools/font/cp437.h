// The IBM PC character set (code page 437) and the Unicode characters its codes show.
#pragma once

#include <cstdint>
#include <optional>

// The character that code shows: 0x00 is U+0000 (drawn blank), 0x01-0x1F and 0x7F the
// graphic symbols, 0xFF the no-break space.
char32_t cp437_to_unicode(std::uint8_t code);

// The code that shows character, or nothing when code page 437 has no such character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);
