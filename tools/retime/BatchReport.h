#pragma once

#include "RetimeBatch.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

// What a batch shows while it runs. On a terminal: the files saved and the failures as lines that
// stay, under them an overall line (files done, the share of the work done by duration, the time
// left) and a line per running file, redrawn in place. Elsewhere: a plain line per event, for a log.
// Quiet: the failures only. Failures always go to the standard error as "NAME: sentence", the rest
// to the standard output.
class BatchReport {
public:
    enum class Mode { Terminal, Lines, Quiet };

    BatchReport(const RetimeBatch& batch, Mode mode);

    void handle(RetimeBatch::Event event, int index);

    // "m:ss", or "h:mm:ss" from an hour on; whole seconds.
    static QString clockText(double seconds);

private:
    void redraw();
    void clearBlock();
    void printLine(std::FILE* stream, const QString& line);
    QString overallLine() const;
    QString fileLine(const RetimeBatch::File& file) const;
    QString summary() const;

    const RetimeBatch& m_batch;
    Mode m_mode;
    QElapsedTimer m_clock;
    QTimer m_ticker;      // redraws the terminal's lines, so the time left moves on between events
    int m_drawnLines = 0; // of the block now on the terminal
};
