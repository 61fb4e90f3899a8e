// broadsheet-preview: the reader's window on an issue folder, compiled here by the issue
// compiler and shown again at each save, where the editor was.
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "host/common/standard_options.h"
#include "host/desktop/desktop_window.h"
#include "host/preview/issue_watcher.h"
#include "host/common/places.h"
#include "platform/content_store.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "tools/art/bars.h"
#include "tools/issue/issue_places.h"
#include "tools/issue/outputs.h"
#include "tools/pictures/picture_file.h"

namespace {

using issue_compiler::CompiledIssue;

const ProgramText PROGRAM = {
    "broadsheet-preview",
    "Usage: broadsheet-preview [--open PLACE] ISSUE_DIR\n"
    "Opens the issue in ISSUE_DIR (its contents.txt and articles/) in the reader's window, and\n"
    "shows it again each time contents.txt or an article is saved: the same article at the\n"
    "same page (its last, if it became narrower), or the contents.\n"
    "\n"
    "      --open PLACE  start at PLACE, as broadsheet --open does: contents, an article by its\n"
    "                    file name (running), or with the first column in view (running/3)\n"
    "\n"
    "A save that does not compile leaves the issue before it on the screen; its errors go to\n"
    "stderr, and the first of them into the window's title until a save compiles again.\n"
    "The reader's keys and data files are broadsheet's (see broadsheet --help).\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 after a quit or when the window is closed; 1 when the issue does not\n"
    "compile at the start or the program cannot go on; 2 for a wrong option; 128 + N after\n"
    "signal N.\n"};

// Thrown from frame_begins to leave run_program when a save compiled: the core never returns
// by itself, and the next issue may be read only by a program that starts again.
struct IssueSaved {};

using Bars = std::vector<uint8_t>;  // data.001: the bars, the header lettered with the issue's name

struct Preview {
    std::string issue_dir;
    IssueWatcher watcher;
    std::optional<tools::Lettering> lettering;  // the reader's font, once the window found it
    CompiledIssue issue;                        // the one shown
    PlaceList places;                           // its places
    std::string image;                          // its bytes in the store
    Bars bars;                                  // its bars
    std::optional<CompiledIssue> saved;         // compiled from a save, to show next
    Bars saved_bars;
    std::string where;  // the place the editor was at when it came
    MousePosition pointer{};
    std::optional<PlaceFeed> way_back;
};
Preview preview;

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every message on stderr; the first error also in the title until a save compiles, which
// gives back the title that says where the reader is. `first_error` is one found before.
void report(const issue_compiler::Diagnostics& diagnostics, bool compiled,
            std::string first_error) {
    if (!first_error.empty()) std::fprintf(stderr, "broadsheet-preview: %s\n", first_error.c_str());
    for (const issue_compiler::Diagnostic& diagnostic : diagnostics.all()) {
        const std::string line = issue_compiler::format_diagnostic(diagnostic);
        std::fprintf(stderr, "%s\n", line.c_str());
        if (first_error.empty() && diagnostic.severity == issue_compiler::Severity::error)
            first_error = line;
    }
    if (!compiled && first_error.empty())
        first_error = preview.issue_dir + ": the issue does not compile";
    set_title_note(compiled ? "" : first_error);
}

std::optional<CompiledIssue> compile() {
    issue_compiler::Diagnostics diagnostics;
    std::optional<CompiledIssue> issue;
    std::string failure;
    try {
        issue = issue_compiler::compile_issue(preview.issue_dir, diagnostics);
    } catch (const std::exception& problem) {
        failure = preview.issue_dir + ": " + problem.what();
    }
    report(diagnostics, issue.has_value(), failure);
    return issue;
}

// The bars as the build draws them, the header lettered with the issue's own masthead and
// dateline; nothing when they cannot be (a name too long for the bar), told as compile's are.
std::optional<Bars> letter_bars() {
    issue_compiler::Diagnostics diagnostics;
    std::optional<Bars> bars;
    std::string failure;
    try {
        if (const std::optional<tools::IndexedImage> picture =
                tools::issue_bars_picture(*preview.lettering, preview.issue_dir, diagnostics))
            bars = tools::write_picture_file(*picture, "the header bar");
    } catch (const std::exception& problem) {
        failure = problem.what();
    }
    report(diagnostics, bars.has_value(), failure);
    return bars;
}

// While the way back is fed, the frames are the program's own; otherwise a save that
// compiled to another issue restarts the program (an unchanged one changes nothing).
bool preview_frame(uint64_t) {
    if (preview.way_back) {
        if (preview.way_back->feed()) return true;
        preview.way_back.reset();
        return false;
    }
    if (!preview.watcher.saved(seconds_now())) return false;
    std::optional<CompiledIssue> issue = compile();
    std::optional<Bars> bars = issue ? letter_bars() : std::nullopt;
    if (!bars || (issue_compiler::issue_image(*issue) == preview.image && *bars == preview.bars))
        return false;
    preview.where = place_name(shown_place(shown_screen(), preview.places), preview.places);
    preview.pointer = mouse_position();
    preview.saved = std::move(issue);
    preview.saved_bars = std::move(*bars);
    throw IssueSaved{};
}

bool show_issue(CompiledIssue issue, Bars bars) {
    replace_data_file("data.001", bars);
    preview.bars = std::move(bars);
    std::string image = issue_compiler::issue_image(issue);
    if (!load_issue_image(reinterpret_cast<const uint8_t*>(image.data()), uint32_t(image.size()))) {
        std::fprintf(stderr, "broadsheet-preview: the compiled issue does not fit the reader\n");
        return false;
    }
    preview.places = issue_compiler::issue_place_list(issue, preview.issue_dir);
    set_title_masthead(preview.places.masthead);
    preview.issue = std::move(issue);
    preview.image = std::move(image);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = answer_help_or_version(PROGRAM, argc, argv)) return *status;
    std::string start = "contents";
    const bool opens = argc > 1 && std::string(argv[1]) == "--open";
    if (opens && argc == 2) return missing_argument(PROGRAM, "--open");
    if (opens) {
        start = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "broadsheet-preview: which issue folder?\n"
                     "Try 'broadsheet-preview --help' for more information.\n");
        return 2;
    }
    if (argc > 2 || argv[1][0] == '-')
        return wrong_option(PROGRAM, argv[argv[1][0] == '-' ? 1 : 2]);
    preview.issue_dir = argv[1];
    std::string problem;
    if (!preview.watcher.open(preview.issue_dir, problem)) {
        std::fprintf(stderr, "broadsheet-preview: %s\n", problem.c_str());
        return 1;
    }
    std::optional<CompiledIssue> first = compile();
    if (!first) return 1;
    const PlaceList first_places = issue_compiler::issue_place_list(*first, preview.issue_dir);
    const std::optional<Place> place = find_place(start, first_places);
    if (!place) {
        std::fprintf(stderr, "broadsheet-preview: %s\n", why_no_place(start, first_places).c_str());
        return 2;
    }
    open_desktop_window(PROGRAM.name, preview_frame);
    try {
        preview.lettering = tools::read_lettering(data_file_path("data.003"));
    } catch (const std::exception& problem) {
        show_message((std::string("broadsheet-preview: ") + problem.what()).c_str());
        end_program(1);
    }
    std::optional<Bars> bars = letter_bars();
    if (!bars || !show_issue(std::move(*first), std::move(*bars))) end_program(1);
    preview.way_back = feed_from_start(*place, preview.places);
    for (;;) {
        connect_mouse(true);
        try {
            run_program();
        } catch (const IssueSaved&) {
        }
        // Reset and fed at full speed, the program comes where the editor was by the frames a
        // person would have seen on the way, which a restored state could not promise; the
        // core stays as the reader runs it, with nothing of the preview's inside.
        show_issue(std::move(*preview.saved), std::move(preview.saved_bars));
        preview.saved.reset();
        reset_core_state();
        core_was_reset();
        // The same place in the issue as it is now: its last view if the article became
        // narrower, the contents if it is gone.
        const Place place = find_place(preview.where, preview.places).value_or(Place{});
        preview.way_back.emplace(way_to(place, preview.places, preview.pointer));
    }
}
