#include "platform_host/scene_host.h"

#include "support/host/host_driver.h"

#include <gtest/gtest.h>

TEST(SceneHost, RootTakesTheHostsSize) {
  zbtest::THostDriver driver(320, 200);
  EXPECT_EQ(driver.Root().Width(), 320);
  EXPECT_EQ(driver.Root().Height(), 200);
}
