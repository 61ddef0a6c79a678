// Recording the game's run and playing a recording back (the file: app/ReplayFile.h).
//
// What a replay reproduces: the seed, the start choices (scene, level, mode, view), the settings
// in effect (never the build's passphrases), every entry of the preferences store at the start,
// and per frame the frame time, the wall clock, the input as fed (touches, mouse, keys, axes,
// joysticks, sensors, head pose, typed text), the screen size, the focus and a quit, and the
// answer of every HTTP request in the frame it came. So a multiplayer match plays back against
// the same opponent with the same analytics answers, without any server: a replay never
// reaches the network. What it does not reproduce: the camera picture of the AR views (the
// devices found and their frames), sound, and the earlier versions of the records (a record
// that was damaged when the recording began restores in the game, not in its replay).
//
// A replay runs on a copy: a fresh data directory of its own holding the recorded entries, with
// HOME and the XDG folders pointed into it, so neither the save nor a screenshot of the player
// is touched; the copy is removed at the end.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/GameOptions.h"
#include "app/ReplayFile.h"
#include "app/ReplayTaps.h"

namespace zentara {

/// The header of a run about to start: the game the options choose, the clock now, the settings,
/// the store's entries and the platform's start choices (after a window is open).
Replay::Header RecordingHeader(const GameOptions& options);

/// The recorder this run asks for: --record FILE, else with the setting replay.keep = N > 0 a
/// new file in the data directory's "replays" folder, keeping the newest N. Null when none is
/// asked for; null with one line in *error when the file cannot be written.
std::unique_ptr<Replay::Recorder> OpenRecorder(const GameOptions& options, std::string* error);

/// Plays options.replay back, headless or in a window as the options say. Returns the exit code;
/// a replay that cannot be read, is cut or damaged, or goes another way than the recording ends
/// with one line naming the frame and code 1. `runWindow` runs a window with a hook called
/// before the session is made (nothing when there is no display); `runHeadless` the headless run.
struct ReplayRunners {
    std::function<std::optional<int>(const GameOptions&, const std::function<void()>& beforeSession)> runWindow;
    std::function<int(const GameOptions&)> runHeadless;
};
int PlayReplay(const GameOptions& given, const ReplayRunners& runners);

}  // namespace zentara
