// Fuzz target: the whole program, beside the built data files, driven by the input as a
// replay script for up to 1,500 frames (its checks and captures left out). Properties: the
// program ends with status 0, or is still running at the limit or once it only polls with no
// input left; the mouse and the pointer stay in their ranges in every frame.
#include <filesystem>
#include <optional>
#include <string>

#include "app/program.h"
#include "display/machine.h"
#include "display/pointer.h"
#include "host/replay/script.h"
#include "host/replay/script_input.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_platform.h"

namespace {

constexpr uint64_t FRAME_LIMIT = 1500;
// With every event fed and no key waiting, this many frames without a register change mean
// the program only polls (the curtain and the page turns change registers every frame, the
// closing sequence within two), and the frames left to the limit would repeat it.
constexpr int SETTLED_FRAMES = 10;

// The limit or the settling stops a run that the program has not ended.
struct RunStopped {};

void check_ranges() {
    const MousePosition mouse = mouse_position();
    if (mouse.x < 0 || mouse.x > POINTER_X_MAX || mouse.y < 0 || mouse.y > POINTER_Y_MAX)
        property_broken("the mouse stays in its range",
                        std::to_string(mouse.x) + "," + std::to_string(mouse.y));
    if (pointer_state.x > POINTER_X_MAX || pointer_state.y > POINTER_Y_MAX)
        property_broken("the pointer stays in its range",
                        std::to_string(pointer_state.x) + "," + std::to_string(pointer_state.y));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    for (const char* name : DATA_FILE_NAMES)
        std::filesystem::copy_file(std::filesystem::path(BROADSHEET_ISSUE_DIR) / name, name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const Script script = parse_script("fuzz.replay", text_of({data, size}), error);
    size_t next = 0;
    uint64_t changes = 0;
    int quiet_frames = 0;
    reset_core();
    test_platform.on_frame_begins = [&](uint64_t number) {
        check_ranges();
        const bool quiet = next == script.events.size() && keys_waiting() == 0 &&
                           machine.adapter.changes == changes;
        quiet_frames = quiet ? quiet_frames + 1 : 0;
        changes = machine.adapter.changes;
        if (number >= FRAME_LIMIT || quiet_frames == SETTLED_FRAMES) throw RunStopped{};
        bool closed = false;
        for (; next < script.events.size() && script.events[next].frame <= number; ++next) {
            const ScriptEvent& event = script.events[next];
            feed_input(event);
            closed = closed || event.command == Command::close;
        }
        if (closed) end_program(0);  // the window was closed
    };
    try {
        const std::optional<int> status = status_at_end(run_program);
        if (status != 0)
            property_broken("the program ends with status 0", std::to_string(status.value_or(-1)));
    } catch (const RunStopped&) {
    }
    check_ranges();
    return 0;
}
