#include "engine/audio/mp3_decoder.h"

#include <cstring>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <memory>
#endif

namespace engine::mp3 {

bool looksLikeMp3(const uint8_t* data, std::size_t size) {
    if (!data || size < 3) return false;
    if (std::memcmp(data, "ID3", 3) == 0) return true;
    // A frame header: 11 sync bits, then a version and a layer that are not "reserved".
    return data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x18) != 0x08 &&
           (data[1] & 0x06) != 0x00;
}

#ifdef __EMSCRIPTEN__
bool decode(const uint8_t*, std::size_t, int, int, std::vector<int16_t>&, std::string& error) {
    error = "no MP3 decoder in this build";
    return false;
}

bool decodeAsItIs(const uint8_t*, std::size_t, int, std::vector<int16_t>&, int&, std::string& error) {
    error = "no MP3 decoder in this build";
    return false;
}
#else
namespace {

struct Memory {
    const uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// The decoder reads the file from memory through these; seeking lets it read the stream's
// length and gapless information as it would from a file.
mpg123_ssize_t readMemory(void* handle, void* buf, size_t count) {
    auto* m = static_cast<Memory*>(handle);
    const std::size_t n = std::min(count, m->size - m->pos);
    std::memcpy(buf, m->data + m->pos, n);
    m->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->pos)
                                                                      : static_cast<long long>(m->size);
    const long long to = base + static_cast<long long>(offset);
    if (to < 0 || to > static_cast<long long>(m->size)) return -1;
    m->pos = static_cast<std::size_t>(to);
    return static_cast<off_t>(to);
}

struct HandleFree {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
struct StreamFree {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// Takes all the stream has converted. After a flush it converts the rest only as it is read,
// more than it said was available: read until it gives nothing.
bool drain(SDL_AudioStream* stream, std::vector<int16_t>& out) {
    for (;;) {
        const int want = std::max(SDL_AudioStreamAvailable(stream), 4096);
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(want) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data() + at, want);
        out.resize(at + static_cast<std::size_t>(std::max(got, 0)) / sizeof(int16_t));
        if (got < 0) return false;
        if (got == 0) return true;
    }
}

// A decoder reading `memory`, set to give signed 16-bit samples at any rate, mono or stereo.
std::unique_ptr<mpg123_handle, HandleFree> openDecoder(Memory& memory, std::string& error) {
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleFree> h(mpg123_new(nullptr, &err));
    if (!h) {
        error = mpg123_plain_strerror(err);
        return nullptr;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(h.get(), readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(h.get(), &memory) != MPG123_OK) {
        error = mpg123_strerror(h.get());
        return nullptr;
    }
    return h;
}

}  // namespace

bool decodeAsItIs(const uint8_t* data, std::size_t size, int rate, std::vector<int16_t>& out, int& channels,
                  std::string& error) {
    out.clear();
    channels = 0;
    Memory memory{data, size};
    auto h = openDecoder(memory, error);
    if (!h) return false;
    long fileRate = 0;
    int encoding = 0;
    if (mpg123_getformat(h.get(), &fileRate, &channels, &encoding) != MPG123_OK) {
        error = mpg123_strerror(h.get());
        return false;
    }
    if (fileRate != rate) {
        error.clear();  // as decode(): such a file is left to the mixer's loader
        return false;
    }
    // Room for the whole file at once where its length is known (a gapless header says it), so
    // the samples are written where they stay.
    const off_t frames = mpg123_length(h.get());
    if (frames > 0) out.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) + 4096);
    constexpr std::size_t kBlockSamples = 8192;
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + kBlockSamples);
        size_t done = 0;
        const int r = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(out.data() + at), kBlockSamples * sizeof(int16_t), &done);
        out.resize(at + done / sizeof(int16_t));
        if (r == MPG123_DONE) break;
        if (r == MPG123_NEW_FORMAT) {
            long nextRate = 0;
            int nextChannels = 0;
            mpg123_getformat(h.get(), &nextRate, &nextChannels, &encoding);
            if (nextRate != fileRate || nextChannels != channels) break;  // what came before is kept, as decode() keeps it
            continue;
        }
        if (r != MPG123_OK) break;  // a damaged stream decodes as far as it can
    }
    out.resize(out.size() - out.size() % static_cast<std::size_t>(channels));
    if (out.empty()) {
        error = "no audio data";
        return false;
    }
    return true;
}

bool decode(const uint8_t* data, std::size_t size, int rate, int channels, std::vector<int16_t>& out,
            std::string& error) {
    out.clear();
    Memory memory{data, size};
    auto h = openDecoder(memory, error);
    if (!h) return false;
    std::unique_ptr<SDL_AudioStream, StreamFree> stream;
    std::vector<unsigned char> block(16384);
    for (;;) {
        size_t done = 0;
        const int r = mpg123_read(h.get(), block.data(), block.size(), &done);
        if (r == MPG123_NEW_FORMAT) {
            long fileRate = 0;
            int fileChannels = 0, encoding = 0;
            mpg123_getformat(h.get(), &fileRate, &fileChannels, &encoding);
            if (fileRate != rate) {
                // SDL's stream drops the last few milliseconds it resamples here; the mixer's
                // loader does not. Such a file is left to it.
                error.clear();
                return false;
            }
            if (stream) {  // a stream that changes format midway: what came before is kept
                SDL_AudioStreamFlush(stream.get());
                if (!drain(stream.get(), out)) break;
            }
            stream.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(fileChannels), static_cast<int>(fileRate),
                                            AUDIO_S16SYS, static_cast<Uint8>(channels), rate));
            if (!stream) {
                error = SDL_GetError();
                return false;
            }
        }
        if (done > 0 && stream) {
            if (SDL_AudioStreamPut(stream.get(), block.data(), static_cast<int>(done)) != 0 ||
                !drain(stream.get(), out)) {
                error = SDL_GetError();
                return false;
            }
        }
        if (r == MPG123_DONE) break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            // A damaged stream decodes as far as it can, as SDL_mixer's loader does.
            if (out.empty() && !stream) {
                error = mpg123_strerror(h.get());
                return false;
            }
            break;
        }
    }
    if (stream) {
        SDL_AudioStreamFlush(stream.get());
        if (!drain(stream.get(), out)) {
            error = SDL_GetError();
            return false;
        }
    }
    if (out.empty()) {
        error = "no audio data";
        return false;
    }
    return true;
}
#endif

}  // namespace engine::mp3
