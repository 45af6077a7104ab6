/*
 * Checks the one-shot sha256() against published digests, then uses it as the reference for the
 * SHA256 class. The class is fed the same messages in pieces through update, and final writes the
 * raw digest, which is turned into hex for the comparison. A context that has been finished needs
 * init before it takes another message.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/SHA256.h"

namespace {

struct Vector {
    const char* name;
    std::string message;
    const char* digest;
};

// FIPS 180-4 examples and the NIST long-message vector.
const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896 bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, NistVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(sha256(v.message), v.digest) << v.name;
    }
}

// Padding sits on block edges at 55/56/63/64 bytes; feeding the message in pieces must give the
// same digest however the pieces fall against the 64-byte blocks.
TEST(Sha256, StreamingMatchesOneShotAcrossBlockEdges) {
    // Padding adds at least 9 bytes, one marker byte and an 8-byte length. So 55 bytes just fill
    // one block (55 + 9 = 64) while 56 need a second, and 119 and 120 repeat this one block later.
    for (size_t len : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string message;
        for (size_t i = 0; i < len; ++i) message += char('a' + i % 26);
        const std::string expected = sha256(message);
        for (size_t piece : {1u, 3u, 63u, 64u, 65u}) {
            SHA256 ctx;
            // substr shortens the last piece to what is left: 64 bytes in pieces of 63 arrive as
            // 63 and 1.
            for (size_t at = 0; at < len; at += piece) ctx.update(std::string_view(message).substr(at, piece));
            unsigned char digest[SHA256::DIGEST_SIZE];
            ctx.final(digest);
            // Holds 64 digits and a terminator; each snprintf ends with a zero that the next one
            // overwrites.
            char hex[65];
            for (size_t i = 0; i < SHA256::DIGEST_SIZE; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
            EXPECT_EQ(std::string(hex, 64), expected) << "length " << len << " piece " << piece;
        }
    }
}

TEST(Sha256, ReusableAfterInit) {
    SHA256 ctx;
    ctx.update("something else");
    unsigned char digest[SHA256::DIGEST_SIZE];
    ctx.final(digest);
    ctx.init();
    ctx.update("abc");
    ctx.final(digest);
    // The first and last bytes of the "abc" digest in kVectors.
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
}

}  // namespace
