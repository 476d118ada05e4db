#pragma once

#include "CoreTestSupport.h"
#include "EditedVideo.h"
#include "VideoExporter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

// Runs a command-line tool and returns what it printed; the tools are only used to inspect results.
inline QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

// Runs a command-line tool for the file it makes: true when it ran to the end and exited with 0.
inline bool runToolToEnd(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// One value of ffprobe's output for the first stream of a kind, e.g. probeValue(f, "v", "duration").
inline QString probeValue(const QString& file, const char* stream, const char* entry) {
    const QByteArray out =
        runTool(QStringLiteral(KIVARA_FFPROBE),
                {"-v", "error", "-select_streams", QString(stream) + ":0", "-show_entries",
                 QString("stream=") + entry, "-of", "default=noprint_wrappers=1:nokey=1", file});
    return QString::fromUtf8(out).trimmed().section('\n', 0, 0);
}

// The dominant frequency of the first audio track, from zero crossings of its middle half.
inline double toneFrequency(const QString& file) {
    const QByteArray pcm =
        runTool(QStringLiteral(KIVARA_FFMPEG),
                {"-v", "error", "-i", file, "-map", "0:a:0", "-ac", "1", "-ar", "48000", "-f", "f32le", "-"});
    const auto* samples = reinterpret_cast<const float*>(pcm.constData());
    const std::size_t n = std::size_t(pcm.size()) / sizeof(float);
    const std::size_t from = n / 4;
    const std::size_t to = 3 * n / 4;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    return to > from ? crossings / 2.0 / (double(to - from) / 48000.0) : 0;
}

// The first audio track decoded to float samples, one vector per channel, in the file's own order.
inline std::vector<std::vector<float>> decodeAudio(const QString& file, int channels) {
    const QByteArray pcm = runTool(QStringLiteral(KIVARA_FFMPEG),
                                   {"-v", "error", "-i", file, "-map", "0:a:0", "-f", "f32le", "-"});
    const auto* samples = reinterpret_cast<const float*>(pcm.constData());
    const std::size_t frames = std::size_t(pcm.size()) / sizeof(float) / std::size_t(channels);
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < planes.size(); ++c)
            planes[c][i] = samples[i * planes.size() + c];
    }
    return planes;
}

// Per-packet hashes of the first video stream, without timestamps.
inline QStringList videoPacketHashes(const QString& file) {
    const QString out =
        QString::fromUtf8(runTool(QStringLiteral(KIVARA_FFMPEG), {"-v", "error", "-i", file, "-map", "0:v:0",
                                                                  "-c", "copy", "-f", "framemd5", "-"}));
    QStringList hashes;
    for (const QString& line : out.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            hashes << line.section(',', -1).trimmed();
    }
    return hashes;
}

// When the white frames of a movie are shown, in seconds.
inline std::vector<double> whiteFrames(const QString& file) {
    const QString out = QString::fromUtf8(
        runTool(QStringLiteral(KIVARA_FFPROBE),
                {"-v", "error", "-f", "lavfi", "-i", "movie=" + file + ",signalstats", "-show_entries",
                 "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"}));
    std::vector<double> times;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        if (line.section(',', 1, 1).toDouble() > 200)
            times.push_back(line.section(',', 0, 0).toDouble());
    }
    return times;
}

inline std::shared_ptr<EditedVideo> editOf(const QString& path, double speed, bool preservePitch = true) {
    const auto source = loadSource(path);
    return blockingWait(source->edit(Speed(speed), preservePitch));
}

struct ExportResult {
    QString failure;              // empty on success
    std::vector<double> progress; // every value the callback saw
};

inline ExportResult exportTo(VideoExporter& exporter, std::shared_ptr<EditedVideo> edit,
                             const QString& destination, bool replacing,
                             const std::function<void(double)>& onProgress = {}) {
    ExportResult result;
    auto callback = [&result, onProgress](double p) {
        result.progress.push_back(p);
        if (onProgress)
            onProgress(p);
    };
    try {
        blockingWait(
            exporter.exportVideo(std::move(edit), QUrl::fromLocalFile(destination), replacing, callback));
    } catch (const StrelError& e) {
        result.failure = e.message();
    } catch (const MediaError& e) {
        result.failure = QStringLiteral("media: ") + e.message();
    } catch (const CancelledError&) {
        result.failure = QStringLiteral("cancelled");
    }
    return result;
}

inline QStringList scratchFiles(const QString& folder) {
    return QDir(folder).entryList({".kivara-*"}, QDir::Files | QDir::Hidden);
}
