/*
 * Derives keys with PBKDF2, encrypts and decrypts AES-256 in CBC mode, and converts between raw
 * bytes, Base64, MD5 digests, UTF-8 and UTF-16LE. Key derivation runs on one HmacSha1 that is
 * keyed once and copied for each message, and both AES entry points go through aesCbc, which
 * checks sizes and adds or strips the padding. No function keeps state between calls, so they can
 * be used in any order.
 */
#include "platform/services/Crypto.h"

// The block-level calls, not EVP: the first EVP fetch loads OpenSSL's configuration and builds its
// provider's method tables, 2 MB of library pages touched at start for three small algorithms, and
// a static link of them brings little of the library. They are deprecated in OpenSSL 3 but kept in
// its ABI.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <cstring>

namespace engine::Crypto {
namespace {
// AES block size in bytes, which is also the iv length and the largest possible padding.
constexpr size_t kBlock = 16;

// HMAC-SHA1 with both pad blocks hashed once: PBKDF2 calls it thousands of times with one key.
struct HmacSha1 {
    // Hash states after the ipad block and after the opad block. mac() works on copies, so one
    // object serves any number of messages.
    SHA_CTX inner, outer;

    explicit HmacSha1(std::string_view key) {
        uint8_t block[SHA_CBLOCK] = {};
        // A key over 64 bytes is replaced by its 20-byte digest; a shorter one is used as it is.
        // Either way the rest of the block stays zero, as HMAC requires.
        if (key.size() > SHA_CBLOCK) {  // not SHA1(): in OpenSSL 3 that one goes through EVP
            SHA_CTX c;
            SHA1_Init(&c);
            SHA1_Update(&c, key.data(), key.size());
            SHA1_Final(block, &c);
        } else if (!key.empty()) {
            // An empty string_view may hold a null pointer, which memcpy must not get even for
            // zero bytes.
            std::memcpy(block, key.data(), key.size());
        }
        uint8_t ipad[SHA_CBLOCK], opad[SHA_CBLOCK];
        for (size_t i = 0; i < SHA_CBLOCK; ++i) {
            ipad[i] = block[i] ^ 0x36;
            opad[i] = block[i] ^ 0x5c;
        }
        SHA1_Init(&inner);
        SHA1_Update(&inner, ipad, sizeof ipad);
        SHA1_Init(&outer);
        SHA1_Update(&outer, opad, sizeof opad);
    }
    // data and out may be the same buffer, as in the PBKDF2 loop: the input is absorbed before the
    // first SHA1_Final writes out. In between, out holds the inner digest, which the outer hash
    // then takes in.
    void mac(const uint8_t* data, size_t n, uint8_t out[SHA_DIGEST_LENGTH]) const {
        SHA_CTX c = inner;
        SHA1_Update(&c, data, n);
        SHA1_Final(out, &c);
        c = outer;
        SHA1_Update(&c, out, SHA_DIGEST_LENGTH);
        SHA1_Final(out, &c);
    }
};

std::optional<std::vector<uint8_t>> aesCbc(bool encrypt, const std::vector<uint8_t>& key,
                                           const std::vector<uint8_t>& iv,
                                           const std::vector<uint8_t>& in) {
    if (key.size() != 32 || iv.size() != kBlock) return std::nullopt;
    // Padding is at least one byte, so valid ciphertext has at least one block. This check also
    // keeps out.back() below valid.
    if (!encrypt && (in.empty() || in.size() % kBlock != 0)) return std::nullopt;
    AES_KEY schedule;
    // Decryption needs its own key schedule; the encryption one would give wrong blocks.
    if ((encrypt ? AES_set_encrypt_key : AES_set_decrypt_key)(key.data(), 256, &schedule) != 0) return std::nullopt;
    std::vector<uint8_t> data = in;
    // Fills up to the next whole block, and adds a full block when the input already ends on one:
    // 20 bytes get 12 bytes of value 12, 16 bytes get 16 of value 16. Decryption can therefore
    // always read the count from the last byte.
    if (encrypt) data.resize(in.size() + kBlock - in.size() % kBlock, static_cast<uint8_t>(kBlock - in.size() % kBlock));
    std::vector<uint8_t> out(data.size());
    uint8_t chain[kBlock];
    // AES_cbc_encrypt overwrites the iv it is given as it moves along, so it gets a copy.
    std::memcpy(chain, iv.data(), kBlock);
    AES_cbc_encrypt(data.data(), out.data(), data.size(), &schedule, chain, encrypt ? AES_ENCRYPT : AES_DECRYPT);
    // The expanded key is as good as the key itself, so it is wiped from the stack before the
    // returns below.
    OPENSSL_cleanse(&schedule, sizeof schedule);
    if (encrypt) return out;
    // PKCS7: 1 to 16 bytes, each holding the count.
    const uint8_t pad = out.back();
    // Must come before the loop: with 16 bytes of output and a last byte of 200, out.size() - pad
    // would wrap around.
    if (pad == 0 || pad > kBlock) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and gives
// E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; nullopt (and one byte consumed) if invalid.
std::optional<uint32_t> nextCodePoint(std::string_view text, size_t& i) {
    // Needs i < text.size() on entry. Only the lead byte is consumed here; the continuation bytes
    // are consumed at the very end, so after a failure the caller resumes right behind the lead
    // byte.
    const auto b0 = static_cast<uint8_t>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else return std::nullopt;
    if (i + extra > text.size()) return std::nullopt;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. C0 80, for example,
    // decodes to 0, which is below the 0x80 that a two-byte form must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += extra;
    return cp;
}

// The value of one Base64 digit, -1 for anything else ('=' included).
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

// Builds the key from 20-byte blocks, each the XOR of a chain of HMACs. A keyLen of 48 takes three
// blocks, 60 bytes, cut to 48 at the end.
std::vector<uint8_t> pbkdf2HmacSha1(std::string_view password, const std::vector<uint8_t>& salt,
                                    int iterations, int keyLen) {
    if (iterations < 1 || keyLen < 1) return {};
    const HmacSha1 prf(password);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(keyLen) + SHA_DIGEST_LENGTH);
    std::vector<uint8_t> first = salt;
    first.resize(salt.size() + 4);
    for (uint32_t index = 1; out.size() < static_cast<size_t>(keyLen); ++index) {
        // The block number follows the salt as four big-endian bytes and counts from 1, so the
        // first block ends in 00 00 00 01.
        for (int k = 0; k < 4; ++k) first[salt.size() + k] = static_cast<uint8_t>(index >> (24 - 8 * k));
        uint8_t u[SHA_DIGEST_LENGTH], t[SHA_DIGEST_LENGTH];
        prf.mac(first.data(), first.size(), u);
        // t starts as the first HMAC, so the loop adds iterations - 1 more; with one iteration it
        // does not run.
        std::memcpy(t, u, sizeof t);
        for (int i = 1; i < iterations; ++i) {
            prf.mac(u, sizeof u, u);
            for (size_t k = 0; k < sizeof t; ++k) t[k] ^= u[k];
        }
        out.insert(out.end(), t, t + sizeof t);
    }
    out.resize(static_cast<size_t>(keyLen));
    return out;
}

std::optional<std::vector<uint8_t>> aes256CbcEncrypt(const std::vector<uint8_t>& key,
                                                     const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& plaintext) {
    return aesCbc(true, key, iv, plaintext);
}

std::optional<std::vector<uint8_t>> aes256CbcDecrypt(const std::vector<uint8_t>& key,
                                                     const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& ciphertext) {
    return aesCbc(false, key, iv, ciphertext);
}

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t n = bytes.size();
    std::string out;
    out.reserve(4 * ((n + 2) / 3));
    for (size_t i = 0; i < n; i += 3) {
        // Packs three bytes into 24 bits, with missing ones as zero. The single byte 4D gives
        // 4D0000, whose digits are 19 and 16, so the result is "TQ==".
        const uint32_t v = static_cast<uint32_t>(bytes[i]) << 16 | (i + 1 < n ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < n ? bytes[i + 2] : 0);
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += i + 1 < n ? alphabet[v >> 6 & 63] : '=';
        out += i + 2 < n ? alphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    // Empty text passes and decodes to an empty vector, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Counted padding reads as zero digits. An '=' anywhere else reaches sextet, gives -1
            // and fails the whole text.
            const int d = i + k >= text.size() - pad ? 0 : sextet(text[i + k]);
            if (d < 0) return std::nullopt;
            v = v << 6 | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    // Every group pushed three bytes, so the ones that padding stood for are dropped. "TR==" also
    // comes out as 4D here, but encodes back to "TQ==" and is refused below.
    out.resize(out.size() - pad);
    // Only the canonical form passes: the bits under the padding must be zero.
    if (base64Encode(out) != text) return std::nullopt;
    return out;
}

std::array<uint8_t, 16> md5(std::string_view text) {
    std::array<uint8_t, 16> out{};
    MD5(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data());
    return out;
}

std::string md5Hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : md5(text)) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

std::vector<uint8_t> utf8ToUtf16le(std::string_view text) {
    std::vector<uint8_t> out;
    // Two bytes per input byte is the upper bound, reached by ASCII and by invalid bytes, so the
    // vector does not grow again.
    out.reserve(text.size() * 2);
    auto put = [&out](uint32_t unit) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        // After a failure the next byte is tried on its own, so a cut-off E2 82 gives two U+FFFD.
        const uint32_t cp = nextCodePoint(text, i).value_or(0xFFFD);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits give D83D, the low ten DE00, stored
            // as 3D D8 00 DE.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::optional<std::string> utf16leToUtf8(const std::vector<uint8_t>& bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&bytes](size_t i) { return static_cast<uint32_t>(bytes[i] | (bytes[i + 1] << 8)); };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t cp = unit(i);
        // A low surrogate is consumed together with its high one below, so meeting one here means
        // it has no partner.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The byte count is even, so if i + 2 is in range, i + 3 is as well.
            if (i + 2 >= bytes.size()) return std::nullopt;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, cp);
    }
    return out;
}
}  // namespace engine::Crypto
