#include "ExportTestSupport.h"
#include "FileSystemFaults.h"
#include "ScratchFile.h"
#include "media/framework/Asset.h"
#include "media/framework/MediaError.h"
#include "media/render/MovieWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class VideoExporterTest : public ::testing::Test {
protected:
    QString out(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    static void writeFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    VideoExporter m_exporter;
};

} // namespace

TEST_F(VideoExporterTest, ChoosesTheContainerFromTheExtension) {
    const auto edit = editOf(fixture("plain.mp4"), 2);
    const struct {
        const char* name;
        const char* failure;
        const char* brand;
    } cases[] = {
        {"clip.MOV", "", "qt  "},
        {"clip.mp4", "", "isom"},
        {"clip.m4v", "Save using the .mp4 or .mov extension.", nullptr},
        {"clip", "Save using the .mp4 or .mov extension.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportResult result = exportTo(m_exporter, edit, out(c.name), false);
        EXPECT_EQ(result.failure, QString(c.failure));
        if (c.brand) {
            const QByteArray head = readFile(out(c.name)).left(12);
            EXPECT_EQ(head.mid(4, 4), QByteArray("ftyp"));
            EXPECT_EQ(head.mid(8, 4), QByteArray(c.brand));
            EXPECT_DOUBLE_EQ(result.progress.back(), 1.0) << "the last report is exactly 1";
            for (double p : result.progress)
                EXPECT_TRUE(p >= 0 && p <= 1);
        } else {
            EXPECT_FALSE(QFile::exists(out(c.name)));
            EXPECT_TRUE(result.progress.empty());
        }
    }
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());
}

TEST_F(VideoExporterTest, NeverOverwritesWithoutPermission) {
    const auto edit = editOf(fixture("plain.mp4"), 2);
    writeFile(out("taken.mp4"), "precious");
    const ExportResult result = exportTo(m_exporter, edit, out("taken.mp4"), false);
    EXPECT_EQ(result.failure, "A file already exists at that location. Choose a different name.");
    EXPECT_EQ(readFile(out("taken.mp4")), QByteArray("precious"));
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());
}

TEST_F(VideoExporterTest, AFileThatAppearsDuringTheRenderIsKept) {
    const auto edit = editOf(fixture("long.mp4"), 2);
    const QString target = out("race.mp4");
    bool written = false;
    const ExportResult result = exportTo(m_exporter, edit, target, false, [&](double) {
        if (!written) {
            written = true;
            writeFile(target, "someone else's");
        }
    });
    EXPECT_EQ(result.failure, "A file appeared at this destination. Choose a different name.");
    EXPECT_EQ(readFile(target), QByteArray("someone else's"));
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());
    EXPECT_TRUE(std::find(result.progress.begin(), result.progress.end(), 1.0) == result.progress.end());
}

TEST_F(VideoExporterTest, CancelStopsTheRenderAndLeavesNothing) {
    const auto edit = editOf(fixture("long.mp4"), 0.5);
    const ExportResult result =
        exportTo(m_exporter, edit, out("cancelled.mp4"), false, [&](double) { m_exporter.cancel(); });
    EXPECT_EQ(result.failure, "cancelled");
    EXPECT_FALSE(QFile::exists(out("cancelled.mp4")));
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());
    EXPECT_TRUE(std::find(result.progress.begin(), result.progress.end(), 1.0) == result.progress.end());

    // A cancel before the next export does not carry over.
    m_exporter.cancel();
    EXPECT_EQ(exportTo(m_exporter, editOf(fixture("plain.mp4"), 2), out("after.mp4"), false).failure, "");
}

TEST_F(VideoExporterTest, ReplacesTheSourceItselfAndKeepsItsPermissions) {
    const QString source = out("own.mp4");
    ASSERT_TRUE(QFile::copy(fixture("plain.mp4"), source));
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0640), 0);
    const auto edit = editOf(source, 2);
    const ExportResult result = exportTo(m_exporter, edit, source, true);
    EXPECT_EQ(result.failure, "");
    EXPECT_NEAR(loadSource(source)->duration().seconds(), 1.0, 0.05);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());

    // Replacing allowed but nothing there: the file is simply moved into place.
    EXPECT_EQ(exportTo(m_exporter, editOf(fixture("plain.mp4"), 2), out("fresh.mov"), true).failure, "");
    EXPECT_TRUE(QFile::exists(out("fresh.mov")));
}

TEST_F(VideoExporterTest, ASourceCutShortEndsWithTheLibrarysMessage) {
    const auto edit = editOf(fixture("cut-short.mp4"), 2);
    writeFile(out("kept.mp4"), "old");
    const ExportResult result = exportTo(m_exporter, edit, out("kept.mp4"), true);
    EXPECT_EQ(result.failure, "media: End of file");
    EXPECT_EQ(readFile(out("kept.mp4")), QByteArray("old"));
    EXPECT_TRUE(scratchFiles(folder()).isEmpty());
}

TEST_F(VideoExporterTest, ValidationRefusesAShortOrSilentOrPictureLessResult) {
    const auto edit = editOf(fixture("plain.mp4"), 1);
    const AssetInfo good = Asset::probe(fixture("plain.mp4"));
    EXPECT_NO_THROW(VideoExporter::validate(good, *edit->composition()));

    const QString message = "The exported video did not pass validation. The existing file was preserved.";
    const auto failureFor = [&](const char* file) {
        return failureOf([&] { VideoExporter::validate(Asset::probe(fixture(file)), *edit->composition()); });
    };
    EXPECT_EQ(failureFor("no-audio.mp4"), message) << "the sound went missing";
    EXPECT_EQ(failureFor("no-video.mp4"), message) << "no picture";
    EXPECT_EQ(failureFor("hvc1.mp4"), message) << "a second too short, and silent";
}

// Fragmented movies (with B-frames, shown in another order than decoded) whose fragments' times
// contradict each other: FFmpeg plays them, but their frames would go back in time in a saved movie.
// Whatever causes that, the file is refused with a sentence and nothing is placed.
TEST_F(VideoExporterTest, FramesThatGoBackInTimeAreRefused) {
    const QString source = out("jump.mp4");
    runTool(QStringLiteral(KIVARA_FFMPEG), {"-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "testsrc2=size=160x120:rate=30:duration=3",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=r=48000:d=3",
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "veryfast",
                                            "-g",
                                            "30",
                                            "-c:a",
                                            "aac",
                                            "-movflags",
                                            "frag_keyframe+empty_moov",
                                            source});
    const QByteArray original = readFile(source);
    // Where each fragment's tracks say their decoding starts: video, then sound, fragment by fragment.
    std::vector<qsizetype> decodeTimes;
    for (qsizetype at = original.indexOf("tfdt"); at >= 0; at = original.indexOf("tfdt", at + 4)) {
        ASSERT_EQ(original[at + 4], char(1)) << "a 64-bit decode time";
        decodeTimes.push_back(at + 8);
    }
    ASSERT_GE(decodeTimes.size(), 4u);
    const struct {
        const char* name;
        std::size_t field;
        std::uint64_t value;
        const char* failure;
    } cases[] = {
        // The first fragment 2^32 ticks before zero: no saved movie can hold the gap, and its frames
        // would land on top of the next fragment's.
        {"a fragment long before the next", 0, std::uint64_t(0) - (std::uint64_t(1) << 32),
         "The exported video did not pass validation. The existing file was preserved."},
        // The second fragment back at zero: its frames would be decoded before the first's.
        {"a fragment back at the start", 2, 0, "media: Invalid data found when processing input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = original;
        for (int i = 0; i < 8; ++i)
            bytes[decodeTimes[c.field] + i] = char(c.value >> (56 - 8 * i));
        writeFile(source, bytes);
        writeFile(out("kept.mp4"), "old");
        const ExportResult result = exportTo(m_exporter, editOf(source, 1), out("kept.mp4"), true);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(readFile(out("kept.mp4")), QByteArray("old"));
        EXPECT_TRUE(scratchFiles(folder()).isEmpty());
    }
}

// File systems without renameat2's RENAME_NOREPLACE or hard links (exFAT, FAT, many FUSE and shared
// folders), or whose folders refuse fsync, still get the file, and never lose one that is there.
TEST_F(VideoExporterTest, PlacesTheFileOnFileSystemsWithoutTheUsualCalls) {
    const auto edit = editOf(fixture("plain.mp4"), 2);
    const struct {
        const char* faults;
        bool existing;
    } cases[] = {
        {"no-folder-fsync", false},
        {"no-folder-fsync", true},
        {"no-rename-noreplace", false},
        {"no-rename-noreplace,no-hard-links", false},
        {"no-rename-noreplace,no-hard-links", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + (c.existing ? ", replacing" : ", new file"));
        const QString target = out(QString("placed-%1.mp4").arg(++n));
        if (c.existing)
            writeFile(target, "old");
        const FileSystemFaults faults(c.faults);
        EXPECT_EQ(exportTo(m_exporter, edit, target, c.existing).failure, "");
        EXPECT_NEAR(Asset::probe(target).duration.seconds(), 1.0, 0.05);
        EXPECT_TRUE(scratchFiles(folder()).isEmpty());
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), n) << "nothing else is left";
}

TEST_F(VideoExporterTest, WithoutHardLinksAFileThatAppearsIsStillKept) {
    const FileSystemFaults faults("no-rename-noreplace,no-hard-links");
    const QString target = out("race.mp4");
    bool written = false;
    const ExportResult appeared =
        exportTo(m_exporter, editOf(fixture("long.mp4"), 2), target, false, [&](double) {
            if (!written) {
                written = true;
                writeFile(target, "someone else's");
            }
        });
    EXPECT_EQ(appeared.failure, "A file appeared at this destination. Choose a different name.");
    EXPECT_EQ(readFile(target), QByteArray("someone else's"));

    // A move that fails after the name was reserved takes the reservation away with it.
    const FileSystemFaults failing("no-rename-noreplace,no-hard-links,rename-fails");
    EXPECT_EQ(exportTo(m_exporter, editOf(fixture("plain.mp4"), 2), out("failed.mp4"), false).failure,
              "media: Input/output error");
    EXPECT_FALSE(QFile::exists(out("failed.mp4")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"race.mp4"});
}

// A killed export leaves its scratch file behind; the next export into the folder removes it, but
// never one that a running export holds, nor anything merely named alike.
TEST_F(VideoExporterTest, RemovesScratchFilesThatNoProcessHolds) {
    const QString uuid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const QStringList stale = {".kivara-" + uuid + ".mp4", ".kivara-" + uuid + ".MOV",
                               ".kivara-" + uuid + ".vtt"};
    const QStringList kept = {
        ".kivara-" + uuid.toLower() + ".mp4", ".kivara-" + uuid + ".mkv", ".kivara-" + uuid + ".txt",
        ".kivara-" + uuid + ".mp4.part",      ".kivara-notes.mp4",        "kivara-" + uuid + ".mp4",
    };
    for (const QString& name : stale + kept)
        writeFile(out(name), "left over");
    const QString held = ".kivara-6F9619FF-8B86-D011-B42D-00C04FC964FF.mp4";
    writeFile(out(held), "being written");
    const int holder = ::open(QFile::encodeName(out(held)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const QString folderLike = ".kivara-" + uuid.left(35) + "1.mp4";
    ASSERT_TRUE(QDir(folder()).mkdir(folderLike));
    const QString linkLike = ".kivara-" + uuid.left(35) + "2.mp4";
    ASSERT_TRUE(QFile::link(out("target"), out(linkLike)));
    writeFile(out("target"), "linked");

    // While the export runs, its own scratch file is locked too.
    bool ownLocked = false;
    const ExportResult result =
        exportTo(m_exporter, editOf(fixture("long.mp4"), 4), out("next.mp4"), false, [&](double) {
            for (const QString& name : scratchFiles(folder())) {
                if (name == held)
                    continue;
                const int fd = ::open(QFile::encodeName(out(name)).constData(), O_RDONLY | O_CLOEXEC);
                ownLocked =
                    ownLocked || (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
                ::close(fd);
            }
        });
    ::close(holder);
    EXPECT_EQ(result.failure, "");
    EXPECT_TRUE(ownLocked);
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(out(name))) << name.toStdString();
    for (const QString& name : kept + QStringList{held, folderLike, "target", "next.mp4"})
        EXPECT_TRUE(QFile::exists(out(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(out(linkLike)).isSymLink());
}

// A process that ends through exit() while it writes a scratch file, as a window's process does when
// its display goes away, takes the file with it; so does a fatal error that removes them first.
TEST_F(VideoExporterTest, AProcessEndingInTheMiddleTakesItsScratchFileWithIt) {
    // The process that ends is this test program started again for this test alone; this folder
    // reaches it through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (qEnvironmentVariableIsEmpty("KIVARA_SCRATCH_TEST_FOLDER"))
        qputenv("KIVARA_SCRATCH_TEST_FOLDER", QFile::encodeName(folder()));
    EXPECT_EXIT(
        {
            const QString there = qEnvironmentVariable("KIVARA_SCRATCH_TEST_FOLDER");
            ScratchFile scratch;
            scratch.create(there + "/leaving.mp4");
            std::exit(scratchFiles(there).size() == 1 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    qunsetenv("KIVARA_SCRATCH_TEST_FOLDER");
    EXPECT_EQ(scratchFiles(folder()), QStringList());

    ScratchFile placed;
    placed.create(out("placed.mp4"));
    placed.place(out("placed.mp4"), false);
    ScratchFile open;
    open.create(out("open.mp4"));
    ScratchFile::removeAllOfThisProcess();
    EXPECT_EQ(scratchFiles(folder()), QStringList());
    EXPECT_TRUE(QFile::exists(out("placed.mp4")));
}

// The render opens its scratch file by name after the export made it; by then a process on its way
// out may have removed it. The name is not made again, to be left behind by a process that is gone.
TEST_F(VideoExporterTest, TheWriterNeverMakesARemovedScratchFileAgain) {
    media::Interrupter interrupter;
    MovieWriter writer(out(".kivara-removed.mp4"), FileType::MPEG4, interrupter);
    EXPECT_THROW(writer.writeHeader({}, true), MediaError);
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// The opened file is replaced by another movie before the save: the render finds the tracks of the
// edit gone or changed and writes nothing, or the result fails the check against the edit. (A longer
// movie with the same tracks gives the edit's range of itself, as the render covers exactly that.)
TEST_F(VideoExporterTest, ASourceReplacedAfterOpeningIsRefused) {
    const struct {
        const char* replacement;
        const char* failure;
    } cases[] = {
        {"no-audio.mp4", "media: Stream not found"},
        {"no-video.mp4", "media: Stream not found"},
        {"hvc1.mp4", "media: Stream not found"},
        {"one-second.mp4", "The exported video did not pass validation. The existing file was preserved."},
        // The same tracks, encrypted: nothing of it may be saved as if it were plain.
        {"protected.mp4", "Protected videos cannot be edited."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        const QString source = out("source.mp4");
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(fixture("plain.mp4"), source));
        const auto edit = editOf(source, 2);
        ASSERT_TRUE(QFile::remove(source));
        ASSERT_TRUE(QFile::copy(fixture(c.replacement), source));
        EXPECT_EQ(exportTo(m_exporter, edit, out("saved.mp4"), false).failure, c.failure);
        EXPECT_FALSE(QFile::exists(out("saved.mp4")));
        EXPECT_TRUE(scratchFiles(folder()).isEmpty());
    }
}

namespace {

// The nice value of every thread of this process, from /proc.
std::vector<int> threadNiceValues() {
    std::vector<int> values;
    for (const QString& tid : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + tid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the command's closing parenthesis; the nice value is the 19th field.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16)
            values.push_back(fields[16].toInt());
    }
    return values;
}

} // namespace

// A window asks for its exports below its own priority: the render's threads run five steps nicer,
// and none of the process's own threads keeps that priority afterwards.
TEST_F(VideoExporterTest, ABackgroundRenderRunsBelowTheCallersPriority) {
    const int own = threadNiceValues().front();
    int highest = own;
    m_exporter.setBackgroundPriority(true);
    const ExportResult result =
        exportTo(m_exporter, editOf(fixture("long.mp4"), 0.5), out("nicer.mp4"), false, [&](double) {
            for (int nice : threadNiceValues())
                highest = std::max(highest, nice);
        });
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(highest, std::min(own + 5, 19));
    for (int nice : threadNiceValues())
        EXPECT_EQ(nice, own);
}
