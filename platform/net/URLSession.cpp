/*
 * Creates download tasks, keeps them alive while they run and ends them together. Each download
 * call settles on a partial file in the session's folder and goes through makeTask, which numbers
 * the task and stores it in tasks_; taskEnded takes it out again. Invalidation is final: it
 * abandons the stored tasks, and later download calls return null.
 */
#include "platform/net/URLSession.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SafePath.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/DownloadValidator.h"

namespace platform::net {

std::shared_ptr<URLSession> URLSession::sessionWithDelegate(std::shared_ptr<URLSessionDownloadDelegate> delegate) {
  std::shared_ptr<URLSession> session(new URLSession());
  session->delegate_ = std::move(delegate);
  session->client_ = HTTPClient::create();
  // An error page is not the file asked for.
  session->client_->setValidatesStatusCode(true);
  return session;
}

// Does nothing further when the session was already invalidated by hand.
URLSession::~URLSession() { invalidateAndCancel(); }

std::string URLSession::downloadFolder() {
  const std::string folder = sandbox::tmp() + "/" + kDownloadFolderName;
  FileManager::createDirectoryAtPath(folder);
  return folder;
}

std::shared_ptr<URLSessionDownloadTask> URLSession::makeTask(const URLRequest& request,
                                                              const std::string& partialPath) {
  if (invalidated_) return nullptr;
  // The task gets only a weak reference to the session. The session owns its tasks, so a strong
  // one would form a cycle and keep both alive.
  auto task =
      std::make_shared<URLSessionDownloadTask>(weak_from_this(), nextIdentifier_++, request, partialPath);
  tasks_.push_back(task);
  return task;
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithURL(const std::string& url) {
  return downloadTaskWithRequest(URLRequest(url));
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithRequest(const URLRequest& request) {
  // A new UUID in each name keeps tasks from writing to the same partial file.
  const std::string path = downloadFolder() + "/CFNetworkDownload_" + DeviceProfile::makeUuid() + ".tmp";
  return makeTask(request, path);
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithResumeData(
    const URLSessionResumeData& resumeData) {
  auto path = safepath::join(downloadFolder(), resumeData.partialFileName);
  if (!path || !safepath::isSafeName(resumeData.partialFileName)) return downloadTaskWithURL(resumeData.url);
  // The validator travels with the data: the bytes are continued only while
  // the server still has the file they came from.
  if (resumeData.validator.empty() || !download::writeValidator(*path, resumeData.validator))
    download::removeValidator(*path);
  return makeTask(URLRequest(resumeData.url), *path);
}

void URLSession::invalidateAndCancel() {
  if (invalidated_) return;
  // Set before the tasks are abandoned, so a nested call returns at once and makeTask refuses new
  // tasks.
  invalidated_ = true;
  // Moved to a local vector so that a taskEnded call during the loop changes tasks_ and not the
  // list being walked.
  auto tasks = std::move(tasks_);
  for (auto& task : tasks) task->abandon();
  client_->cancelAllOperations();
  delegate_.reset();
}

void URLSession::taskEnded(const URLSessionDownloadTask* task) {
  // Matches by address, and an unknown task changes nothing. This may drop the last reference, so
  // the pointer may be invalid afterwards.
  std::erase_if(tasks_, [task](const std::shared_ptr<URLSessionDownloadTask>& t) { return t.get() == task; });
}

}  // namespace platform::net
