// The mouse driver and the BIOS keyboard as the program polls them, and the feeds through
// which a host puts its input into them.
#pragma once

#include <cstdint>

constexpr uint16_t BUTTON_LEFT = 1;
constexpr uint16_t BUTTON_RIGHT = 2;
constexpr uint16_t POINTER_X_MAX = 631;
constexpr uint16_t POINTER_Y_MAX = 279;

constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;

// The reset's answer when no driver is installed: the function number comes back unchanged.
constexpr uint16_t MOUSE_RESET_NO_DRIVER = 0x0021;

struct MouseReading {
    uint16_t buttons;
    uint16_t x;
    uint16_t y;
};

struct MouseDriver {
    bool installed = true;
    uint16_t buttons = 0;
    uint16_t x = 0, y = 0;
    uint16_t x_min = 0, x_max = 639, y_min = 0, y_max = 349;
};

// The BIOS type-ahead buffer: a ring of 16 slots that holds 15 keystrokes, since one slot
// always stays free to tell a full ring from an empty one.
constexpr int KEY_SLOTS = 16;
struct KeyboardBuffer {
    uint8_t scan_codes[KEY_SLOTS];
    uint8_t head;  // next to read
    uint8_t tail;  // next to write
};

extern MouseDriver mouse_driver;
extern KeyboardBuffer keyboard_buffer;

// The program's side. Each poll costs one scan-line period of beam time.
uint16_t mouse_reset();
void mouse_set_vertical_range(uint16_t minimum, uint16_t maximum);
void mouse_set_horizontal_range(uint16_t minimum, uint16_t maximum);
MouseReading mouse_read();
bool key_waiting();
uint8_t read_key();  // only after key_waiting said yes

// The host's side. A host calls these from frame_begins, so input changes at frame starts.
void connect_mouse(bool installed);
void move_mouse_to(int x, int y);  // driver coordinates, clamped to the ranges
void press_buttons(uint16_t buttons);
bool type_key(uint8_t scan_code);  // false when the buffer was full and the key was dropped
int keys_waiting();
