// kivara-gallery: every control of Kivara's look in every state, on the window background, so
// that a person can check them by eye. `kivara-gallery --grab FILE` saves a picture and quits;
// `kivara-gallery VIDEO` also plays VIDEO in the preview player, retimed at 2× with its pitch kept.

#include "BlockingWait.h"
#include "DropView.h"
#include "EditedVideo.h"
#include "Player.h"
#include "PlayerView.h"
#include "StrelStyle.h"
#include "VideoSource.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

// One gallery button: caption is the grey label above it, title the button's text, symbol an
// optional symbol name for StrelStyle::style, and the flags choose primary styling, enabled, held
// down and marked for focus.
struct ButtonLook {
    const char* caption;
    const char* title;
    std::optional<QString> symbol;
    bool primary;
    bool enabled;
    bool pressed;
    bool focused;
};

// Labels take StrelStyle::secondary as text colour; preview also uses this for an error message,
// and main for the drop report.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, StrelStyle::secondary);
    label->setPalette(palette);
    return label;
}

QWidget* buttonStates() {
    const ButtonLook looks[] = {
        {"normal", "Open Video…", QStringLiteral("folder"), false, true, false, false},
        {"primary", "Save As…", QStringLiteral("square.and.arrow.down"), true, true, false, false},
        {"pressed", "Play Preview", QStringLiteral("play.fill"), false, true, true, false},
        {"pressed primary", "Donate", QStringLiteral("heart"), true, true, true, false},
        {"disabled", "Play Preview", QStringLiteral("play.fill"), false, false, false, false},
        {"disabled primary", "Save As…", QStringLiteral("square.and.arrow.down"), true, false, false, false},
        {"focused", "Cancel Export", QStringLiteral("xmark"), false, true, false, true},
        {"no symbol", "Close", std::nullopt, false, true, false, false},
        {"empty title", "", std::nullopt, false, true, false, false},
        {"empty, symbol", "", QStringLiteral("xmark"), false, true, false, false},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    int column = 0;
    for (const ButtonLook& look : looks) {
        auto* button = new StrelButton(QString::fromUtf8(look.title));
        StrelStyle::style(button, look.symbol, look.primary);
        button->setEnabled(look.enabled);
        // setDown draws the pressed state without any click.
        button->setDown(look.pressed);
        if (look.focused) {
            // main's delayed timer finds the button by this object name and gives it Tab focus.
            button->setObjectName(QStringLiteral("focused"));
        }
        // Five looks per row, each taking two grid rows with caption above button: look index 6
        // goes to caption row 2, button row 3, column 1.
        grid->addWidget(caption(QString::fromUtf8(look.caption)), column / 5 * 2, column % 5);
        grid->addWidget(button, column / 5 * 2 + 1, column % 5, Qt::AlignLeft);
        ++column;
    }
    auto* box = new QWidget;
    box->setLayout(grid);
    return box;
}

QWidget* symbols() {
    const char* names[] = {"heart",
                           "folder",
                           "speedometer",
                           "play.fill",
                           "pause.fill",
                           "square.and.arrow.down",
                           "xmark",
                           "envelope",
                           "doc.on.doc",
                           "arrow.clockwise",
                           "folder.badge.gearshape"};
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const char* name : names) {
        auto* button = new StrelButton(QString::fromUtf8(name));
        // Odd indexes are styled primary, so the two looks alternate along each row.
        StrelStyle::style(button, QString::fromUtf8(name), index % 2 == 1);
        // Six per row: the eleven symbols fill row 0 and five columns of row 1.
        grid->addWidget(button, index / 6, index % 6, Qt::AlignLeft);
        ++index;
    }
    auto* box = new QWidget;
    box->setLayout(grid);
    return box;
}

QWidget* presetRows() {
    const QStringList labels{"0.25×", "0.5×", "1×", "1.5×", "2×", "4×"};
    auto* column = new QVBoxLayout;
    column->setSpacing(6);

    auto* selected = new StrelPresets(labels, static_cast<QObject*>(nullptr), [] {});
    selected->setSelectedSegment(2);
    column->addWidget(caption(QStringLiteral("presets, 1× selected")));
    column->addWidget(selected);

    auto* disabled = new StrelPresets(labels, static_cast<QObject*>(nullptr), [] {});
    disabled->setSelectedSegment(2);
    disabled->setEnabled(false);
    column->addWidget(caption(QStringLiteral("presets, disabled, 1× selected")));
    column->addWidget(disabled);

    auto* none = new StrelPresets(labels, static_cast<QObject*>(nullptr), [] {});
    // Segment -1 shows the row with no segment selected.
    none->setSelectedSegment(-1);
    column->addWidget(caption(QStringLiteral("presets, no preset selected")));
    column->addWidget(none);

    auto* box = new QWidget;
    box->setLayout(column);
    return box;
}

QWidget* sliders() {
    struct SliderLook {
        const char* caption;
        int value;
        bool enabled;
    };
    // The -200..200 range is log2 speed at 100 steps per unit, as SpeedSlider's -2..2: 0 is 1×,
    // -200 and 200 are 0.25× and 4×, and 58 is about log2(1.5) = 0.585 × 100.
    const SliderLook looks[] = {
        {"slider at minimum", -200, true},
        {"slider at centre (1×)", 0, true},
        {"slider at maximum", 200, true},
        {"slider disabled at 1.5×", 58, false},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int index = 0;
    for (const SliderLook& look : looks) {
        auto* slider = new QSlider(Qt::Horizontal);
        new StrelSliderCell(slider);
        // The range is set before the value: QSlider's default range is 0 to 99, so setting -200
        // first would clamp it to 0.
        slider->setRange(-200, 200);
        slider->setValue(look.value);
        slider->setEnabled(look.enabled);
        // Two sliders per row, caption above slider, following the layout of buttonStates.
        grid->addWidget(caption(QString::fromUtf8(look.caption)), index / 2 * 2, index % 2);
        grid->addWidget(slider, index / 2 * 2 + 1, index % 2);
        ++index;
    }
    auto* box = new QWidget;
    box->setLayout(grid);
    return box;
}

// The preview player playing `path` at 2× with its pitch kept, or why it cannot.
QWidget* preview(const QString& path, QObject* owner) {
    // blockingWait runs each asynchronous step to its end before the next: load the file from its
    // absolute path, then make the 2× edit with the flag true. A std::exception from either step
    // or from building the player becomes a caption holding its message.
    try {
        const auto source =
            blockingWait(VideoSource::load(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())));
        const auto edit = blockingWait(source->edit(Speed(2), true));
        // The player's parent is owner, the window, so it lives as long as the window; only the
        // view is returned for layout.
        auto* player = new Player({}, owner);
        auto* view = new PlayerView;
        view->setMinimumHeight(300);
        view->setPlayer(player);
        player->replaceCurrentItem(edit->playerItem());
        player->play();
        return view;
    } catch (const std::exception& error) {
        return caption(QString::fromUtf8(error.what()));
    }
}

} // namespace

// Builds the window in order: parse options, lay out the sections, add the preview when a video is
// given, show, then schedule focus at 100 ms and, with --grab, the picture at 300 ms.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kivara-gallery"));
    StrelStyle::applyAppearance(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows Kivara's controls in every state."));
    parser.addHelpOption();
    const QCommandLineOption grab(
        QStringLiteral("grab"), QStringLiteral("Save a picture to <file> and quit."), QStringLiteral("file"));
    parser.addOption(grab);
    parser.addPositionalArgument(QStringLiteral("video"), QStringLiteral("Also play this video, at 2×."),
                                 QStringLiteral("[VIDEO]"));
    // process handles --help and bad options itself, before any window is made.
    parser.process(application);

    auto* window = new DropView;
    // Closing the window deletes it, and with it the player that preview parents to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Kivara controls"));
    window->setAutoFillBackground(true);

    auto* drops = caption(QStringLiteral("Drop files anywhere on this window."));
    // Each drop replaces the text with the local paths joined by commas, e.g. two files give
    // "Dropped: /a.mp4, /b.mp4".
    window->onFiles = [drops](const QList<QUrl>& files) {
        QStringList paths;
        for (const QUrl& file : files) {
            paths << file.toLocalFile();
        }
        drops->setText(QStringLiteral("Dropped: ") + paths.join(QStringLiteral(", ")));
    };

    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(16);
    root->addWidget(buttonStates());
    root->addWidget(symbols());
    root->addWidget(presetRows());
    root->addWidget(sliders());
    root->addWidget(drops);
    // Without a video a stretch takes the spare height; with one, the preview gets stretch factor
    // 1 and fills it. Only the first positional argument is played.
    if (parser.positionalArguments().isEmpty()) {
        root->addStretch(1);
    } else {
        root->addWidget(preview(parser.positionalArguments().constFirst(), window), 1);
    }
    window->resize(820, 770);
    window->show();
    // Focus given as the Tab key would give it. Without a window manager the window may never
    // become active and Qt sends no focus event, so ask for the repaint here.
    QTimer::singleShot(100, window, [window] {
        window->activateWindow();
        if (auto* focused = window->findChild<StrelButton*>(QStringLiteral("focused"))) {
            focused->setFocus(Qt::TabFocusReason);
            focused->update();
        }
    });
    if (parser.isSet(grab)) {
        const QString file = parser.value(grab);
        // At 300 ms this runs after the 100 ms focus timer, so the picture shows the focused
        // button; with the window as context, it is skipped if the window is gone.
        QTimer::singleShot(300, window, [window, file] {
            window->grab().save(file);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
