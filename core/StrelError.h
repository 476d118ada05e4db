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

    // Every sentence the core raises, defined once, in the user's language.
    static QString speedOutOfRange();
    static QString notANumber();
    static QString unsupportedExtension();
    static QString protectedContent();
    static QString notOneVideoTrack();
    static QString multipleAudioTracks();
    static QString hasCaptions();
    static QString noReadableDuration();
    static QString cannotPrepare();
    static QString saveExtension();
    static QString destinationExists();
    static QString cannotExport();
    static QString unsupportedFileType();
    static QString validationFailed();
    static QString destinationAppeared();

private:
    QString m_message;
    std::string m_utf8;
};

// The general error of a cancelled operation. Callers treat it as a cancel and never show it.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled."; }
};
