// broadsheet: the program in a desktop window.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "host/common/compiled_places.h"
#include "host/common/issue_search.h"
#include "host/common/places.h"
#include "host/common/standard_options.h"
#include "host/desktop/desktop_window.h"
#include "platform/core.h"

namespace {

const ProgramText PROGRAM = {
    "broadsheet",
    "Usage: broadsheet [OPTION]\n"
    "Opens the issue in a window: the table of contents, then the articles.\n"
    "\n"
    "Point at a title and click, or press Enter, to open it. Push the pointer against a side\n"
    "of the screen, or press Left or Right, to turn a page. Esc or the right button goes back\n"
    "to the contents, and from there quits. F11 or Alt+Enter: full screen. F12: a screenshot,\n"
    "kept in Broadsheet/ under your pictures folder (~/Pictures unless XDG_PICTURES_DIR says).\n"
    "\n"
    "The data files data.001, data.002 and data.003 are read from the current directory, or\n"
    "else from the directory that holds the program, or else from where make install put them.\n"
    "Every one that is missing or damaged is named at once. BROADSHEET_DEBUG=1 also lets through\n"
    "what the libraries under SDL say on stderr as the window opens.\n"
    "\n"
    "      --open PLACE  start at PLACE: contents, an article by its file name (running),\n"
    "                    or an article and the first of its columns in view (running/3)\n"
    "      --find TEXT   print each place in the issue where TEXT stands, one a line: the\n"
    "                    place, the article's title and the words around it; case and\n"
    "                    accents aside (e finds \xc3\xa9)\n"
    "      --help        display this help and exit\n"
    "      --version     output version information and exit\n"
    "\n"
    "Exit status: 0 after a quit or when the window is closed, or when --find found TEXT;\n"
    "1 when the program cannot go on (no mouse, a missing or damaged data file, no display or\n"
    "window, the display lost), or --find found nothing; 2 for a wrong option or an unknown\n"
    "place; 128 + N after signal N (SIGINT, SIGTERM, SIGHUP).\n"};

// Every hit in reading order, as "PLACE<TAB>TITLE<TAB>WORDS".
int print_hits(const PlaceList& places, const char* text) {
    const std::vector<SearchHit> hits = IssueSearch(places).find(text, SIZE_MAX);
    if (hits.empty()) {
        std::fprintf(stderr, "broadsheet: \"%s\" is nowhere in the issue\n", text);
        return 1;
    }
    for (const SearchHit& hit : hits) {
        const ArticleEntry& article = places.articles[size_t(hit.article)];
        std::printf("%s/%d\t%s\t%s\n", article.name.c_str(), hit.column, article.title.c_str(),
                    hit.words.c_str());
    }
    return 0;
}

std::optional<PlaceFeed> way_to_start;

bool feed_way_to_start(uint64_t) {
    if (way_to_start && way_to_start->feed()) return true;
    way_to_start.reset();
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = answer_help_or_version(PROGRAM, argc, argv)) return *status;
    const PlaceList places = compiled_place_list();
    std::optional<Place> start;
    for (int i = 1; i < argc; ++i) {
        const bool open = std::strcmp(argv[i], "--open") == 0;
        if (!open && std::strcmp(argv[i], "--find") != 0) return wrong_option(PROGRAM, argv[i]);
        if (i + 1 == argc) return missing_argument(PROGRAM, argv[i]);
        const char* value = argv[++i];
        if (!open) return print_hits(places, value);
        start = find_place(value, places);
        if (!start) {
            std::fprintf(stderr,
                         "broadsheet: %s\n"
                         "The places are contents and the articles' names, as\n"
                         "'broadsheet-issue --summary ISSUE_DIR' lists them;\n"
                         "'broadsheet --find TEXT' shows where a text stands.\n",
                         why_no_place(value, places).c_str());
            return 2;
        }
    }
    if (start) way_to_start = feed_from_start(*start, places);
    open_desktop_window(PROGRAM.name, feed_way_to_start);
    set_title_masthead(places.masthead);
    connect_mouse(true);
    run_program();
}
