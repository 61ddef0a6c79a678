// The replay reader on any file a player could hand to --replay: it answers with a recording or
// one line, never crashes, and what it reads writes out again to a file that reads the same.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "app/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Replay = zentara::Replay;
    std::string error;
    const auto recording = Replay::Read(fuzz::Text(data, size), "input", &error);
    if (!recording) {
        fuzz::Require(!error.empty() && error.find('\n') == std::string::npos, "a refused file gives one line");
        return 0;
    }
    std::string again = Replay::HeaderText(recording->header);
    for (std::size_t i = 0; i < recording->frames.size(); ++i)
        again += Replay::FrameLine(recording->frames[i], i ? &recording->frames[i - 1] : nullptr, recording->header.clockUtc);
    again += Replay::EndLine(static_cast<long>(recording->frames.size()));
    const auto reread = Replay::Read(again, "again", &error);
    fuzz::Require(reread && reread->problem.empty(), "what was read writes out whole");
    fuzz::Require(reread->frames.size() == recording->frames.size(), "every frame read is written again");
    return 0;
}
