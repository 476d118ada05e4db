#include "media/framework/ExportSession.h"

#include "media/framework/Worker.h"

#include <algorithm>
#include <exception>
#include <sys/resource.h>
#include <thread>

namespace {

// Five steps of niceness: a busy render then gets about a third of the share of a thread at the
// normal priority, and all of the processor when nothing else wants it.
void lowerThisThreadsPriority() {
    constexpr int steps = 5;
    // On Linux the process priority calls with `who` 0 read and set the calling thread's own.
    const int current = ::getpriority(PRIO_PROCESS, 0);
    ::setpriority(PRIO_PROCESS, 0, std::min(current + steps, 19));
}

} // namespace

std::unique_ptr<ExportSession> ExportSession::create(std::shared_ptr<const Composition> composition,
                                                     ExportPreset preset) {
    const auto& tracks = composition->tracks();
    const bool hasVideo = std::any_of(tracks.begin(), tracks.end(), [](const CompositionTrack& t) {
        return t.mediaType == MediaType::Video && !t.isEmpty();
    });
    if (!hasVideo || !videoEncoderFor(preset))
        return nullptr;
    return std::unique_ptr<ExportSession>(new ExportSession(std::move(composition), preset));
}

ExportSession::ExportSession(std::shared_ptr<const Composition> composition, ExportPreset preset) {
    m_request.composition = std::move(composition);
    m_request.preset = preset;
}

std::vector<FileType> ExportSession::supportedFileTypes() const {
    // Audio is always encoded as AAC and video that a container cannot hold is re-encoded, so both
    // containers take every composition.
    return {FileType::MPEG4, FileType::QuickTimeMovie};
}

QCoro::Task<void> ExportSession::exportTo(QString path, FileType fileType, CancelToken cancel) {
    RenderRequest request = m_request;
    request.outputPath = std::move(path);
    request.fileType = fileType;
    std::shared_ptr<RenderControl> control = m_control;
    control->cancel = std::move(cancel);
    control->exporting.store(true);
    auto work = media::runOnWorker([request = std::move(request), control] {
        struct Done {
            RenderControl& control;
            ~Done() { control.exporting.store(false); }
        } done{*control};
        if (!request.background) {
            render(request, *control);
            return;
        }
        // A thread of its own: a process cannot raise a thread's priority again once lowered, and
        // the pool's thread goes on to other work. The threads the render starts (its stages, the
        // codecs', the stretcher's) inherit the lower priority.
        std::exception_ptr failure;
        std::thread background([&] {
            lowerThisThreadsPriority();
            try {
                render(request, *control);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        background.join();
        if (failure)
            std::rethrow_exception(failure);
    });
    co_await std::move(work);
}
