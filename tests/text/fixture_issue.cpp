// The fixture issue's data.
#include "tests/text/fixture_issue.h"

ArticleBlock fixture_blocks[2];

namespace {

IssueContent patterned_issue() {
    IssueContent issue{};
    for (int i = 0; i < MENU_ROWS * MENU_COLUMNS; ++i) issue.menu_page.cells[i] = uint8_t(i * 37 + i / 80);
    issue.block_count = 2;
    issue.blocks[0] = &fixture_blocks[0];
    issue.blocks[1] = &fixture_blocks[1];
    return issue;
}

}  // namespace

const IssueContent issue_content = patterned_issue();
