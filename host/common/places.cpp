#include "host/common/places.h"

#include <algorithm>

#include "shared/excerpt.h"

namespace {

// Any key but Esc, Enter and the arrows is read and ignored by both screens, and only by a
// screen waiting for the person: once it has been taken, the curtain and the turns are over.
constexpr uint8_t SCAN_IGNORED = 0x39;  // the space bar

// An article's last view shows its last two columns.
int last_first_column(const ArticleEntry& article) {
    return std::max(article.column_count() - 1, 1);
}

// Away from the side edges, where neither screen reads keys.
MousePosition inside_edges(MousePosition at) {
    return {std::clamp(at.x, 1, POINTER_X_MAX - 1), at.y};
}

const ArticleEntry* article_named(std::string_view name, const PlaceList& places) {
    const std::string_view article = name.substr(0, name.find('/'));
    for (const ArticleEntry& a : places.articles)
        if (a.name == article) return &a;
    return nullptr;
}

// The first column the name gives after its slash: 1 without one, 0 for one that is no column.
int named_column(std::string_view name) {
    const size_t slash = name.find('/');
    int column = 1;
    if (slash != std::string_view::npos && !read_small_number(name.substr(slash + 1), 99999, column))
        return 0;
    return column;
}

}  // namespace

std::optional<Place> find_place(std::string_view name, const PlaceList& places) {
    if (name == "contents") return Place{};
    const ArticleEntry* article = article_named(name, places);
    const int column = named_column(name);
    if (!article || column < 1) return std::nullopt;
    return Place{int(article - places.articles.data()), std::min(column, last_first_column(*article))};
}

std::string why_no_place(std::string_view name, const PlaceList& places) {
    const std::string quoted = "no such place: \"" + excerpt(name) + "\" (";
    if (!article_named(name, places))
        return quoted + "the issue has no article \"" + excerpt(name.substr(0, name.find('/'))) + "\")";
    return quoted + "after the article's name and /, the first column in view: 1, 2, ...)";
}

std::string place_name(const Place& place, const PlaceList& places) {
    if (place.article < 0) return "contents";
    const std::string& name = places.articles[size_t(place.article)].name;
    return place.first_column == 1 ? name : name + "/" + std::to_string(place.first_column);
}

Place shown_place(const ShownScreen& shown, const PlaceList& places) {
    if (shown.screen != Screen::article) return {};
    for (size_t i = 0; i < places.articles.size(); ++i) {
        const ArticleEntry& a = places.articles[i];
        if (a.block == shown.article_block && a.offset == shown.article_start)
            return {int(i), shown.first_column_in_view};
    }
    return {};
}

PlaceWay way_to(const Place& place, const PlaceList& places, MousePosition rest) {
    PlaceWay way;
    way.rest = inside_edges(rest);
    if (place.article < 0) return way;
    const ArticleEntry& article = places.articles[size_t(place.article)];
    way.opens_article = true;
    way.entry = {(2 * article.entry_half + 1) * SHOWN_TEXT_COLUMNS * 8 / 4,
                 article.entry_row * SHOWN_ROW_LINES + SHOWN_ROW_LINES / 2};
    way.turns = std::clamp(place.first_column, 1, last_first_column(article)) - 1;
    return way;
}

bool places_fit_image(const PlaceList& places, const uint8_t* image, uint32_t size) {
    // The block count follows the menu page and the index's four tables of 20 words.
    constexpr uint32_t BLOCK_COUNT_AT = SHOWN_TEXT_ROWS * SHOWN_TEXT_COLUMNS + 4 * 20 * 2;
    if (size <= BLOCK_COUNT_AT) return false;
    for (const ArticleEntry& a : places.articles)
        if (a.block >= image[BLOCK_COUNT_AT]) return false;
    return true;
}

bool PlaceFeed::feed() {
    if (++frames_ > MOST_FRAMES) return false;
    const Screen screen = shown_screen().screen;
    // Input counts from the contents on: start-up puts the mouse driver in the middle.
    if (screen == Screen::starting || screen == Screen::ended || keys_waiting() > 0) return true;
    if (!left_article_) {
        left_article_ = true;
        if (screen == Screen::article) {
            move_mouse_to(way_.rest.x, way_.rest.y);
            type_key(SCAN_ESC);
            return true;
        }
    }
    if (way_.opens_article && !entered_) {
        if (screen != Screen::contents) return true;
        move_mouse_to(way_.entry.x, way_.entry.y);
        type_key(SCAN_ENTER);
        entered_ = true;
    } else if (turns_typed_ < way_.turns) {
        type_key(SCAN_RIGHT);
        ++turns_typed_;
    } else if (!asked_) {
        move_mouse_to(way_.rest.x, way_.rest.y);
        type_key(SCAN_IGNORED);
        asked_ = true;
    } else {
        return false;
    }
    return true;
}

std::optional<PlaceFeed> feed_from_start(const Place& place, const PlaceList& places) {
    if (place.article < 0) return std::nullopt;
    return PlaceFeed(way_to(place, places, START_POINTER));
}
