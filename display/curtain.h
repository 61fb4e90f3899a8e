// The curtain between screens: the header and footer bars close over the page and open
// again, by moving the split line and the display start together, one line a step.
#pragma once

#include <cstdint>

constexpr uint16_t SPLIT_OPEN = 312;
constexpr uint16_t START_LINE_OPEN = 184;  // the first line of HEADER_BAR
constexpr uint16_t SPLIT_CLOSED = 167;
constexpr uint16_t START_LINE_CLOSED = 39;

// From the closed state at view_column to the open one; assumes the closed state is set.
void open_curtain(uint16_t view_column);
// From the open state at view_column to the closed one; assumes the open state is set.
void close_curtain(uint16_t view_column);
