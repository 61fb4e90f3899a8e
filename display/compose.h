// Frame composition: what the display shows for the current memory and registers.
#pragma once

#include "platform/frame.h"

// Fills frame's picture, colours and blank flag; bumps frame.version only when they differ
// from what was composed into it last.
void compose_frame(Frame& frame);
