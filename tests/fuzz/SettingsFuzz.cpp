// The settings reader on any file a player could leave in ~/.config/zentara/settings.toml, and
// on any --set KEY=VALUE: errors are lines, never crashes, and the getters always answer.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zentara-fuzz-settings-" + std::to_string(getpid()) + ".toml")).string();
    return path;
}

void AskEveryKind(std::string_view key) {
    namespace Settings = platform::Settings;
    Settings::Has(key);
    Settings::GetString(key, "fallback");
    Settings::GetInt(key, 7);
    Settings::GetDouble(key, 0.5);
    Settings::GetBool(key, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Settings = platform::Settings;
    static const bool quiet = [] {
        platform::Log::SetSink([](platform::Log::Level, const std::string&) {});  // warnings are expected here
        return true;
    }();
    (void)quiet;
    const std::string_view text = fuzz::Text(data, size);
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Settings::LoadFiles({ScratchFile()});
    for (const char* key : {"server.baseUrl", "net.timeoutSeconds", "ads.sdk", "ads.sdk.seed", "a", "a.b.c", "", "."})
        AskEveryKind(key);
    // The same bytes as a command-line override: key up to the first '=', the value after it.
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        const std::string_view key = text.substr(0, equals);
        Settings::Set(key, text.substr(equals + 1));
        AskEveryKind(key);
        Settings::SetString(key, text.substr(equals + 1));
        fuzz::Require(Settings::GetString(key) == text.substr(equals + 1), "a text set on top reads back as it was set");
    }
    Settings::Reset();
    return 0;
}
