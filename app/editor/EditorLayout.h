#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class DropView;
class PlayerView;
class QCheckBox;
class QComboBox;
class QProgressBar;
class SpeedSlider;
class StrelButton;
class StrelPresets;

// Kivara's one window. It asks its owner before it closes, and hands a Space that no control used
// to its owner (play and pause), so that Space still toggles a focused checkbox or clicks a
// focused button. Closing only hides it. GUI thread only.
class EditorFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit EditorFrame(QWidget* parent = nullptr);

    // Answers whether the window may close now; unset means yes.
    std::function<bool()> shouldClose;
    std::function<void()> onSpace;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A one-line label that shortens a text too long for it with an ellipsis in the middle, so that a
// long file name never widens the window.
class MiddleElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit MiddleElidedLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The window and every control in it, as built: initial texts, fonts, colours, sizes and
// accessibility texts, laid out in one column. Nothing is wired to an action yet.
struct EditorControls {
    EditorFrame* window = nullptr;
    DropView* dropView = nullptr;
    PlayerView* playerView = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* detailLabel = nullptr;
    QLabel* speedReadout = nullptr;
    SpeedSlider* slider = nullptr;
    QLabel* durationLabel = nullptr;
    QCheckBox* pitch = nullptr;
    QCheckBox* silences = nullptr;
    // How fast the pauses play: one item per pause speed, in the order pauseSpeeds() gives.
    QComboBox* pauseSpeed = nullptr;
    StrelButton* saveButton = nullptr;
    StrelButton* openButton = nullptr;
    StrelButton* supportButton = nullptr;
    StrelButton* revealButton = nullptr;
    StrelButton* cancelButton = nullptr;
    StrelButton* playButton = nullptr;
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
    StrelPresets* presets = nullptr;
};

// Builds the editor window with one preset button per label, 1× (index 2) selected, and one pause
// speed per label, the last selected.
EditorControls buildEditorWindow(const QStringList& presetLabels, const QStringList& pauseSpeedLabels);
