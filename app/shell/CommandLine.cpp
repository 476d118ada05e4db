/*
 * Turns Kivara's raw argv bytes into a CommandLine, supplies the help and version texts, and
 * converts between path bytes and file URLs. Parsing stops at the first recognised option and
 * returns only that action. Each path is kept as bytes, with the current folder joined in front of
 * relative ones. Paths that are not valid UTF-8 survive the trip through a QUrl by staying
 * percent-encoded, and localPathBytes undoes that.
 */
#include "CommandLine.h"

#include "AppInfo.h"

#include <QCoreApplication>

CommandLine parseCommandLine(int argc, const char* const* argv, const QByteArray& currentFolder) {
    CommandLine commandLine;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // A lone "-" and every argument after "--" skip this branch and become paths.
        if (!onlyFiles && argument.startsWith('-') && argument != "-") {
            if (argument == "--") {
                onlyFiles = true;
            } else if (argument == "-h" || argument == "--help") {
                // The first option ends parsing: "kivara a.mp4 -h" gives Help with no paths.
                return {CommandLine::Action::Help, {}, {}};
            } else if (argument == "-v" || argument == "--version") {
                return {CommandLine::Action::Version, {}, {}};
            } else {
                // The text is translated in whatever language is installed when this runs.
                return {CommandLine::Action::UsageError,
                        {},
                        QCoreApplication::translate("CommandLine", "unknown option %1")
                            .arg(QString::fromLocal8Bit(argument))};
            }
            continue;
        }
        if (argument.startsWith('/')) {
            commandLine.paths.append(argument);
        } else {
            // Example: folder "/home/u" and "a.mp4" give "/home/u/a.mp4"; folder "/" gives
            // "/a.mp4" without a doubled slash.
            commandLine.paths.append(currentFolder + (currentFolder.endsWith('/') ? "" : "/") + argument);
        }
    }
    return commandLine;
}

QString helpText() {
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: kivara [FILE…]\n"
        "\n"
        "Changes the speed of a video and saves the result. Opens FILE (an .mp4, .mov or\n"
        ".m4v video) in Kivara's window; when Kivara is already running, the file opens\n"
        "in that window.\n"
        "\n"
        "  -h, --help      show this help\n"
        "  -v, --version   show Kivara's version\n"
        "  --              treat every later argument as a file, even one starting with \"-\"\n"
        "\n"
        "To change the speed from the terminal without a window, use kivara-retime.\n");
}

QString versionText() {
    return QStringLiteral("%1 %2\n").arg(QString::fromUtf8(AppInfo::name),
                                         QString::fromUtf8(AppInfo::version));
}

QUrl fileUrlFromPath(const QByteArray& path) {
    const QString text = QString::fromUtf8(path);
    // The bytes are valid UTF-8 exactly when decoding and encoding again gives them back
    // unchanged.
    if (text.toUtf8() == path) {
        return QUrl::fromLocalFile(text);
    }
    // Every byte except '/' and unreserved characters is escaped, so a lone byte 0xE9 becomes
    // "%E9" in the URL's path.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QByteArray localPathBytes(const QUrl& url) {
    // Asks for the fully encoded path so that no escape is decoded as text; decoding it here gives
    // back the original bytes.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}
