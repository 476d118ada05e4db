#pragma once

#include "media/framework/MediaTypes.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Reading the box tree of an MP4/MOV file, for the walks that look at what the demuxer hides or
// rejects (MovBoxes.cpp, DamagedTables.cpp).
namespace movbox {

constexpr int maxDepth = 8;
constexpr int maxBoxesPerLevel = 100000;
// A fragmented movie is a long run of fragments and their data at the top level.
constexpr int maxTopLevelBoxes = 1000000;
// Sample tables are read whole; a larger one is not a movie this walk needs to understand.
constexpr qint64 maxTableBytes = 64 << 20;

class BoxReader {
public:
    explicit BoxReader(QFile& file)
        : m_file(file) {}

    bool read(qint64 offset, void* out, qint64 size) {
        return m_file.seek(offset) && m_file.read(static_cast<char*>(out), size) == size;
    }

    bool u32(qint64 offset, std::uint32_t& out) {
        std::array<unsigned char, 4> b{};
        if (!read(offset, b.data(), 4))
            return false;
        out = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
        return true;
    }

    bool u64(qint64 offset, std::uint64_t& out) {
        std::uint32_t hi = 0;
        std::uint32_t lo = 0;
        if (!u32(offset, hi) || !u32(offset + 4, lo))
            return false;
        out = (std::uint64_t(hi) << 32) | lo;
        return true;
    }

    // Reads [begin, end) into memory in one go.
    bool table(qint64 begin, qint64 end, std::vector<unsigned char>& out) {
        if (end < begin || end - begin > maxTableBytes)
            return false;
        out.resize(std::size_t(end - begin));
        return read(begin, out.data(), end - begin);
    }

private:
    QFile& m_file;
};

// Sums and products of a file's own counts and times. A damaged file can make them overflow; they then
// stop at the largest value, which every later check refuses as too large, instead of wrapping round
// to a small one that looks sound.
inline std::uint64_t clampedAdd(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}
inline std::uint64_t clampedMul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

inline std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Box {
    std::uint32_t type = 0;
    qint64 start = 0;   // offset of the box header
    qint64 payload = 0; // offset of the content
    qint64 end = 0;     // offset just past the box
};

// Reads the box header at `offset` within a parent that ends at `limit`.
inline bool readBox(BoxReader& reader, qint64 offset, qint64 limit, Box& box) {
    std::uint32_t size32 = 0;
    if (limit - offset < 8 || !reader.u32(offset, size32) || !reader.u32(offset + 4, box.type))
        return false;
    box.start = offset;
    qint64 size = size32;
    box.payload = offset + 8;
    if (size32 == 1) {
        std::uint64_t size64 = 0;
        if (limit - offset < 16 || !reader.u64(offset + 8, size64))
            return false;
        size = qint64(std::min(size64, std::uint64_t(limit - offset)));
        box.payload = offset + 16;
    } else if (size32 == 0) {
        size = limit - offset;
    }
    if (size < box.payload - offset)
        return false;
    // A box that runs past its parent, as in a file cut short, is read as far as it goes: the demuxer
    // reads it so, and what it finds there (a protected sample entry) must not go unseen here.
    box.end = offset + std::min(size, limit - offset);
    return true;
}

template <typename Visit>
void forEachChild(BoxReader& reader, qint64 begin, qint64 end, Visit visit, int maxBoxes = maxBoxesPerLevel) {
    qint64 offset = begin;
    for (int i = 0; i < maxBoxes && offset < end; ++i) {
        Box box;
        if (!readBox(reader, offset, end, box))
            return;
        visit(box);
        offset = box.end;
    }
}

} // namespace movbox
