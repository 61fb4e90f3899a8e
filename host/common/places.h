// Places: every screen of the issue by name, "contents", an article by its file name
// ("running", as it opens) and the first of its columns in view, counted from 1 ("running/3").
// A place is reached the way a person reaches it: the core is fed, at full speed, the input
// that leads there, so the frames on arrival are the ones the reader itself shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core.h"
#include "shared/place_list.h"

struct Place {
    int article = -1;  // its index in the place list; -1 for the contents
    int first_column = 1;

    bool operator==(const Place&) const = default;
};

// The place a name gives: a column past the article's last view is its last view. An unknown
// article or a malformed name gives nothing.
std::optional<Place> find_place(std::string_view name, const PlaceList& places);

// What is wrong with a name find_place refuses: an unknown article or a malformed column.
std::string why_no_place(std::string_view name, const PlaceList& places);

// The place's name: "contents", "running" for an article's first view, "running/3" further on.
std::string place_name(const Place& place, const PlaceList& places);

// Where the screen is: an article the list does not hold, and the screens before and after
// the contents, count as the contents.
Place shown_place(const ShownScreen& shown, const PlaceList& places);

// Whether every article of the list lies in a block the issue image (platform/content_store.h's
// format) has, so that reading by the list stays inside the issue. A host that carries the
// list apart from the image checks it before reading by it.
bool places_fit_image(const PlaceList& places, const uint8_t* image, uint32_t size);

// The input that leads to a place from any screen: Esc back to the contents first when an
// article is shown, then the pointer over the article's entry and Enter, and Right as many
// times as it turns.
struct PlaceWay {
    bool opens_article = false;
    MousePosition entry{};  // over the article's contents entry, in driver coordinates
    int turns = 0;
    MousePosition rest{};  // where the pointer is left on arrival
};
// Where the mouse driver's reset puts the pointer: the rest for a way fed from start-up.
constexpr MousePosition START_POINTER = {320, 140};
PlaceWay way_to(const Place& place, const PlaceList& places, MousePosition rest);

// Feeds a way into the core a step at each frame start, from the screen it is on.
class PlaceFeed {
public:
    explicit PlaceFeed(const PlaceWay& way) : way_(way) {}
    // From frame_begins: this frame's input. False once the program stands where the way
    // leads, waiting for the person: from that frame on, the host shows and paces it.
    bool feed();

private:
    // Bounds the way: a screen the input never reaches ends it where it is.
    static constexpr int MOST_FRAMES = 20000;
    PlaceWay way_;
    int frames_ = 0;
    int turns_typed_ = 0;
    bool left_article_ = false;
    bool entered_ = false;
    bool asked_ = false;
};

// The feed that leads from start-up to a place. The reader starts on the contents, so only an
// article has one.
std::optional<PlaceFeed> feed_from_start(const Place& place, const PlaceList& places);
