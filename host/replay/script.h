// Replay scripts: timed input and checks, one `FRAME COMMAND ARGS` a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Command { mouse, buttons, key, capture, hash, expect_hash, expect_pixel, dump, close };

struct ScriptEvent {
    uint64_t frame;
    Command command;
    int line;
    int x, y;          // mouse X Y, expect-pixel X Y
    uint32_t value;    // buttons mask, scan code, pixel value
    uint64_t hash;     // expect-hash
    std::string path;  // capture, dump
};

struct Script {
    std::string name;
    std::vector<ScriptEvent> events;  // in frame order; script order within a frame
};

// Parses a script; on a mistake sets `error` to "FILE:LINE: what" and returns what it has.
Script parse_script(const std::string& name, const std::string& text, std::string& error);

bool needs_picture(Command command);
