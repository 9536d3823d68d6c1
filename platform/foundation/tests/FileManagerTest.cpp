#include "platform/foundation/FileManager.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

using FM = FileManager;

class FileManagerTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    dir_ = sandboxRoot() + "/files";
    ASSERT_TRUE(FM::createDirectoryAtPath(dir_));
  }
  std::string at(const std::string& relative) const { return dir_ + "/" + relative; }
  void write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(FM::writeAtomically(at(relative), text)) << relative;
  }
  std::string read(const std::string& relative) { return FM::stringWithContentsOfFile(at(relative)).value_or("<none>"); }

  std::string dir_;
};

TEST_F(FileManagerTest, MoveNeverReplacesWhatIsAtTheDestination) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    FileErrorCode expected;
  };
  const Case cases[] = {
      {"file onto a file", "a.txt", "b.txt", FileErrorCode::FileExists},
      {"file onto a folder", "a.txt", "folder", FileErrorCode::FileExists},
      {"folder onto a folder", "tree", "folder", FileErrorCode::FileExists},
      {"missing source", "missing.txt", "new.txt", FileErrorCode::NoSuchFile},
      {"into a missing folder", "a.txt", "nowhere/a.txt", FileErrorCode::NoSuchFile},
      {"folder into itself", "tree", "tree/inner/moved", FileErrorCode::InvalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("a.txt", "A");
    write("b.txt", "B");
    ASSERT_TRUE(FM::createDirectoryAtPath(at("folder")));
    ASSERT_TRUE(FM::createDirectoryAtPath(at("tree/inner")));
    FileStatus st = FM::moveItemAtPath(at(c.from), at(c.to));
    EXPECT_FALSE(st.ok);
    EXPECT_EQ(st.code, c.expected) << st.message;
    EXPECT_FALSE(st.message.empty());
    EXPECT_EQ(read("a.txt"), "A");
    EXPECT_EQ(read("b.txt"), "B");
    EXPECT_TRUE(FM::isDirectoryAtPath(at("tree/inner")));
  }

  ASSERT_TRUE(FM::moveItemAtPath(at("a.txt"), at("folder/a.txt")));
  EXPECT_FALSE(FM::fileExistsAtPath(at("a.txt")));
  EXPECT_EQ(read("folder/a.txt"), "A");
  ASSERT_TRUE(FM::moveItemAtPath(at("tree"), at("folder/tree")));
  EXPECT_TRUE(FM::isDirectoryAtPath(at("folder/tree/inner")));
}

TEST_F(FileManagerTest, CopyCopiesTreesAndRefusesTakenDestinations) {
  ASSERT_TRUE(FM::createDirectoryAtPath(at("src/sub/deeper")));
  write("src/one.txt", "1");
  write("src/sub/two.txt", "22");
  write("taken.txt", "mine");

  ASSERT_TRUE(FM::copyItemAtPath(at("src"), at("copy")));
  EXPECT_EQ(*FM::subpathsOfDirectoryAtPath(at("copy")),
            (std::vector<std::string>{"one.txt", "sub", "sub/deeper", "sub/two.txt"}));
  EXPECT_EQ(read("src/sub/two.txt"), "22");  // the original stays

  ASSERT_TRUE(FM::copyItemAtPath(at("src/one.txt"), at("one-copy.txt")));
  EXPECT_EQ(read("one-copy.txt"), "1");

  EXPECT_EQ(FM::copyItemAtPath(at("src/one.txt"), at("taken.txt")).code, FileErrorCode::FileExists);
  EXPECT_EQ(read("taken.txt"), "mine");
  EXPECT_EQ(FM::copyItemAtPath(at("src"), at("copy")).code, FileErrorCode::FileExists);
  EXPECT_EQ(FM::copyItemAtPath(at("src"), at("src/sub/again")).code, FileErrorCode::InvalidArgument);
  EXPECT_FALSE(FM::fileExistsAtPath(at("src/sub/again")));
  EXPECT_EQ(FM::copyItemAtPath(at("missing"), at("x")).code, FileErrorCode::NoSuchFile);
}

TEST_F(FileManagerTest, FoldersAreMadeListedMeasuredAndRemoved) {
  // With intermediates an existing folder is fine; without, it is not; a file in the way never is.
  ASSERT_TRUE(FM::createDirectoryAtPath(at("a/b/c"), true));
  EXPECT_TRUE(FM::createDirectoryAtPath(at("a/b/c"), true));
  EXPECT_EQ(FM::createDirectoryAtPath(at("a/b/c"), false).code, FileErrorCode::FileExists);
  EXPECT_EQ(FM::createDirectoryAtPath(at("x/y"), false).code, FileErrorCode::NoSuchFile);
  write("a/file", "12345");
  EXPECT_EQ(FM::createDirectoryAtPath(at("a/file"), true).code, FileErrorCode::FileExists);
  write("a/b/c/more", "123");

  EXPECT_EQ(*FM::contentsOfDirectoryAtPath(at("a")), (std::vector<std::string>{"b", "file"}));
  EXPECT_EQ(*FM::subpathsOfDirectoryAtPath(at("a")),
            (std::vector<std::string>{"b", "b/c", "b/c/more", "file"}));
  FileStatus error;
  EXPECT_FALSE(FM::contentsOfDirectoryAtPath(at("a/file"), &error));
  EXPECT_EQ(error.code, FileErrorCode::NotDirectory);
  EXPECT_FALSE(FM::contentsOfDirectoryAtPath(at("none"), &error));
  EXPECT_EQ(error.code, FileErrorCode::NoSuchFile);

  EXPECT_EQ(*FM::fileSizeAtPath(at("a/file")), 5u);
  EXPECT_FALSE(FM::fileSizeAtPath(at("a")).has_value());
  EXPECT_EQ(*FM::folderSizeAtPath(at("a")), 8u);
  EXPECT_EQ(*FM::folderSizeAtPath(at("a/file")), 5u);

  ASSERT_TRUE(FM::removeItemAtPath(at("a")));
  EXPECT_FALSE(FM::fileExistsAtPath(at("a")));
  EXPECT_EQ(FM::removeItemAtPath(at("a")).code, FileErrorCode::NoSuchFile);
}

TEST_F(FileManagerTest, AttributesAndTheBackupFlag) {
  write("cache.db", "abc");
  ASSERT_TRUE(FM::setModificationDate(at("cache.db"), 1700000000.5));
  auto attrs = FM::attributesOfItemAtPath(at("cache.db"));
  ASSERT_TRUE(attrs);
  EXPECT_EQ(attrs->size, 3u);
  EXPECT_NEAR(attrs->modificationDate, 1700000000.5, 1e-3);
  EXPECT_FALSE(attrs->isDirectory);
  EXPECT_FALSE(attrs->excludedFromBackup);
  EXPECT_TRUE(FM::attributesOfItemAtPath(dir_)->isDirectory);
  EXPECT_FALSE(FM::attributesOfItemAtPath(at("none")).has_value());

  ASSERT_TRUE(FM::setExcludedFromBackup(dir_, true));
  EXPECT_TRUE(FM::isExcludedFromBackup(dir_));
  EXPECT_TRUE(FM::attributesOfItemAtPath(dir_)->excludedFromBackup);
  EXPECT_FALSE(FM::isExcludedFromBackup(at("cache.db")));  // not inherited
  ASSERT_TRUE(FM::setExcludedFromBackup(dir_, false));
  EXPECT_FALSE(FM::isExcludedFromBackup(dir_));
  EXPECT_EQ(FM::setExcludedFromBackup(at("none"), true).code, FileErrorCode::NoSuchFile);
  EXPECT_EQ(FM::setExcludedFromBackup("", true).code, FileErrorCode::InvalidArgument);
}

TEST_F(FileManagerTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  write("config.json", "old content");
  // A reader that opened the file before the write keeps seeing the old file whole.
  std::ifstream reader(at("config.json"));
  write("config.json", "new");
  std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, "old content");
  EXPECT_EQ(read("config.json"), "new");
  EXPECT_EQ(*FM::contentsOfDirectoryAtPath(dir_), std::vector<std::string>{"config.json"});

  // Owner-only files are owner-only from their first byte.
  ASSERT_TRUE(FM::writeAtomically(at("secret"), Data{1, 2, 3}, 0600));
  struct stat st;
  ASSERT_EQ(::stat(at("secret").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(*FM::contentsAtPath(at("secret")), (Data{1, 2, 3}));

  // No folder: a failure, and nothing made.
  FileStatus missing = FM::writeAtomically(at("no/such/folder.txt"), std::string("x"));
  EXPECT_EQ(missing.code, FileErrorCode::NoSuchFile);
  EXPECT_FALSE(FM::fileExistsAtPath(at("no")));
  FileStatus onFolder = FM::writeAtomically(dir_, std::string("x"));
  EXPECT_EQ(onFolder.code, FileErrorCode::IsDirectory);
}

}  // namespace
}  // namespace platform
