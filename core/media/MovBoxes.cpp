/*
 * Walks the box tree of an MP4 or QuickTime file straight from disk to answer two questions.
 * scanMovBoxes reads the movie header and, for each track, its ID, handler, timescale and sample
 * entry types. It also finds where each track's samples end by adding up the 'stts' table and
 * every movie fragment's runs, which are gathered in a Walk and totalled only after the whole file
 * is read. hasDamagedTables makes a separate pass that looks for tables claiming more than they
 * hold, samples too large to index, and tables repeated within one sample table. Every read goes
 * through BoxReader at absolute offsets, and depth, box counts and table sizes are bounded by the
 * constants below.
 */
#include "MovBoxes.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// Nesting limit for the recursive walks; walkTrack and damagedTables do nothing with boxes past
// it.
constexpr int maxDepth = 8;
// Siblings read per level; any beyond this count are not visited.
constexpr int maxBoxesPerLevel = 100000;
// A fragmented movie is a long run of fragments and their data at the top level.
constexpr int maxTopLevelBoxes = 1000000;
// Sample entries kept per 'stsd', however many it states.
constexpr std::uint32_t maxSampleEntries = 64;
// Sample tables are read whole; a larger one is not a movie this walk needs to understand.
constexpr qint64 maxTableBytes = 64 << 20;

// Reads big-endian fields at absolute offsets. Each read seeks first, so calls may come in any
// order, and a failed seek or short read returns false.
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
        // Most significant byte first: bytes 12 34 56 78 give 0x12345678.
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
        // Refuses a reversed range and anything over 64 MiB, so a box stating a huge size cannot
        // make the walk allocate it.
        if (end < begin || end - begin > maxTableBytes)
            return false;
        out.resize(std::size_t(end - begin));
        return read(begin, out.data(), end - begin);
    }

private:
    QFile& m_file;
};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Box {
    std::uint32_t type = 0;
    qint64 start = 0;   // offset of the box header
    qint64 payload = 0; // offset of the content
    qint64 end = 0;     // offset just past the box
};

// Reads the box header at `offset` within a parent that ends at `limit`.
bool readBox(BoxReader& reader, qint64 offset, qint64 limit, Box& box) {
    // Fails when fewer than 8 bytes remain in the parent, which ends the caller's sibling walk.
    std::uint32_t size32 = 0;
    if (limit - offset < 8 || !reader.u32(offset, size32) || !reader.u32(offset + 4, box.type))
        return false;
    box.start = offset;
    qint64 size = size32;
    box.payload = offset + 8;
    // A 32-bit size of 1 means a 64-bit size follows the type and the content starts 16 bytes in.
    // Clamping it to what the parent has left keeps the conversion to qint64 from going negative.
    if (size32 == 1) {
        std::uint64_t size64 = 0;
        if (limit - offset < 16 || !reader.u64(offset + 8, size64))
            return false;
        size = qint64(std::min(size64, std::uint64_t(limit - offset)));
        box.payload = offset + 16;
    } else if (size32 == 0) {
        size = limit - offset;
    }
    // A size smaller than its own header, such as 4, is rejected. Every accepted box therefore
    // ends at least 8 bytes past its start, so the sibling walk always advances.
    if (size < box.payload - offset)
        return false;
    // A box that runs past its parent, as in a file cut short, is read as far as it goes: the demuxer
    // reads it so, and what it finds there (a protected sample entry) must not go unseen here.
    box.end = offset + std::min(size, limit - offset);
    return true;
}

// Visits siblings in file order, each starting where the one before ended. It stops at `end`, at
// the first unreadable header, or after `maxBoxes` boxes.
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

// Version 1 stores 64-bit creation and modification times, so the timescale sits at +20 and the
// duration at +24; version 0 uses +12 and +16. An all-ones duration marks an indefinite one.
// hasMovieHeader is set only when every read succeeds.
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

// The entry count follows the version and flags, and the entries are boxes starting 8 bytes into
// the content. Only their types are kept, and reading stops at the first header that cannot be
// read.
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

// What the walk gathers besides the result: where each track's sample times are, the defaults that
// movie fragments fall back on, and the fragments in file order.
struct Fragment {
    std::uint32_t trackID = 0;
    bool hasBaseTime = false;
    std::uint64_t baseTime = 0;        // decode time of its first sample, in the track's timescale
    std::uint64_t statedDuration = 0;  // sum of the durations its samples state
    std::uint64_t unstatedSamples = 0; // samples that take the default duration
    bool hasDefaultDuration = false;
    std::uint32_t defaultDuration = 0;
};

// timeToSample is indexed like MovBoxes::tracks. A track without an 'stts' gets a default Box
// whose end does not pass its payload, so timeToSampleTotal gives 0 for it.
struct Walk {
    std::vector<Box> timeToSample;                                      // per track of the result, 'stts'
    std::vector<std::pair<std::uint32_t, std::uint32_t>> trackDefaults; // track ID, sample duration
    std::vector<Fragment> fragments;
};

// The timescale sits at +20 in version 1 and at +12 in version 0, after the creation and
// modification times. It is left untouched when the read fails.
void readMediaHeader(BoxReader& reader, const Box& box, MovBoxes::Track& track) {
    std::uint32_t versionFlags = 0;
    if (reader.u32(box.payload, versionFlags))
        reader.u32(box.payload + ((versionFlags >> 24) == 1 ? 20 : 12), track.timescale);
}

// The same track and 'stts' slot are passed down through 'mdia', 'minf' and 'stbl'. The last
// 'stts' met wins, and scanMovBoxes starts this walk at depth 1.
void walkTrack(BoxReader& reader, const Box& parent, MovBoxes::Track& track, Box& timeToSample, int depth) {
    if (depth > maxDepth)
        return;
    forEachChild(reader, parent.payload, parent.end, [&](const Box& box) {
        switch (box.type) {
        // The track ID follows the creation and modification times, which are 64-bit in version 1.
        case fourCC("tkhd"): {
            std::uint32_t versionFlags = 0;
            if (reader.u32(box.payload, versionFlags))
                reader.u32(box.payload + ((versionFlags >> 24) == 1 ? 20 : 12), track.trackID);
            break;
        }
        case fourCC("mdhd"):
            readMediaHeader(reader, box, track);
            break;
        case fourCC("hdlr"):
            // The handler type follows the version and flags and a 4-byte predefined field.
            reader.u32(box.payload + 8, track.handlerType);
            break;
        case fourCC("mdia"):
        case fourCC("minf"):
        case fourCC("stbl"):
            walkTrack(reader, box, track, timeToSample, depth + 1);
            break;
        case fourCC("stsd"):
            readSampleDescriptions(reader, box, track);
            break;
        case fourCC("stts"):
            timeToSample = box;
            break;
        default:
            break;
        }
    });
}

// The stated entry count is capped by what the content holds. Each entry adds count × delta:
// entries (100, 1001) and (1, 500) total 100100 + 500 = 100600. An unreadable or empty table gives
// 0.
std::uint64_t timeToSampleTotal(BoxReader& reader, const Box& stts) {
    std::vector<unsigned char> data;
    if (stts.end <= stts.payload || !reader.table(stts.payload, stts.end, data) || data.size() < 8)
        return 0;
    const std::uint64_t entries = std::min<std::uint64_t>(bigEndian32(&data[4]), (data.size() - 8) / 8);
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < entries; ++i)
        total += std::uint64_t(bigEndian32(&data[8 + 8 * i])) * bigEndian32(&data[12 + 8 * i]);
    return total;
}

// In 'trex' the track ID sits at +4 and the default sample duration at +12, past the default
// description index. Each entry is appended, so in addUpSampleTimes a later entry for the same
// track wins.
void readTrackExtends(BoxReader& reader, const Box& mvex, Walk& walk) {
    forEachChild(reader, mvex.payload, mvex.end, [&](const Box& box) {
        std::uint32_t trackID = 0;
        std::uint32_t duration = 0;
        if (box.type == fourCC("trex") && reader.u32(box.payload + 4, trackID) &&
            reader.u32(box.payload + 12, duration))
            walk.trackDefaults.emplace_back(trackID, duration);
    });
}

// Adds up the sample durations a track run states, and counts those it leaves to the defaults.
void readTrackRun(BoxReader& reader, const Box& trun, Fragment& fragment) {
    std::vector<unsigned char> data;
    if (!reader.table(trun.payload, trun.end, data) || data.size() < 8)
        return;
    // Flag 0x1 adds a 4-byte data offset and 0x4 adds the first sample's flags ahead of the
    // entries. 0x100, 0x200, 0x400 and 0x800 put a duration, size, flags and composition offset in
    // each entry, with the duration first. For flags 0x301 and a count of 2, the entries start at
    // 12 and are 8 bytes apart.
    const std::uint32_t flags = bigEndian32(&data[0]) & 0xffffff;
    const std::uint64_t count = bigEndian32(&data[4]);
    std::size_t offset = 8 + ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
    // Without per-sample durations, every sample of the run takes the default.
    if (!(flags & 0x100)) {
        fragment.unstatedSamples += count;
        return;
    }
    const std::size_t entrySize = 4 * std::size_t(1 + ((flags & 0x200) ? 1 : 0) + ((flags & 0x400) ? 1 : 0) +
                                                  ((flags & 0x800) ? 1 : 0));
    // Stops at the end of the content even when the count claims more entries.
    for (std::uint64_t i = 0; i < count && offset + 4 <= data.size(); ++i, offset += entrySize)
        fragment.statedDuration += bigEndian32(&data[offset]);
}

void readTrackFragment(BoxReader& reader, const Box& traf, Walk& walk) {
    Fragment fragment;
    forEachChild(reader, traf.payload, traf.end, [&](const Box& box) {
        switch (box.type) {
        case fourCC("tfhd"): {
            std::uint32_t flags = 0;
            if (!reader.u32(box.payload, flags) || !reader.u32(box.payload + 4, fragment.trackID))
                break;
            // After the track ID, flag 0x1 adds an 8-byte base data offset and 0x2 a 4-byte
            // description index, and the default duration follows.
            const qint64 at = box.payload + 8 + ((flags & 0x1) ? 8 : 0) + ((flags & 0x2) ? 4 : 0);
            if (flags & 0x8)
                fragment.hasDefaultDuration = reader.u32(at, fragment.defaultDuration);
            break;
        }
        case fourCC("tfdt"): {
            std::uint32_t versionFlags = 0;
            if (!reader.u32(box.payload, versionFlags))
                break;
            if ((versionFlags >> 24) == 1) {
                fragment.hasBaseTime = reader.u64(box.payload + 4, fragment.baseTime);
            } else {
                std::uint32_t base = 0;
                fragment.hasBaseTime = reader.u32(box.payload + 4, base);
                fragment.baseTime = base;
            }
            break;
        }
        case fourCC("trun"):
            readTrackRun(reader, box, fragment);
            break;
        default:
            break;
        }
    });
    // Pushed even without a 'tfhd', with track ID 0.
    walk.fragments.push_back(fragment);
}

// Where each track's samples end: its own sample table, then fragment after fragment, each starting at
// its stated decode time or else where the one before ended.
void addUpSampleTimes(BoxReader& reader, const Walk& walk, MovBoxes& out) {
    for (std::size_t t = 0; t < out.tracks.size(); ++t) {
        MovBoxes::Track& track = out.tracks[t];
        std::uint32_t trackDefault = 0;
        for (const auto& [id, duration] : walk.trackDefaults) {
            if (id == track.trackID)
                trackDefault = duration;
        }
        std::uint64_t end = timeToSampleTotal(reader, walk.timeToSample[t]);
        track.sampleEnd = end;
        for (const Fragment& f : walk.fragments) {
            if (f.trackID != track.trackID)
                continue;
            const std::uint64_t fallback = f.hasDefaultDuration ? f.defaultDuration : trackDefault;
            end = (f.hasBaseTime ? f.baseTime : end) + f.statedDuration + f.unstatedSamples * fallback;
            track.sampleEnd = std::max(track.sampleEnd, end);
        }
    }
}

// The demuxer keeps a sample's size in 30 bits of its index.
constexpr std::uint64_t maxIndexedSample = (std::uint64_t(1) << 29) - 1;

// A sample counts as too large when it is bigger than the whole file or than maxIndexedSample.
bool sampleTooLarge(std::uint64_t size, qint64 fileSize) {
    return size > std::uint64_t(fileSize) || size > maxIndexedSample;
}

// Whether any of the `count` sizes from `offset` on, `stride` bytes apart, is larger than a sample can be.
bool listsTooLargeASample(BoxReader& reader, qint64 offset, qint64 end, std::uint32_t count, qint64 stride,
                          qint64 fileSize) {
    std::vector<unsigned char> data;
    if (!reader.table(offset, end, data))
        return false;
    for (std::size_t at = 0; count > 0 && at + 4 <= data.size(); --count, at += std::size_t(stride)) {
        if (sampleTooLarge(bigEndian32(&data[at]), fileSize))
            return true;
    }
    return false;
}

// Whether a table box claims more entries than its content holds, or a sample larger than the file.
bool overstatesTable(BoxReader& reader, const Box& box, qint64 fileSize) {
    std::uint32_t versionFlags = 0;
    if (!reader.u32(box.payload, versionFlags))
        return false;
    const std::uint32_t version = versionFlags >> 24;
    const std::uint32_t flags = versionFlags & 0xffffff;
    qint64 countAt = box.payload + 4;
    qint64 headerAfterCount = 0;
    double entryBytes = 0;
    switch (box.type) {
    case fourCC("stco"):
    case fourCC("stss"):
    case fourCC("stps"):
        entryBytes = 4;
        break;
    case fourCC("stts"):
    case fourCC("ctts"):
    case fourCC("co64"):
    case fourCC("dref"): // entries are boxes of at least 8 bytes
    case fourCC("keys"):
        entryBytes = 8;
        break;
    case fourCC("stsc"):
        entryBytes = 12;
        break;
    case fourCC("elst"):
        // Version 1 edit entries carry 64-bit duration and media time.
        entryBytes = version == 1 ? 20 : 12;
        break;
    case fourCC("sbgp"):
        // The count follows the grouping type, and in version 1 also a grouping type parameter.
        countAt += version == 1 ? 8 : 4;
        entryBytes = 8;
        break;
    case fourCC("stsz"): {
        std::uint32_t uniform = 0;
        if (!reader.u32(box.payload + 4, uniform))
            return false;
        if (sampleTooLarge(uniform, fileSize))
            return true;
        countAt += 4;
        // A nonzero uniform size means no per-sample table follows, so only that size is checked.
        entryBytes = uniform == 0 ? 4 : 0;
        break;
    }
    case fourCC("stz2"): {
        unsigned char fieldBits = 0;
        // The field size in bits sits after the version and flags and three reserved bytes; fields
        // of 4, 8 or 16 bits give 0.5, 1 or 2 bytes per entry.
        if (!reader.read(box.payload + 7, &fieldBits, 1))
            return false;
        countAt += 4;
        entryBytes = fieldBits / 8.0;
        break;
    }
    case fourCC("trun"):
        headerAfterCount = ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
        entryBytes = 4 * (((flags & 0x100) ? 1 : 0) + ((flags & 0x200) ? 1 : 0) + ((flags & 0x400) ? 1 : 0) +
                          ((flags & 0x800) ? 1 : 0));
        break;
    default:
        return false;
    }
    std::uint32_t count = 0;
    if (!reader.u32(countAt, count))
        return false;
    const qint64 entries = countAt + 4 + headerAfterCount;
    if (double(count) * entryBytes > double(box.end - entries))
        return true;
    if (box.type == fourCC("stsz") && entryBytes > 0)
        return listsTooLargeASample(reader, entries, box.end, count, 4, fileSize);
    if (box.type == fourCC("trun") && (flags & 0x200))
        return listsTooLargeASample(reader, entries + ((flags & 0x100) ? 4 : 0), box.end, count,
                                    qint64(entryBytes), fileSize);
    return false;
}

// The tables a sample table is checked for holding twice.
bool isSampleTable(FourCharCode type) {
    switch (type) {
    case fourCC("stts"):
    case fourCC("ctts"):
    case fourCC("stsc"):
    case fourCC("stsz"):
    case fourCC("stz2"):
    case fourCC("stco"):
    case fourCC("co64"):
    case fourCC("stss"):
    case fourCC("stps"):
        return true;
    default:
        return false;
    }
}

// Whether a table of the tree between `begin` and `end` claims more than it holds, or a sample table
// holds one of its tables twice (the demuxer keeps the first's memory and fails the second's).
bool damagedTables(BoxReader& reader, qint64 begin, qint64 end, qint64 fileSize, int depth) {
    bool found = false;
    std::vector<FourCharCode> tablesSeen;
    forEachChild(
        reader, begin, end,
        [&](const Box& box) {
            if (found || depth > maxDepth)
                return;
            if (isSampleTable(box.type)) {
                found = std::find(tablesSeen.begin(), tablesSeen.end(), box.type) != tablesSeen.end();
                tablesSeen.push_back(box.type);
            }
            if (found)
                return;
            switch (box.type) {
            case fourCC("moov"):
            case fourCC("trak"):
            case fourCC("mdia"):
            case fourCC("minf"):
            case fourCC("stbl"):
            case fourCC("edts"):
            case fourCC("dinf"):
            case fourCC("udta"):
            case fourCC("moof"):
            case fourCC("traf"):
                found = damagedTables(reader, box.payload, box.end, fileSize, depth + 1);
                break;
            case fourCC("meta"): {
                // An MPEG-4 'meta' is a full box; a QuickTime one has its children right away.
                std::uint32_t versionFlags = 1;
                reader.u32(box.payload, versionFlags);
                found = damagedTables(reader, box.payload + (versionFlags == 0 ? 4 : 0), box.end, fileSize,
                                      depth + 1);
                break;
            }
            default:
                found = overstatesTable(reader, box, fileSize);
                break;
            }
        },
        depth == 0 ? maxTopLevelBoxes : maxBoxesPerLevel);
    return found;
}

} // namespace

// Returns an empty result when the file cannot be opened. Sample ends are added up only after the
// whole top level is read, since 'trex' defaults and fragments may come in any order relative to
// the tracks.
MovBoxes scanMovBoxes(const QString& path) {
    MovBoxes out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    BoxReader reader(file);
    Walk walk;
    const qint64 size = file.size();
    forEachChild(
        reader, 0, size,
        [&](const Box& top) {
            if (top.type == fourCC("moof")) {
                out.isFragmented = true;
                forEachChild(reader, top.payload, top.end, [&](const Box& box) {
                    if (box.type == fourCC("traf"))
                        readTrackFragment(reader, box, walk);
                });
                return;
            }
            if (top.type != fourCC("moov"))
                return;
            forEachChild(reader, top.payload, top.end, [&](const Box& box) {
                if (box.type == fourCC("mvhd")) {
                    readMovieHeader(reader, box, out);
                } else if (box.type == fourCC("trak")) {
                    MovBoxes::Track track;
                    Box timeToSample;
                    walkTrack(reader, box, track, timeToSample, 1);
                    out.tracks.push_back(std::move(track));
                    // Pushed together with the track, so index t of walk.timeToSample belongs to
                    // out.tracks[t].
                    walk.timeToSample.push_back(timeToSample);
                } else if (box.type == fourCC("mvex")) {
                    readTrackExtends(reader, box, walk);
                }
            });
        },
        maxTopLevelBoxes);
    addUpSampleTimes(reader, walk, out);
    return out;
}

// Returns the first track with this ID, or nullptr when none has it.
const MovBoxes::Track* MovBoxes::track(std::uint32_t trackID) const {
    const auto it =
        std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.trackID == trackID; });
    return it == tracks.end() ? nullptr : &*it;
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

// A file that cannot be opened reports no damage. The file's size serves both as the walk's end
// and as the limit a sample size is compared with.
bool hasDamagedTables(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    BoxReader reader(file);
    return damagedTables(reader, 0, file.size(), file.size(), 0);
}
