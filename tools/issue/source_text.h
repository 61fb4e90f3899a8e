// Reading a UTF-8 source file of the issue into lines of characters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/issue/diagnostics.h"

namespace issue_compiler {

struct SourceLine {
    int number;            // from 1
    std::u32string text;   // without the line end
};

struct SourceFile {
    std::string path;
    std::vector<SourceLine> lines;

    SourcePosition at(int line, int column) const { return {path, line, column}; }
};

// Decodes `bytes` (the contents of `path`); a malformed sequence is reported where it stands
// and read as '?'. A leading byte-order mark is skipped; lines end with LF or CR LF.
SourceFile decode_source(const std::string& path, const std::string& bytes,
                         Diagnostics& diagnostics);

// Reads and decodes the file; nothing (and an error at `referenced_from`) if it cannot be read.
std::optional<SourceFile> read_source_file(const std::string& path,
                                           const SourcePosition& referenced_from,
                                           Diagnostics& diagnostics);

// Without leading and trailing blanks (spaces and tabs).
std::u32string trim_blanks(const std::u32string& text);
std::u32string trim_trailing_blanks(const std::u32string& text);
bool is_blank_line(const std::u32string& text);
std::string to_utf8(const std::u32string& text);

}  // namespace issue_compiler
