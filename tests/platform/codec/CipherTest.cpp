/*
 * Checks MD5, Base64 and two-key triple DES against fixed known answers, then tries round trips
 * and damaged input. The codecs meet in the cipher tests: an MD5 digest serves as the 16-byte key,
 * and Base64 turns the encrypted bytes into text that can be compared. Decoding and decryption
 * return an optional that is empty on refusal, so an empty plain text stays distinct from an
 * error. No test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/codec/Base64.h"
#include "platform/codec/Md5.h"
#include "platform/codec/TripleDes.h"

namespace {

std::string Hex(const platform::Md5Digest& digest) {
    std::string out;
    // Two digits and the terminating zero that snprintf writes.
    char byte[3];
    for (unsigned char b : digest) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        out += byte;
    }
    return out;
}

TEST(Md5Test, MatchesKnownDigests) {
    struct Case {
        const char* input;
        const char* digest;
    };
    for (const Case& c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
        EXPECT_EQ(Hex(platform::Md5(c.input)), c.digest) << c.input;
    }
}

TEST(Base64Test, EncodesWithPaddingAndDecodesBack) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // The cases cover each remainder of the length by 3: one byte left over gives two characters
    // and "==", two give three characters and "=", none gives no padding.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(platform::Base64::Encode(c.plain), c.encoded);
        EXPECT_EQ(platform::Base64::Decode(c.encoded), std::optional<std::string>(c.plain));
    }
}

TEST(Base64Test, LongInputHasNoLineBreaks) {
    // A byte above 127 is negative where char is signed, so this also catches sign extension in
    // the bit shifts.
    const std::string bytes(1000, '\xAB');
    const std::string text = platform::Base64::Encode(bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // 1000 bytes make 334 groups of three, the last one padded, at 4 characters each: 1336.
    EXPECT_EQ(text.size(), 1336u);
    EXPECT_EQ(platform::Base64::Decode(text), bytes);
}

TEST(Base64Test, SkipsLineBreaksAndRefusesWhatIsNotBase64) {
    EXPECT_EQ(platform::Base64::Decode("Zm9v\r\nYmFy\n"), std::optional<std::string>("foobar"));
    // In turn: an incomplete group, a foreign character, data after padding, a lone character with
    // only 6 bits, padding in front, markup, a group after the padded one, and the URL-safe
    // alphabet.
    for (const char* bad : {"Zm9", "Zm9v!mFy", "Zg=a", "Z===", "=Zg=", "<?xml version=\"1.0\"?>", "Zm9vYg==Zm9v", "Zm-_"}) {
        EXPECT_FALSE(platform::Base64::Decode(bad).has_value()) << bad;
    }
}

// Known answers from OpenSSL's own command line, e.g.
//   printf '12345678' | openssl enc -des-ede-ecb -K 0123456789abcdeffedcba9876543210 -nosalt | base64
TEST(TripleDesTest, MatchesOpensslDesEdeEcb) {
    // The two 8-byte halves are the two DES keys; the first is used again for the third pass.
    const platform::TripleDes::Key key{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                       0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    const platform::TripleDes cipher(key);
    struct Case {
        const char* plain;
        const char* base64;
    };
    // Padding is always added, so 0, 8 and 20 plain bytes become 8, 16 and 24 encrypted ones.
    for (const Case& c : {Case{"", "LiTuuFrvSa4="}, Case{"12345678", "QdL/ujzcFf4uJO64Wu9Jrg=="},
                          Case{"Zentara known answer", "fsO0LhzY0CPBnH9/1mmoh72LcvCC26VU"}}) {
        SCOPED_TRACE(c.plain);
        const std::string encrypted = cipher.Encrypt(c.plain);
        EXPECT_EQ(platform::Base64::Encode(encrypted), c.base64);
        EXPECT_EQ(cipher.Decrypt(encrypted), std::optional<std::string>(c.plain));
    }
}

TEST(TripleDesTest, RefusesBrokenCipherText) {
    const platform::TripleDes cipher(platform::Md5("passphrase"));
    const platform::TripleDes other(platform::Md5("another passphrase"));
    const std::string good = cipher.Encrypt("a record of some length, more than one block");
    // Even an empty plain text encrypts to one full block, so no bytes at all cannot be a valid
    // message.
    EXPECT_FALSE(cipher.Decrypt("").has_value());
    // Three bytes fewer leaves a length that is not a multiple of the 8-byte block.
    EXPECT_FALSE(cipher.Decrypt(good.substr(0, good.size() - 3)).has_value());
    // The last block decrypted under the wrong key ends in a valid pad only by chance;
    // these plain texts were checked not to.
    EXPECT_FALSE(other.Decrypt(good).has_value());
    std::string flipped = good;
    // Changing one byte of the last block scrambles all of it when decrypted, and with it the pad.
    // Key and text are fixed, so the outcome is the same on every run.
    flipped.back() ^= 0x5A;
    EXPECT_FALSE(cipher.Decrypt(flipped).has_value());
    // Reusing the keyed contexts after a failure works.
    EXPECT_EQ(cipher.Decrypt(good), std::optional<std::string>("a record of some length, more than one block"));
}

}  // namespace
