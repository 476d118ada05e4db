/*
 * Turns a RetimeBatch's events into terminal output in one of three modes. handle() is the batch's
 * observer: it prints the lines that stay through printLine(), which first erases the redrawn
 * block, and then calls redraw() to paint the overall line and a line per running file beneath
 * them. In Terminal mode a ticker also calls redraw() every 250 ms, so the time left moves on
 * between events. m_drawnLines holds the height of the block now shown, so clearBlock() can wipe
 * it before anything else is printed.
 */
#include "BatchReport.h"

#include "FailureLine.h"
#include "retime/RetimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int tickMilliseconds = 250;

// The width of the standard output's terminal in cells; 80 when the output is not a terminal or
// reports a width of zero.
int terminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// Cuts `text` to `columns` terminal cells, so that no line of the redrawn block wraps: a wrapped
// line would leave a copy of itself behind at every redraw.
QString fitted(const QString& text, int columns) {
    QString out;
    int used = 0;
    // Walks code points rather than UTF-16 units, so a character outside the basic plane is
    // measured once, by its own wcwidth.
    for (const char32_t c : text.toUcs4()) {
        int w = ::wcwidth(wchar_t(c));
        if (w < 0)
            w = 1; // not printable in this locale: shown as a replacement character

        // Stops at the first character that does not fit, even if a narrower one after it would:
        // with 5 of 6 cells used, a 2-cell character ends the line at 5.
        if (used + w > columns)
            break;
        used += w;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString bar(double fraction, int width) {
    // Rounds the filled part down and clamps the fraction, so the bar is always width + 2
    // characters: 0.5 of 24 gives 12 '#' and 12 '-'.
    const int filled = int(std::clamp(fraction, 0.0, 1.0) * width);
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-')) +
           QLatin1Char(']');
}

QString percent(double fraction) {
    // Truncated, not rounded: 0.999 shows 99%, so 100% appears only once the fraction reaches 1.
    return QString::number(int(std::clamp(fraction, 0.0, 1.0) * 100)) + QLatin1Char('%');
}

} // namespace

BatchReport::BatchReport(const RetimeBatch& batch, Mode mode)
    : m_batch(batch)
    , m_mode(mode) {
    // The elapsed time in the summary and in the estimate counts from when this report is made.
    m_clock.start();
    if (m_mode == Mode::Terminal) {
        // Only a terminal gets the ticker; in the other modes redraw() would return at once
        // anyway.
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { redraw(); });
        m_ticker.start(tickMilliseconds);
    }
}

QString BatchReport::clockText(double seconds) {
    // Negative input shows 0:00, and rounding comes first, so 59.6 s gives 1:00; 3725 s reaches
    // the hour and gives 1:02:05.
    const long long s = std::llround(std::max(0.0, seconds));
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

void BatchReport::handle(RetimeBatch::Event event, int index) {
    using Event = RetimeBatch::Event;
    // Finished comes with index -1, so file is null there; the cases that read file rely on a
    // valid index.
    const RetimeBatch::File* file = index >= 0 ? &m_batch.files()[std::size_t(index)] : nullptr;
    switch (event) {
    case Event::Started:
        // Only Lines mode announces each start; a terminal shows running files in its redrawn
        // block instead.
        if (m_mode == Mode::Lines)
            printLine(stdout, RetimeText::tr("Saving %1 as %2").arg(file->item.input, file->item.output));
        break;
    case Event::Noticed:
        if (m_mode != Mode::Quiet)
            printLine(stderr, file->notice);
        break;
    case Event::Progressed:
        // Skips redraw(), so frequent progress callbacks do not each repaint; the ticker shows
        // them every 250 ms.
        return; // drawn by the ticker
    case Event::Saved:
        if (m_mode != Mode::Quiet) {
            // Failed files count as done, as on the overall line: 3 saved and 1 failed of 10 gives
            // 4/10.
            const int done =
                m_batch.count(RetimeBatch::Stage::Saved) + m_batch.count(RetimeBatch::Stage::Failed);
            const int total = int(m_batch.files().size());
            const QString progress = percent(m_batch.overallFraction());
            printLine(stdout,
                      file->summary.isEmpty()
                          ? RetimeText::tr("Saved %1 (%2/%n files, %3)", nullptr, total)
                                .arg(file->item.output, QString::number(done), progress)
                          : RetimeText::tr("Saved %1 (%2/%n files, %3; %4)", nullptr, total)
                                .arg(file->item.output, QString::number(done), progress, file->summary));
        }
        // Caption problems print in every mode, Quiet included, like the failures below.
        for (const QString& problem : file->captionProblems)
            printLine(stderr, problem);
        break;
    case Event::Failed:
        printLine(stderr, failureLine(file->problemName, file->problem));
        break;
    case Event::Finished:
        // The ticker stops and the block is wiped before the closing lines, so no progress block
        // is left under them.
        m_ticker.stop();
        clearBlock();
        if (m_mode == Mode::Quiet)
            break;
        if (m_batch.isCancelled())
            printLine(stderr, RetimeText::tr("Cancelled."));
        printLine(stdout, summary());
        // Returns rather than breaking, so no redraw() follows the summary.
        return;
    }
    redraw();
}

QString BatchReport::summary() const {
    using Stage = RetimeBatch::Stage;
    // English says "1 file" where the count is one; the catalogs give every language its own forms.
    const int total = int(m_batch.files().size());
    // %n takes the total and %1 the saved count: 3 saved of 5 after 75 s reads "Saved 3 of 5 files
    // in 1:15".
    QString text =
        (total == 1 ? RetimeText::tr("Saved %1 of %n file in %2", nullptr, total)
                    : RetimeText::tr("Saved %1 of %n files in %2", nullptr, total))
            .arg(QString::number(m_batch.count(Stage::Saved)), clockText(m_clock.elapsed() / 1000.0));
    //: Parts of the closing line of a batch, one after the other.
    const auto then = [&](const QString& part) { text = RetimeText::tr("%1; %2").arg(text, part); };
    // Each count is appended through then() only when it is nonzero.
    if (const int failed = m_batch.count(Stage::Failed))
        then(RetimeText::tr("%n failed", nullptr, failed));
    if (const int stopped = m_batch.count(Stage::Stopped))
        then(RetimeText::tr("%n not retimed", nullptr, stopped));
    if (const int captions = m_batch.captionProblemCount())
        then(captions == 1 ? RetimeText::tr("%n caption file not saved", nullptr, captions)
                           : RetimeText::tr("%n caption files not saved", nullptr, captions));
    //: The end of a sentence.
    return RetimeText::tr("%1.").arg(text);
}

QString BatchReport::overallLine() const {
    using Stage = RetimeBatch::Stage;
    const double fraction = m_batch.overallFraction();
    // With fraction f, the time left is elapsed × (1 − f) / f: 60 s at 0.25 gives 180 s, "about
    // 3:00 left". Below 2 s or 2% no figure is given, which also keeps f away from zero.
    const double elapsed = m_clock.elapsed() / 1000.0;
    const int done = m_batch.count(Stage::Saved) + m_batch.count(Stage::Failed);
    // A 24-cell bar and a percentage padded to 4 keep the columns after it in place as 5% grows to
    // 100%.
    QString line = bar(fraction, 24) + QLatin1Char(' ') + percent(fraction).rightJustified(4) +
                   QStringLiteral("  ") +
                   RetimeText::tr("%1/%n files", nullptr, int(m_batch.files().size())).arg(done);
    if (const int failed = m_batch.count(Stage::Failed))
        line += QStringLiteral(" \u00B7 ") + RetimeText::tr("%n failed", nullptr, failed);
    // The rate so far predicts the rest once there is enough of it to go by.
    if (elapsed >= 2 && fraction >= 0.02)
        line += QStringLiteral(" \u00B7 ") +
                RetimeText::tr("about %1 left").arg(clockText(elapsed * (1 - fraction) / fraction));
    else
        line += QStringLiteral(" \u00B7 ") + RetimeText::tr("estimating the time left");
    return line;
}

QString BatchReport::fileLine(const RetimeBatch::File& file) const {
    return QStringLiteral("  ") + percent(file.fraction).rightJustified(4) + QStringLiteral("  ") +
           file.item.input;
}

void BatchReport::redraw() {
    // A tick that comes after Finished cannot paint the block again once it has been wiped.
    if (m_mode != Mode::Terminal || m_batch.isFinished())
        return;
    // One cell short of the full width, so that no line fills the last column.
    const int columns = terminalColumns() - 1;
    QStringList lines{fitted(overallLine(), columns)};
    for (const RetimeBatch::File& file : m_batch.files())
        if (file.stage == RetimeBatch::Stage::Running)
            lines << fitted(fileLine(file), columns);
    clearBlock();
    // No newline after the last line: the cursor stays on it, which is what clearBlock()'s move up
    // by m_drawnLines − 1 lines relies on.
    std::fputs(lines.join(QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    m_drawnLines = int(lines.size());
}

void BatchReport::clearBlock() {
    // Nothing is drawn, so nothing is erased; outside Terminal mode this is always the case.
    if (m_drawnLines == 0)
        return;
    // Back to the block's first line, then clear to the end of the screen.
    if (m_drawnLines > 1)
        std::fprintf(stdout, "\r\x1b[%dA\x1b[J", m_drawnLines - 1);
    else
        std::fputs("\r\x1b[J", stdout);
    std::fflush(stdout);
    m_drawnLines = 0;
}

void BatchReport::printLine(std::FILE* stream, const QString& line) {
    clearBlock();
    // Standard output is flushed before writing to the standard error, so erase codes and earlier
    // lines come before this line when both streams share a terminal.
    std::fflush(stdout);
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
