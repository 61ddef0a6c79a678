// Owner of the progress record for the whole run. The first manager keeps its object across
// scene loads and publishes itself; a later copy destroys its own object.
//
//   SaveManager::instance->state.tokens += 100;
//   SaveManager::instance->UpdateState();
#pragma once

#include <functional>
#include <string_view>

#include "persistence/SaveState.h"
#include "platform/scene/Component.h"

class SaveManager : public platform::Component {
public:
    static constexpr std::string_view key = "system";

    /// The live manager.
    static inline platform::Ref<SaveManager> instance;

    /// The record in memory; every Load replaces it wholesale.
    SaveState state;

    /// Told each time a write of the record did not land (the game shows a toast).
    std::function<void()> onWriteFailed;

    /// Stores the encrypted record under "system".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save();
    /// The last write did not land: the record in memory holds progress the store does not.
    bool unsaved() const { return unsaved_; }
    /// Reads "system" into a new record; a missing or undecodable entry gives defaults, saved at once.
    void Load();
    /// Save, then Load: how a change is committed. A write that did not land is not read back
    /// over, so the change stays in memory for the next save.
    void UpdateState();
    /// Deletes "system"; the record in memory stays as it is.
    void ResetSave();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool unsaved_ = false;
};
