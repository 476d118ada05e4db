/*
 * Parses an MP4 byte buffer into a flat list of boxes and applies random, structure-aware edits to
 * it for fuzzing. parse walks the box tree once per edit, so each mutation sees offsets that match
 * the current bytes, including those changed by an earlier edit in the same round. mutate picks
 * edits from a weighted table and appends a short note of each to `description`. Each edit either
 * rewrites bytes in place (sizes, counts, fields, times) or rebuilds the buffer (truncation,
 * swapping, repeating).
 */
#include "Mp4Mutator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

// Reads a big-endian 32-bit value; the caller must ensure that at + 4 does not pass the end of the
// buffer.
std::uint32_t read32(const Mp4Mutator::Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}

// Joins two big-endian words into a 64-bit value, high word first, as a box's 64-bit size and
// version-1 times are stored.
std::uint64_t read64(const Mp4Mutator::Bytes& b, std::size_t at) {
    return std::uint64_t(read32(b, at)) << 32 | read32(b, at + 4);
}

void write32(Mp4Mutator::Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 24);
    b[at + 1] = std::uint8_t(v >> 16);
    b[at + 2] = std::uint8_t(v >> 8);
    b[at + 3] = std::uint8_t(v);
}

// Boxes whose payload is nothing but child boxes, so their children begin right after the header.
bool isContainer(const std::string& type) {
    static const std::array<const char*, 16> types = {"moov", "trak", "mdia", "minf", "stbl", "edts",
                                                      "dinf", "udta", "mvex", "moof", "traf", "mfra",
                                                      "sinf", "schi", "wave", "tref"};
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; });
}

// Sample-entry types treated as audio, whose fixed fields before any child boxes are shorter than
// those of other entries.
bool isAudioEntry(const std::string& type) {
    static const std::array<const char*, 10> types = {"mp4a", "ac-3", "ec-3", "Opus", "fLaC",
                                                      "lpcm", "sowt", "twos", "ipcm", "alac"};
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; });
}

// How far past its header a box's children begin, after the fields that precede them; -1 for a box
// without children.
int childrenStart(const std::string& type, const std::string& parentType) {
    // Plain containers start children at once; "meta" skips its 4 version/flags bytes, and "stsd"
    // skips version/flags plus its entry count.
    if (isContainer(type))
        return 0;
    if (type == "meta")
        return 4;
    if (type == "stsd")
        return 8;
    // A sample entry inside stsd has its children after its fixed fields: 28 bytes for an audio
    // entry, 78 otherwise, which matches the length of a visual entry.
    if (parentType == "stsd")
        return isAudioEntry(type) ? 28 : 78;
    return -1;
}

// The offset of a table's 32-bit entry count within its payload, or -1 when the box has none.
int countField(const std::string& type) {
    // These tables keep their count right after the 4 version/flags bytes.
    static const std::array<const char*, 9> afterFlags = {"stts", "stsc", "stco", "co64", "stss",
                                                          "ctts", "elst", "dref", "stsd"};
    if (std::any_of(afterFlags.begin(), afterFlags.end(), [&](const char* t) { return type == t; }))
        return 4;
    // Here one further 32-bit field sits between the flags and the count, so the count is at 8.
    if (type == "stsz" || type == "stz2" || type == "sbgp")
        return 8;
    if (type == "trun")
        return 4;
    return -1;
}

void write64(Mp4Mutator::Bytes& b, std::size_t at, std::uint64_t v) {
    write32(b, at, std::uint32_t(v >> 32));
    write32(b, at + 4, std::uint32_t(v));
}

// A time or count field of a box: where it sits in the payload (past the size and type) and how wide
// it is, by the box's version.
struct TimeField {
    std::size_t offset;
    std::size_t width;
};

// The times and counts of the boxes that say when samples play and how long they last. For tables,
// the field of the first entry; `entryStride` steps to the others.
std::vector<TimeField> timeFields(const std::string& type, std::uint8_t version, std::size_t& entryStride) {
    // Offsets count from the version byte. Version 1 widens the times to 8 bytes, which moves
    // every field that follows.
    const bool v1 = version == 1;
    entryStride = 0;
    if (type == "mvhd" || type == "mdhd") // creation, modification, timescale, duration
        return v1 ? std::vector<TimeField>{{4, 8}, {24, 8}} : std::vector<TimeField>{{4, 4}, {16, 4}};
    if (type == "tkhd")
        return v1 ? std::vector<TimeField>{{28, 8}} : std::vector<TimeField>{{20, 4}};
    if (type == "mehd" || type == "tfdt")
        return {{4, v1 ? 8u : 4u}};
    if (type == "sidx") // earliest presentation time, first offset
        return v1 ? std::vector<TimeField>{{12, 8}, {20, 8}} : std::vector<TimeField>{{12, 4}, {16, 4}};
    if (type == "elst") { // segment duration and media time of each entry
        // An elst v0 entry holds a 4-byte duration, a 4-byte media time and 4 bytes of rate, 12 in
        // all; v1 widens the first two to 8, giving 20.
        entryStride = v1 ? 20 : 12;
        return {{8, v1 ? 8u : 4u}, {v1 ? 16u : 12u, v1 ? 8u : 4u}};
    }
    if (type == "stts" || type == "ctts") { // sample count and delta (or offset) of each entry
        entryStride = 8;
        return {{8, 4}, {12, 4}};
    }
    if (type == "trex") // default sample duration
        return {{12, 4}};
    return {};
}

// A value near a limit of a `width`-byte field, signed or not: where sums, gaps and products of a
// file's times overflow.
std::uint64_t nearLimit(std::size_t width, std::uint64_t pick) {
    // For example, with width 4 and pick = 0x12301, pick % 8 is 1 and small is 0x123 = 291, so the
    // result is 0xffffffff − 291 = 4294967004.
    const std::uint64_t top = width == 8 ? ~std::uint64_t(0) : 0xffffffffu;
    const std::uint64_t signedTop = top >> 1;
    const std::uint64_t small = pick >> 8 & 0xffff;
    switch (pick % 8) {
    case 0:
        return top;
    case 1:
        return top - small;
    case 2:
        return signedTop;
    case 3:
        return signedTop - small;
    case 4:
        return signedTop + 1; // the most negative value, read as signed
    case 5:
        return signedTop + 1 + small;
    case 6:
        // For width 4 this is 0xffffffff − 0x10000 + 1 = 0xffff0000. Read as signed it is −65536,
        // the kind of value a small negative difference yields.
        return (top - (std::uint64_t(1) << (width == 8 ? 32 : 16))) + 1; // minus 2^32 (or 2^16)
    default:
        return signedTop / 2 + small;
    }
}

void parseRange(const Mp4Mutator::Bytes& file, std::size_t begin, std::size_t end, int parent,
                std::vector<Mp4Mutator::Box>& boxes, int depth) {
    std::size_t pos = begin;
    // The depth and box-count caps bound the work on a nested or repetitive file. A range shorter
    // than a header ends the walk.
    while (pos + 8 <= end && depth < 12 && boxes.size() < 4096) {
        Mp4Mutator::Box box;
        box.offset = pos;
        box.size = read32(file, pos);
        box.type.assign(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        // Size 1 means a 64-bit size follows the type. The header then grows to 16 bytes, and
        // those bytes must lie inside the range.
        if (box.size == 1) {
            if (pos + 16 > end)
                return;
            box.size = read64(file, pos + 8);
            box.headerSize = 16;
        } else if (box.size == 0) {
            // Size 0 means the box runs to the end of its enclosing range.
            box.size = end - pos;
        }
        // A size that cannot hold its own header, or that runs past the range, ends the walk of
        // this whole range. Any siblings after it are dropped, but earlier boxes stay.
        if (box.size < box.headerSize || box.size > end - pos)
            return;
        box.parent = parent;
        const int index = int(boxes.size());
        // The box is pushed before its children are parsed, so its index is fixed and children can
        // append themselves to its list. Children therefore appear after their parent, in file
        // order.
        boxes.push_back(box);
        if (parent >= 0)
            boxes[std::size_t(parent)].children.push_back(index);
        const std::string parentType = parent >= 0 ? boxes[std::size_t(parent)].type : std::string();
        if (const int start = childrenStart(box.type, parentType); start >= 0) {
            const std::size_t from = pos + box.headerSize + std::size_t(start);
            // A box too small for the fixed fields before its children gets no children.
            if (from <= pos + box.size)
                parseRange(file, from, std::size_t(pos + box.size), index, boxes, depth + 1);
        }
        pos += std::size_t(box.size);
    }
}

} // namespace

std::vector<Mp4Mutator::Box> Mp4Mutator::parse(const Bytes& file) {
    std::vector<Box> boxes;
    // The whole buffer is parsed as the top-level range with no parent (-1).
    parseRange(file, 0, file.size(), -1, boxes, 0);
    return boxes;
}

void Mp4Mutator::mutate(Bytes& file, std::string& description) {
    using Mutation = bool (Mp4Mutator::*)(Bytes&, std::string&);
    // Box-aware edits are weighted up: they reach the parsers' corners that blind flips rarely do.
    static const std::array<Mutation, 12> mutations = {
        &Mp4Mutator::flipBytes,   &Mp4Mutator::flipBytes,     &Mp4Mutator::truncate,
        &Mp4Mutator::setBoxSize,  &Mp4Mutator::setTableCount, &Mp4Mutator::setTableCount,
        &Mp4Mutator::setBoxField, &Mp4Mutator::setBoxField,   &Mp4Mutator::swapSiblings,
        &Mp4Mutator::repeatBox,   &Mp4Mutator::setTimeField,  &Mp4Mutator::setTimeField,
    };
    // The number of edits is 1 + pick(3), and that many successful edits are sought.
    const std::size_t count = 1 + pick(3);
    // An edit that finds nothing to change returns false and does not count. Twenty tries bound
    // the loop when few edits apply, and an empty buffer stops it, because later edits would index
    // into it.
    for (std::size_t done = 0, tries = 0; done < count && tries < 20 && !file.empty(); ++tries) {
        if ((this->*mutations[pick(mutations.size())])(file, description))
            ++done;
    }
}

// Returns either a boundary value (0, 1, the unsigned and signed limits) or one derived from
// `current`. Derived values are roughly double or half of it, or the value shifted by pick(33) −
// 16.
std::uint32_t Mp4Mutator::interesting(std::uint32_t current) {
    switch (pick(8)) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 0xffffffffu;
    case 3:
        return 0x7fffffffu;
    case 4:
        return 0x80000000u;
    case 5:
        return current * 2 + 1;
    case 6:
        return current / 2;
    default:
        return current + std::uint32_t(pick(33)) - 16u; // a little off
    }
}

bool Mp4Mutator::flipBytes(Bytes& file, std::string& description) {
    // Most of what a parser reads sits in the index: aim there more often than not.
    const std::vector<Box> boxes = parse(file);
    const auto moov = std::find_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.type == "moov"; });
    const std::size_t n = 1 + pick(8);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = pick(file.size());
        // When a moov box exists, most of the byte positions are drawn inside it.
        if (moov != boxes.end() && pick(4) != 0)
            at = moov->offset + pick(std::size_t(moov->size));
        // Each byte either has one bit flipped or is replaced by a new value, chosen with equal
        // weight.
        if (pick(2) == 0)
            file[at] ^= std::uint8_t(1u << pick(8));
        else
            file[at] = std::uint8_t(pick(256));
    }
    description += "flip " + std::to_string(n) + " bytes; ";
    return true;
}

bool Mp4Mutator::truncate(Bytes& file, std::string& description) {
    // The new length is drawn from the current size, so the buffer never grows. It may end up
    // empty, which ends mutate's loop.
    const std::size_t length = pick(file.size());
    file.resize(length);
    description += "cut at " + std::to_string(length) + "; ";
    return true;
}

bool Mp4Mutator::setBoxSize(Bytes& file, std::string& description) {
    const std::vector<Box> boxes = parse(file);
    if (boxes.empty())
        return false;
    const Box& box = boxes[pick(boxes.size())];
    const std::uint32_t value = interesting(std::uint32_t(box.size));
    // Writes the 32-bit size word at the box's start, whatever its header form. A box with a
    // 64-bit size thus loses the marker value 1.
    write32(file, box.offset, value);
    description += "size of " + box.type + " = " + std::to_string(value) + "; ";
    return true;
}

bool Mp4Mutator::setTableCount(Bytes& file, std::string& description) {
    std::vector<Box> tables;
    for (const Box& box : parse(file)) {
        const int field = countField(box.type);
        // Only boxes whose payload holds the whole 4-byte count are eligible.
        if (field >= 0 && box.headerSize + std::size_t(field) + 4 <= box.size)
            tables.push_back(box);
    }
    if (tables.empty())
        return false;
    const Box& table = tables[pick(tables.size())];
    const std::size_t at = table.offset + table.headerSize + std::size_t(countField(table.type));
    const std::uint32_t value = interesting(read32(file, at));
    write32(file, at, value);
    description += "count of " + table.type + " = " + std::to_string(value) + "; ";
    return true;
}

bool Mp4Mutator::setBoxField(Bytes& file, std::string& description) {
    std::vector<Box> leaves;
    for (const Box& box : parse(file)) {
        // Leaves with at least 4 payload bytes, except mdat: media data is skipped in favour of
        // fields that parsers interpret.
        if (box.children.empty() && box.size >= box.headerSize + 4 && box.type != "mdat")
            leaves.push_back(box);
    }
    if (leaves.empty())
        return false;
    const Box& box = leaves[pick(leaves.size())];
    const std::size_t payload = std::size_t(box.size) - box.headerSize;
    // The start is drawn from the first payload − 3 positions, capped at 96. This keeps the 4-byte
    // write inside the box and near the fixed fields at its front.
    const std::size_t at = box.offset + box.headerSize + pick(std::min<std::size_t>(payload - 3, 96));
    const std::uint32_t value = interesting(read32(file, at));
    write32(file, at, value);
    description += "field of " + box.type + " at +" + std::to_string(at - box.offset) + " = " +
                   std::to_string(value) + "; ";
    return true;
}

bool Mp4Mutator::setTimeField(Bytes& file, std::string& description) {
    struct Candidate {
        Box box;
        TimeField field;
    };
    std::vector<Candidate> candidates;
    for (const Box& box : parse(file)) {
        if (box.size < box.headerSize + 4)
            continue;
        const std::size_t payload = box.offset + box.headerSize;
        const std::size_t end = box.offset + std::size_t(box.size);
        std::size_t stride = 0;
        // The version byte at the payload's start chooses the field layout of timeFields.
        for (TimeField field : timeFields(box.type, file[payload], stride)) {
            // A table's entries: the first, the last, or one between, as far as the box holds them.
            if (stride > 0 && payload + 8 <= end) {
                // The stated entry count is clamped to the entries that fit after the count. For
                // example, a v0 elst with 24 bytes of entries claiming 100 entries yields (24) /
                // 12 = 2.
                const std::size_t entries =
                    std::min<std::size_t>(read32(file, payload + 4), (end - payload - 8) / stride);
                if (entries == 0)
                    continue;
                field.offset += stride * pick(entries);
            }
            // Fields that would run past the box's end, as in a truncated or version-1 box too
            // short for its layout, are skipped.
            if (payload + field.offset + field.width <= end)
                candidates.push_back({box, field});
        }
    }
    if (candidates.empty())
        return false;
    const Candidate& c = candidates[pick(candidates.size())];
    const std::size_t at = c.box.offset + c.box.headerSize + c.field.offset;
    const std::uint64_t value = nearLimit(c.field.width, m_random());
    // The width of the field decides whether the value is written as 8 or 4 big-endian bytes.
    if (c.field.width == 8)
        write64(file, at, value);
    else
        write32(file, at, std::uint32_t(value));
    description += "time of " + c.box.type + " at +" + std::to_string(at - c.box.offset) + " = " +
                   std::to_string(value) + "; ";
    return true;
}

bool Mp4Mutator::swapSiblings(Bytes& file, std::string& description) {
    const std::vector<Box> boxes = parse(file);
    std::vector<std::vector<int>> families;
    std::vector<int> top;
    // A family is either the children of one box that has at least two, or the top-level boxes
    // when there are at least two of them.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].parent < 0)
            top.push_back(int(i));
        if (boxes[i].children.size() >= 2)
            families.push_back(boxes[i].children);
    }
    if (top.size() >= 2)
        families.push_back(top);
    if (families.empty())
        return false;
    const std::vector<int>& family = families[pick(families.size())];
    std::size_t a = pick(family.size());
    std::size_t b = pick(family.size());
    // Drawing the same box twice counts as a failed edit, and mutate retries.
    if (a == b)
        return false;
    // Siblings are stored in file order, so ordering the indices puts `first` before `second` in
    // the buffer, which the slicing below relies on.
    if (a > b)
        std::swap(a, b);
    const Box& first = boxes[std::size_t(family[a])];
    const Box& second = boxes[std::size_t(family[b])];
    const auto at = [&](std::size_t offset) { return file.begin() + std::ptrdiff_t(offset); };
    // The buffer is rebuilt as: prefix, second box, bytes between, first box, rest. Its total
    // length is unchanged, so enclosing sizes still add up.
    Bytes swapped(file.begin(), at(first.offset));
    swapped.insert(swapped.end(), at(second.offset), at(second.offset + std::size_t(second.size)));
    swapped.insert(swapped.end(), at(first.offset + std::size_t(first.size)), at(second.offset));
    swapped.insert(swapped.end(), at(first.offset), at(first.offset + std::size_t(first.size)));
    swapped.insert(swapped.end(), at(second.offset + std::size_t(second.size)), file.end());
    file = std::move(swapped);
    description += "swap " + first.type + " and " + second.type + "; ";
    return true;
}

bool Mp4Mutator::repeatBox(Bytes& file, std::string& description) {
    const std::vector<Box> boxes = parse(file);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Boxes up to 1 MiB qualify, which bounds how much one edit can grow the file.
        if (boxes[i].size <= 1 << 20)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return false;
    const std::size_t index = candidates[pick(candidates.size())];
    const Box& box = boxes[index];
    const std::size_t end = box.offset + std::size_t(box.size);
    const Bytes copy(file.begin() + std::ptrdiff_t(box.offset), file.begin() + std::ptrdiff_t(end));
    // The copy goes right after the original. Every ancestor starts at or before the box, so their
    // offsets in `boxes` still point at their headers.
    file.insert(file.begin() + std::ptrdiff_t(end), copy.begin(), copy.end());
    // Usually the boxes around it grow to hold the copy; sometimes they are left to contradict it.
    const bool grow = pick(4) != 0;
    if (grow) {
        // Walks up every ancestor. Only ancestors with the 32-bit size form are resized; ancestors
        // with a 64-bit size keep their old size.
        for (int p = box.parent; p >= 0; p = boxes[std::size_t(p)].parent) {
            const Box& parent = boxes[std::size_t(p)];
            if (parent.headerSize == 8)
                write32(file, parent.offset, std::uint32_t(parent.size + copy.size()));
        }
    }
    description += "repeat " + box.type + (grow ? "" : " (parents not grown)") + "; ";
    return true;
}
