#pragma once

#include "EditedVideo.h"
#include "EditorWindow.h"
#include "SaveJob.h"
#include "UrlCatcher.h"
#include "VideoSource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets test failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QString fixture(const QString& name) {
    return QStringLiteral(KIVARA_FIXTURES_DIR "/") + name;
}

// Holds every thread of the pool on which the core reads files, until release(): a file opened
// meanwhile stays loading, however quickly this machine could read it. Qt paints on that pool too,
// so no event may be handled while the threads are held.
class HeldWorkers {
public:
    HeldWorkers()
        : m_gate(std::make_shared<QSemaphore>())
        , m_held(QThreadPool::globalInstance()->maxThreadCount()) {
        // Queued behind these, the file's reading cannot start before they end. They end by
        // themselves after a while, so that a test that handles events meanwhile fails rather than
        // hangs.
        for (int i = 0; i < m_held; ++i)
            QThreadPool::globalInstance()->start([gate = m_gate] { (void)gate->tryAcquire(1, 10000); });
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void release() {
        m_gate->release(m_held);
        m_held = 0;
    }

private:
    std::shared_ptr<QSemaphore> m_gate;
    int m_held;
};

// What the tests read of the controller beyond its window and its situation.
struct EditorTestAccess {
    static Player& player(EditorWindow& editor) { return *editor.m_player; }
    static std::int64_t rebuildsStarted(const EditorWindow& editor) { return editor.m_rebuildsStarted; }
    static std::shared_ptr<EditedVideo> edit(const EditorWindow& editor) { return editor.edit(); }
    static std::shared_ptr<VideoSource> source(const EditorWindow& editor) { return editor.source(); }
};

// The editor with its window on screen, the preview's sound going nowhere.
class EditorHarness {
public:
    EditorHarness() {
        PlayerOptions options;
        options.audioOutput = "null";
        editor = std::make_unique<EditorWindow>([this] { ++supportShown; }, options);
        editor->showWindow();
        (void)QTest::qWaitForWindowExposed(editor->window());
    }

    ~EditorHarness() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget))
                widget->close();
        }
    }

    template <typename T = QWidget>
    T* control(const char* name) const {
        return editor->window()->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    bool hidden(const char* name) const { return control(name)->isHidden(); }

    Player& player() const { return EditorTestAccess::player(*editor); }
    std::int64_t rebuilds() const { return EditorTestAccess::rebuildsStarted(*editor); }
    bool in(EditorSituation situation) const { return editor->situation() == situation; }
    bool ready() const { return in(EditorSituation::Ready); }
    bool waitUntilReady(int ms = 10000) const {
        return QTest::qWaitFor([this] { return ready(); }, ms);
    }

    void openAndWait(const QString& path) {
        editor->open({QUrl::fromLocalFile(path)});
        (void)waitUntilReady();
    }

    void clickPreset(int index) {
        auto buttons = control("presets")->findChildren<QAbstractButton*>();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QTest::mouseClick(buttons.at(index), Qt::LeftButton);
    }

    // The window-modal alerts open on the window now, their reasons in order; closes them.
    QStringList takeAlerts() const {
        QStringList reasons;
        for (QMessageBox* box : editor->window()->findChildren<QMessageBox*>()) {
            if (!box->isVisible())
                continue;
            EXPECT_EQ(box->text(), "Kivara");
            EXPECT_EQ(box->windowTitle(), "Kivara");
            EXPECT_TRUE(box->windowModality() == Qt::WindowModal);
            reasons << box->informativeText();
            box->close();
        }
        QTest::qWait(10);
        return reasons;
    }

    // The open save dialog, once it shows.
    QFileDialog* saveDialog() const {
        QFileDialog* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QFileDialog* d : editor->window()->findChildren<QFileDialog*>())
                    if (d->isVisible() && d->acceptMode() == QFileDialog::AcceptSave)
                        dialog = d;
                return dialog != nullptr;
            },
            3000);
        return dialog;
    }

    // Saves through the window's own dialog to `path`, answering yes when it asks to replace a file.
    void saveTo(const QString& path) {
        editor->save();
        QFileDialog* dialog = saveDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        QTimer::singleShot(300, [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    }

    std::unique_ptr<EditorWindow> editor;
    int supportShown = 0;
};

// One value of ffprobe's output for the first stream of a kind, e.g. probeValue(f, "v", "duration").
inline QString probeValue(const QString& file, const char* stream, const char* entry) {
    QProcess process;
    process.start(QStringLiteral(KIVARA_FFPROBE),
                  {"-v", "error", "-select_streams", QString(stream) + ":0", "-show_entries",
                   QString("stream=") + entry, "-of", "default=noprint_wrappers=1:nokey=1", file});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().section('\n', 0, 0);
}
