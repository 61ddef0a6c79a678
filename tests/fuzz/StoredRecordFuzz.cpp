// The stored-record decode path, as a damaged disk or zentara-save can hand it over: Base64 →
// triple DES → XML record, for the progress record; the same text read directly as each of the
// three XML records. Whatever decodes must write back to a text that reads back the same.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analytics/AnalyticsSaveState.h"
#include "fuzz/FuzzTarget.h"
#include "persistence/SaveHelper.h"
#include "persistence/XRSaveState.h"
#include "platform/codec/XmlRecord.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

std::string ReadVector(const char* name) {
    const std::filesystem::path path = std::filesystem::path(ZENTARA_FUZZ_VECTORS_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The seed envelopes are sealed under the test passphrase of the vectors; without it every
// input would stop at the cipher and the XML side would never be reached through it.
void UseTheVectorsPassphrase() {
    static const bool done = [] {
        platform::Settings::SetString(SaveHelper::hashSetting, ReadVector("passphrase-95.txt"));
        platform::Log::SetSink([](platform::Log::Level, const std::string&) {});  // refusals are expected here
        fuzz::Require(SaveHelper::Decrypt(ReadVector("progress-default.envelope")).has_value(),
                      "the vectors' envelope opens under the passphrase in use");
        return true;
    }();
    (void)done;
}

template <class Record>
void ReadsBackTheSame(std::string_view xml) {
    const auto record = platform::ReadXmlRecord<Record>(xml);
    if (!record) return;
    const std::string written = platform::WriteXmlRecord(*record);
    const auto reread = platform::ReadXmlRecord<Record>(written);
    fuzz::Require(reread.has_value(), "a record that was read writes a text that reads again");
    fuzz::Require(platform::WriteXmlRecord(*reread) == written, "a written record reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UseTheVectorsPassphrase();
    const std::string_view input = fuzz::Text(data, size);
    if (const auto xml = SaveHelper::Decrypt(input)) {
        fuzz::Require(SaveHelper::Decrypt(SaveHelper::Encrypt(*xml)) == *xml, "what decrypts seals and opens again");
        if (const auto state = SaveHelper::Deserialize(*xml)) {
            const std::string written = SaveHelper::Serialize(*state);
            fuzz::Require(SaveHelper::Deserialize(written).has_value(), "a decoded progress record writes readable XML");
        }
    }
    ReadsBackTheSame<SaveState>(input);
    ReadsBackTheSame<Quorin::XR::SaveState>(input);
    ReadsBackTheSame<Quorin::Analytics::SaveState>(input);
    return 0;
}
