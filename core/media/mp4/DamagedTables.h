#pragma once

#include <QString>

// True when a table of the file claims more entries than its box holds or a sample larger than the
// whole file, or a track holds one of its sample tables twice: damage that the demuxer, which takes the
// memory for a table or a sample from what the file claims, reports as a failed allocation ("Cannot
// allocate memory").
bool hasDamagedTables(const QString& path);
