// Each installed action, run the way its file manager runs it, passes files with hostile names to
// a recording stand-in of Kivara that itself lives in a folder with a hostile name. Every name
// must arrive byte for byte, as one argument of its own, and as a full path, which Kivara (or Qt
// before it) can never take for an option.
#include "DesktopTestSupport.h"
#include "FinderActionInstaller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Arguments = std::vector<QByteArray>;

// Writes its arguments, each ended by a NUL byte, to $KIVARA_RECORD, which appears complete.
constexpr char standIn[] = "#!/bin/sh\n"
                           "printf '%s\\0' \"$@\" >\"$KIVARA_RECORD.part\" &&\n"
                           "mv \"$KIVARA_RECORD.part\" \"$KIVARA_RECORD\"\n";

const Arguments hostileNames{
    "-reverse.mp4",
    "--help.mov",
    "it's \"quoted\".mp4",
    "$HOME $(id) `id` ${x}.mp4",
    "  two  spaces  .m4v",
    "line\nbreak.mp4",
    "ends with a newline\n",
    "tab\there.mp4",
    "back\\slash\\\\.mp4",
    "100% %F %U %% %.mp4",
    "#hash;semi&amp|pipe<in>out.mp4",
    "*?[glob]{a,b}~.mp4",
    "\xff\xfe not UTF-8.mp4",
    "\xc3\xa9moji \xf0\x9f\x8e\xac.mp4",
};

// Undoes a key file's string escapes, as every reader of the file does before anything else.
std::optional<QByteArray> unescapeKeyFileValue(const QByteArray& raw) {
    QByteArray value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            value += raw[i];
            continue;
        }
        if (++i == raw.size())
            return std::nullopt;
        switch (raw[i]) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return value;
}

// The Exec rules of freedesktop.org desktop entries, as a launcher applies them after reading
// the value: arguments are separated by spaces; an argument with a reserved character is quoted
// whole in double quotes, inside which '"', '`', '$' and '\' are escaped by a backslash; then a
// lone %F becomes the files, one argument each, and %% becomes %. Anything else is refused.
std::optional<Arguments> expandDesktopExec(const QByteArray& value, const Arguments& files) {
    static const char reserved[] = " \t\n\"'\\><~|&;$*?#()`";
    Arguments arguments;
    qsizetype i = 0;
    while (i < value.size()) {
        if (value[i] == ' ') {
            ++i;
            continue;
        }
        QByteArray argument;
        const bool quoted = value[i] == '"';
        if (quoted) {
            for (++i;; ++i) {
                if (i == value.size())
                    return std::nullopt;
                const char c = value[i];
                if (c == '"')
                    break;
                if (c == '`' || c == '$')
                    return std::nullopt;
                if (c == '\\') {
                    if (++i == value.size() || !std::strchr("\"`$\\", value[i]))
                        return std::nullopt;
                }
                argument += value[i];
            }
            if (++i < value.size() && value[i] != ' ')
                return std::nullopt;
        } else {
            for (; i < value.size() && value[i] != ' '; ++i) {
                if (std::strchr(reserved, value[i]))
                    return std::nullopt;
                argument += value[i];
            }
        }
        if (!quoted && argument == "%F") {
            arguments.insert(arguments.end(), files.begin(), files.end());
            continue;
        }
        QByteArray expanded;
        for (qsizetype j = 0; j < argument.size(); ++j) {
            if (argument[j] == '%' && (j + 1 == argument.size() || argument[++j] != '%'))
                return std::nullopt;
            expanded += argument[j];
        }
        arguments.push_back(expanded);
    }
    return arguments;
}

// How Nemo 5.6 (Debian 12) runs an action: the Exec value read by GLib's key-file reader; from the
// start, each '%' token replaced in turn (%F: the selected paths, each enclosed in the Quote=
// character, a single quote written '\'' inside single quotes; %%: a percent sign), stopping at a
// '%' that starts no token; the result split by GLib's shell-style parser and run.
std::optional<QByteArray> expandNemoExec(const QByteArray& exec, const QByteArray& quote,
                                         const Arguments& files) {
    if (quote != "single")
        return std::nullopt;
    QByteArray line = exec;
    for (qsizetype from = 0;;) {
        const qsizetype at = line.indexOf('%', from);
        if (at < 0 || at + 1 == line.size())
            break;
        QByteArray insertion;
        const char token = line[at + 1];
        if (token == 'F') {
            for (const QByteArray& file : files) {
                if (!insertion.isEmpty())
                    insertion += ' ';
                insertion += '\'' + QByteArray(file).replace("'", "'\\''") + '\'';
            }
        } else if (token == '%') {
            insertion = "%";
        } else if (std::strchr("UPRfpNDeX", token)) {
            return std::nullopt; // tokens the action does not use
        } else {
            break;
        }
        line.replace(at, 2, insertion);
        from = at + insertion.size();
    }
    return line;
}

QByteArray keyFileEntry(const QString& path, const QByteArray& group, const QByteArray& key) {
    bool inGroup = false;
    for (const QByteArray& line : readBytes(path).split('\n')) {
        if (line.startsWith('['))
            inGroup = line == '[' + group + ']';
        else if (inGroup && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    ADD_FAILURE() << "no " << key.constData() << " in " << path.toStdString();
    return {};
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(m_appFolder));
        writeBytes(m_appPath, standIn);
        ASSERT_TRUE(QFile::setPermissions(m_appPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadGroup | QFile::ExeGroup));
        ASSERT_TRUE(QDir().mkpath(m_videos));
        for (const QByteArray& name : hostileNames) {
            const int fd = ::open(videoPath(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0) << name.constData();
            ::close(fd);
        }
        qputenv("KIVARA_RECORD", QFile::encodeName(m_record));
        m_installed = FinderActionInstaller::installAll(FinderActionInstaller::bundledTemplates, m_appPath,
                                                        m_root.path() + "/share"_L1);
        ASSERT_EQ(m_installed.size(), 3);
    }

    QByteArray videoPath(const QByteArray& name) const { return QFile::encodeName(m_videos) + '/' + name; }
    Arguments videoPaths() const {
        Arguments paths;
        for (const QByteArray& name : hostileNames)
            paths.push_back(videoPath(name));
        return paths;
    }
    Arguments expectedRecord() const { return videoPaths(); }
    // What the stand-in received, once it has run; the record is removed for the next run.
    Arguments takeRecord() {
        if (!waitForFile(m_record)) {
            ADD_FAILURE() << "the stand-in never ran";
            return {};
        }
        QByteArray bytes = readBytes(m_record);
        QFile::remove(m_record);
        Arguments record;
        for (qsizetype start = 0; start < bytes.size();) {
            const qsizetype end = bytes.indexOf('\0', start);
            if (end < 0) {
                ADD_FAILURE() << "an argument without its end";
                break;
            }
            record.push_back(bytes.mid(start, end - start));
            start = end + 1;
        }
        return record;
    }

    QTemporaryDir m_root;
    const QString m_appFolder = m_root.path() + "/Editor's \"apps\" $HOME `id` 100% \\ line\nbreak"_L1;
    const QString m_appPath = m_appFolder + "/kivara"_L1;
    const QString m_videos = m_root.path() + "/videos 'n' $HOME"_L1;
    const QString m_record = m_root.path() + "/record"_L1;
    QStringList m_installed;
};

// Files runs an executable script with the selected items' names as its arguments, in their
// folder; with a path when the item is elsewhere. /bin/sh is dash on Debian; bash too must do.
TEST_F(LaunchTest, filesScript) {
    const QByteArray script = QFile::encodeName(m_installed.at(0));
    for (const Arguments& interpreter : {Arguments{}, Arguments{"bash"}, Arguments{"dash"}}) {
        for (const bool relative : {true, false}) {
            SCOPED_TRACE((interpreter.empty() ? "#!" : interpreter[0].constData()) +
                         std::string(relative ? " with names" : " with paths"));
            Arguments argv = interpreter;
            argv.push_back(script);
            for (const QByteArray& name : hostileNames)
                argv.push_back(relative ? name : videoPath(name));
            ASSERT_EQ(runProgram(argv, QFile::encodeName(m_videos)), 0);
            EXPECT_EQ(takeRecord(), expectedRecord());
        }
    }
}

// Dolphin runs the service menu's Exec line by the Desktop Entry rules.
TEST_F(LaunchTest, dolphinServiceMenu) {
    const QByteArray exec = keyFileEntry(m_installed.at(1), "Desktop Action open", "Exec");
    const auto value = unescapeKeyFileValue(exec);
    ASSERT_TRUE(value) << exec.constData();
    const auto argv = expandDesktopExec(*value, videoPaths());
    ASSERT_TRUE(argv) << value->constData();
    ASSERT_EQ(runProgram(*argv), 0);
    EXPECT_EQ(takeRecord(), expectedRecord());

    // GLib's launcher, given the same Exec line in an application's desktop file.
    const QString desktopFile = m_root.path() + "/stand-in.desktop"_L1;
    writeBytes(desktopFile, "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + exec + '\n');
    Arguments gio{"gio", "launch", QFile::encodeName(desktopFile)};
    const Arguments paths = videoPaths();
    gio.insert(gio.end(), paths.begin(), paths.end());
    ASSERT_EQ(runProgram(gio), 0);
    EXPECT_EQ(takeRecord(), expectedRecord());
}

TEST_F(LaunchTest, nemoAction) {
    GKeyFile* keyFile = g_key_file_new();
    GError* error = nullptr;
    ASSERT_TRUE(g_key_file_load_from_file(keyFile, QFile::encodeName(m_installed.at(2)).constData(),
                                          G_KEY_FILE_NONE, &error));
    gchar* exec = g_key_file_get_string(keyFile, "Nemo Action", "Exec", &error);
    gchar* quote = g_key_file_get_string(keyFile, "Nemo Action", "Quote", &error);
    ASSERT_TRUE(exec && quote) << (error ? error->message : "");
    const auto line = expandNemoExec(exec, quote, videoPaths());
    g_free(exec);
    g_free(quote);
    g_key_file_free(keyFile);
    ASSERT_TRUE(line);

    gint argc = 0;
    gchar** parsed = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(line->constData(), &argc, &parsed, &error)) << error->message;
    const Arguments argv(parsed, parsed + argc);
    g_strfreev(parsed);
    ASSERT_EQ(runProgram(argv), 0);
    EXPECT_EQ(takeRecord(), expectedRecord());
}

} // namespace
