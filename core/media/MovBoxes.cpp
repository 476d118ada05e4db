#include "MovBoxes.h"

#include <QFile>

#include <array>

namespace {

constexpr int maxDepth = 8;
constexpr int maxBoxesPerLevel = 100000;
constexpr std::uint32_t maxSampleEntries = 64;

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

private:
    QFile& m_file;
};

struct Box {
    std::uint32_t type = 0;
    qint64 start = 0;   // offset of the box header
    qint64 payload = 0; // offset of the content
    qint64 end = 0;     // offset just past the box
};

// Reads the box header at `offset` within a parent that ends at `limit`.
bool readBox(BoxReader& reader, qint64 offset, qint64 limit, Box& box) {
    std::uint32_t size32 = 0;
    if (limit - offset < 8 || !reader.u32(offset, size32) || !reader.u32(offset + 4, box.type))
        return false;
    box.start = offset;
    qint64 size = size32;
    box.payload = offset + 8;
    if (size32 == 1) {
        std::uint64_t size64 = 0;
        if (limit - offset < 16 || !reader.u64(offset + 8, size64) || size64 > std::uint64_t(limit - offset))
            return false;
        size = qint64(size64);
        box.payload = offset + 16;
    } else if (size32 == 0) {
        size = limit - offset;
    }
    if (size < box.payload - offset || size > limit - offset)
        return false;
    box.end = offset + size;
    return true;
}

template <typename Visit>
void forEachChild(BoxReader& reader, qint64 begin, qint64 end, Visit visit) {
    qint64 offset = begin;
    for (int i = 0; i < maxBoxesPerLevel && offset < end; ++i) {
        Box box;
        if (!readBox(reader, offset, end, box))
            return;
        visit(box);
        offset = box.end;
    }
}

void readMovieHeader(BoxReader& reader, const Box& box, MovBoxes& out) {
    std::uint32_t versionFlags = 0;
    if (!reader.u32(box.payload, versionFlags))
        return;
    const bool v1 = (versionFlags >> 24) == 1;
    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;
    if (v1) {
        if (!reader.u32(box.payload + 20, timescale) || !reader.u64(box.payload + 24, duration))
            return;
        out.durationIsIndefinite = duration == ~std::uint64_t{0};
    } else {
        std::uint32_t d32 = 0;
        if (!reader.u32(box.payload + 12, timescale) || !reader.u32(box.payload + 16, d32))
            return;
        duration = d32;
        out.durationIsIndefinite = d32 == ~std::uint32_t{0};
    }
    out.hasMovieHeader = true;
    out.timescale = timescale;
    out.duration = duration;
}

void readSampleDescriptions(BoxReader& reader, const Box& stsd, MovBoxes::Track& track) {
    std::uint32_t count = 0;
    if (!reader.u32(stsd.payload + 4, count))
        return;
    qint64 offset = stsd.payload + 8;
    for (std::uint32_t i = 0; i < count && i < maxSampleEntries; ++i) {
        Box entry;
        if (!readBox(reader, offset, stsd.end, entry))
            return;
        track.sampleEntries.push_back(entry.type);
        offset = entry.end;
    }
}

void walkTrack(BoxReader& reader, const Box& parent, MovBoxes::Track& track, int depth) {
    if (depth > maxDepth)
        return;
    forEachChild(reader, parent.payload, parent.end, [&](const Box& box) {
        switch (box.type) {
        case fourCC("tkhd"): {
            std::uint32_t versionFlags = 0;
            if (reader.u32(box.payload, versionFlags))
                reader.u32(box.payload + ((versionFlags >> 24) == 1 ? 20 : 12), track.trackID);
            break;
        }
        case fourCC("mdia"):
        case fourCC("minf"):
        case fourCC("stbl"):
            walkTrack(reader, box, track, depth + 1);
            break;
        case fourCC("stsd"):
            readSampleDescriptions(reader, box, track);
            break;
        default:
            break;
        }
    });
}

} // namespace

MovBoxes scanMovBoxes(const QString& path) {
    MovBoxes out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    BoxReader reader(file);
    const qint64 size = file.size();
    forEachChild(reader, 0, size, [&](const Box& top) {
        if (top.type != fourCC("moov"))
            return;
        forEachChild(reader, top.payload, top.end, [&](const Box& box) {
            if (box.type == fourCC("mvhd")) {
                readMovieHeader(reader, box, out);
            } else if (box.type == fourCC("trak")) {
                MovBoxes::Track track;
                walkTrack(reader, box, track, 1);
                out.tracks.push_back(std::move(track));
            }
        });
    });
    return out;
}

bool isProtectedSampleEntry(FourCharCode type) {
    switch (type) {
    case fourCC("encv"): // common encryption (CENC, CBCS, ...) of video, audio, text, metadata
    case fourCC("enca"):
    case fourCC("enct"):
    case fourCC("encs"):
    case fourCC("encm"):
    case fourCC("encf"):
    case fourCC("drms"): // older DRM sample entries of audio and video
    case fourCC("drmi"):
    case fourCC("drac"):
        return true;
    default:
        return false;
    }
}
