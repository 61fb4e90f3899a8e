// Replay scripts: what they say, and the mistakes they can have.
#include <gtest/gtest.h>

#include "host/replay/script.h"

namespace {

TEST(Script, CommandsAndArgumentsInFrameOrder) {
    std::string error;
    const Script script = parse_script("s.replay",
                                       "# a comment\n"
                                       "10 mouse 631 100   # pushed against the right edge\n"
                                       "5 key esc\n"
                                       "5 key 0x1e\n"
                                       "12 buttons 3\n"
                                       "20 expect-hash 00ff00ff00ff00ff\n"
                                       "20 expect-pixel 639 349 15\n"
                                       "30 capture out.png\n"
                                       "31 dump memory.bin\n"
                                       "40 close\n",
                                       error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(script.events.size(), 9u);
    EXPECT_EQ(script.events[0].frame, 5u);
    EXPECT_EQ(script.events[0].value, 0x01u);
    EXPECT_EQ(script.events[1].value, 0x1Eu) << "same frame: script order";
    EXPECT_EQ(script.events[2].command, Command::mouse);
    EXPECT_EQ(script.events[2].x, 631);
    EXPECT_EQ(script.events[3].value, 3u);
    EXPECT_EQ(script.events[4].hash, 0x00ff00ff00ff00ffULL);
    EXPECT_EQ(script.events[5].value, 15u);
    EXPECT_EQ(script.events[6].path, "out.png");
    EXPECT_EQ(script.events[8].command, Command::close);
    EXPECT_TRUE(needs_picture(Command::expect_pixel));
    EXPECT_FALSE(needs_picture(Command::dump));
}

TEST(Script, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x key esc\n", "s.replay:1: a line starts with its frame number, not 'x'"},
        {"\n3\n", "s.replay:2: frame 3 has no command"},
        {"1 jump\n", "s.replay:1: unknown command 'jump'"},
        {"1 key space\n", "s.replay:1: key: unknown key 'space' (esc, enter, up, down, left, right or 0xNN)"},
        {"1 key 0x100\n", "s.replay:1: key: unknown key '0x100' (esc, enter, up, down, left, right or 0xNN)"},
        {"1 mouse 3\n", "s.replay:1: mouse: expected mouse X Y"},
        {"1 mouse a b\n", "s.replay:1: mouse: mouse X Y takes whole numbers"},
        {"1 capture\n", "s.replay:1: capture: expected capture FILE.png"},
        {"1 close now\n", "s.replay:1: close: expected no arguments"},
        {"1 expect-hash xyz\n", "s.replay:1: expect-hash: expect-hash takes a hexadecimal hash"},
        {"1 expect-pixel 640 0 1\n", "s.replay:1: expect-pixel: expect-pixel needs X 0-639, Y 0-349 and VALUE 0-15"},
        {"1 buttons 70000\n", "s.replay:1: buttons: buttons MASK takes 0 to 65535"},
    };
    for (const Case& c : cases) {
        std::string error;
        parse_script("s.replay", c.text, error);
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
