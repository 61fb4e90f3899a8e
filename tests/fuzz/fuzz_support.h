// What the fuzz targets share: the entry points libFuzzer calls, the stop on a broken property,
// a scratch directory for the files a target writes, and one input cut into several parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

using Bytes = std::span<const uint8_t>;

// Prints the property and what was seen, then aborts, so libFuzzer keeps the input.
[[noreturn]] void property_broken(const char* property, const std::string& seen = "");
inline void require(bool holds, const char* property) {
    if (!holds) property_broken(property);
}

// Makes a fresh directory (in memory when /dev/shm is there), makes it the current one and
// removes it when the process exits.
void enter_scratch_directory();
void write_whole_file(const char* name, Bytes bytes);
std::vector<uint8_t> read_whole_file(const std::string& path);

// An input in `count` parts: each part but the last is a 4-byte little-endian length (cut to
// what is left) and that many bytes; the last part is the rest.
std::vector<Bytes> split_input(Bytes input, int count);
std::vector<uint8_t> join_parts(const std::vector<Bytes>& parts);

std::string text_of(Bytes bytes);

// Runs a tool step: its result, or nothing when it refuses, with a message that must begin
// with the name of `file`.
template <typename Step>
auto refused_or(const char* file, Step step) -> std::optional<decltype(step())> {
    try {
        return step();
    } catch (const std::runtime_error& error) {
        if (std::string(error.what()).rfind(file, 0) != 0)
            property_broken("a refusal names the file", error.what());
        return std::nullopt;
    }
}
// The lines of text, the last one counted whether or not it ends in a newline.
int line_count(const std::string& text);
