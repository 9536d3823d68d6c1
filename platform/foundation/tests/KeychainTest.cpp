/*
 * Exercises the keychain through its static calls and then looks at the two files behind it, one
 * holding the items and one holding the key. The key in use is either the one in the key file or
 * one supplied through setKey, and an empty argument to setKey goes back to the file. That setting
 * outlasts the call, so within a test the order of setKey, writes and reads decides whether an
 * item can be decoded.
 */
#include "platform/foundation/Keychain.h"

#include <algorithm>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Sandbox.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

using Status = Keychain::Status;

class KeychainTest : public testing::PlatformTest {
 protected:
  // Yields 0 when stat fails, so a missing file fails the comparisons with 0600 and 0700 instead
  // of slipping through.
  static unsigned mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  // Compares raw bytes, so zero bytes in the file do not end the search early.
  static bool contains(const Data& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
  }
  // Writes two lower-case digits per byte, high half first: "i" is 0x69 and becomes "69". The
  // unsigned loop variable keeps bytes above 127 from giving a negative index.
  static std::string hex(const std::string& text) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
      out.push_back(d[c >> 4]);
      out.push_back(d[c & 15]);
    }
    return out;
  }
};

TEST_F(KeychainTest, ItemsAreSetReadReplacedListedAndDeleted) {
  EXPECT_EQ(Keychain::setString("velmora", "SSTarvikImeiIdentify", "imei-1"), Status::Success);
  EXPECT_EQ(Keychain::setString("velmora", "other", "x"), Status::Success);
  EXPECT_EQ(Keychain::set("push", "token", Data{0, 1, 2}), Status::Success);
  // Writing the same service and account again replaces the value; the account list below names it
  // once.
  EXPECT_EQ(Keychain::setString("velmora", "SSTarvikImeiIdentify", "imei-2"), Status::Success);

  EXPECT_EQ(Keychain::getString("velmora", "SSTarvikImeiIdentify"), "imei-2");
  EXPECT_EQ(Keychain::get("push", "token"), (Data{0, 1, 2}));
  EXPECT_EQ(Keychain::accounts("velmora"), (std::vector<std::string>{"SSTarvikImeiIdentify", "other"}));
  EXPECT_TRUE(Keychain::accounts("nobody").empty());

  Status st = Status::Success;
  // An empty result alone does not say why, so the status is handed back too. It starts as Success
  // so that the check proves the call wrote it.
  EXPECT_FALSE(Keychain::get("velmora", "missing", &st));
  EXPECT_EQ(st, Status::ItemNotFound);
  EXPECT_EQ(Keychain::deleteItem("velmora", "other"), Status::Success);
  EXPECT_EQ(Keychain::deleteItem("velmora", "other"), Status::ItemNotFound);
  EXPECT_EQ(Keychain::accounts("velmora"), std::vector<std::string>{"SSTarvikImeiIdentify"});
  EXPECT_EQ(Keychain::setString("", "a", "x"), Status::BadParameter);
  EXPECT_EQ(Keychain::setString("s", "", "x"), Status::BadParameter);
}

TEST_F(KeychainTest, ItemsOutliveTheApplicationsDataInOwnerOnlyFiles) {
  ASSERT_EQ(Keychain::setString("velmora", "id", "kept"), Status::Success);
  // Searching backwards from position 0 can match only at the very start, so npos means the path
  // does not begin with the home folder. The added slash keeps a sibling folder with a longer name
  // from counting as inside.
  EXPECT_EQ(Keychain::itemsFilePath().rfind(sandbox::home() + "/", 0), std::string::npos);
  EXPECT_EQ(mode(Keychain::itemsFilePath()), 0600u);
  EXPECT_EQ(mode(Keychain::keyFilePath()), 0600u);
  EXPECT_EQ(mode(sandbox::keychainFolder()), 0700u);

  // The application's data go (its whole home folder); the item stays.
  ASSERT_TRUE(FileManager::removeItemAtPath(sandbox::home()));
  EXPECT_EQ(Keychain::getString("velmora", "id"), "kept");
}

TEST_F(KeychainTest, ItemsAreUnreadableWithoutTheKey) {
  const std::string service = "velmora-service", account = "agent-account", secret = "ticket-8d1f93";
  ASSERT_EQ(Keychain::setString(service, account, secret), Status::Success);

  auto file = FileManager::contentsAtPath(Keychain::itemsFilePath());
  ASSERT_TRUE(file);
  for (const auto& text : {service, account, secret}) {
    EXPECT_FALSE(contains(*file, text)) << text;
    // Text stored as hex digits would pass the plain search, so that form is looked for too.
    EXPECT_FALSE(contains(*file, hex(text))) << text;
  }

  // A wrong key reads nothing, says why, and writes nothing over the items.
  ASSERT_TRUE(Keychain::setKey(Data(32, 7)));
  Status st = Status::Success;
  EXPECT_FALSE(Keychain::getString(service, account, &st));
  EXPECT_EQ(st, Status::DecodeFailed);
  EXPECT_TRUE(Keychain::accounts(service, &st).empty());
  EXPECT_EQ(st, Status::DecodeFailed);
  // A write under the wrong key must fail as well and leave the file byte for byte as it was, or
  // the existing items would be lost to the right key.
  EXPECT_EQ(Keychain::setString(service, "new", "x"), Status::DecodeFailed);
  EXPECT_EQ(FileManager::contentsAtPath(Keychain::itemsFilePath()), file);

  // Back to the key file: everything is there.
  ASSERT_TRUE(Keychain::setKey({}));
  EXPECT_EQ(Keychain::getString(service, account), secret);

  // A damaged file, or a lost key file, fails the same clear way.
  Data damaged = *file;
  // Flips one bit and keeps the length, so the damage has to be noticed from the content.
  damaged[damaged.size() - 1] ^= 1;
  ASSERT_TRUE(FileManager::writeAtomically(Keychain::itemsFilePath(), damaged, 0600));
  EXPECT_FALSE(Keychain::getString(service, account, &st));
  EXPECT_EQ(st, Status::DecodeFailed);
  ASSERT_TRUE(FileManager::writeAtomically(Keychain::itemsFilePath(), *file, 0600));
  ASSERT_TRUE(FileManager::removeItemAtPath(Keychain::keyFilePath()));
  EXPECT_FALSE(Keychain::getString(service, account, &st));
  EXPECT_EQ(st, Status::DecodeFailed);
  // With items present and their key gone, a write may not create a new key, because that key
  // could not open the items already there.
  EXPECT_EQ(Keychain::setString(service, account, "y"), Status::DecodeFailed);
  EXPECT_FALSE(FileManager::fileExistsAtPath(Keychain::keyFilePath()));

  // The way out starts afresh.
  EXPECT_EQ(Keychain::removeAllItems(), Status::Success);
  EXPECT_EQ(Keychain::setString(service, account, "fresh"), Status::Success);
  EXPECT_EQ(Keychain::getString(service, account), "fresh");
}

TEST_F(KeychainTest, ASuppliedKeyReplacesTheKeyFile) {
  EXPECT_FALSE(Keychain::setKey(Data(16, 1)));  // AES-256 takes 32 bytes
  Data key(32);
  // The values run 3, 10, 17 up to 31 * 7 + 3 = 220, so all 32 bytes differ and none wraps past
  // 255.
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 3);
  ASSERT_TRUE(Keychain::setKey(key));
  ASSERT_EQ(Keychain::setString("s", "a", "v"), Status::Success);
  EXPECT_FALSE(FileManager::fileExistsAtPath(Keychain::keyFilePath()));
  EXPECT_EQ(Keychain::getString("s", "a"), "v");

  // Without the setting (the process start-over drops it) the items cannot be read.
  Keychain::setKey({});
  // The items file still exists but no key file was written, so the status is DecodeFailed and not
  // ItemNotFound.
  Status st = Status::Success;
  EXPECT_FALSE(Keychain::getString("s", "a", &st));
  EXPECT_EQ(st, Status::DecodeFailed);
}

}  // namespace
}  // namespace platform
