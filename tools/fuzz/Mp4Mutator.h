#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Mutations of MP4 and QuickTime files for the fuzz driver: blind ones (bytes flipped, the file cut
// short) and ones that know the box tree (a box's size or a table's entry count set to 0, 1, huge or
// a little off, a field of a box overwritten, a 32- or 64-bit time or count set near its limits,
// sibling boxes swapped, a box repeated).
class Mp4Mutator {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit Mp4Mutator(std::uint64_t seed)
        : m_random(seed) {}

    // Applies one to three mutations to `file`; `description` says which, for a report.
    void mutate(Bytes& file, std::string& description);

    // One box of the tree as found in a file; children are indices into the same list.
    struct Box {
        std::size_t offset = 0;     // of the size field
        std::size_t headerSize = 8; // 16 with a 64-bit size
        std::uint64_t size = 0;
        std::string type;
        int parent = -1;
        std::vector<int> children;
    };
    // The boxes of `file`, parents before children. Stops quietly where the file stops making sense.
    static std::vector<Box> parse(const Bytes& file);

private:
    bool flipBytes(Bytes& file, std::string& description);
    bool truncate(Bytes& file, std::string& description);
    bool setBoxSize(Bytes& file, std::string& description);
    bool setTableCount(Bytes& file, std::string& description);
    bool setBoxField(Bytes& file, std::string& description);
    bool setTimeField(Bytes& file, std::string& description);
    bool swapSiblings(Bytes& file, std::string& description);
    bool repeatBox(Bytes& file, std::string& description);

    std::uint32_t interesting(std::uint32_t current);
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

    std::mt19937_64 m_random;
};
