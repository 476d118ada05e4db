#include "captions/CaptionRetiming.h"

#include "StrelError.h"
#include "captions/CaptionText.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <string_view>

namespace captions {

namespace {

using View = std::u16string_view;

constexpr View arrow = u"-->";

// A time of the file: where it is written, what it says, and how to write its new value.
struct Field {
    std::size_t begin;
    std::size_t end;
    ExactTime time;
    TimeForm form;
    std::optional<ExactTime> notBefore; // a cue's end: its start
};

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::size_t skipBlanks(View line, std::size_t at) {
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at;
}

View trimmed(View text) {
    const std::size_t first = skipBlanks(text, 0);
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Whether `text` begins with the ASCII `word`, letters in any case.
bool startsWith(View text, std::string_view word) {
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char w, char16_t t) { return folded(char16_t(w)) == folded(t); });
}

bool equals(View text, std::string_view word) {
    return text.size() == word.size() && startsWith(text, word);
}

// "WEBVTT", alone or followed by a blank and anything.
bool isWebVTTSignature(View line) {
    return startsWith(line, "WEBVTT") && (line.size() == 6 || isBlank(line[6]));
}

[[noreturn]] void brokenTime(const CaptionText& text, std::size_t line) {
    QString shown = text.readable(line).trimmed();
    const bool showable =
        shown.size() <= 80 && std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.isPrint(); });
    throw StrelError(
        showable ? QCoreApplication::translate("Captions", "Line %1 has a time that cannot be read: “%2”.")
                       .arg(line + 1)
                       .arg(shown)
                 : QCoreApplication::translate("Captions", "Line %1 has a time that cannot be read.")
                       .arg(line + 1));
}

// "start --> end", then nothing or blanks and whatever follows them (SubRip's coordinates, WebVTT's
// cue settings).
std::optional<std::pair<ParsedTime, ParsedTime>> parseTiming(View line) {
    const auto start = parseTime(line, skipBlanks(line, 0));
    if (!start)
        return std::nullopt;
    const std::size_t at = skipBlanks(line, start->end);
    if (line.substr(at, arrow.size()) != arrow)
        return std::nullopt;
    const auto end = parseTime(line, skipBlanks(line, at + arrow.size()));
    if (!end || (end->end < line.size() && !isBlank(line[end->end])))
        return std::nullopt;
    return std::pair{*start, *end};
}

class Scanner {
public:
    explicit Scanner(const CaptionText& text)
        : m_text(text) {}

    std::vector<Field> fields;

    void subRip();
    void webVTT();
    void subStation();

private:
    void addTiming(std::size_t line, const std::pair<ParsedTime, ParsedTime>& timing);
    Field& add(std::size_t line, const ParsedTime& time);
    void webVTTBlock(std::size_t& line, bool inHeader);
    void webVTTTimestamps(std::size_t line);
    void subStationEvent(std::size_t line, std::size_t valueAt, int startField, int endField);

    const CaptionText& m_text;
};

Field& Scanner::add(std::size_t line, const ParsedTime& time) {
    const std::size_t offset = m_text.lines()[line].begin;
    fields.push_back(Field{offset + time.begin, offset + time.end, time.time, time.form, std::nullopt});
    return fields.back();
}

void Scanner::addTiming(std::size_t line, const std::pair<ParsedTime, ParsedTime>& timing) {
    add(line, timing.first);
    add(line, timing.second).notBefore = timing.first.time;
}

// Every line of the form "start --> end" is a cue's timing, as players read SubRip: the numbers and
// blank lines around them are often not quite right in files found in the wild, the timings are.
void Scanner::subRip() {
    for (std::size_t i = 0; i < m_text.lines().size(); ++i) {
        const View line = m_text.line(i);
        if (line.find(arrow) == View::npos)
            continue;
        if (const auto timing = parseTiming(line)) {
            addTiming(i, *timing);
            continue;
        }
        // Words around an arrow are a line of text; digits are a timing gone wrong.
        const std::size_t first = skipBlanks(line, 0);
        if (first < line.size() && isDigit(line[first]))
            brokenTime(m_text, i);
    }
    if (fields.empty())
        throw StrelError(QCoreApplication::translate(
            "Captions", "This is not a SubRip file: no caption times were found in it."));
}

// The blocks of a WebVTT file, found as browsers find them: a block ends at a blank line, or at a line
// with an arrow that cannot be its own timing (which then begins the next block); a block's timing is
// its first line, or its second after an identifier. Notes, STYLE and REGION blocks have none.
void Scanner::webVTT() {
    const auto& lines = m_text.lines();
    const View signature = lines.empty() ? View() : m_text.line(0);
    if (!isWebVTTSignature(signature))
        throw StrelError(QCoreApplication::translate(
            "Captions", "This is not a WebVTT file: it does not begin with WEBVTT."));
    std::size_t i = 1;
    webVTTBlock(i, true);
    while (i < lines.size()) {
        if (m_text.line(i).empty())
            ++i;
        else
            webVTTBlock(i, false);
    }
}

void Scanner::webVTTBlock(std::size_t& i, bool inHeader) {
    int count = 0;
    bool seenArrow = false;
    for (; i < m_text.lines().size(); ++i) {
        const View line = m_text.line(i);
        ++count;
        if (line.find(arrow) != View::npos) {
            if (inHeader || !(count == 1 || (count == 2 && !seenArrow)))
                return; // the next block begins here
            seenArrow = true;
            const auto timing = parseTiming(line);
            if (!timing)
                brokenTime(m_text, i);
            addTiming(i, *timing);
            continue;
        }
        if (line.empty())
            return;
        if (seenArrow)
            webVTTTimestamps(i);
    }
}

// The timestamps inside a cue's text ("<00:01:02.500>"), which time its words karaoke-style.
void Scanner::webVTTTimestamps(std::size_t i) {
    const View line = m_text.line(i);
    for (std::size_t at = line.find(u'<'); at != View::npos; at = line.find(u'<', at + 1)) {
        const auto time = parseTime(line, at + 1);
        if (time && time->end < line.size() && line[time->end] == u'>')
            add(i, *time);
    }
}

// SSA and ASS: the events of the [Events] section, whose Format line says which comma-separated
// fields are the start and the end (the second and third when there is none).
void Scanner::subStation() {
    bool inEvents = false;
    bool sawEvents = false;
    int startField = 1;
    int endField = 2;
    for (std::size_t i = 0; i < m_text.lines().size(); ++i) {
        const View line = m_text.line(i);
        const View content = trimmed(line);
        if (content.size() >= 2 && content.front() == u'[' && content.back() == u']') {
            inEvents = equals(content, "[Events]");
            sawEvents = sawEvents || inEvents;
            continue;
        }
        const std::size_t colon = line.find(u':');
        if (!inEvents || colon == View::npos)
            continue;
        const View key = trimmed(line.substr(0, colon));
        if (equals(key, "Format")) {
            startField = endField = -1;
            std::size_t from = colon + 1;
            for (int field = 0; from <= line.size(); ++field) {
                const std::size_t comma = std::min(line.find(u',', from), line.size());
                const View name = trimmed(line.substr(from, comma - from));
                startField = equals(name, "Start") ? field : startField;
                endField = equals(name, "End") ? field : endField;
                from = comma + 1;
            }
            if (startField < 0 || endField < 0)
                throw StrelError(
                    QCoreApplication::translate(
                        "Captions", "Line %1 names the fields of the events without their Start and End.")
                        .arg(i + 1));
        } else if (equals(key, "Dialogue") || equals(key, "Comment") || equals(key, "Picture") ||
                   equals(key, "Sound") || equals(key, "Movie") || equals(key, "Command")) {
            subStationEvent(i, colon + 1, startField, endField);
        }
    }
    if (!sawEvents)
        throw StrelError(QCoreApplication::translate(
            "Captions", "This is not an SSA or ASS file: it has no [Events] section."));
}

void Scanner::subStationEvent(std::size_t i, std::size_t valueAt, int startField, int endField) {
    const View line = m_text.line(i);
    std::optional<ParsedTime> start;
    std::optional<ParsedTime> end;
    std::size_t from = valueAt;
    for (int field = 0; field <= std::max(startField, endField); ++field) {
        if (from > line.size())
            brokenTime(m_text, i); // fewer fields than the times need
        const std::size_t comma = std::min(line.find(u',', from), line.size());
        if (field == startField || field == endField) {
            const std::size_t at = skipBlanks(line, from);
            const auto time = parseTime(line, at);
            if (!time || skipBlanks(line, time->end) != comma)
                brokenTime(m_text, i);
            (field == startField ? start : end) = time;
        }
        from = comma + 1;
    }
    // In the order they are written, which the Format line chooses.
    const bool startFirst = start->begin < end->begin;
    add(i, startFirst ? *start : *end);
    add(i, startFirst ? *end : *start);
    fields[fields.size() - (startFirst ? 1 : 2)].notBefore = start->time;
}

// The format a file declares in its first line, whatever its name says.
std::optional<CaptionFormat> declaredFormat(const CaptionText& text) {
    for (std::size_t i = 0; i < text.lines().size(); ++i) {
        const View line = trimmed(text.line(i));
        if (line.empty())
            continue;
        if (i == 0 && isWebVTTSignature(text.line(0)))
            return CaptionFormat::WebVTT;
        if (equals(line, "[Script Info]"))
            return CaptionFormat::SubStationAlpha;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<CaptionFormat> formatOfName(const QString& fileName) {
    return formatOfExtension(QFileInfo(fileName).suffix());
}

QByteArray retimeCaptions(const QByteArray& content, CaptionFormat format, const TimeMap& map) {
    const CaptionText text(content);
    Scanner scanner(text);
    switch (declaredFormat(text).value_or(format)) {
    case CaptionFormat::SubRip:
        scanner.subRip();
        break;
    case CaptionFormat::WebVTT:
        scanner.webVTT();
        break;
    case CaptionFormat::SubStationAlpha:
        scanner.subStation();
        break;
    }

    const std::u16string& units = text.units();
    std::u16string out;
    out.reserve(units.size() + units.size() / 8);
    std::size_t copied = 0;
    for (const Field& field : scanner.fields) {
        out.append(units, copied, field.begin - copied);
        // The map never runs backwards, so a cue that ends after it begins still does once retimed.
        const ExactTime source = field.notBefore ? std::max(field.time, *field.notBefore) : field.time;
        out += formatTime(map.saved(source), field.form);
        copied = field.end;
    }
    out.append(units, copied);
    return text.bytes(out);
}

} // namespace captions
