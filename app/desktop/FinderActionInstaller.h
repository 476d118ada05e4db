#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>
#include <vector>

// A failure of the file-manager action setup, carrying the sentence the user reads. The installer's
// own refusals use the fixed messages below; file-system failures carry the system's own message.
class FinderActionError : public std::exception {
public:
    explicit FinderActionError(QString message, QStringList installedPaths = {});
    static FinderActionError fromErrno(int errnum);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    // The actions this failed install could not take back, which stay installed (the message
    // names their file managers). Empty when the failure changed nothing.
    const QStringList& installedPaths() const noexcept { return m_installedPaths; }

    // An item of the action's name exists that is not ours, or is a symbolic link.
    static QString foreignAction();
    // An installed action or a template that does not have the shape of one.
    static QString unreadableAction();
    // The templates are not among the application's resources.
    static QString missingAction();

private:
    QString m_message;
    std::string m_utf8;
    QStringList m_installedPaths;
};

// One file manager's form of the "Vuvido Ravov Aderu" action: a file made from a template, in
// which the placeholder {{command}} takes the shell command that opens the selected files.
struct FileManagerAction {
    enum class Format {
        // A shell script run with the selected files as its arguments. The marker is a comment
        // line after the first line.
        Script,
        // A key file in the Desktop Entry syntax whose Exec line runs the command through sh. The
        // marker is a key of `markerGroup`.
        KeyFile,
    };

    QString fileManager;  // the program's name, as the user knows it
    QString templateName; // file name among the templates
    QString relativePath; // where it is installed, below the user's data folder
    Format format;
    QString markerGroup; // KeyFile only
    bool executable;     // the file manager only runs or trusts it when it is executable
};

// Installs the action for Files (Nautilus), Dolphin and Nemo into the user's data folder. It
// refuses to replace an item of the same name that it did not make, builds each new copy in a
// hidden staging folder beside its destination, and renames it into place, so the previous copy
// stays until the new one has replaced it. The three are installed together or not at all: when
// one cannot be moved into place, those already moved are taken back. It keeps no state; call it
// on one thread at a time.
class FinderActionInstaller {
public:
    FinderActionInstaller() = delete;

    // The outcome of the setup command, for the alert that reports it.
    struct Outcome {
        bool installed = false;
        QString title;
        QString informativeText;
        // In the order of actions(): every action after a successful install; after a failed one,
        // those that could not be taken back.
        QStringList installedPaths;
    };

    // Every rename the installer makes (a staged copy into place, a previous copy back into it), as
    // rename(2); tests pass one that fails.
    using MoveFunction = int (*)(const char* from, const char* to);

    static const std::vector<FileManagerAction>& actions();
    static const QString actionName;       // "Vuvido Ravov Aderu"
    static const QString legacyCommand;    // what unmarked copies of earlier versions ran
    static const QString bundledTemplates; // the templates among the application's resources

    // The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static QString dataHome();
    // The program the actions run: the AppImage when running from one, else this executable.
    static QString applicationPath();

    // `exec '<app>' "$@"`: the application path single-quoted for the shell, the selected files
    // passed on as separate arguments. The actions hand over full paths only, which no program can
    // take for an option; "--" would not do, as Qt takes its own options (-reverse, -style=…)
    // wherever they stand.
    static QString shellCommand(const QString& appPath);
    // One argument of a Desktop Entry Exec value, as written in the file: quoted, with '"', '`',
    // '$' and '\' escaped, '%' doubled, and the key-file escapes applied.
    static QString execArgument(const QString& argument);
    // The file's text: the template with `command` in place and, when `marked`, the marker.
    static QByteArray render(const FileManagerAction& action, const QByteArray& templateText,
                             const QString& command, bool marked);

    // Whether the regular file at `existing` is ours: it carries the marker, or it is exactly the
    // template with the legacy command. Throws when it cannot be read.
    static bool isOwned(const QString& existing, const FileManagerAction& action,
                        const QByteArray& templateText);

    // Installs one action and returns its path. Throws FinderActionError; on any failure the
    // previous copy is left as it was and no staging folder remains.
    static QString install(const FileManagerAction& action, const QString& templatePath,
                           const QString& appPath, const QString& dataHome, MoveFunction move = nullptr);
    // Installs every action from `templateDir`. All templates are read and every destination
    // checked before anything is written, so a refusal changes nothing; every new copy is staged
    // before the first is moved into place. When a move fails, the actions already moved are taken
    // back, each previous copy returning to its place; an action that cannot be taken back stays
    // installed and the error names it. No staging folder remains.
    static QStringList installAll(const QString& templateDir, const QString& appPath, const QString& dataHome,
                                  MoveFunction move = nullptr);

    // The setup command without its alert.
    static Outcome setUp(const QString& templateDir, const QString& appPath, const QString& dataHome,
                         MoveFunction move = nullptr);
    static Outcome setUp();
};
