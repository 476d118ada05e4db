#pragma once

#include <QString>

#include <exception>
#include <string>

// A failure of the media libraries or the file system, carrying the library's own message
// (av_strerror or strerror) unchanged, so that callers show it as the library said it.
class MediaError : public std::exception {
public:
    // `code` is an AVERROR value; errno values are passed as AVERROR(errno).
    explicit MediaError(int code);
    MediaError(int code, QString message);

    static MediaError fromErrno(int errnum);

    int code() const noexcept { return m_code; }
    const QString& message() const noexcept { return m_message; }
    const QString& errorDescription() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    int m_code;
    QString m_message;
    std::string m_utf8;
};

// Throws MediaError for a negative FFmpeg return value and passes other values through.
int check(int ret);
