// The test platform and the reset of program-wide state between tests.
#include "tests/support/test_platform.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/devices.h"
#include "app/program.h"
#include "display/adapter.h"
#include "display/beam.h"
#include "display/pointer.h"
#include "display/trace.h"
#include "platform/platform.h"

TestPlatform test_platform;

bool frame_begins(uint64_t number) {
    test_platform.frames_begun++;
    if (test_platform.on_frame_begins) test_platform.on_frame_begins(number);
    return test_platform.wants_pictures;
}

void frame_shown(const Frame& frame) { test_platform.last_frame = &frame; }

void show_message(const char* text) { test_platform.messages.emplace_back(text); }

void end_program(int status) { throw ProgramEnded{status}; }

void reset_program_state() {
    test_platform = TestPlatform{};
    std::memset(&video_memory, 0, sizeof video_memory);
    std::memset(&display_adapter, 0, sizeof display_adapter);
    std::memset(&text_screen, 0, sizeof text_screen);
    std::memset(&keyboard_buffer, 0, sizeof keyboard_buffer);
    mouse_driver = MouseDriver{};
    program = ProgramState{};
    pointer_state = POINTER_AT_START;
    operation_trace.recording = false;
    operation_trace.count = 0;
    write_watch = WriteWatch{};
    reset_beam_clock();
}

int run_until_end(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}
