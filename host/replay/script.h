// Replay scripts: timed input and checks, one `FRAME COMMAND ARGS` a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Command { mouse, buttons, key, capture, hash, expect_hash, expect_pixel, dump, close };

struct ScriptEvent {
    uint64_t frame;
    Command command;
    int line;
    int x, y;          // mouse X Y (0-65535, clamped by the driver), expect-pixel X Y
    uint32_t value;    // buttons mask, scan code, pixel value
    uint64_t hash;     // expect-hash
    std::string path;  // capture, dump

    bool operator==(const ScriptEvent&) const = default;
};

struct Script {
    std::string name;
    std::vector<ScriptEvent> events;  // in frame order; script order within a frame
};

// Parses a script; on a mistake sets `error` to "FILE:LINE: what" and returns what it has.
Script parse_script(const std::string& name, const std::string& text, std::string& error);

// The script file's text, of at most SCRIPT_LIMIT bytes. On failure sets `error` to
// "FILE: cannot open (reason)", "FILE: cannot read (reason)" or "FILE: larger than 64 MiB..."
// and gives back nothing.
constexpr size_t SCRIPT_LIMIT = 64 << 20;
std::string read_script_file(const std::string& path, std::string& error);

// The event as a script line writes it, without its frame's place in the file: parsing the
// line gives the same event (line number aside).
std::string format_event(const ScriptEvent& event);

bool needs_picture(Command command);

// A whole decimal number as scripts and the command line write them: digits only, no sign,
// space or prefix, and at most `maximum`.
bool parse_whole_number(std::string_view word, uint64_t maximum, uint64_t& number);

// A word the user wrote, in quotes, as messages show it: cut at 40 characters as excerpt()
// cuts it.
std::string quoted_word(std::string_view word);
