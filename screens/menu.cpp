// The table of contents: the page behind the curtain, a highlight bar under the pointer's
// row, and a choice or a quit handed back to the main loop.
#include "app/devices.h"
#include "app/program.h"
#include "display/adapter.h"
#include "display/beam.h"
#include "display/curtain.h"
#include "display/pointer.h"
#include "screens/screens.h"
#include "text/text_renderer.h"

MenuState menu_state;

namespace {

constexpr int HIGHLIGHT_BYTES = 25;  // as wide as the longest title
constexpr int HIGHLIGHT_LINES = 16;  // one text row
constexpr uint16_t LEFT_TITLES = 14;
constexpr uint16_t RIGHT_TITLES = 54;
constexpr uint16_t RIGHT_HALF_X = 320;
constexpr int TEXT_ROW_LINES = 16;

// Inverting plane 3 turns the bar white and the text inside it to the background's colour;
// inverting again takes it away.
void invert_highlight(uint16_t address) {
    for (int line = 0; line < HIGHLIGHT_LINES; ++line) {
        for (int byte = 0; byte < HIGHLIGHT_BYTES; ++byte) {
            const uint16_t offset = uint16_t(address + LINE_BYTES * line + byte);
            write_video_byte(offset, uint8_t(read_video_byte(offset) ^ 0xFF));
        }
    }
}

uint16_t highlight_address_at(uint16_t x, uint16_t y) {
    const uint16_t titles = x < RIGHT_HALF_X ? LEFT_TITLES : RIGHT_TITLES;
    return uint16_t(TEXT_AREA + LINE_BYTES * (y & ~0x0F) + titles + menu_state.menu_view_column - 80);
}

void draw_highlight(uint16_t address) {
    menu_state.highlight_address = address;
    invert_highlight(address);
}

void erase_highlight() { invert_highlight(menu_state.highlight_address); }

// The entry under the pointer, if its row has an article.
bool select_entry() {
    const MenuHalf half = pointer_state.x < RIGHT_HALF_X ? MenuHalf::left : MenuHalf::right;
    const ArticleRef entry = menu_entry(half, pointer_state.y / TEXT_ROW_LINES);
    if (entry.offset == 0) return false;
    program.current_article = entry;
    return true;
}

enum class Pass { idle, chosen };

// One pass of the poll loop: pointer, bar, buttons, then a key if the pointer is off the edges.
Pass poll_menu() {
    update_pointer();
    draw_highlight(highlight_address_at(pointer_state.x, pointer_state.y));
    const MouseReading mouse = mouse_read();
    if (mouse.buttons & BUTTON_RIGHT) {
        program.quit_flag = 1;
        return Pass::chosen;
    }
    if (mouse.buttons & BUTTON_LEFT) return select_entry() ? Pass::chosen : Pass::idle;
    if (pointer_state.x == POINTER_X_MAX || pointer_state.x == 0) return Pass::idle;
    if (!key_waiting()) return Pass::idle;
    switch (read_key()) {
    case SCAN_ESC: program.quit_flag = 1; return Pass::chosen;
    case SCAN_ENTER: return select_entry() ? Pass::chosen : Pass::idle;
    default: return Pass::idle;  // Up, Down and the rest: the menu has one page
    }
}

}  // namespace

void run_menu() {
    wait_vertical_retrace();
    draw_menu_page();
    open_curtain(80);
    menu_state.menu_view_column = 80;
    while (poll_menu() == Pass::idle) {
        wait_vertical_retrace();
        erase_highlight();
    }
    // The bar stays on the chosen row while the curtain closes; the next page draw covers it.
    close_screen(menu_state.menu_view_column, false);
}
