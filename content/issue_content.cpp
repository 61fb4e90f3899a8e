// The read operations on the compiled-in issue.
#include "content/issue_content.h"

uint8_t menu_character(int row, int column) {
    return issue_content.menu_page.cells[row * MENU_COLUMNS + column];
}

ArticleRef menu_entry(MenuHalf half, int row) {
    const MenuIndex& index = issue_content.menu_index;
    if (half == MenuHalf::left) return {index.left_blocks[row], index.left_offsets[row]};
    return {index.right_blocks[row], index.right_offsets[row]};
}

uint16_t record_width(ArticleRef ref) {
    const uint8_t* bytes = issue_content.blocks[ref.block]->bytes;
    return static_cast<uint16_t>(bytes[ref.offset - 2] | bytes[ref.offset - 1] << 8);
}

uint8_t article_character(uint16_t block, uint16_t position) {
    return issue_content.blocks[block]->bytes[position];
}
