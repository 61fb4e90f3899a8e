// Fuzz target: the issue compiler on a whole issue, the input as its contents.txt beside the
// present issue's articles. Properties: every diagnostic points inside the file it names; a
// compiled issue stores each article once, and each menu row that opens one points at its
// width word and its 18 x W characters.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/source_places.h"
#include "tools/issue/issue.h"

namespace fs = std::filesystem;
namespace ic = issue_compiler;

namespace {

const std::string ISSUE = "issue";
const std::string CONTENTS = (fs::path(ISSUE) / "contents.txt").string();
std::map<std::string, ic::SourceFile>
    source_files;  // the articles as the compiler reads them, and the input

void check_row(const ic::CompiledIssue& issue, uint16_t block, uint16_t offset) {
    if (offset == 0) return;
    require(block < issue.blocks.size(), "a menu row points into a block");
    const std::vector<uint8_t>& bytes = issue.blocks[block];
    require(offset >= 2 && offset <= bytes.size(), "a menu row points after a width word");
    const int width = bytes[offset - 2] | bytes[offset - 1] << 8;
    for (size_t i = 0; i < issue.articles.size(); ++i) {
        const ic::RecordPlace& place = issue.places[i];
        if (place.block != block || place.offset != offset) continue;
        require(width == issue.articles[i].width, "a record's width word is its article's");
        require(offset + issue.articles[i].text.size() <= bytes.size(),
                "a record lies inside its block");
        require(std::equal(issue.articles[i].text.begin(), issue.articles[i].text.end(),
                           bytes.begin() + offset),
                "a record holds its article's characters");
        return;
    }
    property_broken("a menu row points at the start of a record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_scratch_directory();
    fs::create_directories(fs::path(ISSUE) / "articles");
    for (const auto& entry :
         fs::directory_iterator(fs::path(BROADSHEET_SOURCE_DIR) / "issue" / "articles")) {
        const std::string path = ic::article_path(ISSUE, entry.path().stem().string());
        fs::copy_file(entry.path(), path);
        ic::Diagnostics ignored;
        const std::optional<ic::SourceFile> source = ic::read_source_file(path, {}, ignored);
        if (!source) property_broken("the issue's articles can be read", path);
        source_files[path] = *source;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_whole_file(CONTENTS.c_str(), {data, size});
    ic::Diagnostics diagnostics;
    const std::optional<ic::CompiledIssue> issue = ic::compile_issue(ISSUE, diagnostics);
    ic::Diagnostics ignored;
    source_files[CONTENTS] = ic::decode_source(CONTENTS, text_of({data, size}), ignored);
    for (const ic::Diagnostic& diagnostic : diagnostics.all())
        require_inside(diagnostic, source_files);
    if (!issue) return 0;

    require(issue->articles.size() == issue->places.size(), "each stored article has a place");
    std::map<std::string, int> stored;
    for (const ic::Article& article : issue->articles) {
        if (++stored[article.name] > 1)
            property_broken("each article is stored once", article.name);
    }
    for (int row = 0; row < MENU_INDEX_ROWS; ++row) {
        check_row(*issue, issue->menu_index.left_blocks[row], issue->menu_index.left_offsets[row]);
        check_row(*issue, issue->menu_index.right_blocks[row],
                  issue->menu_index.right_offsets[row]);
    }
    return 0;
}
