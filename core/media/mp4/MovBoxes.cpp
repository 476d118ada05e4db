/*
 * Reads an MP4/MOV file's box tree once and fills a MovBoxes with the movie header, each track's
 * header fields and sample entries, and a per-track sample end time. The top-level walk handles
 * 'moov' (movie header, tracks through walkTrack, 'trex' defaults from 'mvex') and each 'moof'
 * fragment's 'traf' boxes. It collects its side data in a Walk whose timeToSample list is pushed
 * together with out.tracks, so the two share indexes. Only after the whole walk does
 * addUpSampleTimes combine each track's 'stts' total with the fragments that name its track ID.
 */
#include "media/mp4/MovBoxes.h"

#include "media/mp4/BoxReader.h"

#include <QFile>

#include <algorithm>

namespace {

using namespace movbox;

// Caps the 'stsd' entries read, so a damaged count of billions still reads at most 64 entry
// headers.
constexpr std::uint32_t maxSampleEntries = 64;

// Fields are set only when every read succeeds; otherwise hasMovieHeader stays false and the
// defaults remain.
void readMovieHeader(BoxReader& reader, const Box& box, MovBoxes& out) {
    std::uint32_t versionFlags = 0;
    if (!reader.u32(box.payload, versionFlags))
        return;
    // Version 1 has 64-bit creation and modification times, moving timescale to +20 and duration
    // to +24. Any other version is read with the version 0 layout at +12 and +16.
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

// The 'stsd' payload is version and flags, then the entry count at +4, then entry boxes from +8.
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

struct Walk {
    // A track without 'stts' keeps a default Box, whose end is not past its payload, so
    // timeToSampleTotal gives 0 for it.
    std::vector<Box> timeToSample;                                      // per track of the result, 'stts'
    std::vector<std::pair<std::uint32_t, std::uint32_t>> trackDefaults; // track ID, sample duration
    std::vector<Fragment> fragments;
};

void readMediaHeader(BoxReader& reader, const Box& box, MovBoxes::Track& track) {
    std::uint32_t versionFlags = 0;
    // The timescale is at +20 after 64-bit times in version 1, else at +12; it stays 0 when
    // unreadable.
    if (reader.u32(box.payload, versionFlags))
        reader.u32(box.payload + ((versionFlags >> 24) == 1 ? 20 : 12), track.timescale);
}

// Recurses through 'mdia', 'minf' and 'stbl' with the same Track and Box, so a later 'tkhd',
// 'mdhd', 'hdlr' or 'stts' overwrites an earlier one.
void walkTrack(BoxReader& reader, const Box& parent, MovBoxes::Track& track, Box& timeToSample, int depth) {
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
        case fourCC("mdhd"):
            readMediaHeader(reader, box, track);
            break;
        case fourCC("hdlr"):
            // After version, flags and a 4-byte pre_defined field, the handler type sits at +8.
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

// Sums count times delta over the entries, with the claimed entry count cut to what the table
// holds. For entries (100, 512) and (1, 300) the total is 51500. A table larger than
// maxTableBytes, or shorter than 8 bytes, gives 0.
std::uint64_t timeToSampleTotal(BoxReader& reader, const Box& stts) {
    std::vector<unsigned char> data;
    if (stts.end <= stts.payload || !reader.table(stts.payload, stts.end, data) || data.size() < 8)
        return 0;
    const std::uint64_t entries = std::min<std::uint64_t>(bigEndian32(&data[4]), (data.size() - 8) / 8);
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < entries; ++i)
        total = clampedAdd(total, clampedMul(bigEndian32(&data[8 + 8 * i]), bigEndian32(&data[12 + 8 * i])));
    return total;
}

// In 'trex' the track ID is at +4 and the default sample duration at +12. Duplicate IDs are all
// kept, and addUpSampleTimes uses the last one.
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
    // Run durations add to those of earlier runs of the same fragment.
    std::vector<unsigned char> data;
    if (!reader.table(trun.payload, trun.end, data) || data.size() < 8)
        return;
    const std::uint32_t flags = bigEndian32(&data[0]) & 0xffffff;
    const std::uint64_t count = bigEndian32(&data[4]);
    // Flags 0x1 (data offset) and 0x4 (first sample flags) each put 4 bytes before the entries.
    std::size_t offset = 8 + ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
    if (!(flags & 0x100)) {
        fragment.unstatedSamples = clampedAdd(fragment.unstatedSamples, count);
        return;
    }
    // Each entry holds 4 bytes for duration, then optionally size (0x200), flags (0x400) and
    // composition offset (0x800). Duration comes first, so flags 0x300 give 8-byte entries with
    // the duration at each entry's start.
    const std::size_t entrySize = 4 * std::size_t(1 + ((flags & 0x200) ? 1 : 0) + ((flags & 0x400) ? 1 : 0) +
                                                  ((flags & 0x800) ? 1 : 0));
    // A count larger than the table stops at the table's end.
    for (std::uint64_t i = 0; i < count && offset + 4 <= data.size(); ++i, offset += entrySize)
        fragment.statedDuration = clampedAdd(fragment.statedDuration, bigEndian32(&data[offset]));
}

void readTrackFragment(BoxReader& reader, const Box& traf, Walk& walk) {
    // One Fragment is recorded per 'traf', even without a readable 'tfhd', in which case its track
    // ID stays 0.
    Fragment fragment;
    forEachChild(reader, traf.payload, traf.end, [&](const Box& box) {
        switch (box.type) {
        case fourCC("tfhd"): {
            std::uint32_t flags = 0;
            if (!reader.u32(box.payload, flags) || !reader.u32(box.payload + 4, fragment.trackID))
                break;
            // The base data offset (0x1, 8 bytes) and sample description index (0x2, 4 bytes) come
            // before the default duration (0x8).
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
    walk.fragments.push_back(fragment);
}

// Where each track's samples end: its own sample table, then fragment after fragment, each starting at
// its stated decode time or else where the one before ended.
void addUpSampleTimes(BoxReader& reader, const Walk& walk, MovBoxes& out) {
    // Fragments are applied in file order. With an 'stts' total of 1000, a fragment without 'tfdt'
    // holding 10 unstated samples of default 512 ends at 6120. A following fragment with base time
    // 3000 and 500 stated ends at 3500, and sampleEnd stays 6120.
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
            // The fragment's own 'tfhd' default wins over 'trex'. With neither, unstated samples
            // add nothing.
            const std::uint64_t fallback = f.hasDefaultDuration ? f.defaultDuration : trackDefault;
            end = clampedAdd(clampedAdd(f.hasBaseTime ? f.baseTime : end, f.statedDuration),
                             clampedMul(f.unstatedSamples, fallback));
            // The maximum keeps a fragment whose base time goes back from pulling the end earlier.
            track.sampleEnd = std::max(track.sampleEnd, end);
        }
    }
}

} // namespace

MovBoxes scanMovBoxes(const QString& path) {
    MovBoxes out;
    QFile file(path);
    // A file that cannot be opened yields an empty MovBoxes.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    BoxReader reader(file);
    Walk walk;
    const qint64 size = file.size();
    forEachChild(
        reader, 0, size,
        [&](const Box& top) {
            // Fragments are recorded whether they come before or after 'moov'. Their track IDs are
            // matched only in addUpSampleTimes.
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
                    walk.timeToSample.push_back(timeToSample);
                } else if (box.type == fourCC("mvex")) {
                    readTrackExtends(reader, box, walk);
                }
            });
        },
        maxTopLevelBoxes);
    // This runs after the whole walk because 'trex' defaults and fragments may be read after the
    // track boxes they apply to.
    addUpSampleTimes(reader, walk, out);
    return out;
}

// Returns the first track with the ID, or null. The pointer points into tracks and is valid only
// while that vector is unchanged.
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
