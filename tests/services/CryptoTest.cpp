/*
 * Checks the Crypto functions against published test vectors and against their own inverses: key
 * derivation, AES-256-CBC, Base64, MD5 and conversion between UTF-8 and UTF-16LE. Expected bytes
 * are written as hex or text and turned into vectors by two small helpers, so the tests can
 * compare whole buffers. Refusal shows up in two forms: key derivation gives back an empty vector,
 * while the cipher and the decoders give a result that tests false. The tests share no state and
 * can run in any order.
 */
#include "platform/services/Crypto.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Takes a view so that NUL bytes inside the text survive when the view carries its own length, as
// the "sa\0lt"sv salt does.
std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Reads two digits at a time, so "0c60" becomes {0x0c, 0x60}; an empty string gives an empty
// vector.
std::vector<uint8_t> hex(std::string_view h) {
    std::vector<uint8_t> out;
    // std::stoi throws on a pair such as "zz", so a typo of that kind in a vector fails the test
    // instead of passing as a zero byte.
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}
}  // namespace

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    using namespace std::string_view_literals;
    // Password and salt are views because one case holds NUL bytes: "pass\0word"sv keeps all 9
    // characters, where a char pointer would stop after 4.
    struct Case { std::string_view password, salt; int iterations, keyLen; const char* expected; };
    // The key lengths matter as much as the text: 20 is exactly one SHA-1 digest, 16 cuts the
    // first digest short, and 25 needs a second block of which 5 bytes are used.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        // A password longer than a SHA-1 block is hashed into the HMAC key first.
        {"passpasspasspasspasspasspasspasspasspasspasspasspasspasspasspasspasspasspasspass", "salt", 2, 20,
         "af527fc45eee074bc98d6b1a13db7f46c1750d1e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crypto::pbkdf2HmacSha1(c.password, bytes(c.salt), c.iterations, c.keyLen), hex(c.expected))
            << c.password << " x" << c.iterations;
    // Zero iterations or a zero key length yields an empty key rather than an exception, so
    // callers have to check for empty.
    EXPECT_TRUE(Crypto::pbkdf2HmacSha1("password", bytes("salt"), 0, 20).empty());
    EXPECT_TRUE(Crypto::pbkdf2HmacSha1("password", bytes("salt"), 1, 0).empty());
}

TEST(Crypto, Aes256CbcMatchesNistAndRoundTrips) {
    // SP 800-38A F.2.5: four unpadded blocks; our padded output must start with them.
    const auto key = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                           "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const auto nist = hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                          "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    const auto cipher = Crypto::aes256CbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cipher);
    // The 64 plaintext bytes already fill four blocks, yet padding is still added, giving 80. A
    // CBC block depends on the blocks before it and not on later ones, so the first 64 bytes still
    // equal the unpadded vector.
    ASSERT_EQ(cipher->size(), plain.size() + 16);  // a whole padding block
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 64), nist);
    EXPECT_EQ(Crypto::aes256CbcDecrypt(key, iv, *cipher), plain);

    // Lengths on both sides of a block edge: 0, 1 and 15 encrypt to 16 bytes, 16 and 17 to 32.
    // Empty input therefore still produces one block.
    for (size_t len : {0u, 1u, 15u, 16u, 17u}) {
        const std::vector<uint8_t> p(len, 0x5A);
        const auto c = Crypto::aes256CbcEncrypt(key, iv, p);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->size(), (len / 16 + 1) * 16);
        EXPECT_EQ(Crypto::aes256CbcDecrypt(key, iv, *c), p) << len;
    }
}

TEST(Crypto, Aes256CbcRefusesBadInput) {
    const std::vector<uint8_t> key(32, 1), iv(16, 2);
    const auto nistKey = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto nistIv = hex("000102030405060708090a0b0c0d0e0f");
    // Unpadded NIST ciphertext: its last plaintext byte 0x10 claims a full padding block that is not there.
    const auto raw = hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    // Key, IV and length are all valid here, so the padding check has to refuse it. Looking at the
    // last byte alone would accept the 0x10 and strip 16 bytes of real data; the bytes before it
    // must match too.
    EXPECT_FALSE(Crypto::aes256CbcDecrypt(nistKey, nistIv, raw));
    // Padded output is at least one block long, so an empty ciphertext cannot be genuine; 15 and
    // 33 bytes are not whole blocks.
    EXPECT_FALSE(Crypto::aes256CbcDecrypt(key, iv, {}));
    EXPECT_FALSE(Crypto::aes256CbcDecrypt(key, iv, std::vector<uint8_t>(15)));
    EXPECT_FALSE(Crypto::aes256CbcDecrypt(key, iv, std::vector<uint8_t>(33)));
    // The two-byte plaintext is legal, so the refusal comes from the 16-byte key here and from the
    // 8-byte IV in the next check.
    EXPECT_FALSE(Crypto::aes256CbcEncrypt(std::vector<uint8_t>(16), iv, {1, 2}));
    EXPECT_FALSE(Crypto::aes256CbcEncrypt(key, std::vector<uint8_t>(8), {1, 2}));
    EXPECT_FALSE(Crypto::aes256CbcDecrypt(std::vector<uint8_t>(31), iv, std::vector<uint8_t>(16)));
}

TEST(Crypto, Base64MatchesRfc4648AndIsStrict) {
    // Prefixes of one word walk through the three possible remainders: one byte left over gives
    // "==", two give "=", none gives no padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::base64Encode(bytes(plain)), encoded);
        EXPECT_EQ(Crypto::base64Decode(encoded), bytes(plain)) << encoded;
    }
    // Encodes to "AP/77z4/", which covers a leading zero byte, high bytes and the '/' symbol.
    const std::vector<uint8_t> binary = {0x00, 0xFF, 0xFB, 0xEF, 0x3E, 0x3F};
    EXPECT_EQ(Crypto::base64Decode(Crypto::base64Encode(binary)), binary);

    // "Zh==" and "Zm9=" have the right shape but carry nonzero bits that no output byte uses: 'h'
    // is 100001, and its low four bits must be zero as in "Zg==". The others have missing or
    // misplaced padding, whitespace, the URL-safe symbols, or data after the padding.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm=v", "Zm9v\n", " Zm9v",
                            "Zm 9v", "Zm9v-_==", "Zm9vYg==Zm9v"})
        EXPECT_FALSE(Crypto::base64Decode(bad)) << '"' << bad << '"';
}

TEST(Crypto, Md5MatchesRfc1321Suite) {
    // The 62-character text leaves no room in its 64-byte block for MD5's padding and length, and
    // the 80-character one is longer than a block, so both need a second block.
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) {
        EXPECT_EQ(Crypto::md5Hex(text), digest) << text;
        // The raw digest is checked as well as the hex form, so a mistake in hex formatting can be
        // told from one in the hash.
        const auto raw = Crypto::md5(text);
        EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), hex(digest));
    }
}

TEST(Crypto, Utf16leRoundTripsIncludingNonBmp) {
    const std::string text = "Pop h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!";  // é, €, U+1F600
    const auto utf16 = Crypto::utf8ToUtf16le(text);
    // Low byte first: € is U+20AC, so AC 20. U+1F600 needs a surrogate pair: less 0x10000 it is
    // 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give DE00.
    const std::vector<uint8_t> expected = {'P', 0, 'o', 0, 'p', 0, ' ', 0, 'h', 0, 0xE9, 0, ' ', 0,
                                           0xAC, 0x20, ' ', 0, 0x3D, 0xD8, 0x00, 0xDE, '!', 0};
    EXPECT_EQ(utf16, expected);
    EXPECT_EQ(Crypto::utf16leToUtf8(utf16), text);
    EXPECT_EQ(Crypto::utf16leToUtf8({}), "");
}

// The two directions treat damage differently: UTF-16 input is refused as a whole, while UTF-8
// input is converted with replacement characters.
TEST(Crypto, Utf16leRefusesBrokenInput) {
    const std::vector<uint8_t> bad[] = {
        {'a', 0, 'b'},              // odd length
        {0x3D, 0xD8},               // high surrogate at the end
        {0x00, 0xDE, 'a', 0},       // low surrogate alone
        {0x3D, 0xD8, 'a', 0},       // high surrogate followed by a plain unit
        {0x3D, 0xD8, 0x3D, 0xD8},   // two high surrogates
    };
    for (const auto& b : bad) EXPECT_FALSE(Crypto::utf16leToUtf8(b));
    // Broken UTF-8 (stray continuation, overlong '/', encoded surrogate, truncated) becomes U+FFFD.
    EXPECT_EQ(Crypto::utf8ToUtf16le("a\x80" "b"), (std::vector<uint8_t>{'a', 0, 0xFD, 0xFF, 'b', 0}));
    // Each rejected byte gets its own U+FFFD, so two bad bytes become two units and the three-byte
    // encoded surrogate below becomes 6 bytes.
    EXPECT_EQ(Crypto::utf8ToUtf16le("\xC0\xAF"), (std::vector<uint8_t>{0xFD, 0xFF, 0xFD, 0xFF}));
    EXPECT_EQ(Crypto::utf8ToUtf16le("\xED\xA0\x80").size(), 6u);
    EXPECT_EQ(Crypto::utf8ToUtf16le("\xE2\x82"), (std::vector<uint8_t>{0xFD, 0xFF, 0xFD, 0xFF}));
}
