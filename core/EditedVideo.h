#pragma once

#include "SilenceSpeedup.h"
#include "Speed.h"
#include "media/framework/AudioMix.h"
#include "media/framework/Composition.h"
#include "media/framework/MediaTypes.h"
#include "media/framework/PlayerItem.h"

#include <QUrl>

#include <memory>
#include <vector>

// A retimed edit of one source: an edit list plus how its audio is stretched. Never changed once
// made; a new speed or pitch choice makes a new one.
class EditedVideo {
public:
    EditedVideo(std::shared_ptr<const Composition> composition, AudioMix audioMix,
                TimePitchAlgorithm algorithm, std::vector<MetadataItem> metadata, QUrl sourceURL, Speed speed,
                bool usesHEVC, SilenceResult silences = {});

    const std::shared_ptr<const Composition>& composition() const { return m_composition; }
    const AudioMix& audioMix() const { return m_audioMix; }
    TimePitchAlgorithm algorithm() const { return m_algorithm; }
    const QUrl& sourceURL() const { return m_sourceURL; }
    Speed speed() const { return m_speed; }
    const std::vector<MetadataItem>& metadata() const { return m_metadata; }
    bool usesHEVC() const { return m_usesHEVC; }
    // Whether the pauses play faster than the speech, and what that saves.
    const SilenceResult& silences() const { return m_silences; }

    // A new player item over the same composition every time it is called.
    PlayerItem playerItem() const;

private:
    std::shared_ptr<const Composition> m_composition;
    AudioMix m_audioMix;
    TimePitchAlgorithm m_algorithm;
    QUrl m_sourceURL;
    Speed m_speed;
    std::vector<MetadataItem> m_metadata;
    bool m_usesHEVC;
    SilenceResult m_silences;
};
