// What the three save managers share: one record in memory, stored as text under the manager's
// key in the preferences store, read back with the corrupt-record rule of StoredRecord.h, and
// the singleton rule of PersistentSingleton.h. A manager names its key, its record and how the
// record becomes text (a Codec: Encode(record) and Decode(text, why)):
//
//   class SaveManager : public RecordStore<SaveManager, SaveState, SealedRecordText<SaveState, SaveHelper>> {
//   public:
//       static constexpr std::string_view key = "system";
//   };
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "persistence/PersistentSingleton.h"
#include "persistence/StoredRecord.h"
#include "platform/scene/Component.h"
#include "platform/storage/PlayerPrefs.h"

/// A record's XML as the helper writes it, stored as it stands.
template <class Record, class Helper>
struct PlainRecordText {
    static std::string Encode(const Record& record) { return Helper::Serialize(record); }
    static std::optional<Record> Decode(const std::string& text, std::string& why) {
        return Helper::Deserialize(text, &why);
    }
};

/// A record's XML in the helper's encrypted envelope.
template <class Record, class Helper>
struct SealedRecordText {
    static std::string Encode(const Record& record) { return Helper::Encrypt(Helper::Serialize(record)); }
    static std::optional<Record> Decode(const std::string& text, std::string& why) {
        const std::optional<std::string> xml = Helper::Decrypt(text, &why);
        if (!xml) return std::nullopt;
        if constexpr (requires { Helper::Deserialize(*xml, &why); })
            return Helper::Deserialize(*xml, &why);
        else  // a helper that reads any record type
            return Helper::template Deserialize<Record>(*xml, &why);
    }
};

template <class Manager, class Record, class Codec>
class RecordStore : public platform::Component {
public:
    /// The live manager: the first one created.
    static inline platform::Ref<Manager> instance;

    /// The record in memory; every Load replaces it wholesale.
    Record state;

    /// Told each time a write of the record did not land (the game shows a toast).
    std::function<void()> onWriteFailed;

    /// Stores the encoded record under the manager's key, the text it replaces kept as history.
    /// False when the store refused the write; the record in memory is then all there is, and the
    /// next save point writes it whole again.
    bool Save() {
        unsaved_ = !platform::PlayerPrefs::SetStringKeepingHistory(Manager::key, Codec::Encode(state));
        if (unsaved_ && onWriteFailed) onWriteFailed();
        return !unsaved_;
    }
    /// The last write did not land: the record in memory holds progress the store does not.
    bool unsaved() const { return unsaved_; }
    /// Reads the key into a new record; a missing or undecodable entry gives defaults, saved at once.
    void Load() {
        LoadOrStartFresh(Manager::key, state, &Codec::Decode, [this] { Save(); });
    }

    /// The first manager publishes itself and keeps its object across scene loads, a later copy
    /// destroys its own; either reads the record.
    void Awake() override {
        PublishOrDestroy(instance, static_cast<Manager*>(this));
        Load();
    }

protected:
    /// Save, then Load: how a change is committed. A write that did not land is not read back
    /// over, so the change stays in memory for the next save.
    void CommitRecord() {
        if (Save()) Load();
    }
    /// Deletes the key; the record in memory stays as it is.
    void EraseRecord() { platform::PlayerPrefs::DeleteKey(Manager::key); }

private:
    bool unsaved_ = false;
};
