#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Byte-level crypto and text encodings for save data and remote requests (OpenSSL's block calls underneath).
// Plain functions: no logging, failures come back as nullopt or an empty result.
namespace Crypto {
// Empty on bad arguments (iterations < 1, keyLen < 1).
std::vector<uint8_t> pbkdf2HmacSha1(std::string_view password, const std::vector<uint8_t>& salt,
                                    int iterations, int keyLen);

// PKCS7 padding. nullopt unless the key is 32 bytes and the iv 16; decrypt also gives nullopt on a
// length that is not whole blocks or on bad padding.
std::optional<std::vector<uint8_t>> aes256CbcEncrypt(const std::vector<uint8_t>& key,
                                                     const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& plaintext);
std::optional<std::vector<uint8_t>> aes256CbcDecrypt(const std::vector<uint8_t>& key,
                                                     const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& ciphertext);

// Standard alphabet with '=' padding, no line breaks. Decoding is strict: only the canonical
// encoding of some bytes is accepted (no whitespace, no missing padding, no stray bits).
std::string base64Encode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

std::array<uint8_t, 16> md5(std::string_view text);
std::string md5Hex(std::string_view text);  // lowercase

// Invalid UTF-8 sequences become U+FFFD.
std::vector<uint8_t> utf8ToUtf16le(std::string_view text);
// nullopt on an odd byte count or an unpaired surrogate.
std::optional<std::string> utf16leToUtf8(const std::vector<uint8_t>& bytes);
}  // namespace Crypto

}  // namespace engine
