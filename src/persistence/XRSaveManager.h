// Owner of the view settings record for the whole run, with the same singleton rule as
// SaveManager. Before its first frame it keeps the screen awake and asks for 60 frames a second.
#pragma once

#include <string_view>

#include "persistence/XRSaveState.h"
#include "platform/scene/Component.h"

namespace Quorin::XR {

class SaveManager : public platform::Component {
public:
    static constexpr std::string_view key = "xr";

    /// The live manager.
    static inline platform::Ref<SaveManager> Instance;

    SaveState state;

    /// Stores the record as plain XML under "xr".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save();
    /// Reads "xr" into a new record; a missing or undecodable entry gives defaults, saved at once.
    void Load();
    /// Save, then Load (not after a write that did not land).
    void UpdateStats();
    /// Deletes "xr"; the record in memory stays as it is.
    void ResetSave();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Quorin::XR
