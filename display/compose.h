// Frame composition: what the display shows for the current memory and registers.
#pragma once

#include "platform/frame.h"

// Fills frame's picture, colours and blank flag from the adapter as it stands, with the
// fastest kernel this processor runs.
void compose_frame(Frame& frame);

// The kernels that turn four planes into pixel values; tests check each one.
enum class ComposeKernel { portable, avx2 };
bool kernel_available(ComposeKernel kernel);
void compose_frame_with(Frame& frame, ComposeKernel kernel);
