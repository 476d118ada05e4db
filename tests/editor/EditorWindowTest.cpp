// The editor driven as a user drives it, in a real X server, with real files and the real player.
#include "EditorTestSupport.h"
#include "EditorText.h"
#include "PlayerView.h"
#include "SaveJob.h"
#include "SpeedSlider.h"
#include "StrelStyle.h"
#include "TransportBar.h"
#include "media/framework/Composition.h"

#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Usable {
    bool slider, presets, pitch, save, open, play, support;
    bool cancelShown;
};

void expectUsable(const EditorHarness& h, const Usable& u) {
    EXPECT_EQ(h.enabled("slider"), u.slider);
    EXPECT_EQ(h.enabled("presets"), u.presets);
    EXPECT_EQ(h.enabled("pitch"), u.pitch);
    // The silences go with the pitch in every situation: both are about the sound.
    EXPECT_EQ(h.enabled("silences"), u.pitch);
    EXPECT_EQ(h.enabled("saveButton"), u.save);
    EXPECT_EQ(h.enabled("openButton"), u.open);
    EXPECT_EQ(h.enabled("playButton"), u.play);
    EXPECT_EQ(h.enabled("supportButton"), u.support);
    EXPECT_EQ(!h.hidden("cancelButton"), u.cancelShown);
    EXPECT_FALSE(h.hidden("playerView"));
}

constexpr Usable emptyOrLoading{false, false, false, false, true, false, true, false};
constexpr Usable readyWithAudio{true, true, true, true, true, true, true, false};
constexpr Usable whileExporting{false, false, false, false, false, false, true, true};

// A copy of a fixture in a folder of its own, so that saving beside it leaves the fixtures alone.
QString copyOf(const QTemporaryDir& dir, const QString& name, const QString& as = {}) {
    const QString target = dir.filePath(as.isEmpty() ? name : as);
    QFile::copy(fixture(name), target);
    return target;
}

QStringList scratchFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".kivara-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(EditorWindow, StartsEmptyWithOnlyOpenAndSupport) {
    EditorHarness h;
    expectUsable(h, emptyOrLoading);
    EXPECT_EQ(h.editor->window()->windowTitle(), "Kivara");
    EXPECT_EQ(h.text("nameLabel"), "Kivara");
    EXPECT_EQ(h.text("detailLabel"), "Open a video or drop one into this window.");
    EXPECT_EQ(h.text("speedReadout"), "1×");
    EXPECT_EQ(h.text("durationLabel"), "Choose a video to get started");
    EXPECT_EQ(h.text("status"), "MP4 · MOV · M4V");
    EXPECT_TRUE(h.hidden("revealButton"));
    EXPECT_TRUE(h.hidden("progress"));
    EXPECT_EQ(h.control<StrelPresets>("presets")->selectedSegment(), 2);
    EXPECT_TRUE(h.control<QCheckBox>("pitch")->isChecked());
    EXPECT_FALSE(h.control<QCheckBox>("silences")->isChecked());
    EXPECT_EQ(h.control<StrelButton>("playButton")->text(), "Play Preview");

    QTest::mouseClick(h.control<QAbstractButton>("supportButton"), Qt::LeftButton);
    EXPECT_EQ(h.supportShown, 1);
}

TEST(EditorWindow, OpensAVideoAndShowsItsPreview) {
    EditorHarness h;
    // A small file may be read before open() returns, when a worker is free at once; with the
    // workers held, it is still loading when open() returns. (No event may be handled meanwhile:
    // Qt paints large areas on the same workers.)
    HeldWorkers workers;
    h.editor->open({QUrl::fromLocalFile(fixture("plain.mp4"))});
    EXPECT_EQ(h.text("nameLabel"), "plain.mp4");
    ASSERT_TRUE(h.in(EditorSituation::Loading));
    EXPECT_EQ(h.text("detailLabel"), "Loading video…");
    EXPECT_EQ(h.text("status"), "Reading video and audio");
    expectUsable(h, emptyOrLoading);

    workers.release();
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.editor->openedFile(), QUrl::fromLocalFile(fixture("plain.mp4")));
    EXPECT_EQ(h.text("detailLabel"), "320 × 240  ·  Video + audio");
    EXPECT_EQ(h.text("status"), "1× speed · Original audio pitch");
    EXPECT_EQ(h.text("durationLabel"), "0:02.0 → 0:02.0");
    expectUsable(h, readyWithAudio);
    EXPECT_EQ(h.player().currentItem()->rate(), 1.0);
}

TEST(EditorWindow, RefusedFilesLeaveTheWindowEmptyWithTheReason) {
    const struct {
        const char* file;
        const char* status;
    } cases[] = {
        {"playable.mkv", "Choose an MP4, MOV or M4V video."},
        {"protected.mp4", "Protected videos cannot be edited."},
        {"two-video.mp4", "Choose a video with one video track. Multiview video is not supported yet."},
        {"two-audio-subtitle.mp4", "Videos with multiple audio tracks are not supported yet."},
        {"zero-duration.mp4", "This video has no readable duration."},
        {"ai12-1080.mov", "Could not prepare this video for editing."},
        {"missing.mp4", "No such file or directory"},
    };
    EditorHarness h;
    h.openAndWait(fixture("plain.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        h.editor->open({QUrl::fromLocalFile(fixture(QString::fromUtf8(c.file)))});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.in(EditorSituation::Loading); }, 10000));
        EXPECT_EQ(h.text("status"), QString::fromUtf8(c.status));
        EXPECT_EQ(h.text("detailLabel"), "Couldn’t open video");
        EXPECT_EQ(h.text("nameLabel"), QString::fromUtf8(c.file));
        EXPECT_FALSE(EditorTestAccess::source(*h.editor));
        EXPECT_FALSE(h.player().currentItem());
        expectUsable(h, emptyOrLoading);
    }
}

TEST(EditorWindow, AVideoWithoutSoundNeverOffersThePitch) {
    EditorHarness h;
    // The silences stay asked for from one video to the next; one without sound has none.
    h.control<QCheckBox>("silences")->setChecked(true);
    h.openAndWait(fixture("no-audio.mp4"));
    EXPECT_EQ(h.text("durationLabel"), "0:02.0 → 0:02.0");
    EXPECT_EQ(h.text("detailLabel"), "320 × 240  ·  No audio");
    EXPECT_EQ(h.text("status"), "1× speed · No audio");
    EXPECT_FALSE(h.enabled("pitch"));
    EXPECT_FALSE(h.enabled("silences"));
    h.clickPreset(4);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.text("status"), "2× speed · No audio");
    EXPECT_FALSE(h.enabled("pitch"));
}

TEST(EditorWindow, PresetsRebuildAtOnceAndAnUnchangedRequestBuildsNothing) {
    EditorHarness h;
    h.openAndWait(fixture("plain.mp4"));
    const auto before = h.rebuilds();

    h.clickPreset(4);
    EXPECT_TRUE(h.in(EditorSituation::Pending));
    EXPECT_FALSE(h.enabled("saveButton"));
    EXPECT_FALSE(h.enabled("playButton"));
    EXPECT_EQ(h.text("speedReadout"), "2×");
    EXPECT_EQ(h.text("durationLabel"), "0:02.0 → 0:01.0");
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.rebuilds(), before + 1);
    EXPECT_EQ(h.text("status"), "2× speed · Original audio pitch");
    EXPECT_EQ(h.player().currentItem()->rate(), 2.0);
    EXPECT_NEAR(h.control<SpeedSlider>("slider")->logValue(), 1.0, 1e-9);

    // The preset already shown: labels refreshed, nothing rebuilt.
    const auto serial = h.player().currentItem()->serial;
    h.clickPreset(4);
    EXPECT_TRUE(h.ready());
    EXPECT_EQ(h.rebuilds(), before + 1);
    EXPECT_EQ(h.player().currentItem()->serial, serial);

    // The pitch checkbox rebuilds at once too.
    QTest::mouseClick(h.control<QCheckBox>("pitch"), Qt::LeftButton);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.text("status"), "2× speed · Pitch follows speed");
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->algorithm(), TimePitchAlgorithm::Varispeed);
}

TEST(EditorWindow, TheSliderReadsHundredthsOnALogScaleAndWaitsForTheDragToPause) {
    EditorHarness h;
    h.openAndWait(fixture("plain.mp4"));
    auto* slider = h.control<SpeedSlider>("slider");
    auto* presets = h.control<StrelPresets>("presets");
    const struct {
        double value;
        double speed;
        const char* readout;
        int preset;
    } cases[] = {
        {0.585, 1.5, "1.5×", 3}, {0.3, 1.23, "1.23×", -1},  {-2, 0.25, "0.25×", 0},
        {2, 4, "4×", 5},         {-0.5, 0.71, "0.71×", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto before = h.rebuilds();
        QElapsedTimer resting;
        resting.start();
        slider->setValue(int(std::lround(c.value * SpeedSlider::stepsPerUnit)));
        EXPECT_EQ(h.text("speedReadout"), QString::fromUtf8(c.readout));
        EXPECT_EQ(presets->selectedSegment(), c.preset);
        // Written back as log2 of the rounded speed, without reporting a change of its own.
        EXPECT_NEAR(slider->logValue(), std::log2(c.speed), 1.0 / SpeedSlider::stepsPerUnit);
        EXPECT_EQ(h.rebuilds(), before + 1);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
        EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8(c.readout) + " speed");

        // Nothing is built until the slider has rested for 180 ms: not at once (a rebuild that does
        // not wait puts its item in place before setValue() returns)...
        EXPECT_TRUE(h.in(EditorSituation::Pending));
        EXPECT_NE(h.player().currentItem()->rate(), c.speed);
        ASSERT_TRUE(h.waitUntilReady());
        // ...and not sooner, less the 5 % by which Qt's coarse timers may fire early. A busy machine
        // can only make it later.
        EXPECT_GE(resting.elapsed(), 171);
        EXPECT_EQ(EditorTestAccess::edit(*h.editor)->speed(), Speed(c.speed));
        // Read back, the knob gives the same speed.
        EXPECT_DOUBLE_EQ(std::round(std::pow(2.0, slider->logValue()) * 100) / 100, c.speed);
    }
}

TEST(EditorWindow, NewerRequestsMakeOlderOnesVanish) {
    EditorHarness h;
    h.openAndWait(fixture("plain.mp4"));
    auto* pitch = h.control<QCheckBox>("pitch");
    const auto before = h.rebuilds();

    // Off and on before the first rebuild completes: the first is dropped, a second one runs
    // although it asks for the edit already shown.
    pitch->click();
    pitch->click();
    EXPECT_EQ(h.rebuilds(), before + 2);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->algorithm(), TimePitchAlgorithm::Spectral);
    EXPECT_EQ(h.text("status"), "1× speed · Original audio pitch");

    // A checkbox change while the slider waits builds at once, at the slider's speed.
    h.control<SpeedSlider>("slider")->setValue(SpeedSlider::stepsPerUnit); // 2×
    pitch->click();
    // The edit is in place before any event is handled, so before the slider's pause could end.
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->speed(), Speed(2));
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->algorithm(), TimePitchAlgorithm::Varispeed);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->speed(), Speed(2));

    // A second open while the first file still loads: only the second one leaves a trace.
    h.editor->open({QUrl::fromLocalFile(fixture("long.mp4"))});
    h.editor->open({QUrl::fromLocalFile(fixture("no-audio.mp4"))});
    ASSERT_TRUE(h.waitUntilReady());
    QTest::qWait(200);
    EXPECT_EQ(h.text("nameLabel"), "no-audio.mp4");
    EXPECT_EQ(h.text("detailLabel"), "320 × 240  ·  No audio");
    EXPECT_EQ(EditorTestAccess::source(*h.editor)->url(), QUrl::fromLocalFile(fixture("no-audio.mp4")));
    EXPECT_TRUE(h.player().currentItem()->sourcePath().endsWith("no-audio.mp4"));

    // An open while a rebuild runs drops the rebuild.
    h.clickPreset(0);
    h.editor->open({QUrl::fromLocalFile(fixture("plain.mp4"))});
    ASSERT_TRUE(h.waitUntilReady());
    QTest::qWait(200);
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->speed(), Speed(1));
    EXPECT_EQ(h.text("speedReadout"), "1×");
}

TEST(EditorWindow, TheSameMomentOfTheSourceStaysInViewAcrossSpeeds) {
    EditorHarness h;
    h.openAndWait(fixture("long.mp4"));
    Player& player = h.player();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            player.seek(CMTime::fromSeconds(10, 600), {});
            return true;
        },
        10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(player.currentTime().seconds() - 10) < 0.05; }, 5000));

    // Paused at 10 s of the source: at 2× the preview stands at 5 s, still paused.
    h.clickPreset(4);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_NEAR(player.currentTime().seconds(), 5, 0.05);
    EXPECT_EQ(player.rate(), 0);

    // Playing: the change keeps playing, from the same moment of the source.
    QTest::mouseClick(h.control<QAbstractButton>("playButton"), Qt::LeftButton);
    EXPECT_EQ(h.control<StrelButton>("playButton")->text(), "Pause Preview");
    QTest::qWait(300);
    const double source = player.currentTime().seconds() * 2;
    h.clickPreset(2);
    ASSERT_TRUE(h.waitUntilReady());
    // mpv may jump ahead by the sound it had buffered at the old speed.
    EXPECT_NEAR(player.currentTime().seconds(), source, 1.0);
    EXPECT_NE(player.rate(), 0);

    // Space plays and pauses, unless the focused control uses Space itself. Sent as the keyboard
    // sends it, to whatever has the focus: nothing the user has not focused may take it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.editor->window()));
    QTest::keyClick(h.editor->window()->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(h.control<StrelButton>("playButton")->text(), "Play Preview");
    auto* pitch = h.control<QCheckBox>("pitch");
    pitch->setFocus();
    QTest::keyClick(pitch, Qt::Key_Space);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_FALSE(pitch->isChecked());
    ASSERT_TRUE(h.waitUntilReady());
    h.control("slider")->setFocus();
    QTest::keyClick(h.control("slider"), Qt::Key_Space);
    EXPECT_NE(player.rate(), 0);
    QTest::keyClick(h.control("slider"), Qt::Key_Space);

    // Past the end, the carried position lands just before the end of the new item.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            player.seek(CMTime::fromSeconds(29.9, 600), {});
            return true;
        },
        10));
    QTest::qWait(300);
    h.clickPreset(5);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_NEAR(player.currentTime().seconds(), 7.45, 0.05);
}

TEST(EditorWindow, PlayAtTheEndStartsOver) {
    EditorHarness h;
    h.openAndWait(fixture("plain.mp4"));
    h.clickPreset(5);
    ASSERT_TRUE(h.waitUntilReady());
    auto* play = h.control<QAbstractButton>("playButton");
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return h.control<StrelButton>("playButton")->text() == QLatin1String("Play Preview"); }, 5000));
    EXPECT_EQ(h.player().rate(), 0);
    EXPECT_EQ(h.player().currentTime(), h.player().itemDuration());
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(h.player().rate(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.player().currentTime().seconds() < 0.4; }, 2000));
}

// A talk with pauses: the choice finds them in the background, shows what they save, previews and saves
// the same map, and keeps them for the video.
TEST(EditorWindow, SilencesAreFoundOncePreviewedAndSaved) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "talk-markers.mp4");
    EditorHarness h;
    h.openAndWait(source);
    h.clickPreset(3);
    ASSERT_TRUE(h.waitUntilReady());
    const QString uniform = h.text("durationLabel");
    auto* silences = h.control<QCheckBox>("silences");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(silences);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Speed up silences");
    EXPECT_FALSE(accessible->state().checked);

    const auto before = h.rebuilds();
    QTest::mouseClick(silences, Qt::LeftButton);
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_EQ(h.text("durationLabel"), "Finding silences…");
    EXPECT_TRUE(h.in(EditorSituation::Pending));
    EXPECT_FALSE(h.enabled("saveButton"));
    EXPECT_FALSE(h.enabled("playButton"));
    ASSERT_TRUE(h.waitUntilReady(30000));
    EXPECT_EQ(h.rebuilds(), before + 2) << "the request, then the same once the pauses were found";
    const auto edit = EditorTestAccess::edit(*h.editor);
    ASSERT_EQ(edit->silences().outcome, SilenceResult::Outcome::Applied);
    EXPECT_FALSE(edit->composition()->timeMap().isUniform());
    const double savedLength = edit->composition()->duration().seconds();
    EXPECT_EQ(h.text("durationLabel"), uniform.section(" → ", 0, 0) + " → " + durationText(savedLength));
    EXPECT_EQ(h.text("status"), "1.5× speed · Original audio pitch · Silences save " +
                                    durationText(edit->silences().saved.seconds()));
    EXPECT_EQ(h.player().itemDuration(), edit->composition()->duration());
    expectUsable(h, readyWithAudio);

    // The transport's times are the saved file's: a seek lands where the map puts it.
    const TimeMap& map = edit->composition()->timeMap();
    const CMTime savedTime = CMTime::fromSeconds(savedLength / 2, 600);
    bool sought = false;
    h.player().seek(savedTime, [&](bool) { sought = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sought; }, 5000));
    EXPECT_NEAR(h.player().currentTime().seconds(), savedTime.seconds(), 0.02);
    EXPECT_NEAR(map.saved(map.source(savedTime)).seconds(), savedTime.seconds(), 0.002);

    // Off: today's line at once. On again: the pauses are kept, the line is the saved length at once.
    QTest::mouseClick(silences, Qt::LeftButton);
    EXPECT_EQ(h.text("durationLabel"), uniform);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.text("status"), "1.5× speed · Original audio pitch");
    QTest::mouseClick(silences, Qt::LeftButton);
    EXPECT_EQ(h.text("durationLabel"), uniform.section(" → ", 0, 0) + " → " + durationText(savedLength));
    ASSERT_TRUE(h.waitUntilReady());

    // Saved as previewed, under the name the speed gives.
    h.editor->save();
    QFileDialog* dialog = h.saveDialog();
    ASSERT_NE(dialog, nullptr);
    const QString saved = dir.filePath("talk-markers — 1.5×.mp4");
    EXPECT_EQ(dialog->selectedFiles().value(0), saved);
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready() && !h.hidden("revealButton"); }, 60000));
    EXPECT_NEAR(probeValue(saved, "v", "duration").toDouble(), savedLength, 1.0 / 30);
    EXPECT_NEAR(probeValue(saved, "a", "duration").toDouble(), savedLength, 1.0 / 30);

    // A new video while the pass runs: the pass is dropped, the new video's own pass is the one shown.
    h.editor->open({QUrl::fromLocalFile(copyOf(dir, "talk-markers.mp4", "again.mp4"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return EditorTestAccess::source(*h.editor) != nullptr; }, 10000));
    h.editor->open({QUrl::fromLocalFile(fixture("plain.mp4"))});
    ASSERT_TRUE(h.waitUntilReady(30000));
    EXPECT_TRUE(silences->isChecked());
    EXPECT_EQ(h.text("nameLabel"), "plain.mp4");
    EXPECT_EQ(EditorTestAccess::edit(*h.editor)->sourceURL(), QUrl::fromLocalFile(fixture("plain.mp4")));
    EXPECT_NE(EditorTestAccess::edit(*h.editor)->silences().outcome, SilenceResult::Outcome::Off);
}

// What a user does most: open, 2×, save as a new file beside the original.
TEST(EditorWindow, SavesANewFile) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "plain.mp4", "Holiday.MOV");
    EditorHarness h;
    h.openAndWait(source);
    h.clickPreset(4);
    ASSERT_TRUE(h.waitUntilReady());
    h.player().play();

    h.editor->save();
    QFileDialog* dialog = h.saveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.player().rate(), 0);
    EXPECT_EQ(dialog->windowTitle(), "Save Video As");
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // The list shows the filters' names only.
    EXPECT_EQ(dialog->selectedNameFilter(), "QuickTime Movie");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Save");
    auto* message = dialog->findChild<QLabel*>("saveMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->isVisible(); }, 1000));
    EXPECT_EQ(message->text(), "Save a new copy, or choose the original file to replace it.");
    const QString saved = dir.filePath("Holiday — 2×.mov");
    EXPECT_EQ(dialog->selectedFiles().value(0), saved);

    qRegisterMetaType<SaveJob*>();
    QSignalSpy started(h.editor.get(), &EditorWindow::exportStarted);
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(h.editor->isExporting());
    ASSERT_EQ(started.size(), 1);
    QSignalSpy ended(started.front().front().value<SaveJob*>(), &SaveJob::ended);
    expectUsable(h, whileExporting);
    EXPECT_FALSE(h.hidden("progress"));
    EXPECT_TRUE(h.text("status") == "Preparing export…" || h.text("status").startsWith("Saving… "));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 30000));
    EXPECT_EQ(h.text("status"), "Saved Holiday — 2×.mov");
    EXPECT_FALSE(h.hidden("revealButton"));
    EXPECT_TRUE(h.hidden("progress"));
    EXPECT_EQ(ended.size(), 1);
    expectUsable(h, readyWithAudio);
    EXPECT_NEAR(probeValue(saved, "v", "duration").toDouble(), 1.0, 0.05);
    EXPECT_NEAR(probeValue(saved, "a", "duration").toDouble(), 1.0, 0.05);
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());

    // "Show in Folder" opens the saved file's folder when no file manager answers on the bus.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QTest::mouseClick(h.control<QAbstractButton>("revealButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 5000));
    EXPECT_EQ(QDir(catcher.opened.value(0).toLocalFile()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QDesktopServices::unsetUrlHandler("file");

    // A second save without changes proposes the same name again; a new speed hides the button.
    h.editor->save();
    dialog = h.saveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedFiles().value(0), saved);
    dialog->reject();
    h.clickPreset(1);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_TRUE(h.hidden("revealButton"));
}

// A file name is shown as written, markup and entities included, in the name and status lines.
TEST(EditorWindow, FileNamesReadAsWritten) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "plain.mp4", "<b>clip &lt; 2.mp4");
    EditorHarness h;
    h.openAndWait(source);
    EXPECT_EQ(h.text("nameLabel"), "<b>clip &lt; 2.mp4");
    h.saveTo(dir.filePath("<i>copy &amp;.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready(); }, 30000));
    EXPECT_EQ(h.text("status"), "Saved <i>copy &amp;.mp4");
    // The player's own time labels show only times.
    const QWidget* player = h.control("playerView");
    for (QLabel* label : h.editor->window()->findChildren<QLabel*>()) {
        if (!player->isAncestorOf(label)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
}

// Qt's own dialogs offer every case of the extensions, and switching the save dialog's type puts
// the plain extension on the name.
TEST(EditorWindow, TheDialogsOfferEveryCaseOfTheExtensions) {
    QTemporaryDir dir;
    for (const char* name : {"IMG_0001.MOV", "Clip.Mov", "TRIP.M4V", "holiday.mp4"})
        copyOf(dir, "plain.mp4", name);
    copyOf(dir, "captions.srt", "notes.txt");
    EditorHarness h;
    h.editor->chooseVideo();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = h.editor->window()->findChild<QFileDialog*>();
            return dialog != nullptr && dialog->isVisible();
        },
        3000));
    dialog->setDirectory(dir.path());
    // The names the dialog's list shows.
    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    QStringList offered;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            offered.clear();
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                offered << list->model()->index(row, 0, list->rootIndex()).data().toString();
            offered.sort();
            return offered.size() >= 4;
        },
        3000))
        << offered.join(", ").toStdString();
    EXPECT_EQ(offered, QStringList({"Clip.Mov", "IMG_0001.MOV", "TRIP.M4V", "holiday.mp4"}));
    // Typed, as a user would: the name field has the focus.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("IMG_0001.MOV");
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_EQ(h.text("nameLabel"), "IMG_0001.MOV");

    h.editor->save();
    QFileDialog* save = h.saveDialog();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(QFileInfo(save->selectedFiles().value(0)).fileName(), "IMG_0001 — 1×.mov");
    auto* types = save->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(save->selectedNameFilter(), "MPEG-4 Movie");
    EXPECT_EQ(QFileInfo(save->selectedFiles().value(0)).fileName(), "IMG_0001 — 1×.mp4");
    save->reject();
}

TEST(EditorWindow, SavingOverTheOpenedFileReloadsItAtNormalSpeed) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "plain.mp4");
    EditorHarness h;
    h.openAndWait(source);
    h.clickPreset(4);
    QTest::mouseClick(h.control<QCheckBox>("pitch"), Qt::LeftButton);
    ASSERT_TRUE(h.waitUntilReady());

    h.saveTo(source);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready(); }, 30000));
    EXPECT_EQ(h.text("speedReadout"), "1×");
    EXPECT_TRUE(h.control<QCheckBox>("pitch")->isChecked());
    EXPECT_TRUE(h.hidden("revealButton"));
    EXPECT_EQ(h.text("durationLabel"), "0:01.0 → 0:01.0");
    EXPECT_NEAR(probeValue(source, "v", "duration").toDouble(), 1.0, 0.05);
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
}

TEST(EditorWindow, CancellingKeepsEveryFileAsItWas) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "long.mp4");
    const QString existing = copyOf(dir, "plain.mp4", "existing.mp4");
    const QByteArray existingBytes = [&] {
        QFile f(existing);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EditorHarness h;
    h.openAndWait(source);
    h.clickPreset(0);
    ASSERT_TRUE(h.waitUntilReady());

    for (const QString& destination : {dir.filePath("new.mp4"), existing}) {
        SCOPED_TRACE(destination.toStdString());
        h.saveTo(destination);
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.editor->isExporting(); }, 3000));
        QTest::mouseClick(h.control<QAbstractButton>("cancelButton"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 10000));
        EXPECT_EQ(h.text("status"), "Export cancelled. Existing files were preserved.");
        expectUsable(h, readyWithAudio);
        EXPECT_TRUE(h.hidden("progress"));
        EXPECT_TRUE(h.hidden("revealButton"));
        EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("new.mp4")));
    QFile f(existing);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), existingBytes);
}

TEST(EditorWindow, WhileExportingOpeningClosingAndSavingAreRefused) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "long.mp4");
    EditorHarness h;
    h.openAndWait(source);
    h.clickPreset(0);
    ASSERT_TRUE(h.waitUntilReady());

    // Several files at once are refused outside an export too.
    h.editor->open({QUrl::fromLocalFile(fixture("plain.mp4")), QUrl::fromLocalFile(fixture("no-audio.mp4"))});
    EXPECT_EQ(h.takeAlerts(), QStringList{"Select one video at a time in your file manager."});
    EXPECT_TRUE(h.ready());

    h.saveTo(dir.filePath("out.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.editor->isExporting(); }, 3000));
    h.editor->open({QUrl::fromLocalFile(fixture("plain.mp4"))});
    EXPECT_EQ(h.takeAlerts(),
              QStringList{"Wait for the export to finish, or cancel it before opening another video."});
    EXPECT_FALSE(h.editor->window()->close());
    EXPECT_TRUE(h.editor->window()->isVisible());
    EXPECT_EQ(h.takeAlerts(), QStringList{"Cancel the export before closing this window."});
    h.editor->save();
    h.editor->chooseVideo();
    QTest::qWait(50);
    EXPECT_TRUE(h.editor->window()->findChildren<QFileDialog*>().isEmpty() ||
                !h.editor->window()->findChild<QFileDialog*>()->isVisible());
    EXPECT_TRUE(h.editor->isExporting());
    EXPECT_EQ(EditorTestAccess::source(*h.editor)->url(), QUrl::fromLocalFile(source));

    // The end of the process cancels the export and waits for its clean-up.
    bool done = false;
    auto* job = h.editor->findChild<SaveJob*>();
    ASSERT_NE(job, nullptr);
    QObject::connect(job, &SaveJob::ended, [&] { done = true; });
    job->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_FALSE(h.editor->isExporting());
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("out.mp4")));

    // Afterwards the window closes, cancelling what still runs.
    h.clickPreset(3);
    EXPECT_TRUE(h.editor->window()->close());
    QTest::qWait(300);
    EXPECT_TRUE(h.in(EditorSituation::Pending));
}

// The preview's own play button and position slider, and Space, act only where the window's play
// button does: not while a new speed is pending, nor during an export.
TEST(EditorWindow, ThePreviewsTransportActsOnlyWhereThePlayButtonDoes) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "long.mp4");
    EditorHarness h;
    TransportBar* bar = h.control<PlayerView>("playerView")->transportBar();
    const auto transportUsable = [&] {
        EXPECT_EQ(bar->playButton()->isEnabled(), bar->positionSlider()->isEnabled());
        return bar->playButton()->isEnabled();
    };
    EXPECT_FALSE(transportUsable());
    h.openAndWait(source);
    EXPECT_TRUE(transportUsable());

    // Pending: the slider's new speed waits out its pause.
    h.control<SpeedSlider>("slider")->setValue(SpeedSlider::stepsPerUnit);
    ASSERT_TRUE(h.in(EditorSituation::Pending));
    EXPECT_FALSE(h.enabled("playButton"));
    EXPECT_FALSE(transportUsable());
    QTest::keyClick(h.editor->window(), Qt::Key_Space);
    EXPECT_EQ(h.player().rate(), 0);
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_TRUE(transportUsable());

    h.saveTo(dir.filePath("out.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.editor->isExporting(); }, 3000));
    EXPECT_FALSE(transportUsable());
    QTest::keyClick(h.editor->window(), Qt::Key_Space);
    EXPECT_EQ(h.player().rate(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready(); }, 60000));
    EXPECT_TRUE(transportUsable());
}

// A video handed over while the save dialog is open (a second start, the file manager's action)
// closes the dialog, whose choice would save the video being closed; the new video ends ready.
TEST(EditorWindow, AVideoOpenedDuringTheSaveDialogClosesItAndEndsReady) {
    QTemporaryDir dir;
    const QString first = copyOf(dir, "plain.mp4", "first.mp4");
    const QString second = copyOf(dir, "no-audio.mp4", "second.mp4");
    EditorHarness h;
    h.openAndWait(first);
    h.editor->save();
    QPointer<QFileDialog> dialog = h.saveDialog();
    ASSERT_NE(dialog, nullptr);
    const QString chosen = dialog->selectedFiles().value(0);

    h.editor->open({QUrl::fromLocalFile(second)});
    // Where the dialog stayed, the user goes on to save in it.
    if (dialog && dialog->isVisible())
        static_cast<QDialog*>(dialog.data())->accept();
    ASSERT_TRUE(h.waitUntilReady());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(EditorTestAccess::source(*h.editor)->url(), QUrl::fromLocalFile(second));
    EXPECT_EQ(h.text("status"), "1× speed · No audio");
    QTest::qWait(300);
    EXPECT_TRUE(h.ready());
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
}

// The caption files beside a video go with it: the English one shows over the preview, each is
// saved beside the new video retimed with it, and the status line says so, or which could not be.
TEST(EditorWindow, CaptionsBesideTheVideoArePreviewedAndSavedWithIt) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "plain.mp4", "talk.mp4");
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("talk.de.srt", QByteArray("\x00\x01\x02 not text", 12));
    write("talk.en.srt", "1\n00:00:00,500 --> 00:00:01,500\nHello\n");
    EditorHarness h;
    h.openAndWait(source);
    EXPECT_EQ(h.player().captionFile(), dir.filePath("talk.en.srt"));
    h.clickPreset(4);
    ASSERT_TRUE(h.waitUntilReady());

    h.saveTo(dir.filePath("talk — 2×.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.text("status").startsWith("Saved"); }, 30000));
    EXPECT_EQ(h.text("status"),
              "Saved talk — 2×.mp4 · talk.de.srt: This is not a caption file: it holds binary data.");
    QFile saved(dir.filePath("talk — 2×.en.srt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "1\n00:00:00,250 --> 00:00:00,750\nHello\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("talk — 2×.de.srt")));

    QFile::remove(dir.filePath("talk.de.srt"));
    h.saveTo(dir.filePath("again.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.text("status").startsWith("Saved again"); }, 30000));
    EXPECT_EQ(h.text("status"), "Saved again.mp4 with its captions");
    EXPECT_TRUE(QFile::exists(dir.filePath("again.en.srt")));
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());

    // Another video without captions shows none.
    h.openAndWait(fixture("no-audio.mp4"));
    EXPECT_EQ(h.player().captionFile(), "");
}

TEST(EditorWindow, AFailedExportSaysWhyAndKeepsTheLastSave) {
    QTemporaryDir dir;
    const QString source = copyOf(dir, "plain.mp4");
    EditorHarness h;
    h.openAndWait(source);
    h.saveTo(dir.filePath("first.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.ready() && !h.hidden("revealButton"); }, 30000));

    h.saveTo(dir.filePath("second.m4v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 10000));
    EXPECT_EQ(h.text("status"), "Export failed: Save using the .mp4 or .mov extension.");
    EXPECT_FALSE(h.hidden("revealButton"));
    expectUsable(h, readyWithAudio);

    // The opened file went away before the save: the library's reason, nothing written.
    ASSERT_TRUE(QFile::remove(source));
    h.saveTo(dir.filePath("third.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 10000));
    EXPECT_EQ(h.text("status"), "Export failed: No such file or directory");
    expectUsable(h, readyWithAudio);
    EXPECT_FALSE(QFile::exists(dir.filePath("third.mp4")));
    EXPECT_TRUE(scratchFiles(dir.path()).isEmpty());
}

// At the smallest size every row still fits, the preview keeps its 240, and the progress bar
// takes its room from the preview.
TEST(EditorWindow, TheColumnFitsTheSmallestWindow) {
    EditorHarness h;
    QMainWindow* window = h.editor->window();
    EXPECT_EQ(window->minimumSize(), QSize(760, 760));
    window->resize(window->minimumSize());
    QTest::qWait(100);
    auto* view = h.control("playerView");
    EXPECT_GE(view->height(), 240);
    const int before = view->height();
    auto* progress = h.control<QProgressBar>("progress");
    progress->show();
    QTest::qWait(100);
    EXPECT_GE(view->height(), 240);
    EXPECT_LT(view->height(), before);
    const int gap = h.control("status")->parentWidget() == progress->parentWidget()
                        ? h.control("saveButton")->y() - progress->geometry().bottom() - 1
                        : 0;
    EXPECT_GE(gap, 16);
    progress->hide();
    for (const char* name : {"openButton", "supportButton", "saveButton", "playButton"})
        EXPECT_EQ(h.control(name)->height(), 40) << name;
    EXPECT_EQ(h.control("presets")->height(), 48);
    EXPECT_LE(h.control("saveButton")->geometry().right(), window->width() - 24);
}

namespace {

// A small file system of its own, mounted for one test; only where this process may mount one.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& options) {
        if (!m_dir.isValid())
            return;
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", options, "tmpfs", m_dir.path()});
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit &&
                    mount.exitCode() == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            QProcess::execute("umount", {"-l", m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

// A folder that is full or read-only: the reason, nothing left behind, the existing file as it was.
TEST(EditorWindow, AFullOrReadOnlyFolderLosesNothing) {
    SmallFileSystem full(QStringLiteral("size=64k"));
    SmallFileSystem readOnly(QStringLiteral("ro,size=1m"));
    if (!full.mounted() || !readOnly.mounted())
        GTEST_SKIP() << "this process cannot mount a file system";

    QTemporaryDir dir;
    const QString source = copyOf(dir, "long.mp4");
    const QString existing = full.path() + "/existing.mp4";
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier save");
    }
    EditorHarness h;
    h.openAndWait(source);

    h.saveTo(existing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 30000));
    EXPECT_EQ(h.text("status"), "Export failed: No space left on device");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "an earlier save");
    EXPECT_TRUE(scratchFiles(full.path()).isEmpty());

    h.saveTo(readOnly.path() + "/new.mp4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.editor->isExporting(); }, 30000));
    EXPECT_EQ(h.text("status"), "Export failed: Read-only file system");
    expectUsable(h, readyWithAudio);
    EXPECT_TRUE(QFile::exists(source));
}

// The desktop's own dialog, under the GTK platform theme (run by the editor.gtk_dialogs entry): it
// has no place for the save message, so the status line holds it while the dialog is open.
TEST(NativeDialogs, TheSaveMessageShowsInTheStatusLine) {
    QTemporaryDir dir;
    EditorHarness h;
    h.openAndWait(copyOf(dir, "plain.mp4", "IMG_0001.MOV"));
    const QString before = h.text("status");
    h.editor->save();
    QFileDialog* dialog = h.saveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->layout(), nullptr) << "Qt's own dialog showed, not the desktop's";
    EXPECT_EQ(h.text("status"), "Save a new copy, or choose the original file to replace it.");
    dialog->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.text("status") == before; }, 2000));
}
