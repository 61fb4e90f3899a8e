// Frame composition against a memcpy of the finished RGBA frame it replaces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/baselines.h"
#include "display/adapter.h"
#include "display/compose.h"

namespace {

constexpr size_t RGBA_FRAME_BYTES = FRAME_WIDTH * FRAME_HEIGHT * 4;  // 896,000

void fill_video_memory() {
    enter_graphics_mode();
    set_line_bytes();
    set_palette();
    uint32_t seed = 1;
    for (auto& plane : video_memory.planes) {
        for (uint8_t& byte : plane) {
            seed = seed * 1103515245 + 12345;
            byte = uint8_t(seed >> 16);
        }
    }
}

void memcpy_rgba_frame(benchmark::State& state) {
    std::vector<uint8_t> from(RGBA_FRAME_BYTES, 1), to(RGBA_FRAME_BYTES);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), RGBA_FRAME_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpy_rgba_frame);

void compose_open_curtain(benchmark::State& state) {
    fill_video_memory();
    set_line_compare(312);
    set_view_start(184, 80);
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        compose_frame(*frame);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(compose_open_curtain);

void compose_wrapping_window(benchmark::State& state) {
    fill_video_memory();
    set_line_compare(200);
    write_start_address(65500);
    auto frame = std::make_unique<Frame>();
    for (auto _ : state) {
        compose_frame(*frame);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(compose_wrapping_window);

}  // namespace

const std::vector<BenchmarkPair>& benchmark_pairs() {
    static const std::vector<BenchmarkPair> pairs = {
        {"compose_open_curtain", "memcpy_rgba_frame", 1.0},
        {"compose_wrapping_window", "memcpy_rgba_frame", 1.0},
    };
    return pairs;
}
