// One Kivara per user: the command line, the message between two starts, and the hand-over
// between two real processes through the user's runtime folder.

#include "CommandLine.h"
#include "QtPrinters.h"
#include "RawProcess.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Names a user can give a file, and a file manager pass on.
const QList<QByteArray> hostileNames = {
    "-starts-with-dash.mp4",
    "quotes \"double\" and 'single'.mov",
    "$HOME $(rm -rf ~) `id`.mp4",
    "  spaces  around  .m4v",
    "new\nline.mp4",
    QByteArray("not utf-8 \xff\xfe\x80.mp4"),
    "percent %41 #hash ?query.mp4",
    "back\\slash;semi|pipe&amp.mp4",
    "file:///etc/passwd",
    "ünïcödé 動画.mp4",
};

// Builds an argv array whose argv[0] is the program name; the pointers borrow from the QByteArrays
// in arguments, so that list must outlive the returned vector.
std::vector<const char*> argv(const QList<QByteArray>& arguments) {
    std::vector<const char*> result{"kivara"};
    for (const QByteArray& argument : arguments) {
        result.push_back(argument.constData());
    }
    return result;
}

// Parses the way a real start would, with folder as the working folder that relative arguments are
// joined onto, for example "a.mp4" becoming "/home/user/a.mp4".
CommandLine parse(const QList<QByteArray>& arguments, const QByteArray& folder = "/home/user") {
    const auto args = argv(arguments);
    return parseCommandLine(static_cast<int>(args.size()), args.data(), folder);
}

class InstanceTest : public ::testing::Test {
protected:
    // Stands in for the user's runtime folder (XDG_RUNTIME_DIR), private as the real one is.
    QTemporaryDir runtime;
    // Working folder for started peers, and the place where their output is captured.
    QTemporaryDir files;

    // The socket lives inside the private runtime folder, so each test gets its own and peers find
    // it through XDG_RUNTIME_DIR.
    QString socketPath() const { return runtime.filePath("app.kivara.Kivara.socket"); }

    // Points the peer's XDG_RUNTIME_DIR at this fixture's runtime folder so it talks to this
    // test's socket only; an empty workingFolder leaves the peer in the default folder.
    RawProcess startPeer(const QList<QByteArray>& arguments, const QByteArray& workingFolder = {}) {
        return RawProcess::start(KIVARA_START_PEER, arguments,
                                 {{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())}}, workingFolder);
    }

    // Leaves a socket file that nobody listens on, as an instance killed with SIGKILL does.
    void leaveStaleSocket() {
        // Binding creates the socket file and closing it leaves that file with no listener, so a
        // later connect is refused rather than answered.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        // The path is copied without its terminator; the zeroed address supplies one as long as
        // the path is shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(fd, 1), 0);
        close(fd);
        ASSERT_TRUE(QFileInfo(socketPath()).exists());
    }
};

} // namespace

// Reading the cases: the first "--" ends options, so later "--", "--help" and "-x.mp4" are files;
// a lone "-" is a file; relative paths are joined without being normalised; help and version win
// wherever they stand, even after files; any other dash argument, Qt's own -platform included, is
// a usage error.
TEST(CommandLine, EveryArgumentIsAFileExceptTheFewOptions) {
    struct Case {
        QList<QByteArray> arguments;
        CommandLine::Action action;
        QList<QByteArray> paths;
    };
    using A = CommandLine::Action;
    const QList<Case> cases = {
        {{}, A::Run, {}},
        {{"a.mp4", "/abs/b.mov"}, A::Run, {"/home/user/a.mp4", "/abs/b.mov"}},
        {{"--", "-x.mp4", "--help", "--"},
         A::Run,
         {"/home/user/-x.mp4", "/home/user/--help", "/home/user/--"}},
        {{"-"}, A::Run, {"/home/user/-"}},
        {{"../up.mp4", "./here.mp4"}, A::Run, {"/home/user/../up.mp4", "/home/user/./here.mp4"}},
        {{"a.mp4", "--version"}, A::Version, {}},
        {{"-h"}, A::Help, {}},
        {{"--help", "a.mp4"}, A::Help, {}},
        {{"-x.mp4"}, A::UsageError, {}},
        {{"-platform", "offscreen"}, A::UsageError, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.paths, c.paths) << c.arguments.join(' ').toStdString();
    }
    // A root working folder gives "/a.mp4", not "//a.mp4".
    EXPECT_EQ(parse({"a.mp4"}, "/").paths, QList<QByteArray>{"/a.mp4"});
}

// Each hostile name must survive the trip to a URL and back byte for byte, with "?" and "#"
// staying inside the path instead of becoming a query or fragment.
TEST(CommandLine, FileUrlsKeepEveryByteOfThePath) {
    for (const QByteArray& name : hostileNames) {
        const QByteArray path = "/videos/" + name;
        const QUrl url = fileUrlFromPath(path);
        EXPECT_TRUE(url.isValid() && url.isLocalFile()) << name.toStdString();
        EXPECT_EQ(localPathBytes(url), path) << name.toStdString();
        EXPECT_TRUE(url.query().isEmpty() && url.fragment().isEmpty()) << name.toStdString();
        const QString text = QString::fromUtf8(path);
        // Only names that are valid UTF-8 are compared with QUrl::fromLocalFile, because the
        // QString detour would change the bytes of the non-UTF-8 name.
        if (text.toUtf8() == path) {
            // The same URL the open dialog or a drop gives for that file.
            EXPECT_EQ(url, QUrl::fromLocalFile(text)) << name.toStdString();
            EXPECT_EQ(url.toLocalFile(), text);
        }
    }
}

TEST(InstanceMessage, DecodesWhateverWayTheBytesArrive) {
    const QList<QByteArray> paths = {"/a", "/videos/" + hostileNames[4], "/videos/" + hostileNames[5]};
    const QByteArray message = InstanceMessage::encode(paths);
    // Split runs from 0 to the full size, so the first or the second feed may be empty and every
    // possible cut is tried.
    for (qsizetype split = 0; split <= message.size(); ++split) {
        InstanceMessage::Decoder decoder;
        decoder.feed(message.left(split));
        ASSERT_EQ(decoder.feed(message.mid(split)), InstanceMessage::Decoder::State::Complete) << split;
        EXPECT_EQ(decoder.paths(), paths);
    }
    InstanceMessage::Decoder empty;
    // A message with no paths is still complete, which is how a start without files is told apart
    // from a broken one.
    EXPECT_EQ(empty.feed(InstanceMessage::encode({})), InstanceMessage::Decoder::State::Complete);
    EXPECT_TRUE(empty.paths().isEmpty());
}

TEST(InstanceMessage, RefusesAnythingElseWhole) {
    // Rewrites bytes 8 to 11 of an empty message, its path count, as big-endian, which assumes an
    // 8-byte prefix ahead of the 4-byte count.
    const auto header = [](quint32 count) {
        QByteArray bytes = InstanceMessage::encode({});
        const quint32 bigEndian = qToBigEndian(count);
        bytes.replace(8, 4, QByteArray(reinterpret_cast<const char*>(&bigEndian), 4));
        return bytes;
    };
    // One path entry: a 4-byte big-endian length followed by the bytes given.
    const auto path = [](quint32 length, const QByteArray& bytes) {
        const quint32 bigEndian = qToBigEndian(length);
        return QByteArray(reinterpret_cast<const char*>(&bigEndian), 4) + bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each case must end as Invalid, not NeedMore; the over-long path carries a single byte, so
    // its length alone has to be refused, and the trailing "x" shows a complete message followed
    // by extra bytes is refused as a whole.
    const QList<Case> cases = {
        {"text protocol", "OPEN /etc/passwd\n1234567890"},
        {"other version", QByteArray("KIVARA\x02\n", 8) + QByteArray(4, '\0')},
        {"too many paths", header(InstanceMessage::maxPaths + 1)},
        {"empty path", header(1) + path(0, {})},
        {"over-long path", header(1) + path(InstanceMessage::maxPathBytes + 1, "/")},
        {"NUL inside", header(1) + path(6, QByteArray("/a\0.mp", 6))},
        {"bytes after the message", InstanceMessage::encode({"/a.mp4"}) + "x"},
    };
    for (const Case& c : cases) {
        InstanceMessage::Decoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), InstanceMessage::Decoder::State::Invalid) << c.name;
    }
    // Missing only the last byte is NeedMore, so a slow sender is not mistaken for a bad one.
    InstanceMessage::Decoder truncated;
    EXPECT_EQ(truncated.feed(InstanceMessage::encode({"/a.mp4"}).chopped(1)),
              InstanceMessage::Decoder::State::NeedMore);
}

TEST_F(InstanceTest, ASecondProcessHandsOverHostileNamesExactly) {
    InstanceServer server;
    ASSERT_TRUE(server.listen(socketPath()));
    // Only this user may connect: the folder is private and so is the socket.
    EXPECT_EQ(QFileInfo(runtime.path()).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              0);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Group and other users get no access bits on the socket file.
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);

    QSignalSpy received(&server, &InstanceServer::pathsReceived);
    // The leading "--" makes "-starts-with-dash.mp4" a file; the peer runs inside folder, so
    // relative names come back joined to it and the absolute one comes back unchanged.
    QList<QByteArray> arguments{"--"};
    QList<QByteArray> expected;
    const QByteArray folder = QFile::encodeName(files.path());
    for (const QByteArray& name : hostileNames) {
        arguments.append(name);
        expected.append(folder + '/' + name);
    }
    arguments.append(folder + "/absolute.mp4");
    expected.append(folder + "/absolute.mp4");

    EXPECT_EQ(startPeer(arguments, folder).wait(), 0);
    // received[0][0] is the first argument of the first pathsReceived emission.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].value<QList<QByteArray>>(), expected);

    // A start without files only asks the running one to come forward.
    EXPECT_EQ(startPeer({}).wait(), 0);
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received[1][0].value<QList<QByteArray>>().isEmpty());
}

TEST_F(InstanceTest, AStaleSocketIsReplacedAndALiveOneIsNot) {
    leaveStaleSocket();
    // Nobody answers, so the start goes on to become the instance rather than hang or fail.
    EXPECT_EQ(startPeer({"/a.mp4"}).wait(5000), 3);

    InstanceServer first;
    QString problem;
    // problem carries the reason for a failed listen so that the assertion can print it.
    ASSERT_TRUE(first.listen(socketPath(), &problem)) << problem.toStdString();
    QSignalSpy received(&first, &InstanceServer::pathsReceived);
    EXPECT_EQ(startPeer({"/b.mp4"}).wait(), 0);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].value<QList<QByteArray>>(), QList<QByteArray>{"/b.mp4"});

    InstanceServer second;
    // A live socket at the same path makes a second listen fail, and the /c.mp4 start that follows
    // still reaches the first server, raising the count to 2.
    EXPECT_FALSE(second.listen(socketPath()));
    EXPECT_EQ(startPeer({"/c.mp4"}).wait(), 0);
    EXPECT_EQ(received.size(), 2);

    // Quitting removes the socket.
    first.close();
    // close deletes the socket file, so the next start does not find it stale.
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
}

TEST_F(InstanceTest, BrokenOrSilentPeersAreDroppedAndTheNextOneIsServed) {
    InstanceServer server;
    ASSERT_TRUE(server.listen(socketPath()));
    QSignalSpy received(&server, &InstanceServer::pathsReceived);

    QLocalSocket garbage;
    garbage.connectToServer(socketPath());
    ASSERT_TRUE(garbage.waitForConnected(1000));
    // Text that cannot be a valid message; the server must drop this connection, which the wait on
    // UnconnectedState below checks.
    garbage.write("OPEN /etc/passwd\n\n\n\n\n\n\n\n");
    garbage.flush();
    // Connects and never writes, so the later peer proves that a silent client does not block the
    // server from serving others.
    QLocalSocket silent;
    silent.connectToServer(socketPath());
    ASSERT_TRUE(silent.waitForConnected(1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return garbage.state() == QLocalSocket::UnconnectedState; }, 5000));

    EXPECT_EQ(startPeer({"/d.mp4"}).wait(), 0);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].value<QList<QByteArray>>(), QList<QByteArray>{"/d.mp4"});
}

// An empty DISPLAY with the xcb platform means any attempt to open a window would fail, so a clean
// exit shows these answers come before any GUI start.
TEST_F(InstanceTest, HelpAndVersionAreAnsweredWithoutAWindowOrAnInstance) {
    struct Case {
        QList<QByteArray> arguments;
        int status;
        QByteArray output;
        QByteArray error;
    };
    // Short flags work after files too; an unknown option exits with status 2, writes its message
    // only to standard error, and leaves standard output empty.
    const QList<Case> cases = {
        {{"--version"}, 0, "Kivara 0.1.0\n", ""},
        {{"-v", "a.mp4"}, 0, "Kivara 0.1.0\n", ""},
        {{"--help"}, 0, helpText().toUtf8(), ""},
        {{"a.mp4", "-h"}, 0, helpText().toUtf8(), ""},
        {{"-reverse"}, 2, "", "kivara: unknown option -reverse\nTry “kivara --help”.\n"},
    };
    for (const Case& c : cases) {
        const QString output = files.filePath("out");
        const QString error = files.filePath("err");
        // No display at all: a window could not even be tried.
        RawProcess process = RawProcess::start(KIVARA_EXECUTABLE, c.arguments,
                                               {{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())},
                                                {"DISPLAY", ""},
                                                {"QT_QPA_PLATFORM", "xcb"}},
                                               {}, QFile::encodeName(output), QFile::encodeName(error));
        EXPECT_EQ(process.wait(), c.status) << c.arguments.join(' ').toStdString();
        QFile out(output);
        QFile err(error);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly) && err.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), c.output);
        EXPECT_EQ(err.readAll(), c.error);
        // The runtime folder staying empty shows that no socket was created for these starts.
        EXPECT_TRUE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}
