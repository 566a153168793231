#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The secure store: values kept as encrypted strings under their keys, each under a password of
// its own (the digest of key + salt). Doubles are the exception: plain text under the plain key.
class CPlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetLong(const std::string& key, int64_t value);
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetDouble(const std::string& key, double value);
    static double GetDouble(const std::string& key, double defaultValue = 0.0);

    static std::string DoubleToString(double v);  // shortest text that reads back the same
    static double StringToDouble(const std::string& s);
    static std::string FloatToString(float v);

    static std::string hashSum(const std::string& s);  // MD5, lowercase hex
    static std::string getEncryptionPassword(const std::string& key);
    static std::string encrypt(const std::string& key, const std::string& data);
    // Reads and decrypts the value under key; false when it cannot be decrypted.
    static bool decrypt(const std::string& key, std::string& out);

    static void setSalt(int salt);
    static void useRijndael(bool on);
    static void useXor(bool on);
    static void useHashKey(bool on);
    // Takes the salt from the setting "prefs.salt" (the built-in one when absent or not a 32-bit integer).
    static void applySettings();
    // Derives the encryption keys of these keys on a thread of its own, so that the first write of
    // each (a scene's visit counter, the first start's values) costs no frame a key derivation.
    static void prepareAhead(const std::vector<std::string>& keys);
    static void waitPrepared();  // tests
    // Clears the caches and puts the switches back to their start values (salt from the settings).
    static void resetForTests();

private:
    static std::string hashedKey(const std::string& key);
    static int32_t xorOperand(const std::string& key, const std::string& storeKey);
    static bool readText(const std::string& key, std::string& out);  // decrypted or plain string
    static void writeText(const std::string& key, const std::string& text);

    static std::map<std::string, std::string> keyHashs;
    static std::map<std::string, int32_t> xorOperands;
    static int32_t salt;
    static bool _useRijndael;
    static bool _useHashKey;
    static bool _useXor;
};
