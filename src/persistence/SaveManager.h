// Owner of the progress record for the whole run, stored encrypted under "system". The first
// manager keeps its object across scene loads and publishes itself; a later copy destroys its
// own object. Save, Load, `state` and `instance` come from RecordStore.
//
//   SaveManager::instance->state.tokens += 100;
//   SaveManager::instance->UpdateState();
#pragma once

#include <string_view>

#include "persistence/RecordStore.h"
#include "persistence/SaveHelper.h"
#include "persistence/SaveState.h"

class SaveManager : public RecordStore<SaveManager, SaveState, SealedRecordText<SaveState, SaveHelper>> {
public:
    static constexpr std::string_view key = "system";

    /// Save, then Load: how a change is committed (not read back after a write that did not land).
    void UpdateState() { CommitRecord(); }
    /// Deletes "system"; the record in memory stays as it is.
    void ResetSave() { EraseRecord(); }

    void Start() override;
    void Update() override;
};
