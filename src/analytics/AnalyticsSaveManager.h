// Owner of the analytics record for the whole run; the first copy keeps its object across
// scene loads and publishes itself, a later one destroys its own object.
#pragma once

#include <string_view>

#include "analytics/AnalyticsSaveState.h"
#include "platform/scene/Component.h"

namespace Quorin::Analytics {

class SaveManager : public platform::Component {
public:
    static constexpr std::string_view key = "analyticssystem";

    /// The live store.
    static inline platform::Ref<SaveManager> instance;

    /// The record in memory; every Load replaces it wholesale.
    SaveState state;

    /// Stores the encrypted record under "analyticssystem".
    /// False when the store refused the write; the record in memory is then all there is.
    bool Save();
    /// Reads the record back; a missing or undecodable entry gives a new record, saved at once.
    void Load();
    /// Save, then Load: how every change is committed. A write that did not land is not read
    /// back over, so the change stays in memory for the next save.
    void UpdateState();
    /// Deletes the entry; the record in memory stays as it is.
    void Reset();

    void Awake() override;
    void Start() override;
};

}  // namespace Quorin::Analytics
