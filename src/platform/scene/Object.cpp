/*
 * Numbers each object from a counter that only rises, and clears its shared liveness flag on
 * destruction.
 */
#include "platform/scene/Object.h"

namespace platform {
namespace {
std::int64_t nextInstanceId = 1;
}

Object::Object() : liveness_(std::make_shared<detail::Liveness>()), id_(nextInstanceId++) {}

Object::~Object() { liveness_->alive = false; }

}  // namespace platform
