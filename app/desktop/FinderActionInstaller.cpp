/*
 * Installs the file-manager actions in two phases. prepare reads each template, renders the new
 * copy with the marker and the quoted command, and refuses any destination holding something other
 * than a regular file it recognises as its own. installPrepared then stages every copy, plus a
 * copy of any previous one, in a fresh hidden folder beside its destination and renames them into
 * place one by one; on a failed rename, takeBack reverses the moves already made, last first.
 * isOwned decides ownership by a marker, or by equality with the template rendered with the legacy
 * command. Errors travel as FinderActionError, and setUp turns them into an Outcome for the alert.
 */
#include "FinderActionInstaller.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace Qt::StringLiterals;

// First: the sentences and paths below are made from it.
const QString FinderActionInstaller::actionName = u"Vuvido Ravov Aderu"_s;

// Translated at each call, so the text follows the language loaded when the error is made.
QString FinderActionError::foreignAction() {
    return QCoreApplication::translate(
               "FinderActionInstaller",
               "A different %1 action already exists. It has been kept. Rename it in your "
               "file manager’s actions folder before installing Kivara’s action.")
        .arg(FinderActionInstaller::actionName);
}
QString FinderActionError::unreadableAction() {
    return QCoreApplication::translate("FinderActionInstaller", "The file manager action could not be read.");
}
QString FinderActionError::missingAction() {
    return QCoreApplication::translate("FinderActionInstaller",
                                       "The bundled file manager action is missing.");
}

FinderActionError::FinderActionError(QString message, QStringList installedPaths)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
    , m_installedPaths(std::move(installedPaths)) {}

// The message is the standard library's text for the error number, such as "No such file or
// directory" for ENOENT.
FinderActionError FinderActionError::fromErrno(int errnum) {
    return FinderActionError(QString::fromStdString(std::generic_category().message(errnum)));
}

const QString FinderActionInstaller::legacyCommand = uR"(exec "$HOME/.local/bin/kivara" "$@")"_s;
const QString FinderActionInstaller::bundledTemplates = u":/file-manager"_s;

namespace {

// render requires exactly one occurrence of this in a template.
constexpr char placeholder[] = "{{command}}";
// Larger files at a destination are not anything the installer ever wrote.
constexpr qint64 largestAction = 1 << 20;

[[noreturn]] void throwErrno() {
    throw FinderActionError::fromErrno(errno);
}

QByteArray path8(const QString& path) {
    return QFile::encodeName(path);
}

// A script carries the marker as a comment line; a key file carries it as an entry of its marker
// group, e.g. under [Nemo Action] for Nemo.
QByteArray markerLine(const FileManagerAction& action) {
    const QByteArray entry = QByteArray("X-Kivara-Managed=") + AppInfo::bundleIdentifier;
    switch (action.format) {
    case FileManagerAction::Format::Script:
        return "# " + entry;
    case FileManagerAction::Format::KeyFile:
        return entry;
    }
    // Reached only by a value outside the enum.
    Q_UNREACHABLE();
}

// A key file's groups and entries, for comparing two files by content: blank lines, comments,
// the order of groups and entries, and spaces around '=' do not count. Values stay escaped.
using KeyFileContent = std::map<QByteArray, std::map<QByteArray, QByteArray>>;

// Returns nullopt for anything not in key-file shape: a header without its closing bracket, a
// repeated group, an entry before any group, a line with no '=' or starting with '=', or a key
// repeated within its group. For example "[A]\nx = 1" gives {A: {x: 1}}.
std::optional<KeyFileContent> parseKeyFile(const QByteArray& text) {
    KeyFileContent groups;
    std::map<QByteArray, QByteArray>* group = nullptr;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return std::nullopt;
            // mid(1, size - 2) strips the brackets: "[Desktop Entry]" becomes group "Desktop
            // Entry".
            const auto [entry, added] = groups.try_emplace(line.mid(1, line.size() - 2));
            if (!added)
                return std::nullopt;
            group = &entry->second;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // indexOf gives -1 when there is no '=' and 0 for an empty key; either makes the file
        // unreadable.
        if (group == nullptr || equals <= 0)
            return std::nullopt;
        if (!group->try_emplace(line.left(equals).trimmed(), line.mid(equals + 1).trimmed()).second)
            return std::nullopt;
    }
    return groups;
}

QByteArray readTemplate(const QString& path) {
    QFile file(path);
    // QFile reads resource paths such as :/file-manager as well as ordinary ones; an open or read
    // error ends the install with Qt's message.
    if (!file.open(QIODevice::ReadOnly))
        throw FinderActionError(file.errorString());
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FinderActionError(file.errorString());
    return text;
}

// Reads the regular file found at a destination, without following a link put there since.
QByteArray readExisting(const QString& path) {
    // O_NOFOLLOW makes open fail when the last component is a symbolic link, so a link swapped in
    // after the lstat check is not read through.
    const int fd = ::open(path8(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throwErrno();
    QByteArray text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw FinderActionError::fromErrno(error);
        }
        // For example, a file of 1 MiB plus one byte exceeds largestAction and is returned as
        // empty.
        if (n == 0 || text.size() + n > largestAction) {
            ::close(fd);
            return n == 0 ? text : QByteArray(); // too large to be ours: compares unequal
        }
        text.append(buffer, n);
    }
}

struct Prepared {
    // A reference into the caller's action, so a Prepared must not outlive it.
    const FileManagerAction& action;
    QByteArray text; // the new copy
    QString destination;
    // Our own copy found at the destination, with its mode: what taking the install back restores.
    std::optional<QByteArray> previous;
    // Permission bits only (st_mode & 07777), given to the staged previous copy.
    mode_t previousMode = 0;
};

// Reads the template, renders the new copy and looks at the destination: anything there but our
// own copy is refused. Nothing is written.
Prepared prepare(const FileManagerAction& action, const QString& templatePath, const QString& appPath,
                 const QString& dataHome) {
    // The template is read first, so a missing or unreadable template fails before the destination
    // is looked at.
    const QByteArray templateText = readTemplate(templatePath);
    Prepared prepared{action,
                      FinderActionInstaller::render(action, templateText,
                                                    FinderActionInstaller::shellCommand(appPath), true),
                      dataHome + u'/' + action.relativePath, std::nullopt};
    struct stat info {};
    // lstat, so a symbolic link at the destination is seen as a link and refused below rather than
    // followed; ENOENT means a fresh install with nothing to restore.
    if (::lstat(path8(prepared.destination).constData(), &info) != 0) {
        if (errno == ENOENT)
            return prepared;
        throwErrno();
    }
    // A directory, link or other non-regular item is refused without being read.
    if (!S_ISREG(info.st_mode) || !FinderActionInstaller::isOwned(prepared.destination, action, templateText))
        throw FinderActionError(FinderActionError::foreignAction());
    // These bytes are staged as the previous copy, for takeBack to return if a later move fails.
    prepared.previous = readExisting(prepared.destination);
    prepared.previousMode = info.st_mode & 07777;
    return prepared;
}

// Creates `path` and its missing parents. Existing folders, or links to them, are fine.
void makeFolders(const QString& path) {
    // cleanPath drops doubled and trailing slashes, so each '/' after the first character ends one
    // prefix: /home/u/.local gives /home, then /home/u, then /home/u/.local.
    const QByteArray full = path8(QDir::cleanPath(path));
    for (qsizetype end = 1; end <= full.size(); ++end) {
        if (end < full.size() && full[end] != '/')
            continue;
        const QByteArray part = full.left(end);
        // Mode 0755 before the umask; a folder just created needs no further check.
        if (::mkdir(part.constData(), 0755) == 0)
            continue;
        if (errno != EEXIST)
            throwErrno();
        struct stat info {};
        // stat rather than lstat follows a link, so a link to a folder passes; any other existing
        // item fails with ENOTDIR's message.
        if (::stat(part.constData(), &info) != 0)
            throwErrno();
        if (!S_ISDIR(info.st_mode))
            throw FinderActionError::fromErrno(ENOTDIR);
    }
}

void writeNewFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    // O_EXCL fails when anything already has the name, so nothing already there is written
    // through; 0600 keeps the file private until fchmod.
    const int fd = ::open(path8(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throwErrno();
    const auto fail = [fd]() {
        const int error = errno;
        ::close(fd);
        throw FinderActionError::fromErrno(error);
    };
    // write may write fewer bytes than asked, so the loop goes on from the count written so far.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail();
        written += n;
    }
    // An explicit mode, so that the user's umask cannot make a script that will not run.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail();
    // A failing close is reported as well, since it can report a failed write.
    if (::close(fd) != 0)
        throwErrno();
}

// A fsync of the folder makes a rename in it durable; failure to open or sync it is ignored.
void syncFolder(const QString& path) {
    const int fd = ::open(path8(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A hidden folder beside a destination, made by this install and removed with everything in it
// on every way out. The object exists only once the folder has been created, so a folder of the
// same name that was there already is never touched.
class StagingFolder {
public:
    // Mode 0700 keeps the staging folder private to the user while it holds copies; if mkdir
    // throws, no object exists and the destructor never runs.
    explicit StagingFolder(const QString& beside)
        : m_path(beside + "/.kivara-"_L1 + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        if (::mkdir(path8(m_path).constData(), 0700) != 0)
            throwErrno();
    }
    // Removes the folder with whatever is left, which after a successful move is at most the
    // staged previous copy.
    ~StagingFolder() { QDir(m_path).removeRecursively(); }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// One action's new copy, built complete beside its destination, with a copy of the previous one
// (when there is one) to put back should the install be taken back.
struct Staged {
    // Points into the caller's vector of Prepared, which must stay unchanged while this Staged
    // lives.
    const Prepared* prepared;
    // A unique_ptr lets a Staged move into a vector while its folder is still removed only once.
    std::unique_ptr<StagingFolder> folder;
    QString copy;
    QString previous;
};

Staged stage(const Prepared& prepared) {
    const QFileInfo info(prepared.destination);
    // Parent folders come first, because the staging folder is created inside them.
    makeFolders(info.path());
    Staged staged{&prepared, std::make_unique<StagingFolder>(info.path()), {}, {}};
    staged.copy = staged.folder->path() + u'/' + info.fileName();
    // Executable actions get 0755 and the others 0644; a previous copy keeps its own recorded
    // mode.
    writeNewFile(staged.copy, prepared.text, prepared.action.executable ? 0755 : 0644);
    if (prepared.previous) {
        staged.previous = staged.folder->path() + "/previous"_L1;
        writeNewFile(staged.previous, *prepared.previous, prepared.previousMode);
    }
    return staged;
}

// "Files", "Files and Dolphin": the file managers of the actions at `paths`.
QString fileManagersAt(const std::vector<Staged>& staged, const QStringList& paths) {
    QStringList names;
    for (const Staged& each : staged) {
        if (paths.contains(each.prepared->destination))
            names << each.prepared->action.fileManager;
    }
    // names is never empty here: kept is non-empty and every kept path is a staged destination.
    // [Files, Dolphin] gives "Files and Dolphin"; a single name stands alone.
    const QString last = names.takeLast();
    //: The last two file managers of a list: "Files, Dolphin and Nemo".
    return names.isEmpty()
               ? last
               : QCoreApplication::translate("FinderActionInstaller", "%1 and %2")
                     .arg(names.join(QCoreApplication::translate("FinderActionInstaller", ", ")), last);
}

// Takes back the first `count` moves, the last first: each previous copy returns to its place, and
// a place that had none is emptied. Returns the destinations that keep the new copy.
QStringList takeBack(const std::vector<Staged>& staged, size_t count,
                     FinderActionInstaller::MoveFunction move) {
    QStringList kept;
    // i-- > 0 counts down from count - 1 to 0 without unsigned wraparound: count 2 visits 1, then
    // 0.
    for (size_t i = count; i-- > 0;) {
        const Staged& each = staged[i];
        const QByteArray destination = path8(each.prepared->destination);
        // With no previous copy the destination was empty before, so the new copy is unlinked;
        // otherwise the staged previous copy is renamed back over it.
        const bool undone = each.previous.isEmpty()
                                ? ::unlink(destination.constData()) == 0
                                : move(path8(each.previous).constData(), destination.constData()) == 0;
        if (undone)
            syncFolder(QFileInfo(each.prepared->destination).path());
        else
            kept.prepend(each.prepared->destination);
    }
    return kept;
}

// Builds every new copy, then renames each onto its destination. rename() replaces a previous copy
// in one step, so it stays in place until the new one is complete, and stays if the move fails.
QStringList installPrepared(const std::vector<Prepared>& prepared, FinderActionInstaller::MoveFunction move) {
    // staged owns the staging folders, removed when it goes out of scope, whether this function
    // returns or throws, even partway through staging.
    std::vector<Staged> staged;
    for (const Prepared& each : prepared)
        staged.push_back(stage(each));
    QStringList installed;
    for (size_t i = 0; i < staged.size(); ++i) {
        const QString& destination = staged[i].prepared->destination;
        // Moves happen in order, so when move i fails, entries 0 to i - 1 are in place and those
        // are the ones taken back.
        if (move(path8(staged[i].copy).constData(), path8(destination).constData()) != 0) {
            // errno is saved before takeBack, whose own calls can overwrite it.
            const int error = errno;
            const QStringList kept = takeBack(staged, i, move);
            const QString reason = FinderActionError::fromErrno(error).message();
            // When everything was taken back, only the reason is thrown, with no installed paths.
            if (kept.isEmpty())
                throw FinderActionError(reason);
            throw FinderActionError(QCoreApplication::translate("FinderActionInstaller",
                                                                "%1. The action was installed for %2 only.")
                                        .arg(reason, fileManagersAt(staged, kept)),
                                    kept);
        }
        // The folder is synced after each rename, so the new entry is on disk before the next
        // move.
        syncFolder(QFileInfo(destination).path());
        installed << destination;
    }
    return installed;
}

} // namespace

const std::vector<FileManagerAction>& FinderActionInstaller::actions() {
    using Format = FileManagerAction::Format;
    // A function-local static, built on first call, so the reference returned stays valid for the
    // rest of the program.
    static const std::vector<FileManagerAction> list{
        {u"Files"_s, u"nautilus-script"_s, u"nautilus/scripts/"_s + actionName, Format::Script, {}, true},
        {u"Dolphin"_s, u"dolphin-servicemenu.desktop"_s, u"kio/servicemenus/"_s + actionName + u".desktop"_s,
         Format::KeyFile, u"Desktop Entry"_s, true},
        {u"Nemo"_s, u"nemo.nemo_action"_s, u"nemo/actions/"_s + actionName + u".nemo_action"_s,
         Format::KeyFile, u"Nemo Action"_s, false},
    };
    return list;
}

QString FinderActionInstaller::dataHome() {
    // A relative XDG_DATA_HOME is ignored: "share" falls back to ~/.local/share, while "/data//x/"
    // becomes /data/x.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + "/.local/share"_L1;
}

QString FinderActionInstaller::applicationPath() {
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty() && QDir::isAbsolutePath(appImage))
        return appImage;
    return QCoreApplication::applicationFilePath();
}

QString FinderActionInstaller::shellCommand(const QString& appPath) {
    QString quoted = appPath;
    // Each ' becomes '\'' (close the quote, escaped quote, reopen): /opt/it's gives exec
    // '/opt/it'\''s' "$@".
    quoted.replace(u'\'', "'\\''"_L1);
    return "exec '"_L1 + quoted + R"(' "$@")"_L1;
}

QString FinderActionInstaller::execArgument(const QString& argument) {
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c == u'%' ? u"%%"_s : QString(c);
    }
    quoted += u'"';
    // The key file's own escapes are undone first when the file is read.
    QString value;
    // A second pass for the key-file layer: each backslash from the first pass is doubled, so \$
    // is written \\$, and control characters become \n, \t and \r.
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\':
            value += "\\\\"_L1;
            break;
        case '\n':
            value += "\\n"_L1;
            break;
        case '\t':
            value += "\\t"_L1;
            break;
        case '\r':
            value += "\\r"_L1;
            break;
        default:
            value += c;
        }
    }
    return value;
}

QByteArray FinderActionInstaller::render(const FileManagerAction& action, const QByteArray& templateText,
                                         const QString& command, bool marked) {
    // Zero placeholders and two placeholders both mean a template of the wrong shape.
    if (templateText.count(placeholder) != 1)
        throw FinderActionError(FinderActionError::unreadableAction());
    QByteArray text = templateText;
    switch (action.format) {
    case FileManagerAction::Format::Script:
        // Scripts take the command as it is; key files take it as one quoted Exec argument.
        text.replace(placeholder, command.toUtf8());
        break;
    case FileManagerAction::Format::KeyFile:
        text.replace(placeholder, execArgument(command).toUtf8());
        break;
    }
    if (!marked)
        return text;

    qsizetype insertAt = -1;
    switch (action.format) {
    case FileManagerAction::Format::Script:
        // After the "#!" line, which must stay first.
        insertAt = text.indexOf('\n');
        break;
    case FileManagerAction::Format::KeyFile: {
        // The header must start the file or follow a newline, so the same text inside another line
        // does not match.
        const QByteArray header = '[' + action.markerGroup.toUtf8() + "]\n";
        const qsizetype at = text.startsWith(header) ? 0 : text.indexOf('\n' + header);
        // at + 1 moves past the newline before a found header (or past the '[' at 0), so the next
        // newline found ends the header line, and the marker goes right after it.
        insertAt = at < 0 ? -1 : text.indexOf('\n', at + 1);
        break;
    }
    }
    // A script without a newline, or a key file without its marker group, has no place for the
    // marker.
    if (insertAt < 0)
        throw FinderActionError(FinderActionError::unreadableAction());
    // For example, "#!/bin/sh\nexec …" gets "# X-Kivara-Managed=" and the identifier as its second
    // line.
    return text.insert(insertAt + 1, markerLine(action) + '\n');
}

bool FinderActionInstaller::isOwned(const QString& existing, const FileManagerAction& action,
                                    const QByteArray& templateText) {
    const QByteArray current = readExisting(existing);
    // Rendered unmarked, since the copies it identifies carry no marker.
    const QByteArray legacy = render(action, templateText, legacyCommand, false);
    switch (action.format) {
    case FileManagerAction::Format::Script:
        // A script is ours when any line equals the marker exactly, or when the whole file equals
        // the legacy rendering byte for byte.
        return current.split('\n').contains(markerLine(action)) || current == legacy;
    case FileManagerAction::Format::KeyFile: {
        const auto content = parseKeyFile(current);
        const auto expected = parseKeyFile(legacy);
        // An existing key file that does not parse is not replaced: the error stops the install.
        if (!content || !expected)
            throw FinderActionError(FinderActionError::unreadableAction());
        const auto group = content->find(action.markerGroup.toUtf8());
        if (group != content->end()) {
            const auto marker = group->second.find("X-Kivara-Managed");
            // parseKeyFile trims keys and values, so "X-Kivara-Managed = " followed by the
            // identifier also counts.
            if (marker != group->second.end() && marker->second == AppInfo::bundleIdentifier)
                return true;
        }
        // Otherwise the content must equal the legacy rendering, disregarding order, comments and
        // spacing.
        return *content == *expected;
    }
    }
    Q_UNREACHABLE();
}

QString FinderActionInstaller::install(const FileManagerAction& action, const QString& templatePath,
                                       const QString& appPath, const QString& dataHome, MoveFunction move) {
    std::vector<Prepared> prepared;
    prepared.push_back(prepare(action, templatePath, appPath, dataHome));
    // A null move means rename(2); front() is the one destination installed.
    return installPrepared(prepared, move ? move : ::rename).front();
}

QStringList FinderActionInstaller::installAll(const QString& templateDir, const QString& appPath,
                                              const QString& dataHome, MoveFunction move) {
    std::vector<Prepared> prepared;
    for (const FileManagerAction& action : actions())
        prepared.push_back(prepare(action, templateDir + u'/' + action.templateName, appPath, dataHome));
    return installPrepared(prepared, move ? move : ::rename);
}

FinderActionInstaller::Outcome FinderActionInstaller::setUp(const QString& templateDir,
                                                            const QString& appPath, const QString& dataHome,
                                                            MoveFunction move) {
    Outcome outcome;
    try {
        for (const FileManagerAction& action : actions()) {
            // Checked up front, so a missing resource reports missingAction rather than the error
            // from reading it.
            if (!QFileInfo::exists(templateDir + u'/' + action.templateName))
                throw FinderActionError(FinderActionError::missingAction());
        }
        outcome.installedPaths = installAll(templateDir, appPath, dataHome, move);
        outcome.installed = true;
        outcome.title = QCoreApplication::translate("FinderActionInstaller", "File manager action installed");
        outcome.informativeText =
            QCoreApplication::translate(
                "FinderActionInstaller",
                "Right-click a video in your file manager and choose %1 (in Files it is "
                "under Scripts). Run this setup again if you move Kivara.")
                .arg(actionName);
    } catch (const FinderActionError& error) {
        // Only FinderActionError is caught; installed stays false and installedPaths lists what a
        // failed take-back left in place.
        outcome.title = QCoreApplication::translate("FinderActionInstaller",
                                                    "File manager action could not be installed");
        outcome.informativeText = error.message();
        outcome.installedPaths = error.installedPaths();
    }
    return outcome;
}

FinderActionInstaller::Outcome FinderActionInstaller::setUp() {
    // The bundled templates, the running program and the user's data folder, with rename(2) as the
    // move.
    return setUp(bundledTemplates, applicationPath(), dataHome());
}
