#include "StrelError.h"

StrelError::StrelError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString()) {}

const QString StrelError::speedOutOfRange = QStringLiteral("Enter a speed between 0.25 and 4.");
const QString StrelError::notANumber = QStringLiteral("Enter a number such as 0.75 or 1.5.");
const QString StrelError::unsupportedExtension = QStringLiteral("Choose an MP4, MOV or M4V video.");
const QString StrelError::protectedContent = QStringLiteral("Protected videos cannot be edited.");
const QString StrelError::notOneVideoTrack =
    QStringLiteral("Choose a video with one video track. Multiview video is not supported yet.");
const QString StrelError::multipleAudioTracks =
    QStringLiteral("Videos with multiple audio tracks are not supported yet.");
const QString StrelError::hasCaptions =
    QStringLiteral("This video contains captions or subtitles. This version cannot retime them safely.");
const QString StrelError::noReadableDuration = QStringLiteral("This video has no readable duration.");
const QString StrelError::cannotPrepare = QStringLiteral("Could not prepare this video for editing.");
const QString StrelError::saveExtension = QStringLiteral("Save using the .mp4 or .mov extension.");
const QString StrelError::destinationExists =
    QStringLiteral("A file already exists at that location. Choose a different name.");
const QString StrelError::cannotExport = QStringLiteral("This video cannot be exported on this system.");
const QString StrelError::unsupportedFileType =
    QStringLiteral("This video cannot be saved in that format. Try MOV.");
const QString StrelError::validationFailed =
    QStringLiteral("The exported video did not pass validation. The existing file was preserved.");
const QString StrelError::destinationAppeared =
    QStringLiteral("A file appeared at this destination. Choose a different name.");
