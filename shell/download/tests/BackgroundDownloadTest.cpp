#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "shell/download/BackgroundDownload.h"
#include "standin/servers/PausingDownloadServer.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::net::URLSession;
using platform::net::URLSessionDownloadTask;
using platform::net::URLSessionResumeData;

std::string md5(const std::string& bytes) {
  return KVInterface_Crypt::Encode_md5_NSData(platform::Data(bytes.begin(), bytes.end())).value_or("");
}

std::string fileOf(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + (i * 131 + i / 977) % 251);
  return bytes;
}

// What the download delegate heard, every call checked to be on the main thread.
class RecordingDelegate : public platform::net::URLSessionDownloadDelegate {
 public:
  void didFinishDownloadingToURL(URLSession&, URLSessionDownloadTask&, const std::string& location) override {
    onMain &= platform::RunLoop::isMainThread();
    finishedMd5 = md5(platform::FileManager::stringWithContentsOfFile(location).value_or(""));
    finishedLocation = location;
  }
  void didWriteData(URLSession&, URLSessionDownloadTask&, std::int64_t bytesWritten, std::int64_t total,
                    std::int64_t expected) override {
    onMain &= platform::RunLoop::isMainThread();
    written += bytesWritten;
    lastTotal = total;
    lastExpected = expected;
  }
  void didCompleteWithError(URLSession&, URLSessionDownloadTask&,
                            const std::optional<platform::net::NetError>& error) override {
    onMain &= platform::RunLoop::isMainThread();
    completions.push_back(error ? error->code : 0);
  }

  bool onMain = true;
  std::string finishedMd5;
  std::string finishedLocation;
  std::int64_t written = 0;
  std::int64_t lastTotal = 0;
  std::int64_t lastExpected = 0;
  std::vector<int> completions;
};

class BackgroundDownloadTest : public platform::testing::PlatformTest {
 protected:
  static constexpr std::size_t kSize = 600000;

  void SetUp() override {
    PlatformTest::SetUp();
    server = standin::PausingDownloadServer::start();
    ASSERT_TRUE(server);
    version1 = fileOf(kSize, 'a');
    server->setFile(version1, "\"v1\"");
    delegate = std::make_shared<RecordingDelegate>();
    download = BackgroundDownload::create();
    download->setResourcePath(server->url("/slides/deck.ppt"));
    download->setDownloadDelegate(delegate);
  }
  void TearDown() override {
    download.reset();
    if (server) server->stop();
    PlatformTest::TearDown();
  }

  bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 20); }
  bool completed(std::size_t count = 1) {
    return waitFor([&] { return delegate->completions.size() >= count; });
  }
  std::vector<std::string> partialFiles() {
    return platform::FileManager::contentsOfDirectoryAtPath(URLSession::downloadFolder())
        .value_or(std::vector<std::string>{});
  }

  std::unique_ptr<standin::PausingDownloadServer> server;
  std::string version1;
  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<BackgroundDownload> download;
};

TEST_F(BackgroundDownloadTest, BeginAnswersYesOnceStartedAndHandsOverTheFile) {
  EXPECT_FALSE(download->dbqueue());
  ASSERT_TRUE(download->beginDownload());
  ASSERT_TRUE(download->downloadTask());
  EXPECT_EQ(download->downloadTask()->state(), URLSessionDownloadTask::State::Running);
  ASSERT_TRUE(completed());
  EXPECT_EQ(delegate->completions, std::vector<int>{0});
  EXPECT_EQ(delegate->finishedMd5, md5(version1));
  EXPECT_EQ(delegate->written, static_cast<std::int64_t>(kSize));
  EXPECT_EQ(delegate->lastTotal, static_cast<std::int64_t>(kSize));
  EXPECT_EQ(delegate->lastExpected, static_cast<std::int64_t>(kSize));
  EXPECT_TRUE(delegate->onMain);
  // The file went with the call that handed it over.
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(delegate->finishedLocation));
  EXPECT_TRUE(partialFiles().empty());
  // The database queue is opened once, in Documents, with the one session.
  ASSERT_TRUE(download->dbqueue());
  EXPECT_TRUE(platform::FileManager::fileExistsAtPath(platform::sandbox::documents() + "/" +
                                                      BackgroundDownload::kDatabaseFileName));
  auto queue = download->dbqueue();
  auto session = download->defaultSession();
  ASSERT_TRUE(download->beginDownload());
  EXPECT_EQ(download->dbqueue(), queue);
  EXPECT_EQ(download->defaultSession(), session);
  ASSERT_TRUE(completed(2));
}

TEST_F(BackgroundDownloadTest, WithoutATaskSuspendAndCancelsDoNothing) {
  download->suspendDownload();
  download->cancelDownload();
  int answers = 0;
  std::optional<URLSessionResumeData> data = URLSessionResumeData{};
  download->dataByCancelDownload([&](const std::optional<URLSessionResumeData>& d) {
    ++answers;
    data = d;
  });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(data);
  EXPECT_TRUE(delegate->completions.empty());
  EXPECT_FALSE(download->dbqueue());  // nothing was even set up
  EXPECT_TRUE(server->requests().empty());
}

// A download stopped halfway, then continued: the bytes kept are continued
// (206) while the server still has that file, and the file starts over (200)
// once it changed. Either way the finished file is the server's, whole.
TEST_F(BackgroundDownloadTest, StoppedHalfwayAndContinuedEndsWithTheServersFile) {
  struct Case {
    const char* name;
    bool withResumeData;  // else suspended and resumed
    bool fileChanged;
  } cases[] = {
      {"resume data, unchanged", true, false},
      {"resume data, changed on the server", true, true},
      {"suspended, unchanged", false, false},
      {"suspended, changed on the server", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->setFile(version1, "\"v1\"");
    delegate = std::make_shared<RecordingDelegate>();
    download->setDownloadDelegate(delegate);
    const std::size_t before = server->requests().size();
    server->pauseNextAfter(kSize / 2);
    ASSERT_TRUE(download->beginDownload());
    ASSERT_TRUE(waitFor([&] { return delegate->lastTotal == static_cast<std::int64_t>(kSize / 2); }));

    const std::string version2 = fileOf(kSize + 1000, 'k');
    if (c.withResumeData) {
      std::optional<URLSessionResumeData> data;
      bool answered = false;
      download->dataByCancelDownload([&](const std::optional<URLSessionResumeData>& d) {
        answered = true;
        data = d;
      });
      ASSERT_TRUE(waitFor([&] { return answered; }));
      ASSERT_TRUE(data);
      EXPECT_EQ(data->url, server->url("/slides/deck.ppt"));
      EXPECT_EQ(data->bytes, static_cast<std::int64_t>(kSize / 2));
      EXPECT_EQ(data->validator, "\"v1\"");
      ASSERT_TRUE(completed());
      EXPECT_EQ(delegate->completions.back(), platform::net::errc::kCancelled);
      if (c.fileChanged) server->setFile(version2, "\"v2\"");
      download->resumeDownload(*data);
    } else {
      download->suspendDownload();
      EXPECT_EQ(download->downloadTask()->state(), URLSessionDownloadTask::State::Suspended);
      if (c.fileChanged) server->setFile(version2, "\"v2\"");
      download->downloadTask()->resume();
    }
    const std::size_t ends = delegate->completions.size() + 1;
    ASSERT_TRUE(completed(ends));
    EXPECT_EQ(delegate->completions.back(), 0);
    EXPECT_EQ(delegate->finishedMd5, md5(c.fileChanged ? version2 : version1));

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests.back().range, "bytes=" + std::to_string(kSize / 2) + "-");
    EXPECT_EQ(requests.back().ifRange, "\"v1\"");
    EXPECT_EQ(requests.back().status, c.fileChanged ? 200 : 206);
    EXPECT_TRUE(partialFiles().empty());
    EXPECT_TRUE(delegate->onMain);
  }
}

TEST_F(BackgroundDownloadTest, CancelEndsTheTaskAndRemovesItsBytes) {
  server->pauseNextAfter(kSize / 3);
  ASSERT_TRUE(download->beginDownload());
  ASSERT_TRUE(waitFor([&] { return delegate->lastTotal > 0; }));
  EXPECT_FALSE(partialFiles().empty());
  download->cancelDownload();
  ASSERT_TRUE(completed());
  EXPECT_EQ(delegate->completions, std::vector<int>{platform::net::errc::kCancelled});
  EXPECT_TRUE(delegate->finishedMd5.empty());
  EXPECT_TRUE(partialFiles().empty());
  // A second cancel and a resume-data cancel of the ended task change nothing.
  download->cancelDownload();
  std::optional<URLSessionResumeData> data = URLSessionResumeData{};
  download->dataByCancelDownload([&](const std::optional<URLSessionResumeData>& d) { data = d; });
  ASSERT_TRUE(waitFor([&] { return !data.has_value(); }));
  EXPECT_EQ(delegate->completions.size(), 1u);
}

// Resume data names a file of the session's folder: a name that leads out of
// it is not followed, and the download starts afresh.
TEST_F(BackgroundDownloadTest, ResumeDataLeadingOutOfTheFolderStartsAfresh) {
  const std::string outside = platform::sandbox::documents() + "/keep.txt";
  ASSERT_TRUE(platform::FileManager::writeAtomically(outside, std::string("do not touch")));
  download->resumeDownload(URLSessionResumeData{server->url("/deck.ppt"), "../../Documents/keep.txt", "\"v1\"", 12});
  ASSERT_TRUE(completed());
  EXPECT_EQ(delegate->finishedMd5, md5(version1));
  EXPECT_EQ(server->requests().back().range, "");
  EXPECT_EQ(platform::FileManager::stringWithContentsOfFile(outside).value_or(""), "do not touch");
}

TEST_F(BackgroundDownloadTest, AnObjectThatGoesEndsItsTaskWithoutAnotherCall) {
  server->pauseNextAfter(kSize / 4);
  ASSERT_TRUE(download->beginDownload());
  ASSERT_TRUE(waitFor([&] { return delegate->lastTotal > 0; }));
  download.reset();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(delegate->completions.empty());
  EXPECT_TRUE(partialFiles().empty());
  EXPECT_EQ(delegate.use_count(), 1);  // the session let it go
}

}  // namespace
