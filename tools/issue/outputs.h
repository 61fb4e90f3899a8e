// What the compiler writes: the C++ tables, the issue image and the plain-text export.
#pragma once

#include <string>

#include "tools/issue/issue.h"

namespace issue_compiler {

// The C++ source that defines `const IssueContent issue_content`.
std::string issue_cpp_source(const CompiledIssue& issue);

// Exactly the bytes compiled in: menu page, the four index tables (little-endian words),
// the block count, then each block as a little-endian 32-bit length and its used bytes.
std::string issue_image(const CompiledIssue& issue);

// Writes `contents` to `path` through a temporary file, so a failed run leaves no half file.
// False (and a message on standard error) if it cannot.
bool write_file(const std::string& path, const std::string& contents);

// DIR/NAME.txt for each article in reading order and DIR/contents.txt, the menu page.
bool export_issue(const CompiledIssue& issue, const std::string& directory);

}  // namespace issue_compiler
