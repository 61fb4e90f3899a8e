// Frame composition: the window from the start address down to the line compare, the split
// area from memory line 0 below it, four planes at a time, one screen line at a time.
#include "display/compose.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "display/adapter.h"
#include "display/frame_output.h"
#include "display/machine.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BROADSHEET_HAVE_X86_KERNELS 1
#endif

namespace {

// Where each screen line's bytes begin, from the registers as they stand.
struct ScreenWindow {
    uint16_t start;
    int split;
    uint16_t stride;
    uint16_t line_offset(int screen_line) const {
        return screen_line <= split ? uint16_t(start + stride * screen_line)
                                    : uint16_t(stride * (screen_line - split - 1));
    }
};

ScreenWindow current_window() { return {read_start_address(), line_compare(), line_width_bytes()}; }

// Text mode shows nothing of the graphics planes; its message reaches the user as text.
bool picture_is_blank() { return screen_is_off() || !machine.adapter.graphics_mode; }

// One screen line's 80 bytes of each plane, contiguous even where the line wraps past 65,535.
struct LineBytes {
    const uint8_t* planes[4];
    uint8_t wrapped[4][SCREEN_BYTES];
};

void fetch_line(uint16_t offset, LineBytes& line) {
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t* memory = machine.video_memory.planes[plane];
        if (offset + SCREEN_BYTES <= int(PLANE_BYTES)) {
            line.planes[plane] = memory + offset;
            continue;
        }
        const size_t before_end = PLANE_BYTES - offset;
        std::memcpy(line.wrapped[plane], memory + offset, before_end);
        std::memcpy(line.wrapped[plane] + before_end, memory, SCREEN_BYTES - before_end);
        line.planes[plane] = line.wrapped[plane];
    }
}

// spread[v] holds the 8 bits of v one per byte, leftmost pixel (bit 7) in the lowest byte,
// so four lookups shifted by plane number make eight pixel values at once.
struct SpreadTable {
    uint64_t bits[256];
    constexpr SpreadTable() : bits() {
        for (int value = 0; value < 256; ++value) {
            for (int pixel = 0; pixel < 8; ++pixel)
                bits[value] |= uint64_t((value >> (7 - pixel)) & 1) << (8 * pixel);
        }
    }
};
constexpr SpreadTable SPREAD;

// The eight pixel values of one byte column, leftmost in the lowest byte.
uint64_t eight_values(const LineBytes& line, int byte) {
    return SPREAD.bits[line.planes[0][byte]] | SPREAD.bits[line.planes[1][byte]] << 1 |
           SPREAD.bits[line.planes[2][byte]] << 2 | SPREAD.bits[line.planes[3][byte]] << 3;
}

void compose_line_portable(const LineBytes& line, uint8_t* out) {
    for (int byte = 0; byte < SCREEN_BYTES; ++byte, out += 8) {
        const uint64_t eight = eight_values(line, byte);
        std::memcpy(out, &eight, 8);
    }
}

// Window pixels two at a time: a pair of pixel values is one byte, looked up in a table of
// 256 pixel pairs made from the palette.
struct PixelPairs {
    uint64_t argb[256];
};

void make_pixel_pairs(const uint32_t* palette, PixelPairs& pairs) {
    for (int pair = 0; pair < 256; ++pair)
        pairs.argb[pair] = uint64_t(palette[pair >> 4]) << 32 | palette[pair & 0x0F];
}

constexpr uint32_t WEIGHT_ONE = ARGB_WEIGHT_ONE;

// Each of a row's FRAME_WIDTH pixels `scale` times over.
void widen_row(const uint32_t* row, int scale, uint32_t* out) {
    for (int x = 0; x < FRAME_WIDTH; ++x) out = std::fill_n(out, scale, row[x]);
}

// The picture lines one window row shows: `upper`, blended with `lower` by weight / 256.
struct WindowLines {
    const LineBytes* upper;
    const LineBytes* lower;  // null when weight is 0
    uint32_t weight;
};

// Each kernel's tables for one call, made from the palette and the scale, and its write of
// one window row.
struct PortableKernel {
    PixelPairs pairs;
    int column_scale;
    PortableKernel(const uint32_t* palette, int scale) : column_scale(scale) {
        make_pixel_pairs(palette, pairs);
    }

    // Eight byte columns at a time, the planes' 64-bit words transposed in place: three rounds
    // of swapping bit fields between words bring each pixel's four plane bits together in a
    // nibble, two pixels a byte, the left one low, so that a byte is a PixelPairs index. Word 2
    // then holds each column's pixels 0 and 1 (byte c for column c), word 0 pixels 2 and 3,
    // word 3 pixels 4 and 5, word 1 pixels 6 and 7. Little-endian, as every target is.
    void argb_line(const LineBytes& line, uint32_t* pixels) const {
        uint8_t* out = reinterpret_cast<uint8_t*>(pixels);
        static_assert(SCREEN_BYTES % 8 == 0);
        for (int at = 0; at < SCREEN_BYTES; at += 8) {
            uint64_t words[4];
            for (int plane = 0; plane < 4; ++plane)
                std::memcpy(&words[plane], line.planes[plane] + at, 8);
            swap_bits(words[0], words[1], 1, 0x5555555555555555u);  // planes 0, 1 in bit pairs
            swap_bits(words[2], words[3], 1, 0x5555555555555555u);  // planes 2, 3
            swap_bits(words[0], words[2], 2, 0x3333333333333333u);  // the four in nibbles
            swap_bits(words[1], words[3], 2, 0x3333333333333333u);
            swap_bits(words[3], words[2], 4, 0x0F0F0F0F0F0F0F0Fu);  // pixel pairs in bytes
            swap_bits(words[1], words[0], 4, 0x0F0F0F0F0F0F0F0Fu);
            // Read back as bytes: loads cost less here than shifting each one out.
            uint8_t pair_index[4][8];
            std::memcpy(pair_index, words, sizeof pair_index);
            for (int column = 0; column < 8; ++column, out += 32) {
                std::memcpy(out, &pairs.argb[pair_index[2][column]], 8);
                std::memcpy(out + 8, &pairs.argb[pair_index[0][column]], 8);
                std::memcpy(out + 16, &pairs.argb[pair_index[3][column]], 8);
                std::memcpy(out + 24, &pairs.argb[pair_index[1][column]], 8);
            }
        }
    }

    // Exchanges the bits of `high` that `mask << shift` selects with those of `low` that `mask`
    // selects.
    static void swap_bits(uint64_t& high, uint64_t& low, int shift, uint64_t mask) {
        const uint64_t exchanged = ((high >> shift) ^ low) & mask;
        low ^= exchanged;
        high ^= exchanged << shift;
    }

    void write_row(const WindowLines& lines, uint32_t* out) const {
        uint32_t row[FRAME_WIDTH];
        uint32_t* first = column_scale == 1 ? out : row;
        argb_line(*lines.upper, first);
        if (lines.lower) {
            uint32_t lower[FRAME_WIDTH];
            argb_line(*lines.lower, lower);
            for (int x = 0; x < FRAME_WIDTH; ++x)
                first[x] = blend_argb(first[x], lower[x], lines.weight);
        }
        if (column_scale > 1) widen_row(row, column_scale, out);
    }
};

#ifdef BROADSHEET_HAVE_X86_KERNELS
#define LANES256(array) _mm256_load_si256(reinterpret_cast<const __m256i*>(array))

// 32 pixels a step: each plane's 4 bytes are spread 8-fold by a byte shuffle, each copy
// tested against its own bit, and the four planes' answers weighted 1, 2, 4, 8 and OR-ed.
__attribute__((target("avx2"))) void compose_line_avx2(const LineBytes& line, uint8_t* out) {
    const __m256i bit = _mm256_set1_epi64x(0x0102040810204080LL);
    __m256i spread[4];
    for (int group = 0; group < 4; ++group) {
        alignas(32) uint8_t index[32];
        for (int i = 0; i < 32; ++i) index[i] = uint8_t(4 * group + i / 8);
        spread[group] = LANES256(index);
    }
    __m256i weight[4];
    for (int plane = 0; plane < 4; ++plane) weight[plane] = _mm256_set1_epi8(char(1 << plane));
    for (int chunk = 0; chunk < SCREEN_BYTES; chunk += 16, out += 128) {
        __m256i bytes[4];
        for (int plane = 0; plane < 4; ++plane) {
            bytes[plane] = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.planes[plane] + chunk)));
        }
        for (int group = 0; group < 4; ++group) {
            __m256i pixels = _mm256_setzero_si256();
            for (int plane = 0; plane < 4; ++plane) {
                const __m256i copies =
                    _mm256_and_si256(_mm256_shuffle_epi8(bytes[plane], spread[group]), bit);
                pixels = _mm256_or_si256(
                    pixels, _mm256_and_si256(_mm256_cmpeq_epi8(copies, bit), weight[plane]));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * group), pixels);
        }
    }
}

// The same spreading, with the four planes' answers as table indices: three byte shuffles look
// up blue, green and red for 32 pixels, and two rounds of interleaving with alpha make them
// 32-bit pixels. Unpacking works within 128-bit halves, so the values are laid out for it:
// half h, byte 4q + r holds pixel 8q + 4h + r, and each store gets 8 pixels in order.
struct Avx2Kernel {
    alignas(32) uint8_t tables[3][32];  // blue, green, red of the 16 values, in both halves
    alignas(32) uint8_t spread[4][32];
    int column_scale;
    Avx2Kernel(const uint32_t* palette, int scale) : column_scale(scale) {
        for (int value = 0; value < 16; ++value) {
            for (int channel = 0; channel < 3; ++channel) {
                tables[channel][value] = tables[channel][value + 16] =
                    uint8_t(palette[value] >> (8 * channel));
            }
        }
        for (int group = 0; group < 4; ++group) {
            for (int i = 0; i < 32; ++i) spread[group][i] = uint8_t(4 * group + (i % 16) / 4);
        }
    }

    __attribute__((target("avx2"))) void argb_line(const LineBytes& line, uint32_t* pixels) const {
        const __m256i blue = LANES256(tables[0]), green = LANES256(tables[1]),
                      red = LANES256(tables[2]);
        const __m256i alpha = _mm256_set1_epi8(char(0xFF));
        const __m256i bit = _mm256_setr_epi32(0x10204080, 0x10204080, 0x10204080, 0x10204080,
                                              0x01020408, 0x01020408, 0x01020408, 0x01020408);
        __m256i weight[4];
        for (int plane = 0; plane < 4; ++plane) weight[plane] = _mm256_set1_epi8(char(1 << plane));
        __m256i* out = reinterpret_cast<__m256i*>(pixels);
        for (int chunk = 0; chunk < SCREEN_BYTES; chunk += 16) {
            __m256i bytes[4];
            for (int plane = 0; plane < 4; ++plane) {
                bytes[plane] = _mm256_broadcastsi128_si256(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.planes[plane] + chunk)));
            }
            for (int group = 0; group < 4; ++group, out += 4) {
                const __m256i spreading = LANES256(spread[group]);
                __m256i values = _mm256_setzero_si256();
                for (int plane = 0; plane < 4; ++plane) {
                    const __m256i copies =
                        _mm256_and_si256(_mm256_shuffle_epi8(bytes[plane], spreading), bit);
                    values = _mm256_or_si256(
                        values, _mm256_and_si256(_mm256_cmpeq_epi8(copies, bit), weight[plane]));
                }
                const __m256i b = _mm256_shuffle_epi8(blue, values);
                const __m256i g = _mm256_shuffle_epi8(green, values);
                const __m256i r = _mm256_shuffle_epi8(red, values);
                const __m256i blue_green_low = _mm256_unpacklo_epi8(b, g),
                              blue_green_high = _mm256_unpackhi_epi8(b, g);
                const __m256i red_alpha_low = _mm256_unpacklo_epi8(r, alpha),
                              red_alpha_high = _mm256_unpackhi_epi8(r, alpha);
                _mm256_storeu_si256(out, _mm256_unpacklo_epi16(blue_green_low, red_alpha_low));
                _mm256_storeu_si256(out + 1, _mm256_unpackhi_epi16(blue_green_low, red_alpha_low));
                _mm256_storeu_si256(out + 2,
                                    _mm256_unpacklo_epi16(blue_green_high, red_alpha_high));
                _mm256_storeu_si256(out + 3,
                                    _mm256_unpackhi_epi16(blue_green_high, red_alpha_high));
            }
        }
    }

    // a * keep + b * take, rounded, in 16-bit lanes of channels.
    __attribute__((target("avx2"))) static __m256i mix(__m256i a, __m256i b, __m256i keep,
                                                       __m256i take, __m256i rounding) {
        const __m256i sum =
            _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, take));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, rounding), 8);
    }

    // blend_argb() on 8 pixels at a time: red and blue, then green and alpha, in 16-bit lanes.
    __attribute__((target("avx2"))) static void blend_lines(uint32_t* upper, const uint32_t* lower,
                                                            uint32_t weight) {
        const __m256i keep = _mm256_set1_epi16(short(WEIGHT_ONE - weight)),
                      take = _mm256_set1_epi16(short(weight)), rounding = _mm256_set1_epi16(0x80),
                      low = _mm256_set1_epi32(0x00FF00FF);
        for (int x = 0; x < FRAME_WIDTH; x += 8) {
            __m256i* at = reinterpret_cast<__m256i*>(upper + x);
            const __m256i a = _mm256_loadu_si256(at);
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x));
            const __m256i red_blue =
                mix(_mm256_and_si256(a, low), _mm256_and_si256(b, low), keep, take, rounding);
            const __m256i green_alpha =
                mix(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8), keep, take, rounding);
            _mm256_storeu_si256(at, _mm256_or_si256(red_blue, _mm256_slli_epi16(green_alpha, 8)));
        }
    }

    __attribute__((target("avx2"))) void write_row(const WindowLines& lines, uint32_t* out) const {
        alignas(32) uint32_t row[FRAME_WIDTH];
        uint32_t* first = column_scale == 1 ? out : row;
        argb_line(*lines.upper, first);
        if (lines.lower) {
            alignas(32) uint32_t lower[FRAME_WIDTH];
            argb_line(*lines.lower, lower);
            blend_lines(first, lower, lines.weight);
        }
        if (column_scale == 2) {
            for (int x = 0; x < FRAME_WIDTH; x += 8, out += 16) {
                const __m256i eight =
                    _mm256_permute4x64_epi64(LANES256(row + x), 0xD8);  // 0 1 4 5 | 2 3 6 7
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                    _mm256_unpacklo_epi32(eight, eight));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8),
                                    _mm256_unpackhi_epi32(eight, eight));
            }
        } else if (column_scale > 2) {
            widen_row(row, column_scale, out);
        }
    }
};
#undef LANES256

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))
#define LANES512(array) _mm512_load_si512(array)

// The AVX-512 kernel: 64 pixels a step, from the bits to the window pixels with no spreading
// at all. One byte permute sets each 64-bit lane to a bit matrix whose rows are the four
// planes' bytes of one byte column; GFNI's affine transform, multiplying it by a one-bit
// vector for each pixel, gives that pixel's four plane bits as its value; a byte permute
// places each window pixel's value in the low byte of a 32-bit lane, repeating it across a
// scaled row; and a 32-bit permute looks the 16 colours up in one register. Rows that blend
// nothing go further, with no byte permute a store (PairMatrixTables below).
//
// The matrices' rows and the pixels' bits, the same for every palette and scale. Of the 16
// byte columns plane_bytes holds, half h is columns 8h to 8h + 7, one to a 64-bit lane: its
// bytes 7 to 4 (rows for value bits 0 to 3) are planes 0 to 3, bytes 3 to 0 masked to zero.
struct BitMatrixTables {
    alignas(64) uint8_t matrix_index[2][64];
    alignas(64) uint8_t pixel_bit[64];  // 0x80 >> byte in each 64-bit lane: pixel 0 is bit 7
    constexpr BitMatrixTables() : matrix_index(), pixel_bit() {
        for (int half = 0; half < 2; ++half) {
            for (int byte = 0; byte < 64; ++byte) {
                const int column = 8 * half + byte / 8, row = byte % 8;
                matrix_index[half][byte] = uint8_t(row >= 4 ? 16 * (7 - row) + column : 0);
            }
        }
        for (int byte = 0; byte < 64; ++byte) pixel_bit[byte] = uint8_t(0x80 >> (byte % 8));
    }
};
constexpr BitMatrixTables BIT_MATRIX;

// The plain window rows' form: one affine transform for two stores. Each 64-bit lane's matrix holds
// the planes of two byte columns two apart, so each byte of the product holds two pixels'
// values, one a nibble; the 32-bit permute looks up the low nibble of each lane, so the
// product gives one store as it is and the next but s - 1 (s the column scale) shifted right
// by 4. A block is 32 picture pixels, 4 byte columns, 32 * s window pixels: stores g and g + s
// for g below s. In store g, lane 2q + d (d = 0, 1) shows window pixel 16g + 2q + d, so both
// of a 64-bit lane's dwords show one byte column (0 or 1 of the block) and its byte 4d picks
// their pixel's bit; the other bytes pick none.
struct PairMatrixTables {
    static constexpr int PAIRS = MAX_COLUMN_SCALE * (MAX_COLUMN_SCALE + 1) / 2;
    static constexpr int first_pair(int scale) { return scale * (scale - 1) / 2; }
    // For each scale's pairs and each block of plane_bytes' 16 columns, the matrices' rows.
    alignas(64) uint8_t matrix_index[PAIRS][4][64];
    alignas(64) uint8_t pixel_bit[PAIRS][64];
    constexpr PairMatrixTables() : matrix_index(), pixel_bit() {
        for (int scale = 1; scale <= MAX_COLUMN_SCALE; ++scale) {
            for (int store = 0; store < scale; ++store) {
                const int pair = first_pair(scale) + store;
                for (int byte = 0; byte < 64; ++byte) {
                    const int lane = byte / 8, row = byte % 8, value_bit = 7 - row;
                    const int window_pixel = 16 * store + 2 * lane + row / 4;
                    const int column = window_pixel / (8 * scale) + (value_bit >= 4 ? 2 : 0);
                    for (int block = 0; block < 4; ++block) {
                        matrix_index[pair][block][byte] =
                            uint8_t(16 * (value_bit % 4) + 4 * block + column);
                    }
                    if (row % 4 == 0)
                        pixel_bit[pair][byte] = uint8_t(0x80 >> (window_pixel / scale % 8));
                }
            }
        }
    }
};
constexpr PairMatrixTables PAIR_MATRIX;

// The permutes through their zero-masked forms, all lanes kept: GCC takes the plain ones' pass-
// through for a variable that may be used uninitialised.
AVX512_TARGET __m512i permute_bytes(__m512i index, __m512i table) {
    return _mm512_maskz_permutexvar_epi8(~0ULL, index, table);
}
// The colours of 16 values, each in the low 4 bits of its 32-bit lane.
AVX512_TARGET __m512i colours_of(__m512i values, __m512i colours) {
    return _mm512_maskz_permutexvar_epi32(0xFFFF, values, colours);
}

// Each 32-bit lane shifted right by 4, bringing its low byte's high nibble down.
AVX512_TARGET __m512i high_nibbles(__m512i values) {
    return _mm512_maskz_srli_epi32(0xFFFF, values, 4);
}

// The 16 bytes at `at` of each plane, plane p in 128-bit lane p.
AVX512_TARGET __m512i plane_bytes(const LineBytes& line, int at) {
#define SIXTEEN(plane) _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.planes[plane] + at))
    __m512i bytes = _mm512_maskz_broadcast_i32x4(0x000F, SIXTEEN(0));
    bytes = _mm512_mask_broadcast_i32x4(bytes, 0x00F0, SIXTEEN(1));
    bytes = _mm512_mask_broadcast_i32x4(bytes, 0x0F00, SIXTEEN(2));
    return _mm512_mask_broadcast_i32x4(bytes, 0xF000, SIXTEEN(3));
#undef SIXTEEN
}

// The values of the 64 pixels of half `half` of plane_bytes, one a byte, in order.
AVX512_TARGET __m512i pixel_values(__m512i bytes, int half) {
    const __m512i matrices = _mm512_maskz_permutexvar_epi8(
        0xF0F0F0F0F0F0F0F0ULL, LANES512(BIT_MATRIX.matrix_index[half]), bytes);
    return _mm512_gf2p8affine_epi64_epi8(LANES512(BIT_MATRIX.pixel_bit), matrices, 0);
}

AVX512_TARGET void compose_line_avx512(const LineBytes& line, uint8_t* out) {
    for (int at = 0; at < SCREEN_BYTES; at += 16) {
        const __m512i bytes = plane_bytes(line, at);
        for (int half = 0; half < 2; ++half, out += 64)
            _mm512_storeu_si512(out, pixel_values(bytes, half));
    }
}

// The blended rows' form, for each scale: of the 64 * scale window pixels a step makes, for
// each 16 (a group), the step's value each shows and, a bit each, the step's pixels they show.
struct WindowIndexTables {
    static constexpr int GROUPS = 4 * MAX_COLUMN_SCALE * (MAX_COLUMN_SCALE + 1) / 2;
    static constexpr int first_group(int scale) { return 4 * scale * (scale - 1) / 2; }
    alignas(64) uint8_t index[GROUPS][64];
    uint64_t sources[GROUPS];
    constexpr WindowIndexTables() : index(), sources() {
        for (int scale = 1; scale <= MAX_COLUMN_SCALE; ++scale) {
            for (int group = 0; group < 4 * scale; ++group) {
                const int at = first_group(scale) + group;
                for (int byte = 0; byte < 64; ++byte) {
                    index[at][byte] = uint8_t((16 * group + byte / 4) / scale);
                    sources[at] |= uint64_t(1) << index[at][byte];
                }
            }
        }
    }
};
constexpr WindowIndexTables WINDOW_INDEX;

struct Avx512Kernel {
    alignas(64) uint32_t palette[16];
    int column_scale;

    Avx512Kernel(const uint32_t* colours, int scale) : column_scale(scale) {
        std::memcpy(palette, colours, sizeof palette);
    }

    // a * keep + b * take, rounded, in 16-bit lanes of channels.
    AVX512_TARGET static __m512i mix(__m512i a, __m512i b, __m512i keep, __m512i take) {
        const __m512i sum =
            _mm512_add_epi16(_mm512_mullo_epi16(a, keep), _mm512_mullo_epi16(b, take));
        return _mm512_srli_epi16(_mm512_add_epi16(sum, _mm512_set1_epi16(0x80)), 8);
    }

    // blend_argb() on 16 pixels: red and blue, then green and alpha, in 16-bit lanes.
    AVX512_TARGET static __m512i blend_pixels(__m512i a, __m512i b, __m512i keep, __m512i take) {
        const __m512i low = _mm512_set1_epi32(0x00FF00FF);
        const __m512i red_blue =
            mix(_mm512_and_si512(a, low), _mm512_and_si512(b, low), keep, take);
        const __m512i green_alpha =
            mix(_mm512_srli_epi16(a, 8), _mm512_srli_epi16(b, 8), keep, take);
        return _mm512_or_si512(red_blue, _mm512_slli_epi16(green_alpha, 8));
    }

    AVX512_TARGET void write_row(const WindowLines& lines, uint32_t* out) const {
        if (lines.lower) {
            write_blended_row(*lines.upper, *lines.lower, lines.weight, out);
            return;
        }
        // The scales of the frame itself and of the default window, with their indices in
        // registers.
        if (column_scale == 1) return write_plain_row<1>(*lines.upper, out);
        if (column_scale == 2) return write_plain_row<2>(*lines.upper, out);
        write_plain_row<0>(*lines.upper, out);
    }

    // SCALE: column_scale, or 0 for any scale.
    template <int SCALE>
    AVX512_TARGET void write_plain_row(const LineBytes& line, uint32_t* out) const {
        const __m512i colours = LANES512(palette);
        const int scale = SCALE ? SCALE : column_scale;
        const int first = PairMatrixTables::first_pair(scale);
        for (int at = 0; at < SCREEN_BYTES; at += 16) {
            const __m512i bytes = plane_bytes(line, at);
            for (int block = 0; block < 4; ++block, out += 32 * scale) {
                for (int store = 0; store < scale; ++store) {
                    const __m512i matrices = permute_bytes(
                        LANES512(PAIR_MATRIX.matrix_index[first + store][block]), bytes);
                    const __m512i values = _mm512_gf2p8affine_epi64_epi8(
                        LANES512(PAIR_MATRIX.pixel_bit[first + store]), matrices, 0);
                    _mm512_storeu_si512(out + 16 * store, colours_of(values, colours));
                    _mm512_storeu_si512(out + 16 * (store + scale),
                                        colours_of(high_nibbles(values), colours));
                }
            }
        }
    }

    AVX512_TARGET void write_blended_row(const LineBytes& upper_line, const LineBytes& lower_line,
                                         uint32_t weight, uint32_t* out) const {
        const __m512i colours = LANES512(palette);
        const __m512i keep = _mm512_set1_epi16(short(WEIGHT_ONE - weight)),
                      take = _mm512_set1_epi16(short(weight));
        const int groups = 4 * column_scale;
        const int first = WindowIndexTables::first_group(column_scale);
        for (int at = 0; at < SCREEN_BYTES; at += 16) {
            const __m512i upper_bytes = plane_bytes(upper_line, at);
            const __m512i lower_bytes = plane_bytes(lower_line, at);
            for (int half = 0; half < 2; ++half) {
                const __m512i upper = pixel_values(upper_bytes, half);
                const __m512i lower = pixel_values(lower_bytes, half);
                // Where a pixel is the same in both rows, so is the blend: much of a page.
                const uint64_t differ = _mm512_cmpneq_epi8_mask(upper, lower);
                for (int group = 0; group < groups; ++group, out += 16) {
                    const __m512i index = LANES512(WINDOW_INDEX.index[first + group]);
                    const __m512i above = colours_of(permute_bytes(index, upper), colours);
                    if (!(differ & WINDOW_INDEX.sources[first + group])) {
                        _mm512_storeu_si512(out, above);
                        continue;
                    }
                    const __m512i below = colours_of(permute_bytes(index, lower), colours);
                    _mm512_storeu_si512(out, blend_pixels(above, below, keep, take));
                }
            }
        }
    }
};
#undef LANES512
#endif

void compose_line(const LineBytes& line, uint8_t* out, [[maybe_unused]] ProcessorLevel kernel) {
#ifdef BROADSHEET_HAVE_X86_KERNELS
    if (kernel == ProcessorLevel::avx512) {
        compose_line_avx512(line, out);
        return;
    }
    if (kernel == ProcessorLevel::avx2) {
        compose_line_avx2(line, out);
        return;
    }
#endif
    compose_line_portable(line, out);
}

// The 16 colours as window pixels: the DAC's 6-bit levels scaled to 8 bits, or all black.
void argb_palette(uint32_t (&argb)[16]) {
    const bool blank = picture_is_blank();
    for (int value = 0; value < 16; ++value) {
        const uint8_t* levels = machine.adapter.dac[ATTRIBUTE_PALETTE[value]];
        argb[value] = blank ? 0xFF000000u : dac_colour_argb(levels);
    }
}

}  // namespace

void compose_frame_with(Frame& frame, ProcessorLevel kernel) {
    for (int value = 0; value < 16; ++value)
        std::memcpy(frame.colours[value], machine.adapter.dac[ATTRIBUTE_PALETTE[value]], 3);
    frame.blank = picture_is_blank();
    if (frame.blank) {
        std::memset(frame.pixels, 0, sizeof frame.pixels);
        return;
    }
    const ScreenWindow window = current_window();
    LineBytes line;
    for (int screen_line = 0; screen_line < FRAME_HEIGHT; ++screen_line) {
        fetch_line(window.line_offset(screen_line), line);
        compose_line(line, frame.pixels + screen_line * FRAME_WIDTH, kernel);
    }
}

void compose_frame(Frame& frame) { compose_frame_with(frame, kernel_level()); }

bool frame_still_shows_memory(const Frame& shown, uint64_t since) {
    if (shown.blank) return true;  // the registers are as they were: still blank
    const ScreenWindow window = current_window();
    LineBytes line;
    uint8_t values[FRAME_WIDTH];
    for (int screen_line = 0; screen_line < FRAME_HEIGHT; ++screen_line) {
        const uint16_t offset = window.line_offset(screen_line);
        if (!memory_written_since(frame_output.memory_changes, offset, SCREEN_BYTES, since))
            continue;
        fetch_line(offset, line);
        compose_line(line, values, kernel_level());
        if (std::memcmp(values, shown.pixels + screen_line * FRAME_WIDTH, FRAME_WIDTH) != 0)
            return false;
    }
    return true;
}

namespace {

// The rows that differ from what the last call wrote, as one span, and the state noted for
// the next call.
RowSpan changed_rows(ArgbRows rows, const ScreenWindow& window, const uint32_t (&palette)[16],
                     bool blank) {
    ArgbWindow& last = frame_output.argb_window;
    const bool everything = rows == ArgbRows::all || !last.written || last.blank != blank ||
                            std::memcmp(last.palette, palette, sizeof palette) != 0;
    RowSpan span = everything ? RowSpan{0, FRAME_HEIGHT} : RowSpan{FRAME_HEIGHT, 0};
    for (int row = 0; row < FRAME_HEIGHT; ++row) {
        const uint16_t offset = window.line_offset(row);
        if (!everything && !blank &&
            (offset != last.row_offsets[row] ||
             (last.seen_writes != machine.adapter.memory_writes &&
              memory_written_since(frame_output.memory_changes, offset, SCREEN_BYTES,
                                   last.seen_writes)))) {
            span.first = std::min(span.first, row);
            span.end = row + 1;
        }
        last.row_offsets[row] = offset;
    }
    last.written = true;
    last.blank = blank;
    std::memcpy(last.palette, palette, sizeof palette);
    last.seen_writes = machine.adapter.memory_writes;
    return span.first < span.end ? span : RowSpan{0, 0};
}

}  // namespace

namespace {

// The window rows that show picture rows [first, end).
RowSpan window_rows_showing(const WindowScale& scale, RowSpan picture) {
    if (picture.first >= picture.end) return {0, 0};
    if (!scale.rows) return picture;
    if (picture.first == 0 && picture.end == FRAME_HEIGHT) return {0, scale.row_count};
    RowSpan span = {scale.row_count, 0};
    for (int y = 0; y < scale.row_count; ++y) {
        const RowTap tap = scale.rows[y];
        const bool shows =
            (tap.source >= picture.first && tap.source < picture.end) ||
            (tap.weight && tap.source + 1 >= picture.first && tap.source + 1 < picture.end);
        if (!shows) continue;
        span.first = std::min(span.first, y);
        span.end = y + 1;
    }
    return span.first < span.end ? span : RowSpan{0, 0};
}

// The window rows [first, end) from the picture lines they show, by the kernel's write_row.
template <typename Kernel>
void write_window_rows(const ScreenWindow& window, const WindowScale& scale, RowSpan rows,
                       const Kernel& kernel, void* pixels, int pitch) {
    LineBytes upper, lower;
    for (int y = rows.first; y < rows.end; ++y) {
        RowTap tap = scale.rows ? scale.rows[y] : RowTap{uint16_t(y), 0};
        tap.source = std::min<uint16_t>(tap.source, FRAME_HEIGHT - 1);
        const bool blended = tap.weight && tap.source + 1 < FRAME_HEIGHT;
        fetch_line(window.line_offset(tap.source), upper);
        if (blended) fetch_line(window.line_offset(tap.source + 1), lower);
        const WindowLines lines = {&upper, blended ? &lower : nullptr,
                                   std::min<uint32_t>(tap.weight, WEIGHT_ONE)};
        kernel.write_row(lines, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                            std::ptrdiff_t(pitch) * y));
    }
}

}  // namespace

RowSpan compose_argb_with(void* pixels, int pitch, ArgbRows rows, ProcessorLevel kernel,
                          const WindowScale& scale) {
    if (scale.column_scale < 1 || scale.column_scale > MAX_COLUMN_SCALE || scale.row_count < 0)
        return {0, 0};
    uint32_t palette[16];
    argb_palette(palette);
    const ScreenWindow window = current_window();
    const bool blank = picture_is_blank();
    const RowSpan span = window_rows_showing(scale, changed_rows(rows, window, palette, blank));
    if (blank) {
        for (int row = span.first; row < span.end; ++row) {
            uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                        std::ptrdiff_t(pitch) * row);
            std::fill_n(out, FRAME_WIDTH * scale.column_scale, palette[0]);
        }
        return span;
    }
    switch (kernel) {
#ifdef BROADSHEET_HAVE_X86_KERNELS
    case ProcessorLevel::avx512:
        write_window_rows(window, scale, span, Avx512Kernel(palette, scale.column_scale), pixels,
                          pitch);
        return span;
    case ProcessorLevel::avx2:
        write_window_rows(window, scale, span, Avx2Kernel(palette, scale.column_scale), pixels,
                          pitch);
        return span;
#endif
    default:
        write_window_rows(window, scale, span, PortableKernel(palette, scale.column_scale), pixels,
                          pitch);
        return span;
    }
}

RowSpan write_frame_argb(void* pixels, int pitch, ArgbRows rows) {
    return compose_argb_with(pixels, pitch, rows, kernel_level());
}

RowSpan write_frame_argb_scaled(void* pixels, int pitch, int column_scale, const RowTap* rows,
                                int row_count, ArgbRows which) {
    if (!rows) return {0, 0};
    return compose_argb_with(pixels, pitch, which, kernel_level(), {column_scale, rows, row_count});
}
