/*
 * Pins down which values each setter leaves alone and which URLs pass the upload check. Both tests
 * work on the shared instance, and the first expects it unset, so it relies on state from other
 * tests having been dropped.
 */
#include <gtest/gtest.h>

#include "face-check/settings/JQFaceSetting.h"
#include "testing/support/PlatformTest.h"

namespace {

class JQFaceSettingTest : public platform::testing::PlatformTest {};

TEST_F(JQFaceSettingTest, TheDictionaryAndTheEnvironmentSetterEachChangeOnlyTheirOwnValues) {
  auto s = JQFaceSetting::share();
  EXPECT_EQ(s, JQFaceSetting::share());
  EXPECT_EQ(s->environment(), 0);
  EXPECT_FALSE(s->url());
  s->setEnvironmentWithDict({{"environment", "JQEnvironment_Prd"}, {"url", "https://face.example/u"}});
  EXPECT_EQ(s->environment(), 1);
  EXPECT_EQ(s->url(), "https://face.example/u");
  // No "environment" key here: 1 survives from the first dictionary while the address is replaced.
  s->setEnvironmentWithDict({{"url", "https://face.example/v"}});
  EXPECT_EQ(s->environment(), 1);
  EXPECT_EQ(s->url(), "https://face.example/v");
  s->setEnvironment(2, "uuid-1", "key-1", "sys-1");
  EXPECT_EQ(s->environment(), 2);
  EXPECT_EQ(s->url(), "https://face.example/v");
  EXPECT_EQ(s->uuid(), "uuid-1");
  EXPECT_EQ(s->appKey(), "key-1");
  EXPECT_EQ(s->subSystemId(), "sys-1");
  // An unknown name keeps the 2 set above, but this dictionary has no "url", so the address is
  // gone.
  s->setEnvironmentWithDict({{"environment", "JQEnvironment_Dev"}});
  EXPECT_EQ(s->environment(), 2);
  EXPECT_FALSE(s->url());
}

TEST_F(JQFaceSettingTest, UploadsGoOnlyToHttpsOnTheServicesOwnHosts) {
  auto s = JQFaceSetting::share();
  s->setEnvironmentWithDict({{"url", "https://face.example/api/check"}});
  s->setServiceHosts({"upload.example.cn"});
  const std::pair<const char*, bool> urls[] = {
      {"https://face.example/upload", true},     {"https://FACE.Example/upload", true},
      {"HTTPS://upload.example.cn/x", true},     {"http://face.example/upload", false},
      {"https://other.example/upload", false},   {"https://evil-face.example/upload", false},
      {"https://face.example.evil.net/", false}, {"https://user@evil.net/face.example", false},
      {"face.example/upload", false},            {"", false},
  };
  for (const auto& [url, allowed] : urls) EXPECT_EQ(s->isAllowedUploadURL(url), allowed) << url;
}

}  // namespace
