#include "media/framework/MediaError.h"

#include <QCoreApplication>

extern "C" {
#include <libavutil/error.h>
}

namespace {

// FFmpeg's own failures, in its words (libavutil's error table), for the translations: the
// system's failures (errno) come in the user's language from the C library already.
[[maybe_unused]] constexpr const char* ffmpegWords[] = {
    QT_TRANSLATE_NOOP("MediaError", "Invalid data found when processing input"),
    QT_TRANSLATE_NOOP("MediaError", "Stream not found"),
    QT_TRANSLATE_NOOP("MediaError", "Decoder not found"),
    QT_TRANSLATE_NOOP("MediaError", "Encoder not found"),
    QT_TRANSLATE_NOOP("MediaError", "Demuxer not found"),
    QT_TRANSLATE_NOOP("MediaError", "Muxer not found"),
    QT_TRANSLATE_NOOP("MediaError", "End of file"),
    QT_TRANSLATE_NOOP("MediaError", "Internal bug, should not have happened"),
    QT_TRANSLATE_NOOP("MediaError", "Not yet implemented in FFmpeg, patches welcome"),
    QT_TRANSLATE_NOOP("MediaError", "Generic error in an external library"),
    QT_TRANSLATE_NOOP("MediaError", "Unknown error occurred"),
};

QString describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // Some decoders pass their parsers' private codes on (the AAC decoder's for a damaged frame
    // header, for one), which have no text: "Error number -50531338 occurred" tells a user nothing.
    // They only ever mean that the data could not be read.
    if (av_strerror(code, text, sizeof text) < 0)
        av_strerror(AVERROR_INVALIDDATA, text, sizeof text);
    return QCoreApplication::translate("MediaError", text);
}

} // namespace

MediaError::MediaError(int code)
    : MediaError(code, describe(code)) {}

MediaError::MediaError(int code, QString message)
    : m_code(code)
    , m_message(std::move(message))
    , m_utf8(m_message.toStdString()) {}

MediaError MediaError::fromErrno(int errnum) {
    return MediaError(AVERROR(errnum));
}

int check(int ret) {
    if (ret < 0)
        throw MediaError(ret);
    return ret;
}
