/*
 * Converts the view settings to and from XML through the field list of their own SaveState type.
 */
#include "persistence/XRSaveHelper.h"

#include "platform/codec/XmlRecord.h"

namespace Quorin::XR {

std::string SaveHelper::Serialize(const SaveState& state) { return platform::WriteXmlRecord(state); }

std::optional<SaveState> SaveHelper::Deserialize(std::string_view text, std::string* why) {
    return platform::ReadXmlRecord<SaveState>(text, why);
}

}  // namespace Quorin::XR
