/*
 * Finds the health component for a hit object from the first table row whose tag matches,
 * searching its ancestors only where that row allows it.
 */
#include "gameplay/HitTable.h"

#include <string>

#include "platform/scene/Fatal.h"

using namespace platform;

Damageable* FindHitTarget(const GameObject& hit) {
    for (const HitRow& row : kHitTable) {
        if (!hit.CompareTag(row.tag)) continue;
        Damageable* health = row.onAncestor ? hit.GetComponentInParent<Damageable>() : hit.GetComponent<Damageable>();
        if (!health) Fatal("\"" + hit.name + "\" is tagged \"" + std::string(row.tag) + "\" but carries no health");
        return health;
    }
    return nullptr;
}
