#include "DropView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace {

QList<QUrl> fileUrls(const QMimeData* data) {
    QList<QUrl> files;
    if (data == nullptr) {
        return files;
    }
    const QList<QUrl> urls = data->urls();
    std::copy_if(urls.begin(), urls.end(), std::back_inserter(files),
                 [](const QUrl& url) { return url.isLocalFile(); });
    return files;
}

// The dragged files are only read, never moved or linked: the answer is always a copy. A drag that
// offers no copy is refused, because any other answer would let its source move the file away.
bool acceptAsCopy(QDropEvent* event) {
    if (!event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

DropView::DropView(QWidget* parent)
    : QWidget(parent) {
    setAcceptDrops(true);
}

void DropView::dragEnterEvent(QDragEnterEvent* event) {
    if (fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
}

void DropView::dropEvent(QDropEvent* event) {
    const QList<QUrl> files = fileUrls(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    if (acceptAsCopy(event) && onFiles) {
        onFiles(files);
    }
}
