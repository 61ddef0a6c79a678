// Expectations on vectors to within float rounding.
#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace zentara::test {

inline void ExpectNear(platform::Vector3 actual, platform::Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << actual;
    EXPECT_NEAR(actual.y, expected.y, eps) << actual;
    EXPECT_NEAR(actual.z, expected.z, eps) << actual;
}

}  // namespace zentara::test
