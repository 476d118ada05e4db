#include "media/framework/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace {

QString describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // Some decoders pass their parsers' private codes on (the AAC decoder's for a damaged frame
    // header, for one), which have no text: "Error number -50531338 occurred" tells a user nothing.
    // They only ever mean that the data could not be read.
    if (av_strerror(code, text, sizeof text) < 0)
        av_strerror(AVERROR_INVALIDDATA, text, sizeof text);
    return QString::fromUtf8(text);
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
