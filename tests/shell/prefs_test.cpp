/*
 * Writes settings through CPlayerPrefs, then reads them back both through it and straight from the
 * raw preference store, so that the stored text is checked as well as the value. The raw store
 * takes a plain string, which lets a test plant a damaged value or compare the text with a cipher
 * worked out separately. StoredValue is tried on the same keys, as a layer over the same storage.
 * The switches for scrambling, hashed names and encryption belong to CPlayerPrefs as a whole, so a
 * value has to be read under the settings it was written with.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/MemoryPrefStore.h"
#include "platform/services/PrefStore.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"
#include "shell/StoredValue.h"

namespace Prefs = engine::Prefs;

namespace {
struct SecureStore : ::testing::Test {
    void SetUp() override {
        Prefs::setStore(nullptr);
        CPlayerPrefs::resetForTests();
        // Emptied for each test, since one of them counts log lines and needs to start from zero.
        engine::Log::clear();
        engine::Log::setQuiet(true);
    }
};
}  // namespace

TEST_F(SecureStore, StoredFormOfEachType) {
    CPlayerPrefs::SetInt(Keys::hint, 5);
    // Encrypted Base64 under the plain key; a direct read sees a string and gives the direct default.
    std::string stored = Prefs::store().getString("hint", "");
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(engine::Crypto::base64Decode(stored).has_value());
    EXPECT_EQ(stored.size() % 4, 0u);
    EXPECT_EQ(Prefs::store().getInt("hint", -3), -3);
    EXPECT_EQ(CPlayerPrefs::GetInt("hint", 0), 5);
    // The same value under another key encrypts differently: each key has its own password.
    CPlayerPrefs::SetInt("other", 5);
    EXPECT_NE(Prefs::store().getString("other", ""), stored);

    struct Case {
        double v;
        const char* text;
    };
    // Doubles are stored as readable text, not encrypted like the int above. The text is just long
    // enough to read back as exactly the same double: 0.1 stays "0.1", while a third needs sixteen
    // digits.
    for (Case c : {Case{0.1, "0.1"}, Case{1.0 / 3.0, "0.3333333333333333"}, Case{-2.5e300, "-2.5e+300"}}) {
        CPlayerPrefs::SetDouble("d", c.v);
        EXPECT_EQ(Prefs::store().getString("d", ""), c.text);
        EXPECT_EQ(CPlayerPrefs::GetDouble("d", 7), c.v);
    }
    EXPECT_EQ(CPlayerPrefs::GetDouble("absent", 2.25), 2.25);

    CPlayerPrefs::SetFloat("f", 0.1f);
    EXPECT_EQ(CPlayerPrefs::GetFloat("f", 0), 0.1f);
    // Too large for 32 bits, so a cut to int anywhere on the way would show.
    CPlayerPrefs::SetLong("l", -9000000000LL);
    EXPECT_EQ(CPlayerPrefs::GetLong("l", 0), -9000000000LL);
    // The balloon lies outside the 16-bit range and takes two UTF-16 units, so the pair must
    // survive encryption together.
    CPlayerPrefs::SetString("s", "héllo 🎈");
    EXPECT_EQ(CPlayerPrefs::GetString("s", ""), "héllo 🎈");
    EXPECT_EQ(CPlayerPrefs::GetString("missing", "dflt"), "dflt");
}

TEST_F(SecureStore, BoolsAreOneAndZero) {
    CPlayerPrefs::SetBool("b", true);
    EXPECT_TRUE(CPlayerPrefs::GetBool("b", false));
    // A bool shares the int's stored form. Only 1 reads as true here: 2 gives false even with a
    // default of true, so the default is not used for a readable number.
    CPlayerPrefs::SetInt("b", 2);
    EXPECT_FALSE(CPlayerPrefs::GetBool("b", true));
    EXPECT_TRUE(CPlayerPrefs::GetBool("nothing", true));
    EXPECT_EQ(Keys::lock(7), "lock7");
}

TEST_F(SecureStore, UndecryptableValueGivesDefaultAndOneLogLine) {
    Prefs::store().setString("hint", "not base64 at all!");
    EXPECT_EQ(CPlayerPrefs::GetInt("hint", 5), 5);
    // Valid Base64 of sixteen bytes, the length of one AES block, so unlike the text above this
    // one gets through decoding and is refused later.
    Prefs::store().setString("hint", engine::Crypto::base64Encode({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(CPlayerPrefs::GetInt("hint", 5), 5);
    // Two unreadable values so far, one line for each read.
    EXPECT_EQ(engine::Log::count("unreadable value under 'hint'"), 2u);
    CPlayerPrefs::SetString("hint", "seven");  // decrypts, but is no number
    EXPECT_EQ(CPlayerPrefs::GetInt("hint", 5), 5);
    EXPECT_EQ(Prefs::store().getString("hint", "x").empty(), false);  // nothing was overwritten
}

TEST_F(SecureStore, StoredValueChangeCallsListenerOnce) {
    StoredValue<int> hints(Keys::hint, 5);
    int calls = 0;
    hints.onValueChanged = [&] { ++calls; };
    // Adds to the value: nothing is stored yet, so the default 5 plus 2 gives 7. SetValue below
    // replaces it and leaves the listener uncalled.
    hints.ChangeValue(2);
    EXPECT_EQ(hints.GetValue(), 7);
    EXPECT_EQ(calls, 1);
    hints.SetValue(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("hint"), 1);
}

TEST_F(SecureStore, ScramblingAndHashedKeysRoundTrip) {
    CPlayerPrefs::useXor(true);
    CPlayerPrefs::useHashKey(true);
    CPlayerPrefs::SetInt("n", -42);
    CPlayerPrefs::SetString("s", "abc");
    EXPECT_FALSE(Prefs::store().hasKey("n"));
    EXPECT_TRUE(Prefs::store().hasKey(CPlayerPrefs::hashSum("n")));
    EXPECT_EQ(CPlayerPrefs::GetInt("n"), -42);
    EXPECT_EQ(CPlayerPrefs::GetString("s"), "abc");
    // Changes how values are read from here on, so "n" is written again before it is read;
    // scrambling and hashed names stay on.
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetInt("n", 9);
    EXPECT_EQ(CPlayerPrefs::GetInt("n"), 9);
}

// Keys derived ahead on their own thread encrypt exactly as keys derived on the spot.
TEST_F(SecureStore, KeysDerivedAheadEncryptAsKeysDerivedOnTheSpot) {
    const std::vector<std::string> keys{"ahead one", "ahead two", "ahead three"};
    CPlayerPrefs::prepareAhead(keys);
    CPlayerPrefs::SetString("ahead two", "while it derives");  // may race the thread: either way the same
    CPlayerPrefs::waitPrepared();
    for (const auto& key : keys) {
        CPlayerPrefs::SetString(key, "héllo");
        // The expected text is built here from the crypto primitives alone. The 48 derived bytes
        // split into a 32-byte AES key and a 16-byte IV. "héllo" is 10 bytes in UTF-16, padded to
        // one 16-byte block, which makes 24 characters of Base64.
        auto bytes = engine::Crypto::pbkdf2HmacSha1(CPlayerPrefs::getEncryptionPassword(key),
                                                   {'p', 'o', 'p', 'i', 't', '-', 's', 'e', 'c', 'u', 'r', 'e', '-',
                                                    's', 't', 'o', 'r', 'e'},
                                                   1000, 48);
        std::vector<uint8_t> k(bytes.begin(), bytes.begin() + 32), iv(bytes.begin() + 32, bytes.end());
        auto cipher = engine::Crypto::aes256CbcEncrypt(k, iv, engine::Crypto::utf8ToUtf16le("héllo"));
        ASSERT_TRUE(cipher);
        EXPECT_EQ(Prefs::store().getString(key, ""), engine::Crypto::base64Encode(*cipher)) << key;
        EXPECT_EQ(CPlayerPrefs::GetString(key, ""), "héllo");
    }
}
