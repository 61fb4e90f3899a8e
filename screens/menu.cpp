// The table of contents screen.
#include "app/devices.h"
#include "app/program.h"
#include "display/beam.h"
#include "screens/screens.h"

void run_menu() {
    for (;;) {
        if (mouse_read().buttons & BUTTON_RIGHT) break;
        if (key_waiting() && read_key() == SCAN_ESC) break;
        wait_vertical_retrace();
    }
    program.quit_flag = 1;
}
