// Kivara: change the speed of a video and save the result.
#include "AppDelegate.h"
#include "AppInfo.h"
#include "CommandLine.h"
#include "Startup.h"
#include "StrelStyle.h"
#include "TerminationSignals.h"
#include "Translations.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv) {
    Start start = beginStart(argc, argv);
    if (start.exitCode) {
        return *start.exitCode;
    }

    // Every argument has been read as a file above; Qt gets none to take for an option of its own.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    // The desktop's language, Qt's standard dialogs included; English when Kivara does not speak it.
    installDesktopTranslations(true);
    QApplication::setApplicationName(QString::fromUtf8(AppInfo::name));
    QApplication::setApplicationVersion(QString::fromUtf8(AppInfo::version));
    QApplication::setDesktopFileName(QString::fromUtf8(AppInfo::bundleIdentifier));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kivara.svg")));
    StrelStyle::applyAppearance(application);
    TerminationSignals terminationSignals;
    removeScratchOnFatalMessages();

    AppDelegate delegate;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &delegate,
                     &AppDelegate::terminateOnSignal);
    listenAsTheInstance(start, delegate.instanceServer());
    try {
        delegate.applicationDidFinishLaunching();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromUtf8(AppInfo::name), QString::fromLocal8Bit(e.what()));
        return 1;
    }
    if (!start.paths.isEmpty()) {
        QList<QUrl> urls;
        for (const QByteArray& path : start.paths) {
            urls.append(fileUrlFromPath(path));
        }
        delegate.openUrls(urls);
    }
    return application.exec();
}
