#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <vector>

// The source times, in seconds, of the markers in the talk-markers fixture: a white frame and a beep
// at the same moment in each spoken part, one time a line in talk-markers.txt.
inline std::vector<double> readMarkerTimes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<double> times;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            times.push_back(line.toDouble());
    }
    return times;
}
