#pragma once

#include "Speed.h"

#include <QString>
#include <QUrl>

// The name a retimed copy of `source` is offered under, by the window's save dialog and by
// kivara-retime's batch form alike: "Holiday — 1.5×.mov", the source's name without its extension,
// an em dash, the speed written with a point in every language (a name stays the same wherever the
// file travels) and ".mov" for a .mov source (any case), ".mp4" for every other.
QString proposedFileName(const QUrl& source, Speed speed);
