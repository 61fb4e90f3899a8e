// The issue shown back as UTF-8 text: an article's columns for a writer, and plain reading text.
#pragma once

#include <string>

#include "tools/issue/article.h"

namespace issue_compiler {

// Code page 437 bytes as UTF-8; the backtick comes out as the apostrophe it is drawn as.
std::string reading_text(const uint8_t* bytes, size_t count);

// The laid-out columns two by two, each row between bars, with row numbers.
std::string render_columns(const Article& article);

// The article in reading order: each column's rows, and each verbatim block once, whole,
// where it starts. Blank rows at the top and bottom of a column and trailing blanks are
// dropped; a marker line stands before each column.
std::string article_reading_order(const Article& article);

}  // namespace issue_compiler
