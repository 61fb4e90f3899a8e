// The mouse driver and keyboard buffer stand-ins.
#include "app/devices.h"

#include "display/beam.h"
#include "display/trace.h"

MouseDriver mouse_driver;
KeyboardBuffer keyboard_buffer;

namespace {

// The reset puts the pointer in the middle of the area the program reads it in, away from
// the edges, so a key typed before the mouse first moves is read.
constexpr uint16_t RESET_X = 320;
constexpr uint16_t RESET_Y = 140;

uint16_t clamp(int value, uint16_t minimum, uint16_t maximum) {
    return uint16_t(value < minimum ? minimum : value > maximum ? maximum : value);
}

}  // namespace

uint16_t mouse_reset() {
    trace_event(TraceOp::mouse_reset);
    if (!mouse_driver.installed) return MOUSE_RESET_NO_DRIVER;
    mouse_driver = MouseDriver{};
    mouse_driver.x = RESET_X;
    mouse_driver.y = RESET_Y;
    return 0xFFFF;
}

void mouse_set_vertical_range(uint16_t minimum, uint16_t maximum) {
    trace_event(TraceOp::mouse_set_vertical_range, minimum, maximum);
    mouse_driver.y_min = minimum;
    mouse_driver.y_max = maximum;
    mouse_driver.y = clamp(mouse_driver.y, minimum, maximum);
}

void mouse_set_horizontal_range(uint16_t minimum, uint16_t maximum) {
    trace_event(TraceOp::mouse_set_horizontal_range, minimum, maximum);
    mouse_driver.x_min = minimum;
    mouse_driver.x_max = maximum;
    mouse_driver.x = clamp(mouse_driver.x, minimum, maximum);
}

MouseReading mouse_read() {
    spend_poll_period();
    return {mouse_driver.buttons, mouse_driver.x, mouse_driver.y};
}

bool key_waiting() {
    spend_poll_period();
    return keyboard_buffer.head != keyboard_buffer.tail;
}

uint8_t read_key() {
    spend_poll_period();
    const uint8_t scan_code = keyboard_buffer.scan_codes[keyboard_buffer.head];
    keyboard_buffer.head = uint8_t((keyboard_buffer.head + 1) % KEY_SLOTS);
    return scan_code;
}

void connect_mouse(bool installed) { mouse_driver.installed = installed; }

void move_mouse_to(int x, int y) {
    mouse_driver.x = clamp(x, mouse_driver.x_min, mouse_driver.x_max);
    mouse_driver.y = clamp(y, mouse_driver.y_min, mouse_driver.y_max);
}

void press_buttons(uint16_t buttons) { mouse_driver.buttons = buttons; }

bool type_key(uint8_t scan_code) {
    const uint8_t next = uint8_t((keyboard_buffer.tail + 1) % KEY_SLOTS);
    if (next == keyboard_buffer.head) return false;
    keyboard_buffer.scan_codes[keyboard_buffer.tail] = scan_code;
    keyboard_buffer.tail = next;
    return true;
}

int keys_waiting() { return (keyboard_buffer.tail - keyboard_buffer.head + KEY_SLOTS) % KEY_SLOTS; }
