// Shared values of plug-ins: the page commands from a page in the web
// container and the host's side, on the same files.
#include <algorithm>
#include <string>
#include <thread>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/FileManager.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;

namespace {

// Leaves opening the page to each test, because one of them must change the page's address first.
// The helpers work out file names and contents with the crypto functions directly, so the store's
// format is checked independently of the store class.
class SharedValuesTest : public vmr::testing::VmrContainerTest {
 protected:
  // The one answer as [function, value].
  Json one(const std::string& method, const Json& parameters) {
    page->clearRecorded();
    page->callnative(method, Json::array({"ok", "fail", parameters}));
    waitFor([&] { return !page->recorded().empty(); });
    const Json got = page->recorded();
    // More than one answer returns the whole record, which then fails the caller's comparison
    // instead of hiding the extra answer.
    return got.size() == 1 ? Json::array({got[0][0], got[0][2]}) : got;
  }
  static std::string folder() { return VmrTools::baseFolderPath() + "/SharedSaveAreaForWebView"; }
  // The file name of a plug-in as the store's format gives it.
  static std::string encryptedName(const std::string& plugin) {
    // The "/" characters are still in this name; fileObject replaces them as the store does, and
    // the slash test searches for them.
    return KVInterface_Crypt::Encrypt_TripleDES(KVInterface_Crypt::Encode_md5(plugin).value_or(""), plugin).value_or("");
  }
  static Json fileObject(const std::string& plugin) {
    std::string name = encryptedName(plugin);
    std::replace(name.begin(), name.end(), '/', '_');
    auto text = platform::FileManager::stringWithContentsOfFile(folder() + "/" + name);
    // A missing file and one that does not decrypt both give null, which differs from an empty
    // object.
    if (!text) return nullptr;
    auto plain = KVInterface_Crypt::Decrypt_TripleDES(KVInterface_Crypt::Encode_md5(plugin).value_or(""), *text);
    return plain ? Json::parse(*plain, nullptr, false) : Json();
  }
  static Json hostRead(const std::string& key) {
    // A new store object for each read starts without an error text from before.
    return VmrWebPluginSharedSaveArea::create()->readValueForKey(key).value_or(Json("<none>"));
  }
};

TEST_F(SharedValuesTest, ShortArraysAndWrongOrEmptyParametersAreReported) {
  ASSERT_TRUE(page->open());
  expectRefusedWith1004(eachWith({"setShareData", "getShareData"},
                                 {Json::array({"ok", "fail"}), Json::array({"ok", "fail", "planA_x"}),
                                  Json::array({"ok", "fail", Json::object()}), Json::array({"ok", "fail", Json::array()})}));
  // Any access to the store would have created the folder, so its absence shows that the calls
  // were refused earlier.
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(folder()));
}

TEST_F(SharedValuesTest, PageToHostAndBack) {
  ASSERT_TRUE(page->open());
  EXPECT_EQ(one("setShareData", {{"planA_count", 3}, {"planA_name", "王先生"}}), Json::array({"ok", "Success"}));
  EXPECT_EQ(fileObject("planA"), Json({{"count", 3}, {"name", "王先生"}})) << "one encrypted object per plug-in";
  EXPECT_EQ(hostRead("planA_count"), 3);
  EXPECT_EQ(hostRead("planA_name"), "王先生");

  ASSERT_TRUE(VmrWebPluginSharedSaveArea::create()->storeValue({{"t", 1}}, "planA_token"));
  // The missing key, the number 7 and the unknown plug-in are left out without an error; two
  // values found are enough for the success function.
  EXPECT_EQ(one("getShareData", Json::array({"planA_token", "planA_count", "planA_missing", 7, "planB_x"})),
            Json::array({"ok", R"({"planA_token":{"t":1},"planA_count":3})"}));
  EXPECT_EQ(one("getShareData", Json::array({"planB_x"})), Json::array({"fail", "{}"}));
}

TEST_F(SharedValuesTest, KeysAndTheirFailures) {
  ASSERT_TRUE(page->open());
  // A third piece is ignored; an empty name fails without an error text.
  EXPECT_EQ(one("setShareData", {{"planA_count_old", 1}, {"planA_", 2}, {"_count", 3}}), Json::array({"ok", "Success"}));
  // Only the first entry reached the file, although the call answered "Success" for all three.
  EXPECT_EQ(fileObject("planA"), Json({{"count", 1}}));
  EXPECT_EQ(one("setShareData", {{"nounderscore", 1}, {"planA_ok", 2}}),
            Json::array({"fail", R"(Fail---{"nounderscore":"键值对格式错误"})"}));
  // Entries are stored one by one, so the bad key fails the call but does not undo or prevent the
  // good one.
  EXPECT_EQ(hostRead("planA_ok"), 2);

  auto store = VmrWebPluginSharedSaveArea::create();
  EXPECT_FALSE(store->readValueForKey("nounderscore"));
  EXPECT_EQ(store->currentErrorMsg(), "键值对格式错误");
  // The text must be cleared between the reads: with the old one still set, the missing file of
  // planZ would not put its own text in place.
  store->setCurrentErrorMsg("");
  EXPECT_FALSE(store->readValueForKey("planZ_x"));
  EXPECT_EQ(store->currentErrorMsg(), "该豆子对应共享存储区域内数据为空");
  store->setCurrentErrorMsg("");
  EXPECT_FALSE(store->readValueForKey("planA_none"));
  EXPECT_EQ(store->currentErrorMsg(), "在该豆子对应的存储区域内没有此键值");
}

TEST_F(SharedValuesTest, NamesWhoseFileNameHoldsASlash) {
  ASSERT_TRUE(page->open());
  std::string plugin;
  // Tries plugin0, plugin1 and so on until an encrypted name contains "/", since which names do so
  // depends on the cipher text.
  for (int i = 0; i < 1000 && plugin.empty(); ++i)
    if (encryptedName("plugin" + std::to_string(i)).find('/') != std::string::npos) plugin = "plugin" + std::to_string(i);
  ASSERT_FALSE(plugin.empty());
  EXPECT_EQ(one("setShareData", {{plugin + "_k", "v"}}), Json::array({"ok", "Success"}));
  EXPECT_EQ(one("getShareData", Json::array({plugin + "_k"})), Json::array({"ok", Json({{plugin + "_k", "v"}}).dump()}));
  EXPECT_EQ(fileObject(plugin), Json({{"k", "v"}}));
  auto names = platform::FileManager::contentsOfDirectoryAtPath(folder());
  ASSERT_TRUE(names);
  EXPECT_EQ(names->size(), 1u) << "the file stays in the store's folder";
}

TEST_F(SharedValuesTest, AnUnreadableFileReadsAsEmptyAndIsReplaced) {
  ASSERT_TRUE(page->open());
  ASSERT_TRUE(VmrWebPluginSharedSaveArea::create()->storeValue(1, "planA_a"));
  std::string name = encryptedName("planA");
  std::replace(name.begin(), name.end(), '/', '_');
  // This is valid UTF-8, so it passes the read check and fails only at decrypting or parsing, the
  // path that yields an empty object.
  platform::FileManager::writeAtomically(folder() + "/" + name, "not a ciphertext");
  EXPECT_EQ(one("getShareData", Json::array({"planA_a"})), Json::array({"fail", "{}"}));
  EXPECT_EQ(one("setShareData", {{"planA_b", 2}}), Json::array({"ok", "Success"}));
  // The value stored as "a" is gone: the store began from an empty object and wrote only "b".
  EXPECT_EQ(fileObject("planA"), Json({{"b", 2}}));
}

TEST_F(SharedValuesTest, UntrustedPagesNeitherReadNorWrite) {
  // The address has to change before the page opens, and its plain http is what makes the page
  // untrusted here.
  page->item()->h5BaseUrl = "http://plugins.example.com/harness";
  ASSERT_TRUE(page->open());
  ASSERT_TRUE(VmrWebPluginSharedSaveArea::create()->storeValue("secret", "planA_token"));
  EXPECT_EQ(one("getShareData", Json::array({"planA_token"})), Json::array({"fail", "{}"}));
  // Even the key without "_" gets the write error rather than the format error, so the keys never
  // reached the store.
  EXPECT_EQ(one("setShareData", {{"planA_token", "evil"}, {"nounderscore", 1}}),
            Json::array({"fail", R"(Fail---{"planA_token":"数据写入失败","nounderscore":"数据写入失败"})"}));
  EXPECT_EQ(hostRead("planA_token"), "secret");
}

TEST_F(SharedValuesTest, AHostThreadAndThePageLoseNoValue) {
  constexpr int kEach = 15;
  std::thread hostThread([] {
    // Each store uses its own object, so only the lock shared by all objects keeps the two threads
    // apart. They write different keys to the same file, where an unguarded read and write would
    // drop values.
    for (int i = 0; i < kEach; ++i) VmrWebPluginSharedSaveArea::create()->storeValue(i, "planA_host" + std::to_string(i));
  });
  for (int i = 0; i < kEach; ++i) VmrWebPluginSharedSaveArea::create()->storeValue(i, "planA_page" + std::to_string(i));
  hostThread.join();
  // 15 keys from each side make 30; the join before it ensures that all writes are done.
  EXPECT_EQ(fileObject("planA").size(), 2u * kEach);
}

}  // namespace
