// Owner of the analytics record for the whole run, stored encrypted under "analyticssystem"; the
// first copy keeps its object across scene loads and publishes itself, a later one destroys its
// own object.
#pragma once

#include <string_view>

#include "analytics/AnalyticsSaveState.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/RecordStore.h"

namespace Quorin::Analytics {

class SaveManager : public RecordStore<SaveManager, SaveState, SealedRecordText<SaveState, SaveHelper>> {
public:
    static constexpr std::string_view key = "analyticssystem";

    /// Save, then Load: how every change is committed (not read back after a write that did not land).
    void UpdateState() { CommitRecord(); }
    /// Deletes the entry; the record in memory stays as it is.
    void Reset() { EraseRecord(); }

    void Start() override { UpdateState(); }
};

}  // namespace Quorin::Analytics
