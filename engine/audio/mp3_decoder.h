// MP3 files decoded to the mixer's format without SDL_mixer's loader, which holds the audio
// device's lock for the whole decode (it drives its music decoder under the lock): a note decoded
// ahead on a worker thread held every note start, and the mixing itself, a few milliseconds.
// Decoded by libmpg123, the decoder SDL_mixer uses for MP3, through SDL's audio stream to the
// device's rate and channels, as SDL_mixer's music path does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::mp3 {

// True when the bytes start like an MP3 stream (an ID3v2 tag or an MPEG audio frame header).
bool looksLikeMp3(const uint8_t* data, std::size_t size);

// The whole file as interleaved signed 16-bit samples at `rate` with `channels`; false (and
// `error` set) when the data is not MP3 the decoder can read, or holds no audio. False with no
// error for a file at another rate: it is not resampled here.
bool decode(const uint8_t* data, std::size_t size, int rate, int channels, std::vector<int16_t>& out,
            std::string& error);

// The whole file in its own channels (1 or 2, in `channels`) as the decoder gives them, without
// converting: what decode() returns for the file's own channel count, at a third of its cost (no
// conversion stream, no copy, one allocation). The same failures as decode().
bool decodeAsItIs(const uint8_t* data, std::size_t size, int rate, std::vector<int16_t>& out, int& channels,
                  std::string& error);

}  // namespace engine::mp3
