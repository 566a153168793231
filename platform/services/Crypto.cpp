#include "platform/services/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <climits>
#include <memory>

namespace engine::Crypto {
namespace {
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)>;

// OSSL_PARAM wants a non-null pointer even for empty buffers.
void* bufferOrEmpty(const void* p) {
    static char empty = 0;
    return p ? const_cast<void*>(p) : &empty;
}

std::optional<std::vector<uint8_t>> aesCbc(bool encrypt, const std::vector<uint8_t>& key,
                                           const std::vector<uint8_t>& iv,
                                           const std::vector<uint8_t>& in) {
    if (key.size() != 32 || iv.size() != 16 || in.size() > INT_MAX - 32) return std::nullopt;
    if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt ? 1 : 0,
                                    nullptr))
        return std::nullopt;
    std::vector<uint8_t> out(in.size() + 16);
    int n = 0, tail = 0;
    if (!EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) ||
        !EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail))
        return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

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
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += extra;
    return cp;
}
}  // namespace

std::vector<uint8_t> pbkdf2HmacSha1(std::string_view password, const std::vector<uint8_t>& salt,
                                    int iterations, int keyLen) {
    if (iterations < 1 || keyLen < 1) return {};
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
    KdfCtx ctx(kdf ? EVP_KDF_CTX_new(kdf) : nullptr, EVP_KDF_CTX_free);
    EVP_KDF_free(kdf);
    if (!ctx) return {};
    uint64_t iter = static_cast<uint64_t>(iterations);
    int pkcs5 = 1;  // plain PKCS#5: no minimum salt or key length, as old save formats need
    char digest[] = "SHA1";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, bufferOrEmpty(password.data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, bufferOrEmpty(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end()};
    std::vector<uint8_t> out(static_cast<size_t>(keyLen));
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) return {};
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
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    if (text.empty()) return std::vector<uint8_t>{};
    if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
    std::vector<uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t pad = 0;
    while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    // EVP_DecodeBlock is lenient (whitespace, stray bits); only the canonical form passes.
    if (base64Encode(out) != text) return std::nullopt;
    return out;
}

std::array<uint8_t, 16> md5(std::string_view text) {
    std::array<uint8_t, 16> out{};
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), out.data(), &len, EVP_md5(), nullptr);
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
    out.reserve(text.size() * 2);
    auto put = [&out](uint32_t unit) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i).value_or(0xFFFD);
        if (cp >= 0x10000) {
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
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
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
