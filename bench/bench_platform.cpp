// The platform for benchmarks: no host, nothing shown.
#include <cstdlib>

#include "platform/platform.h"

bool frame_begins(uint64_t) { return false; }
void frame_shown(const Frame&) {}
void show_message(const char*) {}
void end_program(int status) { std::exit(status); }
