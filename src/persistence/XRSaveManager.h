// Owner of the view settings record for the whole run, with the same singleton rule as
// SaveManager. Before its first frame it keeps the screen awake and asks for 60 frames a second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/RecordStore.h"
#include "persistence/XRSaveState.h"

namespace Quorin::XR {

class SaveManager : public RecordStore<SaveManager, SaveState> {
public:
    static constexpr std::string_view key = "xr";

    /// The live manager.
    static inline platform::Ref<SaveManager> Instance;

    /// Stores the record as plain XML under "xr".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save() { return StoreRecord(); }
    /// Reads "xr" into a new record; a missing or undecodable entry gives defaults, saved at once.
    void Load() { LoadRecord(); }
    /// Save, then Load (not after a write that did not land).
    void UpdateStats() { CommitRecord(); }
    /// Deletes "xr"; the record in memory stays as it is.
    void ResetSave() { EraseRecord(); }

    void Awake() override { PublishAndLoad(Instance); }
    void Start() override;
    void Update() override;

    /// The stored text of a record: plain XML, and back.
    static std::string Encode(const SaveState& record);
    static std::optional<SaveState> Decode(const std::string& text, std::string& why);
};

}  // namespace Quorin::XR
