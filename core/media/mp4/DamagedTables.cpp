#include "media/mp4/DamagedTables.h"

#include "media/mp4/BoxReader.h"

namespace {

using namespace movbox;

// The demuxer keeps a sample's size in 30 bits of its index.
constexpr std::uint64_t maxIndexedSample = (std::uint64_t(1) << 29) - 1;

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
        entryBytes = version == 1 ? 20 : 12;
        break;
    case fourCC("sbgp"):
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
        entryBytes = uniform == 0 ? 4 : 0;
        break;
    }
    case fourCC("stz2"): {
        unsigned char fieldBits = 0;
        if (!reader.read(box.payload + 7, &fieldBits, 1))
            return false;
        countAt += 4;
        entryBytes = fieldBits / 8.0;
        break;
    }
    case fourCC("senc"): // with subsamples, each entry counts them in at least 2 bytes
        entryBytes = (flags & 0x2) ? 2 : 0;
        break;
    case fourCC("saio"):
        countAt += (flags & 0x1) ? 8 : 0;
        entryBytes = version == 1 ? 8 : 4;
        break;
    case fourCC("saiz"): {
        countAt += (flags & 0x1) ? 8 : 0;
        unsigned char defaultSize = 0;
        if (!reader.read(countAt, &defaultSize, 1))
            return false;
        countAt += 1;
        entryBytes = defaultSize == 0 ? 1 : 0;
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

bool hasDamagedTables(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    BoxReader reader(file);
    return damagedTables(reader, 0, file.size(), file.size(), 0);
}
