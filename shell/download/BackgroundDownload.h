#pragma once
// The shell's wrapper around a download task: a screen sets the address and
// a download delegate, starts the download, and may suspend it, cancel it,
// cancel it keeping resume data, or continue it from resume data. The
// delegate hears of progress, the finished file and errors on the main queue
// (platform::net::URLSessionDownloadDelegate).
//
// Deviations from the design it comes from: one URL session per object,
// made at the first defaultSession() and ended when the object goes (not a
// new session at every begin and resume, which were never ended); the
// database queue is opened once per object with that session, not at every
// defaultSession(). The session's delegate is this object's downloadDelegate
// at the time of each call, so a delegate set later is heard too.
//
// dataByCancelDownload hands the resume data to its handler once the task has
// stopped (no data when nothing had arrived, or when there is no task); the
// data goes back in through resumeDownload.
//
// Each begin or resume makes a new task and replaces downloadTask; an earlier
// task goes on until it ends. When the object goes, its task is cancelled
// without another delegate call.
//
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"
#include "platform/net/URLSession.h"

class BackgroundDownload : public std::enable_shared_from_this<BackgroundDownload> {
 public:
  // The database file in the Documents folder.
  static constexpr const char* kDatabaseFileName = "BackgroundDownload.sqlite";
  using ResumeDataHandler = platform::net::URLSessionDownloadTask::ResumeDataHandler;

  static std::shared_ptr<BackgroundDownload> create();
  ~BackgroundDownload();
  BackgroundDownload(const BackgroundDownload&) = delete;
  BackgroundDownload& operator=(const BackgroundDownload&) = delete;

  const std::string& resourcePath() const { return resourcePath_; }
  void setResourcePath(const std::string& path) { resourcePath_ = path; }
  std::shared_ptr<platform::net::URLSessionDownloadDelegate> downloadDelegate() const { return downloadDelegate_; }
  void setDownloadDelegate(std::shared_ptr<platform::net::URLSessionDownloadDelegate> delegate) {
    downloadDelegate_ = std::move(delegate);
  }
  // Kept for the caller; not used here.
  const std::string& taskIdentity() const { return taskIdentity_; }
  void setTaskIdentity(const std::string& identity) { taskIdentity_ = identity; }
  std::shared_ptr<platform::net::URLSessionDownloadTask> downloadTask() const { return downloadTask_; }
  void setDownloadTask(std::shared_ptr<platform::net::URLSessionDownloadTask> task) { downloadTask_ = std::move(task); }
  // Null until the first defaultSession().
  std::shared_ptr<KVInterface_DataBaseQueue> dbqueue() const { return dbqueue_; }

  // This object's session (made, with the database queue, at the first call).
  std::shared_ptr<platform::net::URLSession> defaultSession();

  // Starts a plain GET of resourcePath; YES once the task has started.
  bool beginDownload();
  // Continues the partial file the data names (its validator sent along).
  void resumeDownload(const platform::net::URLSessionResumeData& resumeData);
  void suspendDownload();
  void cancelDownload();
  void dataByCancelDownload(ResumeDataHandler handler);

 private:
  class SessionDelegate;
  BackgroundDownload() = default;
  void startTask(std::shared_ptr<platform::net::URLSessionDownloadTask> task);

  std::string resourcePath_;
  std::shared_ptr<platform::net::URLSessionDownloadDelegate> downloadDelegate_;
  std::string taskIdentity_;
  std::shared_ptr<platform::net::URLSessionDownloadTask> downloadTask_;
  std::shared_ptr<KVInterface_DataBaseQueue> dbqueue_;
  std::shared_ptr<platform::net::URLSession> session_;
};
