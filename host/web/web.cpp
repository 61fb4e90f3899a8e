// broadsheet.html: the program in a web page. The browser's events come in through
// emscripten/html5.h and wait in a queue for the next frame start; the frames are paced by the
// page's animation frames and drawn into a canvas: the picture itself, which the browser scales
// by nearest neighbour, where the device has a pixel or more for each picture column, and
// averaged down to the device's own pixels where it has fewer. The core keeps its blocking waits:
// ASYNCIFY returns to the browser whenever frame_begins waits for the next animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/common/area_scaler.h"
#include "host/common/data_file_reader.h"
#include "host/common/frame_image.h"
#include "host/common/frame_schedule.h"
#include "host/common/input_translator.h"
#include "host/common/issue_search.h"
#include "host/common/picture_geometry.h"
#include "host/common/places.h"
#include "host/common/text_twin.h"
#include "host/web/issue_slots.h"
#include "platform/content_store.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "shared/reading_text.h"

// The page's side (host/web/shell.html), and the two waits that return to the browser. The
// bodies are JavaScript, which the formatter would break.
// clang-format off
EM_ASYNC_JS(double, next_animation_frame, (), { return await new Promise(requestAnimationFrame); });
EM_ASYNC_JS(void, wait_forever, (), { await new Promise(() => {}); });
EM_JS(int, page_width, (), { return window.innerWidth; });
EM_JS(int, page_height, (), { return window.innerHeight; });
EM_JS(double, page_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(bool, page_has_pointing_device, (), { return !matchMedia('(any-pointer: none)').matches; });
EM_JS(void, page_place_picture, (int x, int y, int w, int h, int backing_w, int backing_h),
      { broadsheetPage.place(x, y, w, h, backing_w, backing_h); });
EM_JS(void, page_draw_rows, (const uint32_t* rgba, int w, int h, int first_row, int rows),
      { broadsheetPage.draw(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), first_row, rows); });
EM_JS(void, page_show_text, (bool article, const char* heading_1, const char* text_1, const char* heading_2, const char* text_2), {
    broadsheetPage.text(heading_1 ? [[UTF8ToString(heading_1), UTF8ToString(text_1)], [UTF8ToString(heading_2), UTF8ToString(text_2)]] : [], article);
});
EM_JS(void, page_listening, (), { broadsheetPage.listening(); });
EM_JS(void, page_message, (const char* text), { broadsheetPage.message(UTF8ToString(text)); });
EM_JS(void, page_ended, (int status), { broadsheetPage.ended(status); });
EM_JS(int, page_fragment, (char* buffer, int size), { return stringToUTF8(broadsheetPage.fragment(), buffer, size); });
EM_JS(void, page_at_place, (const char* name, const char* title, bool article), {
    broadsheetPage.atPlace(UTF8ToString(name), UTF8ToString(title), article);
});
EM_JS(void, page_no_place, (const char* name), { broadsheetPage.noPlace(UTF8ToString(name)); });
EM_JS(int, page_take_request, (char* buffer, int size), {
    const request = broadsheetPage.takeRequest();
    if (!request) return 0;
    stringToUTF8(request[1], buffer, size);
    return request[0];
});
EM_JS(void, page_column, (const char* name, int column, const char* title, const char* text), {
    broadsheetPage.column(UTF8ToString(name) + "/" + column, UTF8ToString(title), UTF8ToString(text));
});
#ifdef BROADSHEET_WEB_TEST
EM_JS(void, page_frame_hash, (const char* hash), { window.broadsheetFrameHash = UTF8ToString(hash); });
#endif
// clang-format on

namespace {

// Movement a touch may have and still be a tap, and the least sideways movement of a swipe,
// in CSS pixels.
constexpr double TAP_SLOP = 12;
constexpr double SWIPE_DISTANCE = 48;

struct Touch {
    bool down;
    int id;
    double start_x, start_y;
};

struct Web {
    PictureRect picture{0, 0, FRAME_WIDTH, FRAME_HEIGHT};  // in CSS pixels of the page
    InputTranslator input;      // what came in since the last frame start, fed at the next
    uint16_t buttons_held = 0;  // as the last event saw them
    bool pointer_seen = false;  // a browser may report leaving before the pointer ever came
    Touch touch{};
    FrameSchedule schedule;
    bool clock_started = false;
    double now = 0;  // seconds, the latest animation frame's time
    bool ended = false;
    uint64_t shown_version = UINT64_MAX;
    std::array<uint32_t, 16> shown_colours;
    uint8_t shown_values[FRAME_HEIGHT * FRAME_WIDTH];
    uint32_t rgba[FRAME_HEIGHT * FRAME_WIDTH];  // the canvas's RGBA bytes, in the page's byte order
    // Below a device pixel a picture column, the picture averaged down to the device's pixels.
    bool area_scaled = false;
    AreaScaler scaler;
    std::vector<uint32_t> scaled;
    ShownScreen twin_screen{};
    bool twin_shown = false;
    PlaceList places;
    std::optional<PlaceFeed> way;        // to a place asked for, fed at full speed
    ShownScreen told_screen{};           // the screen whose place the page was last told
    bool place_told = false;
};
Web web;

// Picture rows [first, end) of web.rgba onto the canvas.
void show_rows(int first, int end) {
    if (!web.area_scaled) {
        page_draw_rows(web.rgba, FRAME_WIDTH, FRAME_HEIGHT, first, end - first);
        return;
    }
    const AreaScaler::Rows rows = web.scaler.scale(web.rgba, first, end, web.scaled.data());
    page_draw_rows(web.scaled.data(), web.scaler.width(), web.scaler.height(), rows.first,
                   rows.end - rows.first);
}

// The canvas's pixels are the device's own below one a picture column, so that the host's
// averaging is what the reader sees; at or above, the picture's, which the browser's compositor
// scales by nearest neighbour: a larger canvas, or a scaling of it here, would cost each frame
// a full-size copy or filter (docs/performance.md).
void lay_out_picture() {
    web.picture = picture_rect(page_width(), page_height());
    const double ratio = page_pixel_ratio();
    const PictureRect device = {0, 0, int(std::lround(web.picture.w * ratio)),
                                int(std::lround(web.picture.h * ratio))};
    web.area_scaled = device.w >= 1 && device.h >= 1 && device.w < FRAME_WIDTH;
    if (web.area_scaled) {
        web.scaler.set_output_size(device.w, device.h);
        web.scaled.resize(size_t(device.w) * size_t(device.h));
    }
    const PictureRect backing =
        web.area_scaled ? device : PictureRect{0, 0, FRAME_WIDTH, FRAME_HEIGHT};
    page_place_picture(web.picture.x, web.picture.y, web.picture.w, web.picture.h, backing.w,
                       backing.h);
    // A canvas given a new size is blank.
    if (web.shown_version != UINT64_MAX) show_rows(0, FRAME_HEIGHT);
}

void pointer_at(double page_x, double page_y) {
    web.pointer_seen = true;
    web.input.pointer_at(
        driver_position(int(std::floor(page_x)), int(std::floor(page_y)), web.picture));
}

// Callbacks: they only queue, since the core may be in the middle of a wait.
EM_BOOL key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    // With Ctrl, Alt or Meta a key is the browser's (reload, find).
    if (web.ended || event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    const HostKey* key = key_with_dom_code(event->code);
    // F11's full screen is the page's own: its listener in shell.html takes the key.
    web.input.key_pressed(key, false, event->repeat);
    // The keys the program acts on do nothing else: Left and Right do not scroll the page,
    // Enter does not press a button. The others keep their meaning in the page too (Tab, F5,
    // Up and Down, which the program takes and ignores).
    return key && program_acts_on(key->scan_code) ? EM_TRUE : EM_FALSE;
}

void buttons_seen(const EmscriptenMouseEvent* event) {
    web.buttons_held = event->buttons & (BUTTON_LEFT | BUTTON_RIGHT | BUTTON_MIDDLE);
}

EM_BOOL mouse_moved(int, const EmscriptenMouseEvent* event, void*) {
    if (web.ended) return EM_FALSE;
    pointer_at(event->clientX, event->clientY);
    buttons_seen(event);
    return EM_FALSE;
}

// The page's buttons are 0 left, 1 middle, 2 right.
uint16_t button_bit(unsigned short button) {
    return button == 0 ? BUTTON_LEFT : button == 1 ? BUTTON_MIDDLE : button == 2 ? BUTTON_RIGHT : 0;
}

EM_BOOL mouse_button(int type, const EmscriptenMouseEvent* event, void*) {
    if (web.ended) return EM_FALSE;
    pointer_at(event->clientX, event->clientY);
    buttons_seen(event);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) web.input.button_pressed(button_bit(event->button));
    return EM_TRUE;  // no text selection, no focus changes
}

// Leaving the page through its left or right side pushes against that edge of the screen,
// as leaving the desktop window does.
EM_BOOL mouse_left(int, const EmscriptenMouseEvent* event, void*) {
    if (web.ended || !web.pointer_seen) return EM_FALSE;
    web.input.pointer_left(side_left_through(int(std::floor(event->clientX)), page_width()));
    return EM_FALSE;
}

const EmscriptenTouchPoint* tracked_touch(const EmscriptenTouchEvent* event) {
    for (int i = 0; i < event->numTouches; ++i) {
        if (event->touches[i].isChanged && event->touches[i].identifier == web.touch.id)
            return &event->touches[i];
    }
    return nullptr;
}

// A tap on the picture is a click where it lands (on the footer's key caps, their key); a
// swipe left turns a page forward, a swipe right back. A tap beside the picture is nothing.
// The page's own listener keeps the browser from scrolling or making up mouse events: the
// document's touch listeners are passive, and cancelling in one is an error in the console.
void touch_seen(int type, const EmscriptenTouchEvent* event) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (!web.touch.down && event->numTouches > 0) {
            const EmscriptenTouchPoint& point = event->touches[0];
            web.touch = {true, point.identifier, double(point.clientX), double(point.clientY)};
        }
        return;
    }
    const EmscriptenTouchPoint* point = web.touch.down ? tracked_touch(event) : nullptr;
    if (!point || type == EMSCRIPTEN_EVENT_TOUCHMOVE) return;
    web.touch.down = false;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) return;
    const double dx = point->clientX - web.touch.start_x, dy = point->clientY - web.touch.start_y;
    if (std::fabs(dx) <= TAP_SLOP && std::fabs(dy) <= TAP_SLOP) {
        const int x = int(std::floor(web.touch.start_x)), y = int(std::floor(web.touch.start_y));
        if (!web.picture.contains(x, y)) return;
        pointer_at(web.touch.start_x, web.touch.start_y);
        web.input.button_pressed(BUTTON_LEFT);
    } else if (std::fabs(dx) >= SWIPE_DISTANCE && std::fabs(dx) > 2 * std::fabs(dy)) {
        web.input.key_typed(dx < 0 ? SCAN_RIGHT : SCAN_LEFT, false);
    }
}

EM_BOOL touch_event(int type, const EmscriptenTouchEvent* event, void*) {
    if (!web.ended) touch_seen(type, event);
    return EM_FALSE;
}

EM_BOOL page_resized(int, const EmscriptenUiEvent*, void*) {
    lay_out_picture();
    return EM_FALSE;
}

void listen() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, key_down);
    emscripten_set_mousemove_callback(page, nullptr, false, mouse_moved);
    emscripten_set_mousedown_callback(page, nullptr, false, mouse_button);
    emscripten_set_mouseup_callback(page, nullptr, false, mouse_button);
    emscripten_set_mouseleave_callback(page, nullptr, false, mouse_left);
    emscripten_set_touchstart_callback(page, nullptr, false, touch_event);
    emscripten_set_touchmove_callback(page, nullptr, false, touch_event);
    emscripten_set_touchend_callback(page, nullptr, false, touch_event);
    emscripten_set_touchcancel_callback(page, nullptr, false, touch_event);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, page_resized);
    page_listening();
}

void update_text_twin() {
    const ShownScreen shown = shown_screen();
    if (web.twin_shown && same_screen(shown, web.twin_screen)) return;
    web.twin_screen = shown;
    web.twin_shown = true;
    const TwinText twin = twin_text(shown);
    if (twin.column_count == 0) {
        page_show_text(false, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    page_show_text(shown.screen == Screen::article, twin.columns[0].heading.c_str(),
                   twin.columns[0].text.c_str(), twin.columns[1].heading.c_str(),
                   twin.columns[1].text.c_str());
}

// The place's name, or nothing with a note in the page for a name that leads nowhere.
std::optional<Place> place_named(const char* name) {
    std::optional<Place> place = find_place(name, web.places);
    if (!place) page_no_place(name);
    return place;
}

void go_to(const char* name) {
    const Place place = place_named(name).value_or(Place{});
    // Told again on arrival, even where it was already: the page knows the move is done.
    web.place_told = false;
    if (place != shown_place(shown_screen(), web.places))
        web.way.emplace(way_to(place, web.places, mouse_position()));
}

// The page's title and address follow the reader from screen to screen and turn to turn.
void tell_place() {
    const ShownScreen shown = shown_screen();
    if (shown.screen != Screen::contents && shown.screen != Screen::article) return;
    if (web.place_told && same_screen(shown, web.told_screen)) return;
    web.told_screen = shown;
    web.place_told = true;
    page_at_place(place_name(shown_place(shown, web.places), web.places).c_str(),
                  screen_title(shown, web.places.masthead).c_str(),
                  shown.screen == Screen::article);
}

// The issue's text for the page's finder, which matches it itself: each column as the core
// holds it, its rows one after another (a column's text stands clear of its edges).
void send_issue_text() {
    for (const ArticleEntry& article : web.places.articles) {
        for (int column = 0; column < article.column_count(); ++column) {
            const ColumnCharacters characters = column_characters(article, column);
            page_column(article.name.c_str(), column + 1, article.title.c_str(),
                        reading_text(characters.data(), characters.size()).c_str());
        }
    }
}

void answer_requests() {
    char text[256];
    for (int kind; (kind = page_take_request(text, sizeof text)) != 0;) {
        if (kind == 1) go_to(text);
        else send_issue_text();
    }
}

// The issue's places, if the page carries them for its issue, and the way to the one the
// address names.
void start_where_the_address_says(const CarriedFile& issue) {
    int bad_line;
    std::optional<PlaceList> places;
    if (const CarriedFile* text = carried_places())
        places = read_place_list({reinterpret_cast<const char*>(text->bytes), text->size}, bad_line);
    if (places && places_fit_image(*places, issue.bytes, issue.size)) web.places = std::move(*places);
    char fragment[256];
    page_fragment(fragment, sizeof fragment);
    if (!*fragment) return;
    if (const std::optional<Place> place = place_named(fragment))
        web.way = feed_from_start(*place, web.places);
}

// An ARGB8888 pixel as the canvas's bytes R, G, B, A read little-endian, as WebAssembly does:
// red and blue change places.
constexpr uint32_t canvas_rgba(uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// Converts the rows that differ from the picture on the canvas, and draws the band they span.
void draw(const Frame& frame) {
    const std::array<uint32_t, 16> colours = frame_argb_colours(frame);
    const bool new_colours = colours != web.shown_colours || web.shown_version == UINT64_MAX;
    uint32_t rgba[16];
    for (int value = 0; value < 16; ++value) rgba[value] = canvas_rgba(colours[value]);
    int first = -1, last = -1;
    for (int row = 0; row < FRAME_HEIGHT; ++row) {
        const uint8_t* values = frame.pixels + row * FRAME_WIDTH;
        uint8_t* shown = web.shown_values + row * FRAME_WIDTH;
        if (!new_colours && std::memcmp(values, shown, FRAME_WIDTH) == 0) continue;
        std::memcpy(shown, values, FRAME_WIDTH);
        uint32_t* out = web.rgba + row * FRAME_WIDTH;
        for (int x = 0; x < FRAME_WIDTH; ++x) out[x] = rgba[values[x]];
        if (first < 0) first = row;
        last = row;
    }
    web.shown_colours = colours;
    if (first >= 0) show_rows(first, last + 1);
}

// On the way to a place nothing is shown or waited for; the person's input waits too.
bool on_the_way() {
    if (!web.way) return false;
    if (web.way->feed()) return true;
    web.way.reset();
    web.schedule = FrameSchedule{};
    return false;
}

}  // namespace

bool frame_begins(uint64_t number) {
    if (on_the_way()) return false;
    if (!web.clock_started) {
        web.now = next_animation_frame() / 1000;
        web.clock_started = true;
    }
    while (web.schedule.due(number, web.now) > web.now) web.now = next_animation_frame() / 1000;
    // Until the first pointer event the mouse stays where the driver's reset put it.
    web.input.feed(web.buttons_held);
    update_text_twin();
    tell_place();
    answer_requests();
    // Only the last frame due by this animation frame is seen.
    return web.schedule.due_on_schedule(number + 1) > web.now;
}

void frame_shown(const Frame& frame) {
    if (frame.version == web.shown_version) return;  // nothing changed: nothing is drawn
    draw(frame);
    web.shown_version = frame.version;
#ifdef BROADSHEET_WEB_TEST
    page_frame_hash(hash_text(frame_hash(frame)).c_str());
#endif
}

void show_message(const char* text) { page_message(text); }

// The page shows its own closing page, or the messages; the core never runs again.
void end_program(int status) {
    web.ended = true;
    page_ended(status);
    for (;;) wait_forever();
}

// The data files are bytes the page carries.
DataFileRead read_data_file(const char* name, uint8_t* buffer, uint32_t capacity) {
    const CarriedFile* file = carried_data_file(name);
    if (!file) return {DataFileStatus::missing, 0, "open", "No such file or directory"};
    return read_bytes_into(file->bytes, file->size, buffer, capacity);
}

int main() {
    const CarriedFile* issue = carried_issue();
    if (!issue || !load_issue_image(issue->bytes, issue->size)) {
        page_message("This page holds no issue: broadsheet-issue --html writes one into it.");
        end_program(1);
    }
    start_where_the_address_says(*issue);
    listen();
    lay_out_picture();
    connect_mouse(page_has_pointing_device());
    run_program();
}
