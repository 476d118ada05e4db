/*
 * Builds an edit of one source file from its probed tracks, each holding a single source range
 * placed at an insertion time, plus an optional retiming. Callers add a track first and pass the
 * returned ID to insertTimeRange and setPreferredTransform, which ignore IDs they do not know.
 */
#include "media/framework/Composition.h"

#include <algorithm>
#include <utility>

Composition::Composition(QString sourcePath)
    : m_sourcePath(std::move(sourcePath)) {}

// Returns 0 for tracks that cannot be rendered. Otherwise IDs count up from 1, so 0 never names a
// real track.
int Composition::addTrack(const AssetTrack& source) {
    const bool renderable = source.mediaType == MediaType::Video || source.mediaType == MediaType::Audio;
    if (!renderable || !source.isDecodable || source.streamIndex < 0)
        return 0;
    CompositionTrack track;
    track.trackID = int(m_tracks.size()) + 1;
    track.mediaType = source.mediaType;
    track.source = source;
    m_tracks.push_back(std::move(track));
    return m_tracks.back().trackID;
}

// Replaces any earlier range rather than adding a second one, so a track holds one range at most.
void Composition::insertTimeRange(int trackID, const CMTimeRange& range, const CMTime& at) {
    if (CompositionTrack* track = mutableTrack(trackID)) {
        track->sourceRange = range;
        track->insertionTime = at;
    }
}

void Composition::setPreferredTransform(int trackID, const CGAffineTransform& transform) {
    if (CompositionTrack* track = mutableTrack(trackID))
        track->preferredTransform = transform;
}

void Composition::scaleTimeRange(const CMTimeRange& range, TimeScale scale) {
    retime(range, TimeMap(scale), scale);
}

// Once this has run, duration() answers with the mapped length instead of the tracks' ends.
void Composition::retime(const CMTimeRange& range, TimeMap map, TimeScale pace) {
    m_scaledDuration = map.saved(range.duration);
    m_map = std::move(map);
    m_scale = pace;
    m_isScaled = true;
}

const CompositionTrack* Composition::track(int trackID) const {
    const auto it = std::find_if(m_tracks.begin(), m_tracks.end(),
                                 [trackID](const CompositionTrack& t) { return t.trackID == trackID; });
    return it == m_tracks.end() ? nullptr : &*it;
}

// The pointer points into m_tracks, so a later addTrack can invalidate it.
CompositionTrack* Composition::mutableTrack(int trackID) {
    return const_cast<CompositionTrack*>(std::as_const(*this).track(trackID));
}

// A track inserted at 2 s with a 5 s range ends at 7 s. The latest such end wins, and a
// composition with no non-empty track has zero duration.
CMTime Composition::duration() const {
    if (m_isScaled)
        return m_scaledDuration;
    CMTime end = CMTime::zero();
    for (const CompositionTrack& t : m_tracks) {
        if (!t.isEmpty())
            end = std::max(end, t.insertionTime + t.sourceRange.duration);
    }
    return end;
}

CMTime Composition::scaled(const CMTime& sourceTime) const {
    return m_map.saved(sourceTime);
}
