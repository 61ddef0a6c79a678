// What the three save managers share: one record in memory, stored as text under the manager's
// key in the preferences store, read back with the corrupt-record rule of StoredRecord.h, and
// the singleton rule of PersistentSingleton.h. A manager names its key and its codec:
//
//   class SaveManager : public RecordStore<SaveManager, SaveState> {
//   public:
//       static constexpr std::string_view key = "system";
//       static std::string Encode(const SaveState& state);
//       static std::optional<SaveState> Decode(const std::string& text, std::string& why);
//   };
#pragma once

#include <optional>
#include <string>

#include "persistence/PersistentSingleton.h"
#include "persistence/StoredRecord.h"
#include "platform/scene/Component.h"
#include "platform/storage/PlayerPrefs.h"

template <class Manager, class Record>
class RecordStore : public platform::Component {
public:
    /// The record in memory; every load replaces it wholesale.
    Record state;

protected:
    /// Stores the encoded record under the manager's key. False when the store refused the
    /// write; the record in memory is then all there is.
    bool StoreRecord() { return platform::PlayerPrefs::SetString(Manager::key, Manager::Encode(state)); }
    /// Reads the key into a new record; a missing or undecodable entry gives defaults, stored at once.
    void LoadRecord() {
        LoadOrStartFresh(Manager::key, state, &Manager::Decode, [this] { StoreRecord(); });
    }
    /// Store, then load: how a change is committed. A write that did not land is not read back
    /// over, so the change stays in memory for the next store.
    void CommitRecord() {
        if (StoreRecord()) LoadRecord();
    }
    /// Deletes the key; the record in memory stays as it is.
    void EraseRecord() { platform::PlayerPrefs::DeleteKey(Manager::key); }
    /// On creation: the first manager publishes itself in `slot` and keeps its object across
    /// scene loads, a later copy destroys its own; either reads the record.
    void PublishAndLoad(platform::Ref<Manager>& slot) {
        PublishOrDestroy(slot, static_cast<Manager*>(this));
        LoadRecord();
    }
};
