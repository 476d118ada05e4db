#pragma once

#include <QString>

// The line a failure is reported with at the terminal: the name of the file it is about, a colon and
// the reason, as the one-file form and the batch both print it. The core's sentences are written for
// the window; where one points to something the window offers, the line adds what the command line
// offers instead (an existing file: --replace).
QString failureLine(const QString& name, const QString& reason);
