// The fuzz targets' shared helpers.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tools/common/file_bytes.h"

namespace {

std::filesystem::path scratch;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

void property_broken(const char* property, const std::string& seen) {
    std::fprintf(stderr, "\nproperty broken: %s\n", property);
    if (!seen.empty()) std::fprintf(stderr, "seen: %s\n", seen.c_str());
    std::abort();
}

void enter_scratch_directory() {
    const std::filesystem::path shared_memory = "/dev/shm";
    const std::filesystem::path base = access(shared_memory.c_str(), W_OK) == 0
                                           ? shared_memory
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "broadsheet-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        property_broken("a scratch directory can be made", pattern);
    scratch = pattern;
    std::filesystem::current_path(scratch);
    std::atexit(remove_scratch);
}

void write_whole_file(const char* name, Bytes bytes) {
    std::FILE* file = std::fopen(name, "wb");
    const bool written =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !written)
        property_broken("the scratch file can be written", name);
}

std::vector<uint8_t> read_whole_file(const std::string& path) {
    try {
        return tools::read_file_bytes(path);
    } catch (const std::runtime_error& error) {
        property_broken("a seed's source can be read", error.what());
    }
}

std::vector<Bytes> split_input(Bytes input, int count) {
    std::vector<Bytes> parts;
    for (int part = 0; part + 1 < count; ++part) {
        uint32_t length = 0;
        for (size_t i = 0; i < 4 && i < input.size(); ++i) length |= uint32_t(input[i]) << (8 * i);
        input = input.subspan(std::min<size_t>(4, input.size()));
        const size_t taken = std::min<size_t>(length, input.size());
        parts.push_back(input.first(taken));
        input = input.subspan(taken);
    }
    parts.push_back(input);
    return parts;
}

std::vector<uint8_t> join_parts(const std::vector<Bytes>& parts) {
    std::vector<uint8_t> joined;
    for (size_t part = 0; part < parts.size(); ++part) {
        if (part + 1 < parts.size()) {
            for (size_t i = 0; i < 4; ++i) joined.push_back(uint8_t(parts[part].size() >> (8 * i)));
        }
        joined.insert(joined.end(), parts[part].begin(), parts[part].end());
    }
    return joined;
}

std::string text_of(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int line_count(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n')) +
           (text.empty() || text.back() == '\n' ? 0 : 1);
}
