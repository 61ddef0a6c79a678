// A marker some scenes carry beside the ad adapters; it has no fields and no behaviour.
#pragma once

#include "platform/scene/Component.h"

class MSAds : public platform::Component {};
