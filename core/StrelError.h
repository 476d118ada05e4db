#pragma once

#include <QString>

#include <exception>
#include <string>

// The editing core's one user-facing error: it carries a finished sentence that is shown verbatim.
class StrelError : public std::exception {
public:
    explicit StrelError(QString message);

    const QString& message() const noexcept { return m_message; }
    // The description a caller shows; for a StrelError it is exactly the message.
    const QString& errorDescription() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

    // Every sentence the core raises, defined once.
    static const QString speedOutOfRange;
    static const QString notANumber;
    static const QString unsupportedExtension;
    static const QString protectedContent;
    static const QString notOneVideoTrack;
    static const QString multipleAudioTracks;
    static const QString hasCaptions;
    static const QString noReadableDuration;
    static const QString cannotPrepare;
    static const QString saveExtension;
    static const QString destinationExists;
    static const QString cannotExport;
    static const QString unsupportedFileType;
    static const QString validationFailed;
    static const QString destinationAppeared;

private:
    QString m_message;
    std::string m_utf8;
};

// The general error of a cancelled operation. Callers treat it as a cancel and never show it.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled."; }
};
