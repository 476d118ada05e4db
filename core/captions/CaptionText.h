#pragma once

#include "media/framework/TimeMap.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace captions {

// A caption file's text as 16-bit units, whatever its encoding: UTF-16 (told by its byte-order mark)
// as its code units, every other encoding (UTF-8, Latin-1, Windows-1252, …) one unit per byte. The
// times of every caption format are ASCII digits and punctuation, the same units in all of these, so
// they are found and rewritten without decoding the rest, and every other byte is written back exactly
// as it was read: the text, its encoding, its byte-order mark and its line endings.
class CaptionText {
public:
    // Throws StrelError when the bytes are no text (a NUL where text has none).
    explicit CaptionText(const QByteArray& bytes);

    const std::u16string& units() const { return m_units; }
    // `units`, encoded as the file was.
    QByteArray bytes(const std::u16string& units) const;

    struct Line {
        std::size_t begin; // the first unit
        std::size_t end;   // past the last, before the line ending (LF, CR LF or CR)
    };
    const std::vector<Line>& lines() const { return m_lines; }
    std::u16string_view line(std::size_t index) const;
    // Where the first line begins: past the byte-order mark, when there is one.
    std::size_t textBegin() const { return m_textBegin; }

    // A line's units as readable text for a message: UTF-16 or UTF-8, else Latin-1.
    QString readable(std::size_t index) const;

private:
    enum class Encoding { Bytes, Utf16LE, Utf16BE };

    std::u16string m_units;
    Encoding m_encoding = Encoding::Bytes;
    QByteArray m_oddByte; // a UTF-16 file's last byte, when it has an odd number of them
    std::size_t m_textBegin = 0;
    std::vector<Line> m_lines;
};

// How a time is written, so that its new value is written the same way: the digits of each field as
// written (more only when the value needs them), the mark before the fraction ("," in SubRip, "." in
// the others) and the fraction's digits, which are the time's precision.
struct TimeForm {
    int hourDigits = 0; // 0: no hours field ("mm:ss.ttt"); one is added from an hour on
    int minuteDigits = 2;
    int secondDigits = 2;
    char16_t fractionMark = u'.';
    int fractionDigits = 3;

    // One step of the written precision, as a count per second: 1000 for milliseconds.
    WideInt unitsPerSecond() const;
};

struct ParsedTime {
    std::size_t begin; // the first unit read
    std::size_t end;   // past the last
    ExactTime time;
    TimeForm form;
};

// A time written as [hours:]minutes:seconds[(.|,)fraction] at `at` in `text`, each field of 1 to 9
// digits; nothing when there is none there. Fields are not range-checked: "00:00:75,000" reads as
// 75 s, as players read it.
std::optional<ParsedTime> parseTime(std::u16string_view text, std::size_t at);

// `time` in `form`, rounded half away from zero to its precision.
std::u16string formatTime(const ExactTime& time, const TimeForm& form);

} // namespace captions
