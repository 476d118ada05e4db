#include "ExportTestSupport.h"
#include "media/framework/Asset.h"
#include "media/framework/MediaError.h"
#include "media/render/PictureFormat.h"
#include "media/render/Renderer.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

extern "C" {
#include <libavutil/error.h>
}

namespace {

class RenderTest : public ::testing::Test {
protected:
    QString render(const char* source, double speed, bool preservePitch = true,
                   const char* name = "out.mp4") {
        const QString target = m_dir.filePath(name);
        VideoExporter exporter;
        const ExportResult result =
            exportTo(exporter, editOf(fixture(source), speed, preservePitch), target, true);
        EXPECT_EQ(result.failure, "") << source << " at " << speed;
        return target;
    }

    QTemporaryDir m_dir;
};

double seconds(const QString& text) {
    return text.toDouble();
}

// How different two channels sound over [from, to): the energy of their difference against that of
// their sum, in dB. For a stereo pair this is the side signal against the mid.
double channelDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t from,
                         std::size_t to) {
    double difference = 1e-12;
    double sum = 1e-12;
    for (std::size_t i = from; i < to; ++i) {
        difference += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
        sum += (double(a[i]) + b[i]) * (double(a[i]) + b[i]);
    }
    return 10 * std::log10(difference / sum);
}

// The dominant frequency of one channel, from zero crossings of its middle half.
double frequencyOf(const std::vector<float>& samples) {
    const std::size_t from = samples.size() / 4;
    const std::size_t to = 3 * samples.size() / 4;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    return to > from ? crossings / 2.0 / (double(to - from) / 48000.0) : 0;
}

// When each video frame of a file is shown, in seconds, in order.
std::vector<double> frameTimes(const QString& file) {
    const QString out = QString::fromUtf8(
        runTool(QStringLiteral(KIVARA_FFPROBE), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                 "packet=pts_time", "-of", "csv=p=0", file}));
    std::vector<double> times;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        times.push_back(line.toDouble());
    std::sort(times.begin(), times.end());
    return times;
}

double longestGap(const std::vector<double>& times) {
    double longest = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    return longest;
}

} // namespace

TEST_F(RenderTest, PitchIsKeptOrFollowsTheSpeed) {
    const struct {
        double speed;
        bool preservePitch;
        double hertz;
    } cases[] = {{2, true, 440}, {2, false, 880}, {0.5, true, 440}, {0.5, false, 220}};
    for (const auto& c : cases) {
        const double measured = toneFrequency(render("long.mp4", c.speed, c.preservePitch));
        EXPECT_NEAR(measured, c.hertz, c.hertz * 0.01) << c.speed << (c.preservePitch ? " keep" : " follow");
    }
}

// The resampler takes the sample rate times each side of the speed's fraction as its two rates; for
// 1.33333 at 48 kHz they do not fit the library's 32 bits, and the ratio alone is given instead.
TEST_F(RenderTest, PitchFollowsASpeedTypedWithFiveDecimals) {
    const Speed speed = Speed::parse(QStringLiteral("1.33333"));
    const QString file = m_dir.filePath("follow.mp4");
    VideoExporter exporter;
    ASSERT_EQ(
        exportTo(exporter, blockingWait(loadSource(fixture("long.mp4"))->edit(speed, false)), file, true)
            .failure,
        "");
    EXPECT_NEAR(toneFrequency(file), 440 * speed.value(), 440 * speed.value() * 0.01);
}

TEST_F(RenderTest, StreamsLastAsLongAsTheEdit) {
    for (double speed : {0.25, 1.5, 2.0, 4.0}) {
        SCOPED_TRACE(speed);
        const auto edit = editOf(fixture("plain.mp4"), speed);
        const QString file = render("plain.mp4", speed);
        const double expected = edit->composition()->duration().seconds();
        const double frame = 1.0 / (30.0 / speed);
        EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), expected, frame);
        EXPECT_NEAR(seconds(probeValue(file, "a", "duration")), expected, std::max(frame, 1024.0 / 48000));
        EXPECT_EQ(probeValue(file, "a", "sample_rate"), "48000");
    }
}

// The saved sound lasts exactly the source's length times the edit's scale, to the sample, whatever
// the source's rate (converted to one AAC takes, or not) and whichever way the pitch goes: no sample
// is lost in a converter or in the container's edit list.
TEST_F(RenderTest, SoundTracksAreSampleExactForEverySourceRate) {
    const struct {
        const char* codec;
        int rate;
        const char* extension;
        double speed;
        bool preservePitch;
    } cases[] = {
        {"aac", 48000, "mp4", 1.5, true},        {"aac", 44100, "mp4", 1.33, false},
        {"pcm_s16le", 192000, "mov", 0.5, true}, {"pcm_s16le", 37800, "mov", 0.5, false},
        {"pcm_s16le", 37800, "mov", 1.5, true},
    };
    for (const auto& c : cases) {
        const QString source = m_dir.filePath(QStringLiteral("src-%1.%2").arg(c.rate).arg(c.extension));
        runTool(QStringLiteral(KIVARA_FFMPEG),
                {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30:duration=5", "-f",
                 "lavfi", "-i", QStringLiteral("anoisesrc=d=5:r=%1:a=0.1").arg(c.rate), "-c:v", "libx264",
                 "-preset", "ultrafast", "-c:a", c.codec, source});
        SCOPED_TRACE(source.toStdString() + " at " + std::to_string(c.speed));
        const auto edit = editOf(source, c.speed, c.preservePitch);
        const QString target = m_dir.filePath("exact.mp4");
        VideoExporter exporter;
        ASSERT_EQ(exportTo(exporter, edit, target, true).failure, "");
        const int rate = probeValue(target, "a", "sample_rate").toInt();
        const TimeScale scale = edit->composition()->timeScale();
        EXPECT_EQ(probeValue(target, "a", "duration_ts").toLongLong(), scale.frames(5 * std::int64_t(rate)));
    }
}

// Over 700 s, a speed typed with five decimals is saved as long as that speed makes it, not as long
// as a rounder speed nearby would: the edit, the picture, the sound and the check all take the one
// fraction of what was typed. (Rounded to four decimals, 0.25004 rendered 0.25's 2800 s and failed
// the check; 1.33333 saved 525.014 s where 525.001 are due.)
TEST_F(RenderTest, SpeedsTypedWithFiveDecimalsKeepTheirLengthOverLongVideos) {
    const struct {
        const char* speed;
        const char* file;
        bool preservePitch;
    } cases[] = {
        {"0.25004", "long-700-silent.mp4", true},
        {"1.33333", "long-700.mp4", false},
        {"3.99999", "long-700.mp4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        const Speed speed = Speed::parse(QString::fromUtf8(c.speed));
        const auto edit = blockingWait(loadSource(fixture(c.file))->edit(speed, c.preservePitch));
        const double due = 700.0 / speed.value();
        EXPECT_NEAR(edit->composition()->duration().seconds(), due, 0.001);

        const QString file = m_dir.filePath("long.mp4");
        VideoExporter exporter;
        ASSERT_EQ(exportTo(exporter, edit, file, true).failure, "");
        EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), due, 0.001);
        if (edit->composition()->tracks().size() > 1) {
            EXPECT_NEAR(seconds(probeValue(file, "a", "duration")), edit->composition()->duration().seconds(),
                        1024.0 / 8000);
        }
    }
}

TEST_F(RenderTest, LosslessPathCopiesEveryVideoPacket) {
    const QString file = render("plain.mp4", 1.5);
    const QStringList original = videoPacketHashes(fixture("plain.mp4"));
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(videoPacketHashes(file), original);
}

TEST_F(RenderTest, PhoneMovieKeepsCodecRotationAndMetadata) {
    const QString file = render("phone.mov", 2, true, "phone.mov");
    EXPECT_EQ(probeValue(file, "v", "codec_tag_string"), "hvc1");
    EXPECT_EQ(videoPacketHashes(file), videoPacketHashes(fixture("phone.mov")));
    const AssetInfo info = Asset::probe(file);
    const auto video = info.tracksWithMediaType(MediaType::Video);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].preferredTransform, Asset::probe(fixture("phone.mov")).tracks[0].preferredTransform);
    const auto has = [&](const char* key, const char* value) {
        return std::find(info.metadata.begin(), info.metadata.end(), MetadataItem{key, value}) !=
               info.metadata.end();
    };
    EXPECT_TRUE(has("title", "Harbour walk"));
    EXPECT_TRUE(has("com.apple.quicktime.make", "Kivara Labs"));
    EXPECT_TRUE(has("com.apple.quicktime.location.ISO6709", "+59.3293+018.0686/"));
}

TEST_F(RenderTest, TooFastForTheRateLimitIsReencodedAtTheSourceRate) {
    const QString file = render("fps60.mp4", 4);
    EXPECT_EQ(probeValue(file, "v", "avg_frame_rate"), "60/1");
    EXPECT_EQ(probeValue(file, "v", "nb_frames"), "30") << "every 4th frame, none past the end";
    EXPECT_DOUBLE_EQ(seconds(probeValue(file, "v", "duration")), 0.5);
    EXPECT_NE(videoPacketHashes(file), videoPacketHashes(fixture("fps60.mp4")));

    // At 2× the retimed rate is exactly the limit: copied.
    EXPECT_EQ(videoPacketHashes(render("fps60.mp4", 2, true, "two.mp4")),
              videoPacketHashes(fixture("fps60.mp4")));
}

TEST_F(RenderTest, AVariableRateRecordingAboveTheLimitKeepsEveryFrameThatIsOnScreen) {
    // About 37 frames a second on average, on a 60 Hz clock: at 4× the slots are 60 a second, and no
    // picture stays longer than the source's longest gap, retimed, or one slot.
    const QString file = render("vfr-screen.mp4", 4);
    EXPECT_EQ(probeValue(file, "v", "avg_frame_rate"), "60/1");
    const std::vector<double> times = frameTimes(file);
    EXPECT_GE(times.size(), 58u);
    EXPECT_LE(longestGap(times),
              std::max(longestGap(frameTimes(fixture("vfr-screen.mp4"))) / 4, 1 / 60.0) + 1e-3);
    EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), 1.0, 1 / 60.0);
}

TEST_F(RenderTest, ACodecTheContainerCannotHoldIsReencodedFrameForFrame) {
    const QString file = render("prores.mov", 1.5);
    EXPECT_EQ(probeValue(file, "v", "codec_name"), "h264");
    EXPECT_EQ(probeValue(file, "v", "pix_fmt"), "yuv422p10le") << "bit depth and chroma are kept";
    EXPECT_EQ(probeValue(file, "v", "nb_frames"), "50");
    EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), 2.0 / 1.5, 1e-3);
    EXPECT_EQ(probeValue(file, "a", "codec_name"), "aac");
}

TEST_F(RenderTest, SurroundIsWrittenInTheStandardLayoutWithEveryChannelInPlace) {
    // One tone per loudspeaker: front left, right, centre, LFE, then the two surrounds.
    const double tones[] = {440, 550, 660, 110, 770, 880};
    for (const char* source : {"side51.mov", "side51-pce.mp4", "surround.mp4"}) {
        SCOPED_TRACE(source);
        const QString file = render(source, 2);
        EXPECT_EQ(probeValue(file, "a", "channel_layout"), "5.1");
        if (QString(source) == "surround.mp4")
            continue;
        const auto planes = decodeAudio(file, 6);
        ASSERT_EQ(planes.size(), 6u);
        for (std::size_t c = 0; c < planes.size(); ++c)
            EXPECT_NEAR(frequencyOf(planes[c]), tones[c], 5) << "channel " << c;
    }
}

TEST_F(RenderTest, FragmentedMoviesAreSavedWhole) {
    const QStringList original = videoPacketHashes(fixture("frag-empty.mp4"));
    ASSERT_EQ(original.size(), 120);
    for (const char* source :
         {"frag-empty.mp4", "frag-first.mp4", "frag-sidx.mp4", "frag-delay.mp4", "frag-dash.mp4"}) {
        SCOPED_TRACE(source);
        const QString file = render(source, 2);
        EXPECT_EQ(videoPacketHashes(file), original);
        EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), 2.0, 0.02);
        EXPECT_NEAR(seconds(probeValue(file, "a", "duration")), 2.0, 0.02);
    }
}

TEST_F(RenderTest, VideoEndsWhereTheMovieDoes) {
    // The header says 1 s, the tracks run for 2: copied at 1×, and re-encoded at 4× from 60 fps.
    const struct {
        const char* source;
        double speed;
        const char* frames;
    } cases[] = {{"short-header-plain.mp4", 1, "30"}, {"short-header-fps60.mp4", 4, "15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString file = render(c.source, c.speed);
        EXPECT_EQ(probeValue(file, "v", "nb_frames"), c.frames);
        EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), 1 / c.speed, 1e-3);
        EXPECT_NEAR(seconds(probeValue(file, "a", "duration")), 1 / c.speed, 0.03);
    }
}

TEST_F(RenderTest, TheStartTimecodeIsCarried) {
    // Drop-frame counting needs an NTSC rate: 29.97 fps at 0.5× is no longer one.
    const struct {
        const char* source;
        double speed;
        const char* name;
        const char* timecode;
    } cases[] = {
        {"timecode.mov", 2, "tc.mov", "01:00:00:00"},
        {"timecode.mov", 0.5, "tc.mp4", "01:00:00:00"},
        {"timecode-df.mp4", 2, "df.mp4", "01:00:00;00"},
        {"timecode-df.mp4", 0.5, "df-half.mov", "01:00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = render(c.source, c.speed, true, c.name);
        const QString tracks = QString::fromUtf8(
            runTool(QStringLiteral(KIVARA_FFPROBE),
                    {"-v", "error", "-select_streams", "d", "-show_entries",
                     "stream=codec_tag_string:stream_tags=timecode", "-of", "csv=p=0", file}));
        EXPECT_EQ(tracks.trimmed(), QString("tmcd,") + c.timecode);
    }
}

TEST_F(RenderTest, VP9AndAV1AreCopiedIntoMPEG4AndReencodedForQuickTime) {
    const struct {
        const char* source;
        const char* name;
        const char* codec;
        const char* tag;
    } cases[] = {
        {"vp9.mp4", "vp9.mp4", "vp9", "vp09"},
        {"vp9.mp4", "vp9.mov", "h264", "avc1"},
        {"av1.mp4", "av1.mp4", "av1", "av01"},
        {"av1.mp4", "av1.mov", "h264", "avc1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = render(c.source, 2, true, c.name);
        EXPECT_EQ(probeValue(file, "v", "codec_name"), c.codec);
        EXPECT_EQ(probeValue(file, "v", "codec_tag_string"), c.tag);
        if (QString(c.codec) != "h264") {
            EXPECT_EQ(videoPacketHashes(file), videoPacketHashes(fixture(c.source)));
        }
        EXPECT_NEAR(seconds(probeValue(file, "v", "duration")),
                    Asset::probe(fixture(c.source)).duration.seconds() / 2, 0.02);
    }
}

TEST_F(RenderTest, LateAudioStartsLateOnTheRetimedTimeline) {
    const QString file = render("late-audio.mov", 2);
    // 2 s into the source is 1 s into the result; the encoder's priming shows as a few ms early.
    EXPECT_NEAR(seconds(probeValue(file, "a", "start_time")), 1.0, 0.03);
    EXPECT_NEAR(seconds(probeValue(file, "v", "duration")), 5.0, 0.04);
}

// A cancel that interrupts a read or a write of the library reads as a cancel, never as the
// library's "Immediate exit requested" or whatever it makes of a read cut short.
TEST_F(RenderTest, ACancelInsideAReadOrWriteIsACancel) {
    const auto edit = editOf(fixture("long.mp4"), 2);
    const auto outcome = [&](double cancelAt) {
        RenderRequest request;
        request.composition = edit->composition();
        // The render writes into a file made for it, as an export's scratch file is.
        request.outputPath = m_dir.filePath("cancelled.mp4");
        QFile(request.outputPath).open(QIODevice::WriteOnly);
        RenderControl control;
        std::thread canceller([&] {
            while (control.progress.load() < cancelAt && !control.cancel.isCancelled())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            control.cancel.cancel();
        });
        std::string result = "(no error)";
        try {
            ::render(request, control);
        } catch (const CancelledError&) {
            result = "cancelled";
        } catch (const MediaError& e) {
            result = e.message().toStdString();
        }
        control.cancel.cancel();
        canceller.join();
        return result;
    };
    // At 0 the very first read, opening the file, is interrupted; near the end the source has been
    // read and the muxer's writes are.
    for (double at : {0.0, 0.95, 0.99})
        EXPECT_EQ(outcome(at), "cancelled") << "cancelled at " << at;
}

TEST_F(RenderTest, ChannelsKeepTheirBalanceInEveryWindow) {
    // Channel pairs of each source whose difference must survive the stretch: left and right, and for
    // 5.1 also left and centre and the two surrounds.
    const struct {
        const char* file;
        int channels;
        std::vector<std::pair<int, int>> pairs;
    } sources[] = {{"stereo-pair.mp4", 2, {{0, 1}}}, {"surround.mp4", 6, {{0, 1}, {0, 2}, {4, 5}}}};
    const struct {
        double speed;
        bool preservePitch;
    } modes[] = {{0.5, true}, {2, true}, {1.5, false}};
    constexpr std::size_t window = 48000 / 20; // 50 ms
    for (const auto& s : sources) {
        const auto original = decodeAudio(fixture(s.file), s.channels);
        for (const auto& m : modes) {
            // Resampling treats every channel alike; the stereo pair shows that it keeps them together.
            if (!m.preservePitch && s.channels > 2)
                continue;
            SCOPED_TRACE(testing::Message()
                         << s.file << " at " << m.speed << (m.preservePitch ? " keep" : " follow"));
            const auto retimed = decodeAudio(render(s.file, m.speed, m.preservePitch), s.channels);
            ASSERT_EQ(retimed.size(), original.size());
            const std::size_t windows = retimed[0].size() / window;
            ASSERT_GT(windows, 20u);
            for (const auto& [a, b] : s.pairs) {
                double worst = 0;
                // The first and last windows hold the stretcher's run-in and run-out.
                for (std::size_t w = 2; w + 2 < windows; ++w) {
                    const auto from = std::size_t(double(w * window) * m.speed);
                    const auto to =
                        std::min(std::size_t(double((w + 1) * window) * m.speed), original[0].size());
                    const double before = channelDifference(original[a], original[b], from, to);
                    const double after =
                        channelDifference(retimed[a], retimed[b], w * window, (w + 1) * window);
                    if (std::abs(after - before) > std::abs(worst))
                        worst = after - before;
                }
                EXPECT_LT(std::abs(worst), 5.0) << "channels " << a << " and " << b << " moved apart by "
                                                << worst << " dB in some window";
            }
        }
    }
}

// Codec data damaged so that no picture decodes, in a source changed after it was opened (a file that
// arrives so is refused on opening). Re-encoded (4x), it is refused with the library's words, and the
// process lives on (libswscale used to be handed the unknown pixel format and abort); copied (2x), the
// result fails the check of the written file instead of being saved undecodable.
// A talk from one microphone on two channels, which the stretch folds, comes out of the export's own
// encoder with its channels together: the side at least 55 dB under the middle.
TEST_F(RenderTest, DualMonoStaysTogetherThroughTheExportsEncoder) {
    const QString file = render("speech-dual-mono.mp4", 2);
    const std::vector<std::vector<float>> saved = decodeAudio(file, 2);
    EXPECT_LT(channelDifference(saved[0], saved[1], 0, saved[0].size()), -55.0);
}

TEST_F(RenderTest, DamagedCodecDataIsRefusedNotFatal) {
    const struct {
        double speed;
        const char* failure;
    } cases[] = {
        {4, "media: Invalid data found when processing input"},
        {2, "The exported video did not pass validation. The existing file was preserved."},
    };
    for (const auto& c : cases) {
        const QString source = m_dir.filePath("source.mp4");
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(fixture("fps60.mp4"), source));
        const auto edit = editOf(source, c.speed);
        ASSERT_TRUE(QFile::remove(source));
        ASSERT_TRUE(QFile::copy(fixture("damaged-sps.mp4"), source));
        VideoExporter exporter;
        const QString target = m_dir.filePath("damaged.mp4");
        EXPECT_EQ(exportTo(exporter, edit, target, false).failure, c.failure) << c.speed;
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(scratchFiles(m_dir.path()).isEmpty());
    }
}

// Damage that shows only once the samples are read, which the libraries put in words about the
// machine: a sample larger than the file ("Cannot allocate memory"), a sound frame cut short (-1,
// "Operation not permitted") and a sound configuration no decoder implements ("Function not
// implemented"). Each is named as the file's data.
TEST_F(RenderTest, DamageFoundWhileSavingIsNamedAsTheFiles) {
    for (const char* file : {"huge-sample.mp4", "bad-pce.mp4", "celp.mp4"}) {
        VideoExporter exporter;
        const QString target = m_dir.filePath("damaged.mp4");
        EXPECT_EQ(exportTo(exporter, editOf(fixture(file), 2), target, false).failure,
                  "media: Invalid data found when processing input")
            << file;
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(scratchFiles(m_dir.path()).isEmpty());
    }
}

// 4:2:2 10-bit H.264 keeps its own parameter sets in a QuickTime file only under 'avc1': copied under a
// camera's AVC-Intra tag ('ai12'), or re-encoded at 720p60 (which the muxer tags 'ai1p'), it was written
// without them, and no picture, or only the first, decoded.
TEST_F(RenderTest, H264InAvcIntraFormatsIsWrittenAsAvc1) {
    const struct {
        const char* source;
        double speed;
        const char* name;
        const char* frames;
    } cases[] = {
        {"ai12.mov", 2, "copied.mov", "25"},
        {"ai12.mov", 2, "copied.mp4", "25"},
        {"h264-422-720p60.mp4", 2.5, "reencoded.mov", "12"},
    };
    for (const auto& c : cases) {
        const QString file = render(c.source, c.speed, true, c.name);
        EXPECT_EQ(probeValue(file, "v", "codec_tag_string"), "avc1") << c.name;
        const QByteArray frames = runTool(QStringLiteral(KIVARA_FFPROBE),
                                          {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                           "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file});
        EXPECT_EQ(frames.trimmed(), c.frames) << c.name;
    }
}

// Pictures that change size half-way are scaled to the size the stream announced, frame by frame;
// they were read with the first size's scaler before.
TEST_F(RenderTest, PicturesThatChangeSizeHalfWayAreScaledToTheAnnouncedSize) {
    const QString file = render("size-change.mov", 1.5);
    EXPECT_EQ(probeValue(file, "v", "width"), "160");
    EXPECT_EQ(probeValue(file, "v", "height"), "120");
    EXPECT_EQ(probeValue(file, "v", "nb_frames"), "50");
    // Frame by frame against each half of the source scaled by ffmpeg itself.
    for (const auto& [half, first] : {std::pair{"size-change-a.mov", 0}, {"size-change-b.mov", 25}}) {
        const QString compare = QString("[0]trim=start_frame=%1:end_frame=%2,settb=1/25,setpts=N,"
                                        "format=yuv444p10le[a];[1]settb=1/25,setpts=N,scale=160:120:"
                                        "flags=bicubic,format=yuv444p10le[b];[a][b]psnr=stats_file=-")
                                    .arg(first)
                                    .arg(first + 25);
        const QString stats = QString::fromUtf8(
            runTool(QStringLiteral(KIVARA_FFMPEG),
                    {"-v", "error", "-i", file, "-i", fixture(half), "-lavfi", compare, "-f", "null", "-"}));
        const QStringList frames = stats.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(frames.size(), 25) << half;
        for (const QString& frame : frames) {
            const double psnr = frame.section("psnr_avg:", 1).section(' ', 0, 0).toDouble();
            EXPECT_GT(psnr, 35.0) << half << " " << frame.toStdString();
        }
    }
}

// The encoders take only whole chroma samples: an odd-sized picture is scaled to the nearest size
// they take instead of failing with "Generic error in an external library".
TEST_F(RenderTest, AnOddSizedPictureIsReencodedAtTheNearestEvenSize) {
    const QString file = render("odd-size.mov", 1);
    EXPECT_EQ(probeValue(file, "v", "width"), "160");
    EXPECT_EQ(probeValue(file, "v", "height"), "121") << "4:2:2 halves only the width";
    EXPECT_EQ(probeValue(file, "v", "nb_frames"), "25");
}

TEST(PictureFormat, UnknownValuesFallBackToSafeOnes) {
    using media::announcedPicture;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder(
        avcodec_alloc_context3(nullptr), [](AVCodecContext* c) { avcodec_free_context(&c); });
    decoder->width = 320;
    decoder->height = 240;
    decoder->pix_fmt = AVPixelFormat(1000);
    decoder->color_range = AVColorRange(77);
    decoder->color_primaries = AVColorPrimaries(-3);
    decoder->color_trc = AVColorTransferCharacteristic(200);
    decoder->colorspace = AVColorSpace(99);
    decoder->chroma_sample_location = AVChromaLocation(42);
    decoder->sample_aspect_ratio = AVRational{-4, 3};
    const media::PictureFormat unknown = announcedPicture(decoder.get());
    EXPECT_EQ(unknown.pixelFormat, AV_PIX_FMT_NONE);
    EXPECT_EQ(unknown.range, AVCOL_RANGE_UNSPECIFIED);
    EXPECT_EQ(unknown.primaries, AVCOL_PRI_UNSPECIFIED);
    EXPECT_EQ(unknown.transfer, AVCOL_TRC_UNSPECIFIED);
    EXPECT_EQ(unknown.space, AVCOL_SPC_UNSPECIFIED);
    EXPECT_EQ(unknown.chromaLocation, AVCHROMA_LOC_UNSPECIFIED);
    EXPECT_EQ(unknown.sampleAspectRatio.num, 0);

    decoder->pix_fmt = AV_PIX_FMT_YUV420P10LE;
    decoder->color_primaries = AVCOL_PRI_BT2020;
    decoder->sample_aspect_ratio = AVRational{64, 48};
    const media::PictureFormat known = announcedPicture(decoder.get());
    EXPECT_EQ(known.pixelFormat, AV_PIX_FMT_YUV420P10LE);
    EXPECT_EQ(known.primaries, AVCOL_PRI_BT2020);
    EXPECT_EQ(known.sampleAspectRatio.num, 4);
    EXPECT_EQ(known.sampleAspectRatio.den, 3);

    for (const auto& [width, height] : {std::pair{0, 240}, {320, -1}, {40000, 240}}) {
        decoder->width = width;
        decoder->height = height;
        EXPECT_EQ(failureOf([&] { announcedPicture(decoder.get()); }),
                  "media: Invalid data found when processing input")
            << width << "x" << height;
    }
    for (const AVRational& rate :
         {AVRational{0, 1}, AVRational{30, 0}, AVRational{-30, 1}, AVRational{30, -1}})
        EXPECT_EQ(media::checkedFrameRate(rate).num, 0) << rate.num << "/" << rate.den;
    EXPECT_EQ(media::checkedFrameRate(AVRational{60000, 2002}).den, 1001);
}

// The libraries' messages are passed on as they stand, except a code that has none: the AAC decoder
// hands on its header parser's private codes for a damaged frame.
TEST(MediaErrorText, ALibraryCodeWithoutATextReadsAsUnreadableData) {
    EXPECT_STREQ(MediaError(AVERROR(ENOSPC)).what(), "No space left on device");
    EXPECT_STREQ(MediaError(AVERROR_EOF).what(), "End of file");
    EXPECT_STREQ(MediaError(-0x3030c0a).what(), "Invalid data found when processing input");
}
