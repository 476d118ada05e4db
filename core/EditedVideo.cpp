/*
 * Keeps an edit's parts as they are given and hands out player items over the shared composition,
 * each with its own serial.
 */
#include "EditedVideo.h"

#include <atomic>

EditedVideo::EditedVideo(std::shared_ptr<const Composition> composition, AudioMix audioMix,
                         TimePitchAlgorithm algorithm, std::vector<MetadataItem> metadata, QUrl sourceURL,
                         Speed speed, bool usesHEVC, SilenceResult silences)
    : m_composition(std::move(composition))
    , m_audioMix(std::move(audioMix))
    , m_algorithm(algorithm)
    , m_sourceURL(std::move(sourceURL))
    , m_speed(speed)
    , m_metadata(std::move(metadata))
    , m_usesHEVC(usesHEVC)
    , m_silences(silences) {}

PlayerItem EditedVideo::playerItem() const {
    // One counter for the whole process. It is atomic, so items made on any thread get distinct
    // serials, counting up from 1.
    static std::atomic<std::uint64_t> nextSerial{1};
    PlayerItem item;
    item.composition = m_composition;
    item.audioMix = m_audioMix;
    item.audioTimePitchAlgorithm = m_algorithm;
    item.serial = nextSerial.fetch_add(1);
    return item;
}
