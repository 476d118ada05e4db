#pragma once

#include "Captions.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class EditedVideo;
class QFileDialog;
class QWidget;
class VideoExporter;

// How a save ended, for the window to word.
struct SaveOutcome {
    enum class Result { Saved, Failed, Cancelled };
    Result result = Result::Cancelled;
    QUrl destination;
    // Why it failed, as the user reads it; empty unless Failed.
    QString failure;
    // What became of each caption file beside the source, once Saved.
    std::vector<CaptionOutcome> captions;
    // Saved over the file the edit was made from.
    bool replacedSource = false;
};

// One save of the edit the preview shows, from its name to its outcome: the save dialog with the
// proposed name, the export through a VideoExporter with the caption files kept beside the source,
// its progress (to the window through `progressed`, to the desktop's task bar directly), and how it
// ended, told to the desktop as well when a long export ends while the user looks elsewhere.
//
// The editor makes one per save and owns it; others only listen to its signals. GUI thread only.
class SaveJob : public QObject {
    Q_OBJECT

public:
    enum class Stage {
        ChoosingName, // the save dialog is open, or closed without a name
        Exporting,
        Saved,
        Failed,
        Cancelled, // by the user, or by the end of the process; existing files are as they were
    };
    Q_ENUM(Stage)

    // `window` is where the dialog opens and whose focus decides whether the desktop is told.
    SaveJob(std::shared_ptr<const EditedVideo> edit, QWidget* window, QObject* parent = nullptr);
    ~SaveJob() override;

    // Opens the save dialog, window-modal, on the proposed name beside the source. Ends in
    // `nameChosen` or `dismissed`.
    void chooseName();
    // Whether the open dialog shows `message()` itself. The desktop's dialog (GTK's, under the GTK
    // platform theme) has no place for a line of ours; the window then says it while the dialog is
    // open.
    bool dialogShowsMessage() const { return m_dialogShowsMessage; }
    static QString message();
    // Closes a dialog still open, as if the user had cancelled it.
    void abandon();

    // Exports the edit to the chosen name. Only after `nameChosen`; `progressed`, then `ended`.
    void start();
    // Asks a running export to stop at once; `ended` follows with Cancelled, unless it had already
    // finished.
    void cancel();

    Stage stage() const { return m_stage; }
    const std::shared_ptr<const EditedVideo>& edit() const { return m_edit; }
    // The name chosen in the dialog; empty before.
    const QUrl& destination() const { return m_destination; }
    // How the save ended, once `ended` has been said.
    const std::optional<SaveOutcome>& outcome() const { return m_outcome; }

    // An export that takes at least this long is told to the desktop when it ends out of sight.
    void setNoticeAfter(std::chrono::milliseconds after) { m_noticeAfter = after; }

signals:
    void nameChosen();
    void dismissed();
    // The fraction exported, from 0 to 1.
    void progressed(double fraction);
    // Saved, Failed or Cancelled.
    void ended();

private:
    static QCoro::Task<> run(QPointer<SaveJob> self, std::shared_ptr<VideoExporter> exporter,
                             std::shared_ptr<const EditedVideo> edit, QUrl destination, bool replacing);
    void report(double fraction);
    void finish(std::vector<CaptionOutcome> captions, std::exception_ptr failure);
    void tellDesktopIfAway(const QString& summary, const QString& body, const QUrl& file);

    std::shared_ptr<const EditedVideo> m_edit;
    QPointer<QWidget> m_window;
    QPointer<QFileDialog> m_dialog;
    Stage m_stage = Stage::ChoosingName;
    QUrl m_destination;
    bool m_dialogShowsMessage = false;
    std::optional<SaveOutcome> m_outcome;
    std::shared_ptr<VideoExporter> m_exporter;
    bool m_cancelled = false;
    int m_desktopPercent = -1;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_noticeAfter{10000};
};
