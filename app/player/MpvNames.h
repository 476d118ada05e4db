#pragma once

// The names of the mpv options, properties, commands and values that the player uses, each spelled
// once. Options and properties share one namespace in mpv.

namespace MpvName {

// Options set before mpv starts.
inline constexpr char videoOutput[] = "vo";
inline constexpr char audioOutput[] = "ao";
inline constexpr char audioClientName[] = "audio-client-name";
inline constexpr char idle[] = "idle";
inline constexpr char keepOpen[] = "keep-open";
inline constexpr char inputDefaultBindings[] = "input-default-bindings";
inline constexpr char inputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char onScreenController[] = "osc";
inline constexpr char youtubeDl[] = "ytdl";
inline constexpr char subtitleAuto[] = "sub-auto";
inline constexpr char audioFileAuto[] = "audio-file-auto";
inline constexpr char coverArtAuto[] = "cover-art-auto";
inline constexpr char subtitleTrack[] = "sid";
inline constexpr char demuxer[] = "demuxer";
inline constexpr char demuxerLavfFormat[] = "demuxer-lavf-format";
inline constexpr char accessReferences[] = "access-references";
inline constexpr char hardwareDecodingInterop[] = "gpu-hwdec-interop";

// Properties read, written or observed while playing.
inline constexpr char pause[] = "pause";
inline constexpr char timePos[] = "time-pos";
// Where the sound being heard is, the sound device's delay counted.
inline constexpr char audioPts[] = "audio-pts";
inline constexpr char eofReached[] = "eof-reached";
inline constexpr char speed[] = "speed";
inline constexpr char audioFilters[] = "af";
inline constexpr char audioPitchCorrection[] = "audio-pitch-correction";

// Hooks: where mpv waits while a file opens, until the client lets it go on.
inline constexpr char preloadedHook[] = "on_preloaded";

// Commands, their flags, and the keys of their results.
inline constexpr char loadfile[] = "loadfile";
inline constexpr char replace[] = "replace";
inline constexpr char seek[] = "seek";
inline constexpr char absolute[] = "absolute";
inline constexpr char absoluteExact[] = "absolute+exact";
inline constexpr char stop[] = "stop";
inline constexpr char subAdd[] = "sub-add";
inline constexpr char select[] = "select";
inline constexpr char playlistEntryId[] = "playlist_entry_id";
// A per-file option of loadfile: open the file without its picture.
inline constexpr char withoutVideo[] = "vid=no";

// Values.
inline constexpr char yes[] = "yes";
inline constexpr char no[] = "no";
inline constexpr char null[] = "null";
inline constexpr char renderApiOutput[] = "libmpv";
inline constexpr char lavf[] = "lavf";
// libavformat's one demuxer for the MP4/QuickTime family.
inline constexpr char movDemuxer[] = "mov";
// libavformat's demuxers for the caption files kept beside a video.
inline constexpr char srtDemuxer[] = "srt";
inline constexpr char webvttDemuxer[] = "webvtt";
inline constexpr char assDemuxer[] = "ass";

} // namespace MpvName
