/*
 * Checks that a ReadAccessLoader made for one folder allows file URLs only inside it, leaves an
 * http URL alone, and answers a refused synchronous load with its own error code.
 */
#include <gtest/gtest.h>

#include "platform/web/loading/ReadAccessLoader.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

class ReadAccessLoaderTest : public platform::testing::PlatformTest {};

TEST_F(ReadAccessLoaderTest, FilesOnlyInsideTheFolder) {
  ReadAccessLoader loader(ResourceLoader::shared(), "/data/page/");
  // The folder itself and a sibling sharing its first letters are refused; %2E%2E counts as "..",
  // so both spellings lead to /data/secret.txt, outside.
  struct Case {
    const char* url;
    bool may;
  } cases[] = {
      {"file:///data/page/index.html", true},   {"file:///data/page/img/a.png", true},
      {"file:///data/page", false},             {"file:///data/pages/x.html", false},
      {"file:///data/page/../secret.txt", false}, {"file:///data/page/%2E%2E/secret.txt", false},
      {"file:///etc/passwd", false},            {"http://127.0.0.1/x.html", true},
  };
  for (const auto& c : cases) EXPECT_EQ(loader.mayRead(c.url), c.may) << c.url;
  auto result = loader.loadSynchronously(net::URLRequest("file:///etc/passwd"));
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->code, ReadAccessLoader::kNoPermissionsToReadFile);
}

}  // namespace
}  // namespace platform::web
