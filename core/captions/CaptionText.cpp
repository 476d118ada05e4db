/*
 * Holds a caption file as 16-bit units with the bounds of its lines, so times can be found,
 * rewritten and the rest given back byte for byte. A file with a UTF-16 byte order mark is decoded
 * into code units; any other file keeps one unit per byte, so UTF-8 and other byte encodings come
 * back unchanged when only ASCII times are replaced. bytes() reverses whichever mapping was used.
 * parseTime() reads a time together with the form it was written in, and formatTime() writes a new
 * time in that same form.
 */
#include "captions/CaptionText.h"

#include "StrelError.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>

namespace captions {

namespace {

// Nine digits at most per field keep every value and unitsPerSecond() below 10^9.
constexpr int maxFieldDigits = 9;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The digits at `at`: their count (0 when there are none, or too many to be a time's) and value.
std::pair<int, WideInt> digitsAt(std::u16string_view text, std::size_t at) {
    int count = 0;
    WideInt value = 0;
    while (at + std::size_t(count) < text.size() && isDigit(text[at + std::size_t(count)])) {
        value = value * 10 + (text[at + std::size_t(count)] - u'0');
        // A run longer than nine digits counts as no number at all, not as a shortened one.
        if (++count > maxFieldDigits)
            return {0, 0};
    }
    return {count, value};
}

void appendPadded(std::u16string& out, WideInt value, int digits) {
    std::u16string written;
    do {
        // Digits are built from the least significant one up; the do-while writes 0 as "0".
        written.insert(written.begin(), char16_t(u'0' + int(value % 10)));
        value /= 10;
    } while (value > 0);
    // Padding only widens: a longer value is written whole, e.g. 123 hours in a one-digit hour
    // form gives "123".
    if (int(written.size()) < digits)
        out.append(std::size_t(digits) - written.size(), u'0');
    out += written;
}

} // namespace

CaptionText::CaptionText(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = std::size_t(bytes.size());
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        m_encoding = data[0] == 0xFF ? Encoding::Utf16LE : Encoding::Utf16BE;
        // For little-endian, the high byte of each pair is the second one.
        const int high = m_encoding == Encoding::Utf16LE ? 1 : 0;
        m_units.reserve(size / 2);
        for (std::size_t i = 0; i + 1 < size; i += 2)
            m_units.push_back(char16_t(data[i + std::size_t(high)] << 8 | data[i + std::size_t(1 - high)]));
        // A trailing odd byte cannot form a unit; it is kept and added back last by bytes().
        if (size % 2 != 0)
            m_oddByte = bytes.right(1);
        // The byte order mark stays as unit 0, so bytes() writes it back, but the first line
        // starts after it.
        m_textBegin = 1;
    } else {
        // Any other content keeps one unit per byte, each 0 to 255.
        m_units.assign(data, data + size);
        // Lines start after a UTF-8 mark, so a first line of "WEBVTT" is still matched.
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            m_textBegin = 3;
    }
    // A zero unit means binary data; in UTF-16 that is a zero code unit, not a single zero byte.
    if (std::find(m_units.begin(), m_units.end(), u'\0') != m_units.end())
        throw StrelError(
            QCoreApplication::translate("Captions", "This is not a caption file: it holds binary data."));

    std::size_t begin = m_textBegin;
    for (std::size_t i = begin; i < m_units.size(); ++i) {
        if (m_units[i] != u'\n' && m_units[i] != u'\r')
            continue;
        m_lines.push_back(Line{begin, i});
        // A \r\n pair ends one line, not two with an empty line between.
        if (m_units[i] == u'\r' && i + 1 < m_units.size() && m_units[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    // A last line without a terminator still counts; a trailing terminator adds no empty line.
    if (begin < m_units.size())
        m_lines.push_back(Line{begin, m_units.size()});
}

QByteArray CaptionText::bytes(const std::u16string& units) const {
    if (m_encoding == Encoding::Bytes) {
        QByteArray out(qsizetype(units.size()), Qt::Uninitialized);
        // Each unit came from one byte and new times are ASCII, so narrowing gives the bytes back.
        std::transform(units.begin(), units.end(), out.begin(), [](char16_t u) { return char(u); });
        return out;
    }
    QByteArray out;
    out.reserve(qsizetype(units.size() * 2) + m_oddByte.size());
    for (const char16_t u : units) {
        const char high = char(u >> 8);
        const char low = char(u & 0xFF);
        if (m_encoding == Encoding::Utf16LE)
            out.append(low).append(high);
        else
            out.append(high).append(low);
    }
    return out + m_oddByte;
}

std::u16string_view CaptionText::line(std::size_t index) const {
    const Line& l = m_lines[index];
    return std::u16string_view(m_units).substr(l.begin, l.end - l.begin);
}

QString CaptionText::readable(std::size_t index) const {
    const std::u16string_view units = line(index);
    if (m_encoding != Encoding::Bytes)
        return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    QByteArray raw(qsizetype(units.size()), Qt::Uninitialized);
    std::transform(units.begin(), units.end(), raw.begin(), [](char16_t u) { return char(u); });
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(raw);
    // A line that is not valid UTF-8 is shown as Latin-1, so the message still shows its text.
    return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

WideInt TimeForm::unitsPerSecond() const {
    WideInt units = 1;
    // 10^fractionDigits: three digits give 1000 units a second, none gives 1.
    for (int i = 0; i < fractionDigits; ++i)
        units *= 10;
    return units;
}

std::optional<ParsedTime> parseTime(std::u16string_view text, std::size_t at) {
    // Two or three fields of digits joined by colons, then perhaps a fraction.
    std::pair<int, WideInt> fields[3];
    int count = 0;
    std::size_t p = at;
    while (count < 3) {
        fields[count] = digitsAt(text, p);
        if (fields[count].first == 0)
            return std::nullopt;
        p += std::size_t(fields[count++].first);
        // The loop stops after a third field, so "1:2:3:4" reads as 1:2:3 and ends at the third
        // colon.
        if (count == 3 || p >= text.size() || text[p] != u':')
            break;
        ++p;
    }
    // A single field such as "42" is not a time.
    if (count < 2)
        return std::nullopt;
    ParsedTime parsed{at, p, {}, {}};
    TimeForm& form = parsed.form;
    const auto [hours, minutes, seconds] =
        count == 3 ? std::tuple{fields[0], fields[1], fields[2]}
                   : std::tuple{std::pair<int, WideInt>{0, 0}, fields[0], fields[1]};
    form.hourDigits = hours.first;
    form.minuteDigits = minutes.first;
    form.secondDigits = seconds.first;
    WideInt fraction = 0;
    form.fractionDigits = 0;
    // A fraction needs a digit after its mark, so "00:05." ends before the dot.
    if (p + 1 < text.size() && (text[p] == u'.' || text[p] == u',') && isDigit(text[p + 1])) {
        form.fractionMark = text[p];
        const auto [digits, value] = digitsAt(text, p + 1);
        // Reached only when the fraction has more than nine digits.
        if (digits == 0)
            return std::nullopt;
        form.fractionDigits = digits;
        fraction = value;
        parsed.end = p + 1 + std::size_t(digits);
    }
    const WideInt units = form.unitsPerSecond();
    // E.g. "01:02:03,500": units 1000 and ((1*60+2)*60+3)*1000+500 = 3723500, so 3723500/1000 s.
    parsed.time =
        ExactTime::of(((hours.second * 60 + minutes.second) * 60 + seconds.second) * units + fraction, units);
    return parsed;
}

std::u16string formatTime(const ExactTime& time, const TimeForm& form) {
    const WideInt units = form.unitsPerSecond();
    // Times before zero are written as zero.
    const WideInt total = std::max<WideInt>(time.roundedTo(units), 0);
    const WideInt seconds = total / units;
    // E.g. 3723.5 s in the form h:mm:ss.cc: units 100, total 372350, seconds 3723, hours 1,
    // written "1:02:03.50".
    const WideInt hours = seconds / 3600;
    std::u16string out;
    if (form.hourDigits > 0 || hours > 0) {
        // A form without hours gains them as WebVTT writes them: two digits at least.
        appendPadded(out, hours, form.hourDigits > 0 ? form.hourDigits : 2);
        out += u':';
    }
    // Minutes wrap at 60 because hours are written as soon as the time reaches an hour.
    appendPadded(out, seconds / 60 % 60, form.minuteDigits);
    out += u':';
    appendPadded(out, seconds % 60, form.secondDigits);
    if (form.fractionDigits > 0) {
        out += form.fractionMark;
        appendPadded(out, total % units, form.fractionDigits);
    }
    return out;
}

} // namespace captions
