// The article reader: two columns at a time, turned from the screen edges or the arrows.
#include "app/devices.h"
#include "app/program.h"
#include "display/adapter.h"
#include "display/curtain.h"
#include "display/pointer.h"
#include "screens/screens.h"
#include "text/text_renderer.h"

ReaderState reader_state;

namespace {

// A refused attempt changes nothing, the latch included.
void try_turn(TurnDirection direction) {
    ViewPosition& view = reader_state.view;
    const bool at_end = direction == TurnDirection::forward ? view.view_column == program.article_width : view.view_column == 80;
    if (at_end || reader_state.turn_latch == 1) return;
    reader_state.turn_latch = 1;
    fill_turn_background(direction);
    view = direction == TurnDirection::forward ? turn_page_right(view) : turn_page_left(view);
}

enum class Pass { stay, leave };

Pass poll_reader() {
    if (mouse_read().buttons & BUTTON_RIGHT) return Pass::leave;
    update_pointer();
    if (pointer_state.x == POINTER_X_MAX) {
        try_turn(TurnDirection::forward);
        return Pass::stay;
    }
    if (pointer_state.x == 0) {
        try_turn(TurnDirection::back);
        return Pass::stay;
    }
    // Only a pass away from both edges clears the latch, so one push against an edge turns
    // one page; a key always comes through such a pass, so keys are never refused by it.
    reader_state.turn_latch = 0;
    if (!key_waiting()) return Pass::stay;
    switch (read_key()) {
    case SCAN_ESC: return Pass::leave;
    case SCAN_RIGHT: try_turn(TurnDirection::forward); break;
    case SCAN_LEFT: try_turn(TurnDirection::back); break;
    default: break;
    }
    return Pass::stay;
}

}  // namespace

void run_reader() {
    reader_state.view = draw_article_page();
    open_curtain(80);
    while (poll_reader() == Pass::stay) {
    }
    close_screen(reader_state.view.view_column, true);
}
