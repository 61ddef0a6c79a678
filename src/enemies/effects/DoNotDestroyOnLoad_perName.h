// DoNotDestroyOnLoad_perName: keeps one object per name alive across scene loads; a later copy
// of a kept name destroys itself as it is created.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

class DoNotDestroyOnLoad_perName : public platform::Component {
public:
    /// Names of the objects already kept, for the whole run of the app; never emptied.
    static inline std::vector<std::string> list;

    void Awake() override;
    /// The name is registered only here, so two copies in the first scene both survive it.
    void Start() override;
};
