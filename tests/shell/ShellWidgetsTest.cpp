// The shell's own windows and its signal handling, on the offscreen platform.

#include "AppInfo.h"
#include "QtPrinters.h"
#include "StrelStyle.h"
#include "SupportPanel.h"
#include "TerminationSignals.h"
#include "UpdaterDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Renders the widget into an image and reads the colour at one point, given in the widget's own
// coordinates.
QColor pixel(QWidget& widget, QPoint at) {
    return widget.grab().toImage().pixelColor(at);
}

// Keeps only visible top-level widgets that qobject_cast accepts as T, so windows of other types
// and hidden ones are left out.
template <typename T>
QList<T*> visibleTopLevels() {
    QList<T*> result;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<T*>(widget); typed != nullptr && typed->isVisible()) {
            result.append(typed);
        }
    }
    return result;
}

} // namespace

// With the app's real name, version and support address, the panel is fixed at 550 by 550 and
// shows its texts and buttons in reading order.
TEST(SupportPanel, LaysOutTheAboutAndSupportCommandsInOrder) {
    SupportPanel panel(QString::fromUtf8(AppInfo::name), QString::fromUtf8(AppInfo::version),
                       QString::fromUtf8(AppInfo::supportAddress));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    EXPECT_EQ(panel.windowTitle(), "About & Support");
    EXPECT_EQ(panel.size(), QSize(550, 550));
    EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
    EXPECT_FALSE(panel.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowCloseButtonHint);

    // Top to bottom, texts and buttons as the panel reads.
    QList<QWidget*> items;
    // findChildren searches all descendants, not only direct children; hidden labels and buttons
    // are skipped so they cannot enter the expected text list.
    for (QObject* child : panel.findChildren<QWidget*>()) {
        auto* widget = static_cast<QWidget*>(child);
        if ((qobject_cast<QLabel*>(widget) || qobject_cast<StrelButton*>(widget)) && widget->isVisible()) {
            items.append(widget);
        }
    }
    // By rows (widgets whose middles lie within a few pixels), then from left to right.
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) {
        // Centres are mapped to the window so that widgets in different nested layouts are
        // compared in one coordinate frame.
        const QPoint ca = a->mapTo(a->window(), a->rect().center());
        const QPoint cb = b->mapTo(b->window(), b->rect().center());
        return std::abs(ca.y() - cb.y()) > 12 ? ca.y() < cb.y() : ca.x() < cb.x();
    });
    QStringList texts;
    for (QWidget* item : items) {
        if (auto* label = qobject_cast<QLabel*>(item)) {
            texts << label->text();
        } else {
            // Only labels and StrelButtons were collected above, so anything that is not a label
            // is a StrelButton.
            texts << static_cast<StrelButton*>(item)->text();
        }
    }
    // Built from AppInfo::version so the expected list follows the real version string.
    const QString version = QStringLiteral("Version ") + QString::fromUtf8(AppInfo::version);
    EXPECT_EQ(
        texts,
        QStringList({"Kivara", version, "Vuvido ravov aderu on your computer.",
                     "Kivara is free. Donations help support development.", "Donate", "Contact Support",
                     QString::fromUtf8(AppInfo::supportAddress), "Copy address", "Check for Updates…",
                     "Updates show download progress, then ask to install and restart. Your videos stay on "
                     "this computer.",
                     "Set Up File Manager Action…",
                     "Install Vuvido Ravov Aderu in your file manager’s context menu. Existing custom "
                     "actions are kept. Set up again after moving the app.",
                     "Close"}));

    // Only "Donate" is primary; every button keeps its own width at the left edge, 40 high.
    for (StrelButton* button : panel.findChildren<StrelButton*>()) {
        // The streamed button text names the failing button when one of the three checks fails.
        EXPECT_EQ(button->isPrimary(), button == panel.donateButton()) << button->text().toStdString();
        EXPECT_EQ(button->height(), 40);
        EXPECT_EQ(button->width(), button->sizeHint().width());
    }
    for (StrelButton* button :
         {panel.donateButton(), panel.updateButton(), panel.finderActionButton(), panel.closeButton()}) {
        // mapTo with QPoint() gives the button's top-left corner in panel coordinates; 24 is the
        // panel's left margin.
        EXPECT_EQ(button->mapTo(&panel, QPoint()).x(), 24) << button->text().toStdString();
    }
    // Contact Support sits on Donate's row: the 24-pixel margin, then Donate's own width, then an
    // 8-pixel gap.
    EXPECT_EQ(panel.contactButton()->mapTo(&panel, QPoint()).x(), 24 + panel.donateButton()->width() + 8);
    // The stack hugs the top: the first line starts 22 down and the space is left below the last.
    EXPECT_EQ(items.first()->mapTo(&panel, QPoint()).y(), 22);
    // The Close button must end at least 20 pixels above the panel's 550-pixel bottom edge.
    EXPECT_LE(panel.closeButton()->geometry().bottom(), 550 - 20);
    // Name and version share a baseline.
    auto* name = qobject_cast<QLabel*>(items[0]);
    auto* versionLabel = qobject_cast<QLabel*>(items[1]);
    // The baseline is the label's top in the panel, plus its height, minus its bottom contents
    // margin and its font's descent. This works even when the name and version use different font
    // sizes. A tolerance of 1 pixel absorbs rounding.
    const int nameBaseline = name->mapTo(&panel, QPoint()).y() + name->height() -
                             name->contentsMargins().bottom() - QFontMetrics(name->font()).descent();
    const int versionBaseline = versionLabel->mapTo(&panel, QPoint()).y() + versionLabel->height() -
                                versionLabel->contentsMargins().bottom() -
                                QFontMetrics(versionLabel->font()).descent();
    EXPECT_NEAR(nameBaseline, versionBaseline, 1);
    // The version is drawn in the style's secondary colour, not the palette default.
    EXPECT_EQ(versionLabel->palette().color(QPalette::WindowText), StrelStyle::secondary);
    EXPECT_TRUE(panel.addressLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Return and Space, typed as the keyboard sends them, press nothing the user has not chosen: no
// button is the dialog's default, and the focus stays on the panel until Tab moves it.
TEST(SupportPanel, ReturnAndSpacePressNothingUntilTheUserMovesTheFocus) {
    // The panel shows the same real app data as the layout test.
    SupportPanel panel(QString::fromUtf8(AppInfo::name), QString::fromUtf8(AppInfo::version),
                       QString::fromUtf8(AppInfo::supportAddress));
    int pressed = 0;
    for (StrelButton* button : panel.findChildren<StrelButton*>()) {
        // A button with autoDefault set would become the default on focus and take Return, which
        // this test forbids.
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        // Every button adds to one counter, so any press at all shows up as a nonzero count.
        QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    }
    // The second pass checks that a panel closed with Escape and shown again still starts with the
    // focus on itself, not on the last button.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // Keys go to the window handle, as platform input would, rather than straight to a
            // focused widget.
            QTest::keyClick(panel.windowHandle(), key);
        }
        EXPECT_EQ(pressed, 0);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &panel);

        QTest::keyClick(panel.windowHandle(), Qt::Key_Tab);
        // The first Tab stop is Donate; Space on it is the only press expected.
        ASSERT_EQ(QApplication::focusWidget(), panel.donateButton());
        QTest::keyClick(panel.windowHandle(), Qt::Key_Space);
        EXPECT_EQ(pressed, 1);
        // Resets the count so the second showing starts from zero.
        pressed = 0;
        // Closing with Escape; the next showing starts afresh.
        QTest::keyClick(panel.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST(SupportPanel, IsDarkWhateverTheDesktopTheme) {
    const QPalette saved = QApplication::palette();
    // A light grey palette stands in for a light desktop theme; the panel must still paint its own
    // dark background.
    QApplication::setPalette(QPalette(QColor(240, 240, 240)));
    // An empty version string is passed on purpose, to exercise the fallback text checked below.
    SupportPanel panel(QString::fromUtf8(AppInfo::name), QString(),
                       QString::fromUtf8(AppInfo::supportAddress));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Both points lie in the bottom strip below the content, where only the background is painted.
    EXPECT_EQ(pixel(panel, QPoint(5, 545)), StrelStyle::background);
    EXPECT_EQ(pixel(panel, QPoint(300, 540)), StrelStyle::background);
    // With an empty version, the label reads "Version " followed by "Unknown version".
    EXPECT_EQ(panel.findChild<QLabel*>("versionLabel")->text(), "Version Unknown version");
    QApplication::setPalette(saved);
}

TEST(UpdaterDialogs, ReleaseNotesAreShownAsPlainText) {
    struct Case {
        const char* notes;
        const char* shown;
    };
    // Three cases. List items become bullet lines with markup dropped and &amp; decoded. Text with
    // a bare "<3" is only trimmed. Script and image content vanish, leaving the paragraph text.
    for (const Case& c :
         {Case{"<ul><li>Faster <b>export</b></li><li>Fewer &amp; smaller files</li></ul>",
               "• Faster export\n• Fewer & smaller files"},
          Case{"  Plain text & <3 kept as written ", "Plain text & <3 kept as written"},
          Case{"<p>Hi<script>alert(1)</script><img src=\"https://example.org/x.png\"></p>", "Hi"}}) {
        EXPECT_EQ(plainReleaseNotes(QString::fromUtf8(c.notes)), QString::fromUtf8(c.shown)) << c.notes;
    }

    // The current version is passed to the dialogs; this test only reads the offer's texts.
    UpdaterDialogs dialogs(QStringLiteral("0.1.0"));
    AppcastItem update;
    update.displayVersion = QStringLiteral("1.10");
    update.notes = QStringLiteral("<h2>New</h2><p>Faster <i>export</i></p>");
    // An optional tells an unanswered offer apart from an answer of false.
    std::optional<bool> answer;
    dialogs.showUpdateFound(update, [&](bool download) { answer = download; });
    QDialog* window = dialogs.sessionWindow();
    ASSERT_NE(window, nullptr);
    // A heading and a paragraph each become their own line in the notes box.
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("releaseNotes")->toPlainText(), "New\nFaster export");
    const auto buttons = window->findChildren<QPushButton*>();
    // The button is found by its visible text, since it has no object name to look up.
    auto later = std::find_if(buttons.begin(), buttons.end(),
                              [](QPushButton* b) { return b->text() == "Remind Me Later"; });
    ASSERT_NE(later, buttons.end());
    (*later)->click();
    EXPECT_EQ(answer, false);

    // Download progress counts up in one window, which the end of the session closes.
    bool cancelled = false;
    // Sizes are given in bytes and the bar counts in KiB: 1 MiB of 3 MiB gives a value of 1024 and
    // a maximum of 3072.
    dialogs.showDownloadStarted(3 * 1024 * 1024, [&] { cancelled = true; });
    dialogs.showDownloadProgress(1024 * 1024, 3 * 1024 * 1024);
    auto* progress = qobject_cast<QProgressDialog*>(dialogs.sessionWindow());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value(), 1024);
    EXPECT_EQ(progress->maximum(), 3 * 1024);
    dialogs.dismissUpdateSession();
    // Dismissing the session must not run the cancel callback passed to showDownloadStarted.
    EXPECT_FALSE(cancelled);
    // The short wait lets any queued close or hide run before visibility is read.
    QTest::qWait(10);
    EXPECT_TRUE(visibleTopLevels<QProgressDialog>().isEmpty());
}

// An update never stands between the user and the editor: no window of the updater is modal, and
// the texts that carry the feed's data are shown as written.
TEST(UpdaterDialogs, NoWindowIsModalAndTextsArePlain) {
    UpdaterDialogs dialogs(QStringLiteral("0.1.0"));
    AppcastItem update;
    // Markup in the version tests that the feed's text is shown literally.
    update.displayVersion = QStringLiteral("<b>2</b>");
    // After 10 ms for windows to appear, nothing may be the active modal widget and every visible
    // top-level must be NonModal. SCOPED_TRACE names the step that failed.
    const auto expectNothingModal = [](const char* step) {
        SCOPED_TRACE(step);
        QTest::qWait(10);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                EXPECT_EQ(widget->windowModality(), Qt::NonModal) << widget->metaObject()->className();
            }
        }
    };
    // Each show call gets a callback that ignores its answer; only the windows it opens matter
    // here.
    dialogs.askPermissionForAutomaticChecks([](bool) {});
    expectNothingModal("automatic checks");
    dialogs.showCheckingForUpdates([] {});
    expectNothingModal("checking");
    dialogs.showUpdateFound(update, [](bool) {});
    expectNothingModal("update found");
    dialogs.showDownloadStarted(1024, [] {});
    expectNothingModal("downloading");
    dialogs.showReadyToInstall(update, [](bool) {});
    expectNothingModal("ready to install");
    // The message carries markup and an entity; it must appear exactly as given.
    dialogs.showUpdaterError(QStringLiteral("<i>clip</i>.mp4 &lt; 1"));
    dialogs.showNoUpdateFeed();
    expectNothingModal("alerts");

    QStringList informative;
    // Every visible message box is read and then closed. Any label with text must use PlainText,
    // so the feed's markup is never interpreted.
    for (QMessageBox* box : visibleTopLevels<QMessageBox>()) {
        informative << box->informativeText();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
        box->close();
    }
    EXPECT_TRUE(informative.contains("This copy of Kivara was built without an update feed."));
    EXPECT_TRUE(informative.contains("<i>clip</i>.mp4 &lt; 1"));
    // The ready-to-install text puts the version in verbatim, tags included.
    EXPECT_TRUE(informative.contains(
        "Kivara <b>2</b> has been downloaded and verified. Kivara restarts to finish installing it."));

    // Asking for the session's window brings it back when the user has put it away.
    QDialog* session = dialogs.sessionWindow();
    ASSERT_NE(session, nullptr);
    session->hide();
    dialogs.showUpdateInFocus();
    EXPECT_TRUE(session->isVisible());
    dialogs.dismissUpdateSession();
}

// Raising SIGTERM, SIGINT and SIGHUP in turn must each emit received with that signal's number,
// without ending the test process.
TEST(TerminationSignals, EachSignalArrivesOnTheEventLoopInsteadOfEndingTheProcess) {
    TerminationSignals handler;
    QSignalSpy received(&handler, &TerminationSignals::received);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        // std::raise delivers the signal to this process before it returns. QSignalSpy::wait then
        // spins the event loop until the emission arrives.
        ASSERT_EQ(std::raise(signalNumber), 0);
        ASSERT_TRUE(received.wait(2000)) << signalNumber;
        // takeFirst empties the spy, so after the loop its size counts only the burst below.
        EXPECT_EQ(received.takeFirst()[0].toInt(), signalNumber);
    }
    // A burst is not lost.
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 2000));
}
