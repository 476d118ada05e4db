#pragma once

#include "CancelToken.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class VideoSource;
namespace silence {
struct Pauses;
}

// The pauses of the opened video's sound, found once in the background and kept for that video:
// turning the choice off and on again, or changing the speed, never reads the sound again. A new
// video or the end of the editor cancels the pass. GUI thread only.
class SilenceFinder : public QObject {
    Q_OBJECT

public:
    explicit SilenceFinder(QObject* parent = nullptr);
    ~SilenceFinder() override;

    // Forgets the previous video's pauses, cancelling their pass; `source` may be null.
    void reset(std::shared_ptr<const VideoSource> source);
    // Starts the pass over the sound unless it runs or has found the pauses.
    void start();
    void cancel();

    bool isRunning() const { return m_running; }
    bool isDone() const { return m_done; }
    // The pauses once done; null for a video without sound.
    const std::shared_ptr<const silence::Pauses>& pauses() const { return m_pauses; }

signals:
    // The pass ended: `failure` is empty when the pauses were found, else the sentence to show.
    void finished(const QString& failure);

private:
    static QCoro::Task<> run(QPointer<SilenceFinder> self, std::shared_ptr<const VideoSource> source,
                             CancelToken cancel);

    std::shared_ptr<const VideoSource> m_source;
    std::optional<CancelToken> m_cancel; // of the pass under way
    std::shared_ptr<const silence::Pauses> m_pauses;
    bool m_running = false;
    bool m_done = false;
};
