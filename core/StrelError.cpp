/*
 * Carries one finished user-facing sentence, kept as a QString and as a UTF-8 copy so that what()
 * can return a pointer that lives as long as the exception. Each static function returns one
 * sentence, translated under the "StrelError" context at the moment it is called, so whichever
 * translator is installed by then applies, and with none installed the English source comes back.
 */
#include "StrelError.h"

#include <QCoreApplication>

// m_utf8 is made from m_message, so m_message must stay declared first in the header.
StrelError::StrelError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString()) {}

QString StrelError::speedOutOfRange() {
    // The bounds in this text repeat Speed::minimum and Speed::maximum; change them together.
    return QCoreApplication::translate("StrelError", "Enter a speed between 0.25 and 4.");
}
QString StrelError::notANumber() {
    // Thrown by Speed::parse when the text is not a number at all, before any range check.
    return QCoreApplication::translate("StrelError", "Enter a number such as 0.75 or 1.5.");
}
QString StrelError::unsupportedExtension() {
    // Only MP4, MOV and M4V are named here for opening; saving accepts only .mp4 or .mov, as
    // saveExtension says.
    return QCoreApplication::translate("StrelError", "Choose an MP4, MOV or M4V video.");
}
QString StrelError::protectedContent() {
    return QCoreApplication::translate("StrelError", "Protected videos cannot be edited.");
}
QString StrelError::notOneVideoTrack() {
    return QCoreApplication::translate(
        "StrelError", "Choose a video with one video track. Multiview video is not supported yet.");
}
QString StrelError::multipleAudioTracks() {
    return QCoreApplication::translate("StrelError",
                                       "Videos with multiple audio tracks are not supported yet.");
}
QString StrelError::hasCaptions() {
    return QCoreApplication::translate(
        "StrelError", "This video contains captions or subtitles. This version cannot retime them safely.");
}
QString StrelError::noReadableDuration() {
    return QCoreApplication::translate("StrelError", "This video has no readable duration.");
}
QString StrelError::cannotPrepare() {
    return QCoreApplication::translate("StrelError", "Could not prepare this video for editing.");
}
QString StrelError::saveExtension() {
    return QCoreApplication::translate("StrelError", "Save using the .mp4 or .mov extension.");
}
QString StrelError::destinationExists() {
    // VideoExporter raises this before rendering, when a file exists at the destination and the
    // caller did not ask to replace it.
    return QCoreApplication::translate("StrelError",
                                       "A file already exists at that location. Choose a different name.");
}
QString StrelError::cannotExport() {
    return QCoreApplication::translate("StrelError", "This video cannot be exported on this system.");
}
QString StrelError::unsupportedFileType() {
    // Raised when the export session cannot write the chosen file type; the text suggests MOV.
    return QCoreApplication::translate("StrelError", "This video cannot be saved in that format. Try MOV.");
}
QString StrelError::validationFailed() {
    // Raised when the written scratch file fails VideoExporter's checks; the scratch file is
    // removed and the destination is left as it was.
    return QCoreApplication::translate(
        "StrelError", "The exported video did not pass validation. The existing file was preserved.");
}
QString StrelError::destinationAppeared() {
    return QCoreApplication::translate("StrelError",
                                       "A file appeared at this destination. Choose a different name.");
}
