// Owner of the progress record for the whole run. The first manager keeps its object across
// scene loads and publishes itself; a later copy destroys its own object.
//
//   SaveManager::instance->state.tokens += 100;
//   SaveManager::instance->UpdateState();
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/RecordStore.h"
#include "persistence/SaveState.h"

class SaveManager : public RecordStore<SaveManager, SaveState> {
public:
    static constexpr std::string_view key = "system";

    /// The live manager.
    static inline platform::Ref<SaveManager> instance;

    /// Stores the encrypted record under "system".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save() { return StoreRecord(); }
    /// Reads "system" into a new record; a missing or undecodable entry gives defaults, saved at once.
    void Load() { LoadRecord(); }
    /// Save, then Load: how a change is committed. A write that did not land is not read back
    /// over, so the change stays in memory for the next save.
    void UpdateState() { CommitRecord(); }
    /// Deletes "system"; the record in memory stays as it is.
    void ResetSave() { EraseRecord(); }

    void Awake() override { PublishAndLoad(instance); }
    void Start() override;
    void Update() override;

    /// The stored text of a record: its XML in the encrypted envelope, and back.
    static std::string Encode(const SaveState& record);
    static std::optional<SaveState> Decode(const std::string& text, std::string& why);
};
