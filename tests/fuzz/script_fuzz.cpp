// Fuzz target: the replay script parser, on the input as a script. Properties: an error
// names the script and a line that is in it, and quotes no long stretch of the text; the
// events come out in frame order (script order within a frame) with every argument in its
// range; printing them and parsing the print gives the same events.
#include <cstdlib>
#include <string>

#include "host/replay/script.h"
#include "platform/core.h"
#include "platform/frame.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char SCRIPT_NAME[] = "fuzz.replay";

bool in_range(const ScriptEvent& event) {
    switch (event.command) {
    case Command::mouse:
        return event.x >= 0 && event.x <= 65535 && event.y >= 0 && event.y <= 65535;
    case Command::buttons: return event.value <= 0xFFFF;
    case Command::key: return event.value <= 0xFF;
    case Command::expect_pixel:
        return event.x >= 0 && event.x < FRAME_WIDTH && event.y >= 0 && event.y < FRAME_HEIGHT &&
               event.value <= 15;
    case Command::capture:
    case Command::dump:
        return !event.path.empty() && event.path.find_first_of(" \t\n\r\v\f#") == std::string::npos;
    default: return true;
    }
}

bool same_but_line(ScriptEvent a, const ScriptEvent& b) {
    a.line = b.line;
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = text_of({data, size});
    std::string error;
    const Script script = parse_script(SCRIPT_NAME, text, error);
    const int lines = line_count(text);

    if (!error.empty()) {
        const std::string prefix = std::string(SCRIPT_NAME) + ":";
        require(error.rfind(prefix, 0) == 0, "an error names the script");
        const int line = std::atoi(error.c_str() + prefix.size());
        if (line < 1 || line > lines)
            property_broken("an error names a line of the script", error.substr(0, 200));
        // The longest message with two quoted words of 40 four-byte characters each.
        if (error.size() > 600)
            property_broken("an error quotes at most 40 characters of a word",
                            error.substr(0, 200));
    }
    for (size_t i = 0; i < script.events.size(); ++i) {
        const ScriptEvent& event = script.events[i];
        require(event.line >= 1 && event.line <= lines, "an event comes from a line of the script");
        require(in_range(event), "an event's arguments are in range");
        if (i > 0) {
            const ScriptEvent& before = script.events[i - 1];
            require(before.frame <= event.frame, "events come in frame order");
            require(before.frame < event.frame || before.line < event.line,
                    "within a frame, in script order");
        }
    }

    std::string printed;
    for (const ScriptEvent& event : script.events) printed += format_event(event) + "\n";
    std::string reprint_error;
    const Script again = parse_script(SCRIPT_NAME, printed, reprint_error);
    if (!reprint_error.empty())
        property_broken("printed events parse", reprint_error.substr(0, 200));
    require(again.events.size() == script.events.size(), "printed events parse to as many events");
    for (size_t i = 0; i < again.events.size(); ++i) {
        if (!same_but_line(again.events[i], script.events[i]))
            property_broken("printed events parse to the same events",
                            format_event(script.events[i]));
    }
    return 0;
}
