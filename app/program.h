// The program's entry, start-up, main loop and ends, and the program-wide variables through
// which the two screens hand back their results.
#pragma once

#include <cstdint>

#include "content/issue_content.h"

struct ProgramState {
    uint8_t quit_flag;           // set by the menu when the user quits; nothing clears it
    ArticleRef current_article;  // the article chosen in the menu
    uint16_t article_width;      // W: characters per row, also the row stride
    uint16_t article_start;      // offset of its first character in its block
};
extern ProgramState program;

extern const char MISSING_MOUSE_MESSAGE[];

// The entry: start_up, then run_main_loop. Never returns.
[[noreturn]] void run_program();

// Returns with the display, devices, font and pictures ready and the curtain closed; ends the
// program itself when no mouse driver answers or a data file fails.
void start_up();

[[noreturn]] void run_main_loop();

// Ends the process with `status` and changes nothing else on the display or the devices.
[[noreturn]] void exit_program(int status);
