// Owner of the view settings record for the whole run, stored as plain XML under "xr", with the
// same singleton rule as SaveManager. Before its first frame it keeps the screen awake and asks
// for 60 frames a second.
#pragma once

#include <string_view>

#include "persistence/RecordStore.h"
#include "persistence/XRSaveHelper.h"
#include "persistence/XRSaveState.h"

namespace Quorin::XR {

class SaveManager : public RecordStore<SaveManager, SaveState, PlainRecordText<SaveState, SaveHelper>> {
public:
    static constexpr std::string_view key = "xr";
    /// The live manager, under the name the view code uses.
    static inline platform::Ref<SaveManager>& Instance = instance;

    /// Save, then Load (not after a write that did not land).
    void UpdateStats() { CommitRecord(); }
    /// Deletes "xr"; the record in memory stays as it is.
    void ResetSave() { EraseRecord(); }

    void Start() override;
    void Update() override;
};

}  // namespace Quorin::XR
