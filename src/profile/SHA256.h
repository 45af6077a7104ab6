// SHA-256 (FIPS 180-4), used for the profile's integrity digest.
//
// Streaming use: init(), any number of update() calls, final() writes the 32-byte digest. The
// object can be reused after init(). sha256() is the one-shot form that returns the digest as 64
// lowercase hexadecimal characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SHA256 {
public:
    static constexpr std::size_t DIGEST_SIZE = 32;
    static constexpr std::size_t BLOCK_SIZE = 64;

    SHA256() { init(); }

    void init();
    void update(const unsigned char* message, std::size_t len);
    void update(std::string_view message) {
        update(reinterpret_cast<const unsigned char*>(message.data()), message.size());
    }
    // Pads, finishes and writes the digest; call init() before hashing another message.
    void final(unsigned char* digest);

    // Runs the compression function over blockCount consecutive 64-byte blocks.
    void transform(const unsigned char* message, std::size_t blockCount);

private:
    uint32_t h_[8];
    unsigned char block_[2 * BLOCK_SIZE];  // room for the padding of a final partial block
    std::size_t blockLen_ = 0;              // bytes waiting in block_
    uint64_t totalLen_ = 0;                 // bytes hashed so far, excluding block_
};

// The SHA-256 of the bytes of input, as 64 lowercase hexadecimal characters.
std::string sha256(std::string_view input);
