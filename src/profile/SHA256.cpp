/*
 * Hashes a byte stream in 64-byte blocks. update() first tops up the partly filled block_, then
 * hands whole blocks to transform() straight from the caller's memory and keeps the rest; final()
 * pads what is left and writes the digest from h_. Between update() calls blockLen_ stays below 64
 * and totalLen_ counts only compressed bytes, so the message length is their sum.
 */
#include "profile/SHA256.h"

#include <cstring>

namespace {

constexpr uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31, since a shift by 32 is undefined; the calls below pass 2 to 25.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Shifts make the result independent of the host's byte order, and p needs no alignment.
inline uint32_t loadBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void storeBE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

}  // namespace

void SHA256::init() {
    h_[0] = 0x6a09e667;
    h_[1] = 0xbb67ae85;
    h_[2] = 0x3c6ef372;
    h_[3] = 0xa54ff53a;
    h_[4] = 0x510e527f;
    h_[5] = 0x9b05688c;
    h_[6] = 0x1f83d9ab;
    h_[7] = 0x5be0cd19;
    blockLen_ = 0;
    totalLen_ = 0;
}

void SHA256::transform(const unsigned char* message, std::size_t blockCount) {
    uint32_t w[64];
    for (std::size_t b = 0; b < blockCount; ++b) {
        const unsigned char* block = message + b * BLOCK_SIZE;
        for (int t = 0; t < 16; ++t) w[t] = loadBE32(block + 4 * t);
        // Each later word is built from four earlier ones, so the loop must run upwards after the
        // first 16 are loaded.
        for (int t = 16; t < 64; ++t) {
            uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        uint32_t a = h_[0], bb = h_[1], c = h_[2], d = h_[3];
        uint32_t e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int t = 0; t < 64; ++t) {
            uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t];
            uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & bb) ^ (a & c) ^ (bb & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = bb;
            bb = a;
            a = t1 + t2;
        }
        // Adding to the old state chains the blocks, so their order matters; the unsigned sums
        // wrap by design.
        h_[0] += a;
        h_[1] += bb;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        h_[5] += f;
        h_[6] += g;
        h_[7] += h;
    }
}

void SHA256::update(const unsigned char* message, std::size_t len) {
    if (len == 0) return;
    // With 60 bytes waiting and 10 arriving, take is 4, the full block is compressed, and the last
    // 6 bytes start the next one.
    if (blockLen_ > 0) {
        std::size_t take = BLOCK_SIZE - blockLen_;
        if (take > len) take = len;
        std::memcpy(block_ + blockLen_, message, take);
        blockLen_ += take;
        message += take;
        len -= take;
        if (blockLen_ < BLOCK_SIZE) return;
        transform(block_, 1);
        totalLen_ += BLOCK_SIZE;
        blockLen_ = 0;
    }
    std::size_t whole = len / BLOCK_SIZE;
    if (whole > 0) {
        transform(message, whole);
        totalLen_ += whole * BLOCK_SIZE;
        message += whole * BLOCK_SIZE;
        len -= whole * BLOCK_SIZE;
    }
    if (len > 0) {
        std::memcpy(block_, message, len);
        blockLen_ = len;
    }
}

void SHA256::final(unsigned char* digest) {
    const uint64_t bitLen = (totalLen_ + blockLen_) * 8;
    // One 0x80 byte, zeros, then the 64-bit length: one block, or two when fewer than 9 bytes
    // are left in the current one.
    const std::size_t blocks = (blockLen_ + 9 > BLOCK_SIZE) ? 2 : 1;
    // 55 waiting bytes still fit one block (55 + 9 = 64); 56 need two, which is why block_ has
    // room for 128 bytes.
    const std::size_t end = blocks * BLOCK_SIZE;
    block_[blockLen_] = 0x80;
    std::memset(block_ + blockLen_ + 1, 0, end - blockLen_ - 1);
    // Stores the length big-endian: i = 0 puts the lowest byte last.
    for (int i = 0; i < 8; ++i) block_[end - 1 - i] = static_cast<unsigned char>(bitLen >> (8 * i));
    transform(block_, blocks);
    for (int i = 0; i < 8; ++i) storeBE32(digest + 4 * i, h_[i]);
}

std::string sha256(std::string_view input) {
    SHA256 ctx;
    ctx.update(input);
    unsigned char digest[SHA256::DIGEST_SIZE];
    ctx.final(digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(2 * SHA256::DIGEST_SIZE, '0');
    for (std::size_t i = 0; i < SHA256::DIGEST_SIZE; ++i) {
        // The high half comes first, so 0x0f becomes "0f".
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 0xf];
    }
    return out;
}
