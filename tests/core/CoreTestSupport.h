#pragma once

#include "BlockingWait.h"
#include "StrelError.h"
#include "VideoSource.h"
#include "media/framework/MediaError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <ostream>

// Lets test failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QString fixture(const QString& name) {
    return QStringLiteral(KIVARA_FIXTURES_DIR "/") + name;
}

inline std::shared_ptr<VideoSource> loadSource(const QString& path) {
    return blockingWait(VideoSource::load(QUrl::fromLocalFile(path)));
}

// The message a failed call shows the user: a StrelError's sentence or the library's own text.
template <typename Fn>
QString failureOf(Fn&& fn) {
    try {
        fn();
    } catch (const StrelError& e) {
        return e.message();
    } catch (const MediaError& e) {
        return QStringLiteral("media: ") + e.message();
    }
    return QStringLiteral("(no error)");
}
