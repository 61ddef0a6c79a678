// Owner of the analytics record for the whole run; the first copy keeps its object across
// scene loads and publishes itself, a later one destroys its own object.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticsSaveState.h"
#include "persistence/RecordStore.h"

namespace Quorin::Analytics {

class SaveManager : public RecordStore<SaveManager, SaveState> {
public:
    static constexpr std::string_view key = "analyticssystem";

    /// The live store.
    static inline platform::Ref<SaveManager> instance;

    /// Stores the encrypted record under "analyticssystem".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save() { return StoreRecord(); }
    /// Reads the record back; a missing or undecodable entry gives a new record, saved at once.
    void Load() { LoadRecord(); }
    /// Save, then Load: how every change is committed. A write that did not land is not read
    /// back over, so the change stays in memory for the next save.
    void UpdateState() { CommitRecord(); }
    /// Deletes the entry; the record in memory stays as it is.
    void Reset() { EraseRecord(); }

    void Awake() override { PublishAndLoad(instance); }
    void Start() override { UpdateState(); }

    /// The stored text of a record: its XML in the envelope under the analytics passphrase, and back.
    static std::string Encode(const SaveState& record);
    static std::optional<SaveState> Decode(const std::string& text, std::string& why);
};

}  // namespace Quorin::Analytics
