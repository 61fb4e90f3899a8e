// broadsheet-replay: the program run headless on a virtual clock, its input from a script,
// its frames hashed, checked and written as PNG. It never sleeps.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/common/data_file_reader.h"
#include "host/common/frame_image.h"
#include "host/common/frame_png.h"
#include "host/common/compiled_places.h"
#include "host/common/places.h"
#include "host/replay/script.h"
#include "host/replay/script_input.h"
#include "platform/core.h"
#include "platform/platform.h"

namespace {

constexpr int EXIT_SCRIPT_ERROR = 2;
constexpr int EXIT_MAX_FRAMES = 3;
constexpr int EXIT_EXPECTATION_FAILED = 4;

const char USAGE[] =
    "usage: broadsheet-replay [--script FILE] [--open PLACE] [--no-mouse] [--max-frames N]\n"
    "                         [--check-argb]\n"
    "Runs the reader headless from the current directory (beside data.001-003),\n"
    "feeding it the script's input at the frames it names. With --open, the reader is\n"
    "first led to the place (contents, running, running/3) at full speed, and the\n"
    "script's frames count from the one that shows it. See README.md.\n";

struct Replay {
    Script script;
    size_t next_event = 0;
    uint64_t max_frames = UINT64_MAX;
    bool close_after_picture = false;
    // --check-argb: every frame also written as window pixels, only its changed rows, into
    // one buffer kept from frame to frame, which must then show the frame's values exactly.
    bool check_argb = false;
    std::vector<uint32_t> argb;
    std::vector<uint32_t> argb_from_values;  // what the frame's values show, to compare with
    std::optional<PlaceFeed> way;  // --open: the way there, fed before the script
    uint64_t first_frame = 0;      // the script's frame 0
};
Replay replay;

[[noreturn]] void fail(int status, const std::string& message) {
    std::cerr << "broadsheet-replay: " << message << "\n";
    std::exit(status);
}

std::string where(const ScriptEvent& event) {
    return replay.script.name + ":" + std::to_string(event.line);
}

void write_dump(const ScriptEvent& event) {
    std::ofstream out(event.path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(video_memory_bytes()), VIDEO_MEMORY_BYTES);
    if (!out.flush()) fail(EXIT_SCRIPT_ERROR, where(event) + ": cannot write " + event.path);
}

void check_failed(const ScriptEvent& event, const Frame& frame, const std::string& what) {
    const std::string png = std::filesystem::path(replay.script.name).stem().string() + ".frame-" +
                            std::to_string(frame.number) + ".png";
    const std::string error = write_frame_png(frame, png);
    fail(EXIT_EXPECTATION_FAILED, where(event) + ": frame " + std::to_string(frame.number) + ": " +
                                      what + " (frame written to " + (error.empty() ? png : error) +
                                      ")");
}

void check_window_pixels(const Frame& frame) {
    write_frame_argb(replay.argb.data(), FRAME_WIDTH * 4, ArgbRows::changed);
    frame_argb_pixels(frame, replay.argb_from_values.data());
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) {
        const uint32_t expected = replay.argb_from_values[i];
        if (replay.argb[i] == expected) continue;
        char text[120];
        std::snprintf(text, sizeof text,
                      "frame %llu: window pixel %d,%d is %08x, its value %d shows %08x",
                      static_cast<unsigned long long>(frame.number), i % FRAME_WIDTH,
                      i / FRAME_WIDTH, replay.argb[i], frame.pixels[i], expected);
        fail(EXIT_EXPECTATION_FAILED, replay.script.name + ": " + text);
    }
}

}  // namespace

bool frame_begins(uint64_t number) {
    if (number >= replay.max_frames)
        fail(EXIT_MAX_FRAMES, "reached --max-frames " + std::to_string(replay.max_frames));
    if (replay.way) {
        if (replay.way->feed()) return false;
        replay.way.reset();
        replay.first_frame = number;
    }
    number -= replay.first_frame;
    const auto& events = replay.script.events;
    bool wants_picture = false;
    for (size_t i = replay.next_event; i < events.size() && events[i].frame == number; ++i) {
        const ScriptEvent& event = events[i];
        if (feed_input(event)) continue;
        if (event.command == Command::dump) write_dump(event);
        if (event.command == Command::close) replay.close_after_picture = true;
        // The checks come once the frame is composed.
        wants_picture = wants_picture || needs_picture(event.command);
    }
    const bool picture = wants_picture || replay.check_argb;
    if (!picture) {
        while (replay.next_event < events.size() && events[replay.next_event].frame <= number)
            replay.next_event++;
        if (replay.close_after_picture) end_program(0);  // the window was closed
    }
    return picture;
}

void frame_shown(const Frame& frame) {
    if (replay.check_argb) check_window_pixels(frame);
    const auto& events = replay.script.events;
    const uint64_t hash = frame_hash(frame);
    const uint64_t number = frame.number - replay.first_frame;
    for (; replay.next_event < events.size() && events[replay.next_event].frame <= number;
         ++replay.next_event) {
        const ScriptEvent& event = events[replay.next_event];
        switch (event.command) {
        case Command::capture:
            if (auto error = write_frame_png(frame, event.path); !error.empty())
                fail(EXIT_SCRIPT_ERROR, where(event) + ": " + error);
            break;
        case Command::hash:
            std::cout << "frame " << number << " hash " << hash_text(hash) << "\n";
            break;
        case Command::expect_hash:
            if (hash != event.hash)
                check_failed(
                    event, frame,
                    std::string("hash ") + hash_text(hash) + ", expected " + hash_text(event.hash));
            break;
        case Command::expect_pixel: {
            const int value = frame.pixels[event.y * FRAME_WIDTH + event.x];
            if (value != int(event.value))
                check_failed(event, frame,
                             "pixel " + std::to_string(event.x) + "," + std::to_string(event.y) +
                                 " is " + std::to_string(value) + ", expected " +
                                 std::to_string(event.value));
            break;
        }
        default: break;
        }
    }
    if (replay.close_after_picture) end_program(0);
}

void show_message(const char* text) { std::cerr << text << "\n"; }

DataFileRead read_data_file(const char* name, uint8_t* buffer, uint32_t capacity) {
    return read_file_into(name, buffer, capacity);
}

void end_program(int status) {
    // An expectation the program ended before is not met: a scenario that quits too early
    // must not pass for want of frames to check.
    const auto& events = replay.script.events;
    for (size_t i = replay.next_event; i < events.size(); ++i) {
        const Command command = events[i].command;
        if (command == Command::expect_hash || command == Command::expect_pixel) {
            fail(EXIT_EXPECTATION_FAILED, where(events[i]) + ": the program ended (status " +
                                              std::to_string(status) + ") before frame " +
                                              std::to_string(events[i].frame));
        }
    }
    std::cout.flush();
    std::exit(status);
}

int main(int argc, char** argv) {
    std::string script_path;
    bool mouse = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(EXIT_SCRIPT_ERROR, arg + " needs a value\n" + USAGE);
            return argv[++i];
        };
        if (arg == "--script") {
            script_path = value();
        } else if (arg == "--open") {
            const std::string name = value();
            const PlaceList places = compiled_place_list();
            const std::optional<Place> place = find_place(name, places);
            if (!place) fail(EXIT_SCRIPT_ERROR, "--open: " + why_no_place(name, places));
            replay.way = feed_from_start(*place, places);
        } else if (arg == "--no-mouse") {
            mouse = false;
        } else if (arg == "--max-frames") {
            const std::string count = value();
            if (!parse_whole_number(count, UINT64_MAX, replay.max_frames))
                fail(EXIT_SCRIPT_ERROR, "--max-frames takes a whole decimal number from 0 to " +
                                            std::to_string(UINT64_MAX) + ", not " +
                                            quoted_word(count));
        } else if (arg == "--check-argb") {
            replay.check_argb = true;
            replay.argb.resize(FRAME_WIDTH * FRAME_HEIGHT);
            replay.argb_from_values.resize(FRAME_WIDTH * FRAME_HEIGHT);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        } else {
            fail(EXIT_SCRIPT_ERROR, "unknown option " + quoted_word(arg) + "\n" + USAGE);
        }
    }
    if (!script_path.empty()) {
        std::string error;
        const std::string text = read_script_file(script_path, error);
        if (!error.empty()) fail(EXIT_SCRIPT_ERROR, error);
        replay.script = parse_script(script_path, text, error);
        if (!error.empty()) fail(EXIT_SCRIPT_ERROR, error);
    }
    connect_mouse(mouse);
    run_program();
}
