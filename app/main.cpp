// Kivara: change the speed of a video and save the result.
#include "AppInfo.h"
#include "EditorWindow.h"
#include "StrelStyle.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(AppInfo::name));
    QApplication::setApplicationVersion(QString::fromUtf8(AppInfo::version));
    QApplication::setDesktopFileName(QString::fromUtf8(AppInfo::bundleIdentifier));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kivara.svg")));
    StrelStyle::applyAppearance(application);

    std::unique_ptr<EditorWindow> editor;
    try {
        editor = std::make_unique<EditorWindow>(nullptr);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Kivara"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
    editor->showWindow();
    QList<QUrl> files;
    for (int i = 1; i < argc; ++i)
        files.append(QUrl::fromLocalFile(QFile::decodeName(argv[i])));
    if (!files.isEmpty())
        editor->open(files);
    return application.exec();
}
