/*
 * Posts a quit and checks that takeQuitRequest hands over its exit code once, with nothing pending
 * before or afterwards.
 */
#include <gtest/gtest.h>

#include "simhost/QuitRequest.h"
#include "kestrel/Platform.h"

namespace kestrel::simhost {
namespace {

TEST(QuitRequestTest, APostedQuitIsTakenOnceWithItsExitCode) {
  EXPECT_EQ(takeQuitRequest(), std::nullopt);
  PostQuitMessage(3);
  EXPECT_EQ(takeQuitRequest(), 3);
  EXPECT_EQ(takeQuitRequest(), std::nullopt);
}

}  // namespace
}  // namespace kestrel::simhost
