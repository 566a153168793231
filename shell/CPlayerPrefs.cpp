/*
 * Wraps the preference store in three switchable layers: hashed key names, XOR scrambling and
 * AES-256-CBC encryption. A setter maps the key, scrambles the value and then encrypts it; a
 * getter undoes this in reverse and falls back to the default when a step fails. The AES key and
 * IV are derived from the stored key name and the salt, then cached, and prepareAhead fills that
 * cache from a background thread. A value reads back only with the same switches and salts it was
 * written with.
 */
#include "shell/CPlayerPrefs.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Settings.h"

namespace Prefs = engine::Prefs;

namespace {
constexpr int kDefaultSalt = 1357924680;
constexpr int kKdfIterations = 1000;

int32_t saltFromSettings() { return engine::Settings::getInt("prefs.salt", kDefaultSalt); }

// These bytes feed the key derivation, so changing the setting makes values encrypted earlier
// unreadable.
std::vector<uint8_t> kdfSalt() {
    std::string s = engine::Settings::get("prefs.kdf_salt", "popit-secure-store");
    return {s.begin(), s.end()};
}

struct KeyIv {
    std::vector<uint8_t> key, iv;
};

// Deriving is slow by design; a password always derives the same key, so keep them. The cache is
// shared with the thread that derives ahead; a key it has not reached yet is derived on the spot.
// Never freed: the thread may still be deriving when the game exits.
std::mutex& keysMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::unordered_map<std::string, std::shared_ptr<const KeyIv>>& keyCache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<const KeyIv>>;
    return *cache;
}
// Returns a shared pointer, so a key in use survives when another thread clears the cache.
std::shared_ptr<const KeyIv> cached(const std::string& password) {
    std::lock_guard lock(keysMutex());
    auto it = keyCache().find(password);
    return it == keyCache().end() ? nullptr : it->second;
}
std::shared_ptr<const KeyIv> deriveNew(const std::string& password, const std::vector<uint8_t>& kdf) {
    // 48 bytes are split into a 32-byte AES-256 key and a 16-byte IV.
    auto bytes = engine::Crypto::pbkdf2HmacSha1(password, kdf, kKdfIterations, 48);
    // Keeps the two slices below in range if fewer bytes come back.
    if (bytes.size() < 48) bytes.resize(48);
    auto k = std::make_shared<const KeyIv>(KeyIv{std::vector<uint8_t>(bytes.begin(), bytes.begin() + 32),
                                                 std::vector<uint8_t>(bytes.begin() + 32, bytes.end())});
    // Locked after the slow derivation, so lookups on the other thread are not held up by it.
    std::lock_guard lock(keysMutex());
    // Tested before the insert, so the cache reaches 4097 entries at most and then starts again
    // from one. Dropped keys are derived again when needed.
    if (keyCache().size() > 4096) keyCache().clear();
    // If both threads derived the same password, emplace keeps the first entry and both get that
    // one.
    return keyCache().emplace(password, std::move(k)).first->second;
}
std::shared_ptr<const KeyIv> derive(const std::string& password) {
    if (auto k = cached(password)) return k;
    return deriveNew(password, kdfSalt());
}
// Background runs not yet finished; waitPrepared polls it.
std::atomic<int> g_deriving{0};

template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be the number: "12" passes, while "12x" and an empty string fail.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

void badValue(const std::string& key) { engine::Log::warn("CPlayerPrefs: unreadable value under '" + key + "', using the default"); }
}  // namespace

std::map<std::string, std::string> CPlayerPrefs::keyHashs;
std::map<std::string, int32_t> CPlayerPrefs::xorOperands;
// Holds the built-in default until applySettings or setSalt replaces it.
int32_t CPlayerPrefs::salt = kDefaultSalt;
bool CPlayerPrefs::_useRijndael = true;
bool CPlayerPrefs::_useHashKey = false;
bool CPlayerPrefs::_useXor = false;

void CPlayerPrefs::resetForTests() {
    keyHashs.clear();
    xorOperands.clear();
    salt = saltFromSettings();
    _useRijndael = true;
    _useHashKey = false;
    _useXor = false;
}

void CPlayerPrefs::applySettings() { setSalt(saltFromSettings()); }

void CPlayerPrefs::prepareAhead(const std::vector<std::string>& keys) {
    // Lets an earlier run finish first, so runs started from the main thread do not overlap.
    waitPrepared();
    // Passwords are made here: the key names and the salt belong to the main thread.
    std::vector<std::string> passwords;
    // Must build the password just as encrypt and decrypt do, from the mapped key name, or the
    // prepared keys would not be found.
    for (const auto& key : keys) passwords.push_back(getEncryptionPassword(hashedKey(key)));
    // Raised before the thread starts, so a waitPrepared right after this call already sees the
    // run.
    ++g_deriving;
    std::thread([passwords = std::move(passwords), kdf = kdfSalt()] {
        // 19 is the lowest priority on Linux, and gettid limits the change to this thread.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);  // the frames come first
        for (const auto& p : passwords)
            if (!cached(p)) deriveNew(p, kdf);
        --g_deriving;
    }).detach();
}

void CPlayerPrefs::waitPrepared() {
    while (g_deriving > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CPlayerPrefs::setSalt(int s) {
    salt = s;
    // The operands include the salt and would be stale. Hashed key names don't depend on it, and
    // the key cache is looked up by a password that already contains it, so both can stay.
    xorOperands.clear();
}
void CPlayerPrefs::useRijndael(bool on) { _useRijndael = on; }
void CPlayerPrefs::useXor(bool on) { _useXor = on; }
void CPlayerPrefs::useHashKey(bool on) { _useHashKey = on; }

bool CPlayerPrefs::HasKey(const std::string& key) { return Prefs::store().hasKey(hashedKey(key)); }
void CPlayerPrefs::DeleteKey(const std::string& key) { Prefs::store().deleteKey(hashedKey(key)); }
void CPlayerPrefs::DeleteAll() { Prefs::store().deleteAll(); }
void CPlayerPrefs::Save() { Prefs::store().save(); }

std::string CPlayerPrefs::hashSum(const std::string& s) { return engine::Crypto::md5Hex(s); }

// The salt is appended in decimal: key "coins" with salt 7 gives the MD5 of "coins7".
std::string CPlayerPrefs::getEncryptionPassword(const std::string& key) { return hashSum(key + std::to_string(salt)); }

std::string CPlayerPrefs::hashedKey(const std::string& key) {
    if (!_useHashKey) return key;
    auto it = keyHashs.find(key);
    if (it != keyHashs.end()) return it->second;
    return keyHashs[key] = hashSum(key);
}

// Adds the UTF-16 units of the stored key name to the salt, wrapping at 32 bits. Salt 10 and name
// "ab" give 10 + 97 + 98 = 205. The sum is cached under the caller's key until the salt changes.
int32_t CPlayerPrefs::xorOperand(const std::string& key, const std::string& storeKey) {
    auto it = xorOperands.find(key);
    if (it != xorOperands.end()) return it->second;
    uint32_t sum = static_cast<uint32_t>(salt);
    auto units = engine::Crypto::utf8ToUtf16le(storeKey);
    for (size_t i = 0; i + 1 < units.size(); i += 2) sum += static_cast<uint32_t>(units[i] | (units[i + 1] << 8));
    return xorOperands[key] = static_cast<int32_t>(sum);
}

// Expects the key name as stored, already through hashedKey; decrypt builds its password from the
// same name.
std::string CPlayerPrefs::encrypt(const std::string& key, const std::string& data) {
    auto kp = derive(getEncryptionPassword(key));
    const KeyIv& k = *kp;
    auto cipher = engine::Crypto::aes256CbcEncrypt(k.key, k.iv, engine::Crypto::utf8ToUtf16le(data));
    return cipher ? engine::Crypto::base64Encode(*cipher) : std::string();
}

// Writes out on success alone. False means that the Base64, the cipher or the UTF-16 text was bad,
// and the getters then warn and use their default.
bool CPlayerPrefs::decrypt(const std::string& key, std::string& out) {
    std::string stored = Prefs::store().getString(key, "");
    auto bytes = engine::Crypto::base64Decode(stored);
    // Checked before derive, so text that isn't Base64 doesn't cost a key derivation.
    if (!bytes) return false;
    auto kp = derive(getEncryptionPassword(key));
    const KeyIv& k = *kp;
    auto plain = engine::Crypto::aes256CbcDecrypt(k.key, k.iv, *bytes);
    if (!plain) return false;
    auto text = engine::Crypto::utf16leToUtf8(*plain);
    if (!text) return false;
    out = *text;
    return true;
}

void CPlayerPrefs::writeText(const std::string& k, const std::string& text) {
    if (_useRijndael) Prefs::store().setString(k, encrypt(k, text));
    else Prefs::store().setString(k, text);
}

bool CPlayerPrefs::readText(const std::string& k, std::string& out) {
    if (_useRijndael) return decrypt(k, out);
    out = Prefs::store().getString(k, "");
    return true;
}

void CPlayerPrefs::SetInt(const std::string& key, int value) {
    std::string k = hashedKey(key);
    int32_t v = value;
    if (_useXor) {
        uint32_t x = static_cast<uint32_t>(xorOperand(key, k));
        // With x = 6, x & (x << 1) is 6 & 12 = 4, so 5 becomes (5 + 4) ^ 6 = 15. Unsigned
        // arithmetic makes an overflow wrap, which the reverse step in GetInt relies on.
        v = static_cast<int32_t>((static_cast<uint32_t>(v) + (x & (x << 1))) ^ x);
    }
    // An encrypted int is stored as text and a plain one as an int, so GetInt has to run with the
    // same setting.
    if (_useRijndael) Prefs::store().setString(k, encrypt(k, std::to_string(v)));
    else Prefs::store().setInt(k, v);
}

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::string k = hashedKey(key);
    // A missing key is normal and gives the default without a warning; it also keeps the default
    // from being unscrambled below.
    if (!Prefs::store().hasKey(k)) return defaultValue;
    int32_t v = 0;
    if (_useRijndael) {
        std::string text;
        if (!decrypt(k, text) || !parseNumber(text, v)) {
            badValue(key);
            return defaultValue;
        }
    } else {
        v = Prefs::store().getInt(k, defaultValue);
    }
    if (_useXor) {
        uint32_t x = static_cast<uint32_t>(xorOperand(key, k));
        // Undoes SetInt in reverse order, XOR first and then the subtraction: 15 ^ 6 = 9, and 9 -
        // 4 = 5.
        v = static_cast<int32_t>((static_cast<uint32_t>(v) ^ x) - (x & (x << 1)));
    }
    return v;
}

void CPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::string k = hashedKey(key);
    std::string text = value;
    if (_useXor) {
        uint32_t x = static_cast<uint32_t>(xorOperand(key, k));
        auto units = engine::Crypto::utf8ToUtf16le(value);
        for (size_t i = 0; i + 1 < units.size(); i += 2) {
            uint16_t c = static_cast<uint16_t>(units[i] | (units[i + 1] << 8));
            // The same scramble as SetInt, cut to 16 bits. Carries move upwards only, so the low
            // 16 bits are enough to undo it.
            uint16_t s = static_cast<uint16_t>((c + (x & (x << 1))) ^ x);
            units[i] = static_cast<uint8_t>(s & 0xff);
            units[i + 1] = static_cast<uint8_t>(s >> 8);
        }
        // Scrambled units may not be valid text: keep them as Base64 of the raw units.
        text = engine::Crypto::base64Encode(units);
    }
    writeText(k, text);
}

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string k = hashedKey(key);
    if (!Prefs::store().hasKey(k)) return defaultValue;
    std::string text;
    if (!readText(k, text)) {
        badValue(key);
        return defaultValue;
    }
    if (_useXor) {
        auto units = engine::Crypto::base64Decode(text);
        // Reached with text stored while scrambling was off, for example, if it isn't valid
        // Base64.
        if (!units) {
            badValue(key);
            return defaultValue;
        }
        uint32_t x = static_cast<uint32_t>(xorOperand(key, k));
        for (size_t i = 0; i + 1 < units->size(); i += 2) {
            uint16_t s = static_cast<uint16_t>((*units)[i] | ((*units)[i + 1] << 8));
            uint16_t c = static_cast<uint16_t>((s ^ x) - (x & (x << 1)));
            (*units)[i] = static_cast<uint8_t>(c & 0xff);
            (*units)[i + 1] = static_cast<uint8_t>(c >> 8);
        }
        auto plain = engine::Crypto::utf16leToUtf8(*units);
        // Units unscrambled with a different operand may not form valid UTF-16.
        if (!plain) {
            badValue(key);
            return defaultValue;
        }
        text = *plain;
    }
    return text;
}

void CPlayerPrefs::SetLong(const std::string& key, int64_t value) { SetString(key, std::to_string(value)); }

int64_t CPlayerPrefs::GetLong(const std::string& key, int64_t defaultValue) {
    // The default travels as text too, so a missing key takes the same parsing path and comes back
    // unchanged.
    std::string s = GetString(key, std::to_string(defaultValue));
    int64_t v;
    if (parseNumber(s, v)) return v;
    badValue(key);
    return defaultValue;
}

std::string CPlayerPrefs::FloatToString(float v) {
    char buf[64];
    // Without a format, to_chars writes the shortest text that parses back to the same float, such
    // as 0.1 for 0.1f, and it doesn't depend on the locale.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void CPlayerPrefs::SetFloat(const std::string& key, float value) { SetString(key, FloatToString(value)); }

float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::string s = GetString(key, FloatToString(defaultValue));
    float v;
    if (parseNumber(s, v)) return v;
    badValue(key);
    return defaultValue;
}

void CPlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    if (!HasKey(key)) return defaultValue;
    // Just 1 counts as true; a stored 2 reads as false.
    return GetInt(key) == 1;
}

std::string CPlayerPrefs::DoubleToString(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

double CPlayerPrefs::StringToDouble(const std::string& s) {
    if (s.empty()) return 0;
    double v;
    // Unreadable text gives 0 without a warning, unlike GetFloat, which warns and returns its
    // default.
    return parseNumber(s, v) ? v : 0;
}

// Goes straight to the store with the key and number as they are, so the three switches have no
// effect here; GetDouble reads the same way.
void CPlayerPrefs::SetDouble(const std::string& key, double value) { Prefs::store().setString(key, DoubleToString(value)); }

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    return StringToDouble(Prefs::store().getString(key, DoubleToString(defaultValue)));
}
