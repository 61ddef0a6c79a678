/*
 * Checks the progress, view settings and analytics codecs against stored vectors and by round
 * trips from record to XML to sealed envelope and back. Two pieces of shared state shape the
 * tests: the passphrase lives in the global settings, and the progress codec remembers the
 * envelope it sealed last. A test that wants a real decryption must therefore seal something else
 * first, and one that uses the vector envelopes must switch the passphrase before opening them.
 */
#include "persistence/SaveHelper.h"

#include <gtest/gtest.h>

#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/SaveTestFixture.h"
#include "persistence/XRSaveHelper.h"
#include "platform/settings/Settings.h"

namespace {

using zentara::testing::Vector;

// Settings outlive a single test, so they are reset on both sides: a passphrase changed in one
// test cannot reach the next.
class SaveHelperTest : public ::testing::Test {
protected:
    SaveHelperTest() {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
    }
    ~SaveHelperTest() override { platform::Settings::Reset(); }
    // The vector envelopes were sealed under this passphrase, not the shipped one. Reading it back
    // shows that the setting took effect before anything depends on it.
    void UseVectorPassphrase() {
        platform::Settings::SetString(SaveHelper::hashSetting, Vector("passphrase-95.txt"));
        ASSERT_EQ(platform::Settings::GetString(SaveHelper::hashSetting), Vector("passphrase-95.txt"));
    }
};

// Must agree field by field with the progress-custom vector. It mixes text outside ASCII,
// characters that XML has to escape, an empty string, a negative number and 0.1f, which has no
// exact binary form.
SaveState CustomRecord() {
    SaveState s;
    s.appOpen = 7;
    s.playerID = "QX6380000000000";
    s.userName = "Zo\xC3\xAB <&> \"\xCE\xA9\" \xE2\x98\x83";
    s.country = "de";
    s.flagIndex = 12;
    s.playerLevel = 47;
    s.tokens = 123400;
    s.multiWins = 9;
    s.gameModeSelected = 1;
    s.showTutorial = false;
    s.gyroMode = true;
    s.armorSelected = 3;
    s.health = 1234.5f;
    s.damage = 0.1f;
    s.unlockedArmors = {true, true, false};
    s.oppName = "";
    s.oppCountry = -1;
    return s;
}

// The text inside `envelope` by a real decryption: another text is sealed first, so the
// envelope is not the one sealed last (which opens without being decrypted again).
std::optional<std::string> DecryptedAfresh(const std::string& envelope) {
    // Replaces the remembered envelope, which forces the next call to do the work.
    SaveHelper::Encrypt("another text");
    return SaveHelper::Decrypt(envelope);
}

TEST_F(SaveHelperTest, DefaultRecordsAreWrittenExactlyAsTheVectors) {
    EXPECT_EQ(SaveHelper::Serialize(SaveState{}), Vector("progress-default.xml"));
    EXPECT_EQ(Quorin::XR::SaveHelper::Serialize(Quorin::XR::SaveState{}), Vector("view-settings-default.xml"));
}

TEST_F(SaveHelperTest, TheVectorRecordsReadAndWriteBackToTheSameText) {
    UseVectorPassphrase();
    struct Case {
        const char* name;
        SaveState record;
    };
    for (const Case& c : {Case{"progress-default", SaveState{}}, Case{"progress-custom", CustomRecord()}}) {
        SCOPED_TRACE(c.name);
        const std::string xml = Vector(std::string(c.name) + ".xml");
        const std::string envelope = Vector(std::string(c.name) + ".envelope");
        // Opened before this record is sealed below, so the result does not come from the
        // remembered envelope.
        EXPECT_EQ(SaveHelper::Decrypt(envelope), xml);
        std::string why;
        const auto read = SaveHelper::Deserialize(xml, &why);
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(*read, c.record);
        EXPECT_EQ(SaveHelper::Serialize(*read), xml);
        // ECB with a fixed key has no randomness: the envelope comes out byte for byte.
        EXPECT_EQ(SaveHelper::Encrypt(SaveHelper::Serialize(*read)), envelope);
    }
    const auto xr = Quorin::XR::SaveHelper::Deserialize(Vector("view-settings-default.xml"));
    ASSERT_TRUE(xr);
    EXPECT_EQ(*xr, Quorin::XR::SaveState{});
}

TEST_F(SaveHelperTest, EveryFieldChangedRoundTripsThroughTheEnvelope) {
    SaveState s = CustomRecord();
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    s.appOpen = -2147483647 - 1;
    s.playerLevel = -5;
    s.tokens = 2147483647;
    s.health = -0.000123f;
    // Close to the largest finite float, so too few printed digits would change the value or
    // overflow it.
    s.damage = 3.4028235e38f;
    // Holds the ends of CDATA and comment markup as plain text, and a carriage return, which an
    // XML reader turns into a line feed unless it was written as a character reference.
    s.userName = "\xE5\x90\x8D\xE5\x89\x8D \xF0\x9F\xA4\x96 ]]> <!-- & -->\r\n\ttab";
    s.oppName = "Gr\xC3\xBC\xC3\x9F <b>";
    const auto back = SaveHelper::Deserialize(*DecryptedAfresh(SaveHelper::Encrypt(SaveHelper::Serialize(s))));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    Quorin::XR::SaveState xr{false, true, true};
    EXPECT_EQ(Quorin::XR::SaveHelper::Deserialize(Quorin::XR::SaveHelper::Serialize(xr)), xr);
}

TEST_F(SaveHelperTest, EncryptThenDecryptGivesTheInputBack) {
    // Lengths 0, 7, 8 and 9 test padding around a multiple of eight. The last text is built with
    // an explicit length, because its leading zero byte would otherwise end it at once.
    for (const std::string& text : {std::string(""), std::string("1234567"), std::string("12345678"),
                                    std::string("123456789"), std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x98\x83 \xF0\x9F\xA4\x96"),
                                    std::string(5000, 'x'), std::string("\0\x01\xFF", 3)}) {
        SCOPED_TRACE(text.size());
        const std::string progress = SaveHelper::Encrypt(text);
        // The envelope is one unbroken line of Base64.
        EXPECT_EQ(progress.find('\n'), std::string::npos);
        // Straight after sealing, this takes the remembered path; the next check decrypts the same
        // envelope for real.
        EXPECT_EQ(SaveHelper::Decrypt(progress), text) << "the envelope sealed last";
        EXPECT_EQ(DecryptedAfresh(progress), text) << "decrypted";
        const std::string analytics = Quorin::Analytics::SaveHelper::Encrypt(text);
        EXPECT_EQ(Quorin::Analytics::SaveHelper::Decrypt(analytics), text);
        EXPECT_NE(analytics, progress) << "each variant has its own passphrase";
    }
}

TEST_F(SaveHelperTest, AnEnvelopeUnderAnotherPassphraseDoesNotOpen) {
    const std::string envelope = Vector("progress-custom.envelope");
    std::string why;
    // The vector passphrase is deliberately not loaded here.
    EXPECT_FALSE(SaveHelper::Decrypt(envelope, &why).has_value()) << "the shipped passphrase is not the test one";
    EXPECT_NE(why.find("decrypt"), std::string::npos);
    // Characters such as the angle bracket and the question mark are outside the Base64 alphabet,
    // so the text is refused before any decryption and with its own message.
    EXPECT_FALSE(SaveHelper::Decrypt("<?xml version=\"1.0\"?>", &why).has_value());
    EXPECT_EQ(why, "not Base64");
}

TEST_F(SaveHelperTest, OnlyTheEnvelopeSealedLastOpensWithoutADecryptionAndOnlyUnderItsPassphrase) {
    const std::string xml = SaveHelper::Serialize(CustomRecord());
    const std::string envelope = SaveHelper::Encrypt(xml);
    ASSERT_EQ(SaveHelper::Decrypt(envelope), xml);
    // Texts near the last envelope are decrypted as any other text would be: none gives its text.
    std::string changedFirst = envelope, changedMiddle = envelope, changedLast = envelope;
    // Swapping in A or B always changes the character and keeps the text within the Base64
    // alphabet.
    changedFirst[0] = changedFirst[0] == 'A' ? 'B' : 'A';
    changedMiddle[envelope.size() / 2] = changedMiddle[envelope.size() / 2] == 'A' ? 'B' : 'A';
    changedLast[envelope.size() - 2] = changedLast[envelope.size() - 2] == 'A' ? 'B' : 'A';
    // Cutting or adding 12 characters, three groups of four, keeps a valid Base64 length, so these
    // texts are not refused for their length alone.
    for (const std::string& near : {changedFirst, changedMiddle, changedLast, envelope.substr(0, envelope.size() - 12),
                                    envelope + envelope.substr(0, 12), std::string()}) {
        SCOPED_TRACE(near);
        // Either a refusal or some other text is accepted, since a damaged envelope may still
        // decrypt to something.
        EXPECT_NE(SaveHelper::Decrypt(near), std::optional<std::string>(xml));
        EXPECT_EQ(SaveHelper::Decrypt(envelope), xml) << "the last envelope still opens after another text";
    }
    // Under the other variant's passphrase the progress envelope is refused, however recent.
    EXPECT_FALSE(Quorin::Analytics::SaveHelper::Decrypt(envelope));
    // A changed passphrase opens nothing sealed under the old one; set back, the text decrypts again.
    const std::string shipped = platform::Settings::GetString(SaveHelper::hashSetting);
    // The remembered envelope has to be tied to its passphrase, or this call would still return
    // the old text.
    UseVectorPassphrase();
    std::string why;
    EXPECT_FALSE(SaveHelper::Decrypt(envelope, &why));
    EXPECT_NE(why.find("does not decrypt"), std::string::npos) << why;
    platform::Settings::SetString(SaveHelper::hashSetting, shipped);
    EXPECT_EQ(SaveHelper::Decrypt(envelope), xml);
}

TEST_F(SaveHelperTest, MissingElementsKeepDefaultsAndExtraOnesAreDropped) {
    const std::string old =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState>\n  <playerLevel>4</playerLevel>\n"
        "  <unlockedArmors>\n    <boolean>true</boolean>\n    <boolean>true</boolean>\n    <boolean>true</boolean>\n"
        "  </unlockedArmors>\n  <futureField>x</futureField>\n  <skin><id>3</id></skin>\n</SaveState>";
    const auto read = SaveHelper::Deserialize(old);
    ASSERT_TRUE(read);
    SaveState expected;
    // Only the two elements present in the old text differ from a default record.
    expected.playerLevel = 4;
    expected.unlockedArmors = {true, true, true};
    EXPECT_EQ(*read, expected);
    const std::string rewritten = SaveHelper::Serialize(*read);
    EXPECT_EQ(rewritten.find("futureField"), std::string::npos);
    // Writing the record again fills in the elements the old text lacked, here with the default of
    // -1.
    EXPECT_NE(rewritten.find("  <flagIndex>-1</flagIndex>\n"), std::string::npos);
}

TEST(SaveHelperDeathTest, ABuildWithoutItsPassphraseStopsWithOneLine) {
    // The threadsafe style runs the statement in a freshly started test process, so the emptied
    // settings and the exit do not touch this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no settings files loaded there is no passphrase, and the first use must end the process
    // with code 1 and name the missing setting.
    EXPECT_EXIT(
        {
            platform::Settings::LoadFiles({});
            SaveHelper::Encrypt("x");
        },
        ::testing::ExitedWithCode(1), "the setting codec.progressPassphrase is missing");
}

}  // namespace
