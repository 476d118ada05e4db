#include "media/render/Renderer.h"

#include "StrelError.h"
#include "media/framework/MediaError.h"
#include "media/render/AudioStage.h"
#include "media/render/InputFile.h"
#include "media/render/SourceReader.h"
#include "media/render/VideoStage.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Remembers the first failure of any thread; later ones are consequences of the first.
class FirstFailure {
public:
    void set(std::exception_ptr error) {
        std::lock_guard lock(m_mutex);
        if (!m_error)
            m_error = error;
    }
    std::exception_ptr get() {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::exception_ptr m_error;
};

// One export: makes the stages in order, runs each on its thread, and keeps the first failure, which
// stops all the others.
class RenderJob {
public:
    RenderJob(const RenderRequest& request, RenderControl& control)
        : m_request(request)
        , m_control(control) {
        m_interrupter.cancel = &m_control.cancel;
        m_interrupter.stop = &m_stop;
    }

    void run() {
        const Composition& composition = *m_request.composition;
        SourceReader source(composition, m_interrupter);
        MovieWriter writer(m_request.outputPath, m_request.fileType, m_interrupter);
        VideoStage video(source, writer, m_request.preset, composition.timeMap(), composition.timeScale());
        std::optional<AudioStage> audio;
        if (source.audioTrack())
            audio.emplace(source.audioStream(), *source.audioTrack(), writer.output(), composition.timeMap(),
                          m_request.algorithm);
        writer.writeHeader(m_request.metadata, m_request.optimizeForNetworkUse);

        m_abortStages = [&] {
            writer.abort();
            video.abort();
            if (audio)
                audio->abort();
        };
        const double totalSeconds = std::max(composition.duration().seconds(), 1e-3);
        MovieWriter::AudioEncoder encodeAudio;
        if (audio)
            encodeAudio = [&](AVFrame* frame, const std::function<void(AVPacket*)>& write) {
                audio->encode(frame, write);
            };

        // A cancel stops the stages at once, as a failure does: a stage waiting on a queue wakes.
        std::optional<CancelToken::Subscription> onCancel =
            m_control.cancel.onCancel([this] { fail(std::make_exception_ptr(CancelledError())); });
        std::vector<std::thread> threads;
        threads.emplace_back(guarded([&] { writer.run(encodeAudio, totalSeconds, m_control.progress); }));
        if (audio)
            threads.emplace_back(guarded([&] { audio->run(writer); }));
        if (video.reencodes())
            threads.emplace_back(guarded([&] { video.runEncoder(); }));
        guarded([&] {
            source.run([&](ff::PacketPtr p) { return video.take(std::move(p)); },
                       [&](ff::PacketPtr p) { return audio->take(std::move(p)); });
            video.end();
            if (audio)
                audio->end();
        })();
        for (std::thread& t : threads)
            t.join();
        onCancel.reset();
        m_abortStages = nullptr;
        if (std::exception_ptr error = m_failure.get())
            std::rethrow_exception(error);
        if (m_control.cancel.isCancelled())
            throw CancelledError();
        writer.finish();
    }

private:
    // The body, with any failure it throws kept as the render's failure (unless an earlier one is).
    std::function<void()> guarded(std::function<void()> body) {
        return [this, body = std::move(body)] {
            try {
                body();
            } catch (...) {
                fail(std::current_exception());
            }
        };
    }

    void fail(std::exception_ptr error) {
        m_failure.set(error);
        m_stop.store(true); // stops the reader and any blocking read or write
        m_abortStages();
    }

    const RenderRequest& m_request;
    RenderControl& m_control;
    // Set by the first failure to stop the other threads. Apart from the caller's cancel token, so
    // that a cancel can be told from a failure.
    std::atomic<bool> m_stop{false};
    media::Interrupter m_interrupter;
    FirstFailure m_failure;
    std::function<void()> m_abortStages;
};

} // namespace

void render(const RenderRequest& request, RenderControl& control) {
    RenderJob job(request, control);
    try {
        job.run();
    } catch (const CancelledError&) {
        throw;
    } catch (const MediaError& error) {
        if (control.cancel.isCancelled())
            throw CancelledError();
        // The source was open and the scratch file created before the render began: what fails now
        // is the file's data, unless it says otherwise.
        throw media::decodingFailure(error, request.composition->sourcePath());
    } catch (...) {
        // A cancel interrupts whatever read or write is under way, and the library reports that as
        // "Immediate exit requested", or as damaged data when it cut a read short. Either way the
        // caller asked to stop, and that is what happened.
        if (control.cancel.isCancelled())
            throw CancelledError();
        throw;
    }
}
