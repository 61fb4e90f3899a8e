// A small issue in place of the compiled-in one, for the renderer's tests: a patterned menu
// page and two article blocks whose bytes each test sets itself.
#pragma once

#include "content/issue_content.h"

extern ArticleBlock fixture_blocks[2];
