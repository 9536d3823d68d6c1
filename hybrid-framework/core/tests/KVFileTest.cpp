/*
 * Checks KVFile's directory creation and lookup on real directories below the sandbox root,
 * confirming successes with stat and covering blocked, empty and overlong paths.
 */
#include "hybrid-framework/core/base/KVFile.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "testing/support/PlatformTest.h"

namespace _jq_kv {
namespace {

class KVFileTest : public platform::testing::PlatformTest {
 protected:
  // The relative part is appended as it stands, so it must begin with a slash.
  KVString path(const std::string& relative) const { return KVString::FromUtf8(sandboxRoot() + relative); }
  // Asks the system directly instead of KVFile, so both must agree; a failed stat counts as no
  // directory.
  bool isDirectory(const std::string& relative) const {
    struct stat st;
    return ::stat((sandboxRoot() + relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
};

TEST_F(KVFileTest, CreatesEveryMissingParent) {
  EXPECT_EQ(KVFile::IsDirectoryExist(path("/a")), 0);
  EXPECT_EQ(KVFile::CreateDirectory(path("/a/b/c")), 1);
  EXPECT_TRUE(isDirectory("/a") && isDirectory("/a/b") && isDirectory("/a/b/c"));
  EXPECT_EQ(KVFile::CreateDirectory(path("/a/b/c/")), 1);  // already there
  EXPECT_EQ(KVFile::IsDirectoryExist(path("/a/b")), 1);
  EXPECT_EQ(KVFile::CreateDirectory(path("/数据/库")), 1);  // UTF-8 on disk
  EXPECT_TRUE(isDirectory("/数据/库"));
}

TEST_F(KVFileTest, RefusesWhatItCannotMake) {
  // The temporary stream closes at the end of the statement, so the file exists before KVFile
  // meets it.
  std::ofstream(sandboxRoot() + "/plain") << "x";
  EXPECT_EQ(KVFile::CreateDirectory(path("/plain/sub")), 0);  // a file in the way
  EXPECT_EQ(KVFile::CreateDirectory(path("/plain")), 0);
  EXPECT_EQ(KVFile::IsDirectoryExist(path("/plain")), 0);
  EXPECT_EQ(KVFile::CreateDirectory(KVString()), 0);
  // One name of 600 characters, past the 255 bytes that common file systems allow.
  std::string longPath = sandboxRoot() + "/" + std::string(600, 'x');
  EXPECT_EQ(KVFile::CreateDirectory(KVString::FromUtf8(longPath)), 0);
  EXPECT_EQ(KVFile::IsDirectoryExist(KVString::FromUtf8(longPath)), 0);
}

}  // namespace
}  // namespace _jq_kv
