#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

// The editor window's content view: it takes drops of local files and hands them on, unchecked.
// Drags without a local file URL (text, images, web links) are not accepted, so the pointer shows
// no copy badge for them. It draws nothing of its own. GUI thread only.
class DropView : public QWidget {
    Q_OBJECT

public:
    explicit DropView(QWidget* parent = nullptr);

    // Receives the file URLs of one drop, all of them and in the order the drag lists them,
    // synchronously inside the drop. Set by the owner; when unset, file drops are still accepted.
    std::function<void(const QList<QUrl>&)> onFiles;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
