/*
 * Implements the updater's user driver with parentless, non-modal Qt windows. At most one session
 * window (checking, offer, download or install question) is tracked at a time, through a QPointer
 * that clears itself when the window is deleted. Showing a new session window disconnects and
 * deletes the previous one, so that window can no longer answer the updater. Alerts stand apart
 * from the session: each deletes itself on close and is never tracked. Answers reach the updater
 * only through the reply and cancel functions, which are called from the windows' finished and
 * canceled signals.
 */
#include "UpdaterDialogs.h"

#include "FileReveal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

namespace {

QString windowTitle() {
    return UpdaterDialogs::tr("Software Update");
}

// Progress bars count in kibibytes, so that images beyond 2 GiB still fit an int.
int kibibytes(qint64 bytes) {
    // Example: 3 GiB is 3221225472 bytes, or 3145728 KiB, well within an int. A negative length
    // such as -1 divides to 0, and a 0..0 range is shown by Qt as a busy bar.
    return static_cast<int>(std::min<qint64>(bytes / 1024, std::numeric_limits<int>::max()));
}

} // namespace

QString plainReleaseNotes(const QString& notes) {
    // Text that Qt's heuristic does not take for rich text is only trimmed.
    if (!Qt::mightBeRichText(notes)) {
        return notes.trimmed();
    }
    // Only the text is taken from the HTML: nothing is rendered, linked or fetched. List items
    // keep a bullet, so that a list still reads as one.
    QTextDocument document;
    document.setHtml(notes);
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Embedded objects such as images leave a replacement character in the block text; it is
        // dropped so that nothing of them shows.
        QString line = block.text().remove(QChar::ObjectReplacementCharacter).trimmed();
        // Empty list items get no bullet. Empty blocks still add an empty line, so paragraphs stay
        // apart, and the final trim drops blank lines at either end.
        if (block.textList() != nullptr && !line.isEmpty()) {
            line.prepend(QStringLiteral("• "));
        }
        lines << line;
    }
    return lines.join(u'\n').trimmed();
}

UpdaterDialogs::UpdaterDialogs(QString currentVersion, QObject* parent)
    : QObject(parent)
    , m_currentVersion(std::move(currentVersion)) {}

UpdaterDialogs::~UpdaterDialogs() {
    // The session window has no parent, so nothing else would delete it. Alerts delete themselves
    // on close.
    delete m_sessionWindow;
}

QMessageBox* UpdaterDialogs::alert(const QString& title, const QString& text) {
    // The box is returned unshown, so that callers can add buttons and connect to it before
    // showing it.
    auto* box = new QMessageBox();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(windowTitle());
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(text);
    // The texts carry the feed's versions and file names. The message box has no format for its
    // informative text and would take markup there for rich text.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        // The title label is already plain text. Only the label holding the informative text is
        // switched; if both texts are equal, both labels match, which does no harm.
        if (label->text() == text) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    return box;
}

void UpdaterDialogs::showSessionWindow(QDialog* window) {
    if (m_sessionWindow) {
        // Disconnected first, so that any signal the replaced window emits before its deferred
        // deletion no longer calls an earlier session's reply or cancel.
        m_sessionWindow->disconnect(this);
        m_sessionWindow->deleteLater();
    }
    m_sessionWindow = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(windowTitle());
    window->setWindowModality(Qt::NonModal);
    showUpdateInFocus();
}

void UpdaterDialogs::showUpdateInFocus() {
    // Nothing happens while no session window exists, for example when only an alert is open.
    if (!m_sessionWindow) {
        return;
    }
    m_sessionWindow->show();
    m_sessionWindow->raise();
    m_sessionWindow->activateWindow();
}

void UpdaterDialogs::showNoUpdateFeed() {
    alert(tr("Kivara can’t check for updates"), tr("This copy of Kivara was built without an update feed."))
        ->show();
}

void UpdaterDialogs::askPermissionForAutomaticChecks(std::function<void(bool)> reply) {
    QMessageBox* box = alert(tr("Check for updates automatically?"),
                             tr("Kivara can look for a new version once a day. You can also check "
                                "at any time from the Kivara menu."));
    QPushButton* allow = box->addButton(tr("Check Automatically"), QMessageBox::AcceptRole);
    box->addButton(tr("Don’t Check"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    // Any outcome other than a click on the allow button, including closing the box, answers
    // false.
    connect(box, &QMessageBox::finished, this, [box, allow, reply] { reply(box->clickedButton() == allow); });
    box->show();
}

void UpdaterDialogs::showCheckingForUpdates(std::function<void()> cancel) {
    auto* progress = new QProgressDialog(tr("Checking for updates…"), tr("Cancel"), 0, 0);
    progress->setObjectName(QStringLiteral("checkingProgress"));
    // Neither closing nor resetting happens automatically, so the dialog stays up until the
    // session replaces or dismisses it. A zero minimum duration shows it at once.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    connect(progress, &QProgressDialog::canceled, this, [cancel] { cancel(); });
    showSessionWindow(progress);
}

void UpdaterDialogs::showUpdateFound(const AppcastItem& update, std::function<void(bool)> reply) {
    auto* dialog = new QDialog();
    dialog->setObjectName(QStringLiteral("updateFound"));
    dialog->resize(520, 420);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(12);

    auto* title = new QLabel(tr("A new version of Kivara is available!"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);

    auto* summary = new QLabel(tr("Kivara %1 is now available — you have %2. Would you like to "
                                  "download it now?")
                                   .arg(update.displayVersion, m_currentVersion));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    auto* notesTitle = new QLabel(tr("Release notes:"));
    notesTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(notesTitle);
    auto* notes = new QPlainTextEdit(plainReleaseNotes(update.notes));
    notes->setObjectName(QStringLiteral("releaseNotes"));
    notes->setReadOnly(true);
    layout->addWidget(notes, 1);

    auto* buttons = new QDialogButtonBox();
    buttons->addButton(tr("Remind Me Later"), QDialogButtonBox::RejectRole);
    QPushButton* install = buttons->addButton(tr("Install Update"), QDialogButtonBox::AcceptRole);
    install->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Remind Me Later, Escape and closing the window all reject, so each answers false.
    connect(dialog, &QDialog::finished, this, [reply](int result) { reply(result == QDialog::Accepted); });
    showSessionWindow(dialog);
    // Return installs: the focus starts on the default button, not the first one in the row.
    install->setFocus();
}

void UpdaterDialogs::showUpToDate() {
    alert(tr("You’re up to date!"), tr("Kivara %1 is the newest version available.").arg(m_currentVersion))
        ->show();
}

void UpdaterDialogs::showDownloadStarted(qint64 expectedLength, std::function<void()> cancel) {
    auto* progress = new QProgressDialog(QString(), tr("Cancel"), 0, kibibytes(expectedLength));
    progress->setObjectName(QStringLiteral("downloadProgress"));
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(420);
    connect(progress, &QProgressDialog::canceled, this, [cancel] { cancel(); });
    showSessionWindow(progress);
    // Sets the label to "0 of …" and the bar to zero before the first bytes arrive.
    showDownloadProgress(0, expectedLength);
}

void UpdaterDialogs::showDownloadProgress(qint64 received, qint64 expectedLength) {
    // The cast fails when the session window is a question or is gone, so progress reported after
    // a replacement or dismissal is ignored.
    auto* progress = qobject_cast<QProgressDialog*>(m_sessionWindow.data());
    if (progress == nullptr) {
        return;
    }
    const QLocale locale;
    progress->setLabelText(
        tr("Downloading update… %1 of %2")
            .arg(locale.formattedDataSize(received), locale.formattedDataSize(expectedLength)));
    // Example: 1536 bytes received gives a bar value of 1.
    progress->setValue(kibibytes(received));
}

void UpdaterDialogs::showReadyToInstall(const AppcastItem& update, std::function<void(bool)> reply) {
    // Closing the download progress first means showSessionWindow below has nothing left to
    // replace.
    dismissUpdateSession();
    QMessageBox* box =
        alert(tr("Ready to install"), tr("Kivara %1 has been downloaded and verified. Kivara restarts to "
                                         "finish installing it.")
                                          .arg(update.displayVersion));
    QPushButton* install = box->addButton(tr("Install and Restart"), QMessageBox::AcceptRole);
    box->addButton(tr("Later"), QMessageBox::RejectRole);
    box->setDefaultButton(install);
    connect(box, &QMessageBox::finished, this,
            [box, install, reply] { reply(box->clickedButton() == install); });
    showSessionWindow(box);
}

void UpdaterDialogs::showSavedToDownloads(const AppcastItem& update, const QString& path) {
    // The file is revealed before the alert appears.
    revealFile(QUrl::fromLocalFile(path));
    alert(tr("Kivara %1 was downloaded").arg(update.displayVersion),
          tr("The verified package “%1” is in your Downloads folder. Install it the way you "
             "installed Kivara.")
              .arg(QFileInfo(path).fileName()))
        ->show();
}

void UpdaterDialogs::showUpdaterError(const QString& message) {
    alert(tr("Update error"), message)->show();
}

void UpdaterDialogs::dismissUpdateSession() {
    if (m_sessionWindow) {
        // Must come before close: closing a dialog rejects it or cancels the progress, which would
        // otherwise call the reply or cancel of a session that has already ended.
        m_sessionWindow->disconnect(this);
        m_sessionWindow->close();
        m_sessionWindow->deleteLater();
        // Cleared by hand, because the QPointer only becomes null once the deferred deletion has
        // actually run.
        m_sessionWindow = nullptr;
    }
}
