#pragma once

#include "BatchPlan.h"
#include "CancelToken.h"
#include "Speed.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VideoExporter;

// Retimes the files of a batch, a few at a time, on the calling thread's event loop: each file is
// loaded, retimed and saved through the core exactly as the one-file form does it, with its own
// exporter. Ahead of the exports every file is read once, so that the work left can be weighed by
// duration and files that will be refused are reported at once.
//
// Memory does not grow with the number of files: only `filesAtOnce` exports are under way at any
// moment, and for the others the batch keeps their names, durations and outcomes.
//
// Everything here runs on the thread that calls start(), cancel() included.
class RetimeBatch {
public:
    enum class Stage {
        Waiting, // not read yet
        Ready,   // read and accepted, waiting for its turn
        Running,
        Saved,
        Failed,
        Stopped, // not retimed: the batch was cancelled first
    };

    struct File {
        BatchItem item;
        Stage stage = Stage::Waiting;
        double seconds = 0;          // the source's duration, once read: its share of the work
        double fraction = 0;         // of its export, while it runs
        QString problem;             // the sentence of a failure
        QString problemName;         // the name the failure is about: the input, or the output it concerns
        QString notice;              // what became of pauses asked to play faster, when not what was asked
        QString summary;             // the saved file's lengths, when pauses were asked to play faster, and
                                     // the tails of the caption files saved with it
        QStringList captionProblems; // a failure line for each caption file not saved with it
    };

    struct Settings {
        Speed speed;
        bool preservePitch = true;
        bool replace = false;
        int filesAtOnce = 1;
        std::optional<Speed> silenceSpeed; // pauses played faster than the speech
    };

    enum class Event { Started, Noticed, Progressed, Saved, Failed, Finished };

    RetimeBatch(std::vector<BatchItem> items, Settings settings);
    ~RetimeBatch();
    RetimeBatch(const RetimeBatch&) = delete;
    RetimeBatch& operator=(const RetimeBatch&) = delete;

    // Called for every event with the file it concerns (-1 for Finished). Set before start().
    void setObserver(std::function<void(Event, int)> observer) { m_observer = std::move(observer); }

    // Begins the work; Finished is reported once every file has been saved, has failed or, after
    // cancel(), been stopped.
    void start();

    // Stops the running exports (each removes its scratch file and leaves its destination alone) and
    // starts no more. Files already saved stay.
    void cancel();

    bool isCancelled() const { return m_cancel.isCancelled(); }
    bool isFinished() const { return m_finished; }
    const std::vector<File>& files() const { return m_files; }
    int count(Stage stage) const;
    // The caption files that were not saved with their videos.
    int captionProblemCount() const;
    // The work done so far, weighed by duration, from 0 to 1. Files not read yet count at the
    // average duration of those read; failed ones count for nothing.
    double overallFraction() const;

private:
    QCoro::Task<void> survey();
    QCoro::Task<void> retime(int index);
    void dispatch();
    void startNext();
    void fail(int index, const QString& name, const QString& problem);
    void notify(Event event, int index);

    std::vector<File> m_files;
    Settings m_settings;
    // Stops the passes over the sound and, through each running file's subscription, its export.
    CancelToken m_cancel;
    std::function<void(Event, int)> m_observer;
    int m_nextToStart = 0;
    int m_running = 0;
    bool m_surveying = false;
    bool m_finished = false;
    bool m_dispatching = false;
    bool m_dispatchAgain = false;
};
