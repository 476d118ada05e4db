// The file-manager action installer against a temporary data folder: what it installs, which
// existing items it replaces or refuses, and what it leaves behind when something fails.
#include "FinderActionInstaller.h"

#include "AppInfo.h"
#include "DesktopTestSupport.h"
#include "FileSystemFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Format = FileManagerAction::Format;

// An application path holding a single quote, a dollar sign and spaces, so every command rendered
// from it has to be quoted; the installs here and the expected texts built by `rendered` both use
// it.
const QString appPath = QStringLiteral("/opt/Editor's $HOME apps/kivara");

// Bytes, inode and mode are compared together: a refused or failed install that rewrote the item
// with the same bytes, or renamed a new file over it, still changes the inode or mode and fails
// the comparison.
struct FileState {
    QByteArray bytes;
    ino_t inode = 0;
    mode_t mode = 0;
    bool operator==(const FileState&) const = default;
};

// lstat, not stat: for a symbolic link the inode and mode are the link's own, while `readBytes`
// reads through it.
FileState stateOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return {readBytes(path), info.st_ino, info.st_mode};
}

// The parameter is an index into `FinderActionInstaller::actions()`; the suite is instantiated
// with 0, 1 and 2, so each test runs once per file-manager action.
class InstallerTest : public ::testing::TestWithParam<size_t> {
protected:
    const FileManagerAction& action() const { return FinderActionInstaller::actions().at(GetParam()); }
    QString templatePath() const {
        return FinderActionInstaller::bundledTemplates + u'/' + action().templateName;
    }
    QByteArray templateText() const { return readBytes(templatePath()); }
    QString destination() const { return m_dataHome + u'/' + action().relativePath; }

    // What the installer should write for `app`: the action's template rendered with the shell
    // command for `app`. With `marked` false the ownership marker is left out, and the refusal
    // test expects such a copy to be treated as foreign.
    QByteArray rendered(const QString& app, bool marked = true) const {
        return FinderActionInstaller::render(action(), templateText(),
                                             FinderActionInstaller::shellCommand(app), marked);
    }
    // The one unmarked form the installer still takes as its own: the template rendered with the
    // legacy command, unmarked and unedited.
    QByteArray legacyCopy() const {
        return FinderActionInstaller::render(action(), templateText(), FinderActionInstaller::legacyCommand,
                                             false);
    }
    // `move` is handed to the installer as given; only the failing-move tests pass one of their
    // own.
    QString install(FinderActionInstaller::MoveFunction move = nullptr) const {
        return FinderActionInstaller::install(action(), templatePath(), appPath, m_dataHome, move);
    }
    // Creates the destination's folders first, since the data home does not exist until something
    // is put there.
    void putAtDestination(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(destination()).path());
        writeBytes(destination(), bytes);
    }
    // Every install ends without a staging folder, whatever its outcome.
    void expectNoStaging() const {
        // Hidden entries and subfolders are included because a staging folder is a hidden entry
        // beside the destination.
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(it.fileName().startsWith(".kivara-"_L1)) << "left behind: " << path.toStdString();
        }
    }
    // Only a `FinderActionError` is caught; any other exception leaves the test and fails it, and
    // a normal return is reported as an install over a foreign item.
    void expectRefused(const QString& message) const {
        try {
            install();
            ADD_FAILURE() << "installed over an item that is not ours";
        } catch (const FinderActionError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }

    // Removed with its contents when the fixture ends; the data home inside it has a space in its
    // name and is created only by the code under test.
    QTemporaryDir m_root;
    const QString m_dataHome = m_root.path() + "/data home"_L1;
};

TEST_P(InstallerTest, freshInstallCreatesTheFoldersAndAMarkedExecutableCopy) {
    // The install must create every folder on the way, starting from a data home that does not
    // exist.
    ASSERT_FALSE(QFileInfo::exists(m_dataHome));

    EXPECT_EQ(install(), destination());

    const QByteArray installed = readBytes(destination());
    EXPECT_EQ(installed, rendered(appPath));
    // The marker is the key followed by the bundle identifier; other tests swap the identifier to
    // make a copy foreign.
    EXPECT_TRUE(installed.contains(QByteArray("X-Kivara-Managed=") + AppInfo::bundleIdentifier));
    EXPECT_FALSE(installed.contains("{{command}}"));
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits, e.g.
    // a regular file with mode 0100755 gives 0755.
    EXPECT_EQ(stateOf(destination()).mode & 07777, action().executable ? 0755u : 0644u);
    expectNoStaging();
}

TEST_P(InstallerTest, replacesItsOwnCopies) {
    // Each item is the installer's own: a marked copy is recognised by its marker whatever its
    // command or edits, and the unmarked legacy copy only in its exact form.
    const struct {
        const char* name;
        QByteArray existing;
    } cases[] = {
        {"a marked copy for another location", rendered("/usr/local/bin/kivara")},
        {"a marked copy the user edited", rendered("/usr/local/bin/kivara") + "\n# edited\n"},
        {"an unmarked copy with the legacy command", legacyCopy()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putAtDestination(c.existing);
        install();
        EXPECT_EQ(readBytes(destination()), rendered(appPath));
        expectNoStaging();
    }
}

TEST_P(InstallerTest, refusesItemsItDidNotMakeAndLeavesThemAsTheyWere) {
    // The same copy with another application's identifier in the marker, which must count as
    // foreign.
    QByteArray otherMarker = rendered(appPath);
    otherMarker.replace(AppInfo::bundleIdentifier, "org.example.Other");
    QByteArray editedLegacy = legacyCopy();
    // Renaming the action makes it differ from the exact legacy rendering, so it no longer counts
    // as the installer's.
    editedLegacy.replace("Vuvido Ravov Aderu", "Vuvido Ravov Aderu 2");
    // A file without a group reads as a broken key file for the key-file formats, but as someone
    // else's script for the script action.
    const bool keyFile = action().format == Format::KeyFile;
    const struct {
        const char* name;
        QByteArray existing;
        QString message;
    } cases[] = {
        {"a marker of another application", otherMarker, FinderActionError::foreignAction()},
        {"an edited unmarked copy", editedLegacy, FinderActionError::foreignAction()},
        {"an unmarked copy with today's command", rendered(appPath, false),
         FinderActionError::foreignAction()},
        {"someone's own action",
         keyFile ? "[Nemo Action]\nName=Mine\n[Desktop Entry]\nName=Mine\n" : "#!/bin/sh\nvlc \"$@\"\n",
         FinderActionError::foreignAction()},
        {"a file that is no key file", "Exec=vlc\n",
         keyFile ? FinderActionError::unreadableAction() : FinderActionError::foreignAction()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putAtDestination(c.existing);
        const FileState before = stateOf(destination());
        expectRefused(c.message);
        // The whole state, inode included, must be unchanged: the installer may not even rewrite a
        // foreign item with its own bytes.
        EXPECT_EQ(stateOf(destination()), before);
        expectNoStaging();
    }

    // A folder of the same name.
    QFile::remove(destination());
    ASSERT_TRUE(QDir().mkpath(destination() + "/inside"_L1));
    expectRefused(FinderActionError::foreignAction());
    EXPECT_TRUE(QFileInfo::exists(destination() + "/inside"_L1));
    expectNoStaging();
}

// A link is refused whether it points at a copy the installer would accept or at nothing; neither
// the link nor its target may be touched.
TEST_P(InstallerTest, refusesSymbolicLinksEvenToItsOwnCopy) {
    const QString ownCopy = m_root.path() + "/elsewhere"_L1;
    writeBytes(ownCopy, rendered(appPath));
    QDir().mkpath(QFileInfo(destination()).path());
    for (const QString& target : {ownCopy, m_root.path() + "/missing"_L1}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(destination());
        ASSERT_TRUE(QFile::link(target, destination()));
        expectRefused(FinderActionError::foreignAction());
        EXPECT_EQ(QFileInfo(destination()).symLinkTarget(), target);
        expectNoStaging();
    }
    EXPECT_EQ(readBytes(ownCopy), rendered(appPath));
}

TEST_P(InstallerTest, anUnreadableTemplateChangesNothing) {
    const QString templates = m_root.path() + "/templates"_L1;
    // A folder stands where the template is expected, so the path exists but cannot be read as a
    // file.
    ASSERT_TRUE(QDir().mkpath(templates + u'/' + action().templateName)); // a folder cannot be read
    try {
        FinderActionInstaller::install(action(), templates + u'/' + action().templateName, appPath,
                                       m_dataHome);
        ADD_FAILURE() << "installed from a template it could not read";
    } catch (const FinderActionError& error) {
        EXPECT_FALSE(error.message().isEmpty());
        // An unreadable template must not be reported as a foreign item at the destination.
        EXPECT_NE(error.message(), FinderActionError::foreignAction());
    }
    // The template is read before any folder is made, so the data home still does not exist.
    EXPECT_FALSE(QFileInfo::exists(m_dataHome));
}

TEST_P(InstallerTest, aFailedFinalMoveKeepsThePreviousCopy) {
    putAtDestination(rendered("/usr/local/bin/kivara"));
    const FileState before = stateOf(destination());
    // Fails the way `rename` fails: it returns -1 and sets errno, and the error message is built
    // from that errno.
    const auto failingMove = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    try {
        install(failingMove);
        ADD_FAILURE() << "a failed move was reported as an install";
    } catch (const FinderActionError& error) {
        EXPECT_EQ(error.message(), FinderActionError::fromErrno(EIO).message());
    }
    // The previous copy stays in place, same bytes and same inode, when the final move fails.
    EXPECT_EQ(stateOf(destination()), before);
    expectNoStaging();
}

// A name clash with the staging folder fails the install and leaves the other program's folder.
TEST_P(InstallerTest, aStagingNameThatIsTakenIsLeftToItsOwner) {
    putAtDestination(rendered("/usr/local/bin/kivara"));
    const FileState before = stateOf(destination());
    {
        // The fault is scoped to this block, so the checks below run with it no longer active.
        const FileSystemFaults taken("hidden-folder-taken");
        try {
            install();
            ADD_FAILURE() << "installed without a staging folder of its own";
        } catch (const FinderActionError& error) {
            // A taken staging name surfaces as EEXIST, not as a foreign action.
            EXPECT_EQ(error.message(), FinderActionError::fromErrno(EEXIST).message());
        }
    }
    EXPECT_EQ(stateOf(destination()), before);
    const QStringList hidden =
        QDir(QFileInfo(destination()).path()).entryList({".kivara-*"}, QDir::Dirs | QDir::Hidden);
    // Exactly one hidden folder remains beside the destination, the one that held the name; the
    // installer did not remove it.
    EXPECT_EQ(hidden.size(), 1);
}

// Each instance is named by its action's file manager rather than by its index.
INSTANTIATE_TEST_SUITE_P(EachFileManager, InstallerTest, ::testing::Values(0, 1, 2), [](const auto& info) {
    return FinderActionInstaller::actions().at(info.param).fileManager.toStdString();
});

TEST(FinderActionInstaller, theShellCommandSingleQuotesTheApplication) {
    // The path is single-quoted and a quote inside it becomes '\'', which closes the quotes, adds
    // an escaped quote and reopens them; "$@" passes the selected files on as separate arguments.
    EXPECT_EQ(FinderActionInstaller::shellCommand("/usr/bin/kivara"), R"(exec '/usr/bin/kivara' "$@")");
    EXPECT_EQ(FinderActionInstaller::shellCommand("/Volumes/Tools/Editor's Apps/kivara"),
              R"(exec '/Volumes/Tools/Editor'\''s Apps/kivara' "$@")");
    // The whole argument is double-quoted, `"`, backquote, `$` and backslash each get a backslash,
    // and that backslash is doubled again by key-file escaping, so `"b"` ends up written as
    // `\\"b\\"`; `%` is doubled to `%%`.
    EXPECT_EQ(FinderActionInstaller::execArgument(R"(a "b" `c` $d \e 100% f)"),
              R"("a \\"b\\" \\`c\\` \\$d \\\\e 100%% f")");
    // Newline and tab end up as the key file's `\n` and `\t` escapes.
    EXPECT_EQ(FinderActionInstaller::execArgument("line\nbreak\ttab"), R"("line\nbreak\ttab")");
}

TEST(FinderActionInstaller, theApplicationIsTheAppImageWhenRunningFromOne) {
    const QByteArray saved = qgetenv("APPIMAGE");
    // Only an absolute APPIMAGE path is taken; a relative one or none at all falls back to the
    // running executable's path.
    qputenv("APPIMAGE", "/home/me/Apps/Kivara-x86_64.AppImage");
    EXPECT_EQ(FinderActionInstaller::applicationPath(), "/home/me/Apps/Kivara-x86_64.AppImage");
    qputenv("APPIMAGE", "relative.AppImage");
    EXPECT_EQ(FinderActionInstaller::applicationPath(), QCoreApplication::applicationFilePath());
    qunsetenv("APPIMAGE");
    EXPECT_EQ(FinderActionInstaller::applicationPath(), QCoreApplication::applicationFilePath());
    // The variable is restored, so later tests see the environment they started with.
    if (!saved.isNull())
        qputenv("APPIMAGE", saved);
}

TEST(FinderActionInstaller, theDataFolderFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The trailing slash is dropped from the returned folder.
    qputenv("XDG_DATA_HOME", "/tmp/somewhere/");
    EXPECT_EQ(FinderActionInstaller::dataHome(), "/tmp/somewhere");
    // An empty or relative XDG_DATA_HOME is ignored in favour of .local/share under the home
    // folder.
    for (const char* ignored : {"", "relative/share"}) {
        qputenv("XDG_DATA_HOME", ignored);
        EXPECT_EQ(FinderActionInstaller::dataHome(), QDir::homePath() + "/.local/share"_L1);
    }
    saved.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved);
}

class SetUpCommandTest : public ::testing::Test {
protected:
    QTemporaryDir m_root;
    const QString m_dataHome = m_root.path() + "/share"_L1;
};

// All three actions are installed in action order, and `installedPaths` lists them in that order.
TEST_F(SetUpCommandTest, installsEveryActionAndSaysHowToUseIt) {
    const auto outcome =
        FinderActionInstaller::setUp(FinderActionInstaller::bundledTemplates, appPath, m_dataHome);

    EXPECT_TRUE(outcome.installed);
    EXPECT_EQ(outcome.title, "File manager action installed");
    EXPECT_EQ(outcome.informativeText,
              "Right-click a video in your file manager and choose Vuvido Ravov Aderu (in Files it is under "
              "Scripts). Run this setup again if you move Kivara.");
    EXPECT_EQ(outcome.installedPaths,
              QStringList({m_dataHome + "/nautilus/scripts/Vuvido Ravov Aderu"_L1,
                           m_dataHome + "/kio/servicemenus/Vuvido Ravov Aderu.desktop"_L1,
                           m_dataHome + "/nemo/actions/Vuvido Ravov Aderu.nemo_action"_L1}));
    for (const QString& path : outcome.installedPaths)
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
}

// Every destination is checked before anything is written, so one foreign item keeps the other two
// actions' folders from even being created.
TEST_F(SetUpCommandTest, oneForeignActionStopsTheSetUpBeforeAnythingIsWritten) {
    const QString nemo = m_dataHome + "/nemo/actions/Vuvido Ravov Aderu.nemo_action"_L1;
    QDir().mkpath(QFileInfo(nemo).path());
    writeBytes(nemo, "[Nemo Action]\nName=Vuvido Ravov Aderu\nExec=vlc %F\n");

    const auto outcome =
        FinderActionInstaller::setUp(FinderActionInstaller::bundledTemplates, appPath, m_dataHome);

    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.title, "File manager action could not be installed");
    EXPECT_EQ(outcome.informativeText,
              u"A different Vuvido Ravov Aderu action already exists. It has been kept. Rename it in your "
              u"file manager\u2019s actions folder before installing Kivara\u2019s action.");
    EXPECT_FALSE(QFileInfo::exists(m_dataHome + "/nautilus"_L1));
    EXPECT_FALSE(QFileInfo::exists(m_dataHome + "/kio"_L1));
    // The foreign item keeps its exact bytes.
    EXPECT_EQ(readBytes(nemo), "[Nemo Action]\nName=Vuvido Ravov Aderu\nExec=vlc %F\n");
}

// The installer's renames, failing at the calls named in `failing` (counted from 1).
struct FailingMoves {
    static inline int calls = 0;
    static inline std::vector<int> failing;
    static int move(const char* from, const char* to) {
        if (std::find(failing.begin(), failing.end(), ++calls) != failing.end()) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    }
};

// The three actions go in together: when a later one cannot be moved into place, the earlier ones
// are taken back (previous copies returned, new places emptied), or, when that fails too, named.
TEST_F(SetUpCommandTest, aPartialInstallIsTakenBackOrNamed) {
    const QString files = m_dataHome + "/nautilus/scripts/Vuvido Ravov Aderu"_L1;
    const QString dolphin = m_dataHome + "/kio/servicemenus/Vuvido Ravov Aderu.desktop"_L1;
    const QString nemo = m_dataHome + "/nemo/actions/Vuvido Ravov Aderu.nemo_action"_L1;
    const auto& actions = FinderActionInstaller::actions();
    const auto previousCopy = [&](size_t index) {
        const FileManagerAction& action = actions[index];
        return FinderActionInstaller::render(
            action, readBytes(FinderActionInstaller::bundledTemplates + u'/' + action.templateName),
            FinderActionInstaller::shellCommand("/usr/local/bin/kivara"), true);
    };
    const QString io = FinderActionError::fromErrno(EIO).message();
    struct Case {
        const char* name;
        std::vector<size_t> previous; // the actions with a copy installed before
        std::vector<int> failing;     // the renames that fail
        QString message;
        QStringList installed;
    };
    for (const Case& c : {
             Case{"Nemo fails: Files and Dolphin return to their previous copies", {0, 1}, {3}, io, {}},
             Case{"Dolphin fails: its place is emptied, Files returns", {0}, {2}, io, {}},
             Case{"Dolphin fails and Files cannot return",
                  {0},
                  {2, 3},
                  io + ". The action was installed for Files only."_L1,
                  {files}},
         }) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data home.
        QDir(m_dataHome).removeRecursively();
        std::map<QString, FileState> before;
        for (size_t index : c.previous) {
            const QString path = m_dataHome + u'/' + actions[index].relativePath;
            QDir().mkpath(QFileInfo(path).path());
            writeBytes(path, previousCopy(index));
            ::chmod(QFile::encodeName(path).constData(), 0700);
            before[path] = stateOf(path);
        }
        FailingMoves::calls = 0;
        FailingMoves::failing = c.failing;

        const auto outcome = FinderActionInstaller::setUp(FinderActionInstaller::bundledTemplates, appPath,
                                                          m_dataHome, &FailingMoves::move);

        EXPECT_FALSE(outcome.installed);
        EXPECT_EQ(outcome.title, "File manager action could not be installed");
        EXPECT_EQ(outcome.informativeText, c.message);
        EXPECT_EQ(outcome.installedPaths, c.installed);
        // Each path is either installed with today's command, back to its previous bytes and mode,
        // or gone.
        for (const QString& path : {files, dolphin, nemo}) {
            SCOPED_TRACE(path.toStdString());
            if (c.installed.contains(path)) {
                EXPECT_TRUE(readBytes(path).contains(FinderActionInstaller::shellCommand(appPath).toUtf8()));
            } else if (before.count(path) != 0) {
                const FileState restored = stateOf(path);
                EXPECT_EQ(restored.bytes, before[path].bytes);
                EXPECT_EQ(restored.mode, before[path].mode);
            } else {
                EXPECT_FALSE(QFileInfo::exists(path));
            }
        }
        QDirIterator it(m_root.path(), {".kivara-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // The streamed message is evaluated only when the expectation fails, so `it.next()` is
        // only called when there is an entry to name.
        EXPECT_FALSE(it.hasNext()) << "left behind: " << it.next().toStdString();
    }
}

// A templates folder that does not exist is reported as the bundled action missing, and no data
// home is created.
TEST_F(SetUpCommandTest, missingTemplatesAreReportedAsTheBundledActionMissing) {
    const auto outcome =
        FinderActionInstaller::setUp(m_root.path() + "/no templates"_L1, appPath, m_dataHome);

    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.title, "File manager action could not be installed");
    EXPECT_EQ(outcome.informativeText, "The bundled file manager action is missing.");
    EXPECT_FALSE(QFileInfo::exists(m_dataHome));
}

} // namespace
