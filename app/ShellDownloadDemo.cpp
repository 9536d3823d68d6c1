#include <memory>
#include <optional>
#include <string>

#include "app/Demo.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "shell/download/BackgroundDownload.h"
#include "shell/download/DownloadViewCell.h"
#include "standin/servers/PausingDownloadServer.h"

namespace app {
namespace ui = platform::ui;

namespace {

std::string md5Of(const std::string& bytes) {
  return KVInterface_Crypt::Encode_md5_NSData(platform::Data(bytes.begin(), bytes.end())).value_or("");
}

// A download screen's delegate: the progress into its cell, the finished file kept in Documents.
class DemoDownloadScreen : public platform::net::URLSessionDownloadDelegate {
 public:
  explicit DemoDownloadScreen(std::shared_ptr<DownloadViewCell> cell) : cell_(std::move(cell)) {}
  void didWriteData(platform::net::URLSession&, platform::net::URLSessionDownloadTask&, std::int64_t,
                    std::int64_t total, std::int64_t expected) override {
    written = total;
    if (expected > 0) {
      cell_->progressBar()->setProgress(static_cast<float>(total) / static_cast<float>(expected));
      cell_->progressLabel()->setText(std::to_string(total * 100 / expected) + "%  " + std::to_string(total / 1024) +
                                      " KB / " + std::to_string(expected / 1024) + " KB");
    }
  }
  void didFinishDownloadingToURL(platform::net::URLSession&, platform::net::URLSessionDownloadTask&,
                                 const std::string& location) override {
    kept = platform::sandbox::documents() + "/季度产品说明.ppt";
    platform::FileManager::removeItemAtPath(kept);
    platform::FileManager::moveItemAtPath(location, kept);
  }
  void didCompleteWithError(platform::net::URLSession&, platform::net::URLSessionDownloadTask&,
                            const std::optional<platform::net::NetError>& error) override {
    ends.push_back(error ? error->code : 0);
  }
  std::int64_t written = 0;
  std::string kept;
  std::vector<int> ends;

 private:
  std::shared_ptr<DownloadViewCell> cell_;
};

bool wait(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 20); }

}  // namespace

void showShellDownload() {
  auto server = standin::PausingDownloadServer::start();
  if (!server) return say("background download: the file server did not start");
  std::string presentation(1500 * 1024, '\0');
  for (std::size_t i = 0; i < presentation.size(); ++i) presentation[i] = static_cast<char>((i * 7919) % 251);
  server->setFile(presentation, "\"deck-v1\"");
  server->pauseNextAfter(presentation.size() / 2);

  // The screen: one presentation's cell.
  auto window = ui::Window::create();
  auto screen = ui::ViewController::create();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  screen->view()->setBackgroundColor(ui::Color::rgb255(249, 249, 249));
  auto cell = DownloadViewCell::loadFromNib();
  cell->setFrame(ui::Rect(0, 64, ui::Screen::mainScreen().bounds().width(), DownloadViewCell::kRowHeight));
  cell->pptImage()->setImage(ui::Image::imageNamed("sub_icon_plan"));
  cell->theTitleLabel()->setText("季度产品说明.ppt");
  cell->progressLabel()->setText("等待下载");
  screen->view()->addSubview(cell);

  auto delegate = std::make_shared<DemoDownloadScreen>(cell);
  auto download = BackgroundDownload::create();
  download->setResourcePath(server->url("/ppt/quarterly.ppt"));
  download->setDownloadDelegate(delegate);
  const bool began = download->beginDownload();
  wait([&] { return delegate->written >= static_cast<std::int64_t>(presentation.size() / 2); });
  const std::string halfway = ui::render::writeScreen("shell-download-halfway");

  std::optional<platform::net::URLSessionResumeData> resume;
  bool answered = false;
  download->dataByCancelDownload([&](const std::optional<platform::net::URLSessionResumeData>& data) {
    resume = data;
    answered = true;
  });
  wait([&] { return answered && !delegate->ends.empty(); });
  say("background download: began " + std::string(began ? "YES" : "NO") + ", cancelled at " +
      std::to_string(delegate->written) + " of " + std::to_string(presentation.size()) + " bytes (end code " +
      std::to_string(delegate->ends.empty() ? 0 : delegate->ends.back()) + "), resume data " +
      (resume ? std::to_string(resume->bytes) + " bytes with validator " + resume->validator : std::string("none")));
  if (!resume) return;
  download->resumeDownload(*resume);
  wait([&] { return delegate->ends.size() >= 2; });
  const auto kept = platform::FileManager::stringWithContentsOfFile(delegate->kept).value_or("");
  const auto requests = server->requests();
  say("resumed with " + (requests.empty() ? std::string("no request") : requests.back().range) + " -> " +
      std::to_string(requests.empty() ? 0 : requests.back().status) + "; the kept file's MD5 " +
      (md5Of(kept) == md5Of(presentation) ? "matches" : "does NOT match") + " the server's (" + md5Of(presentation) +
      "); screens " + halfway + ", " + ui::render::writeScreen("shell-download"));
  download.reset();
  server->stop();
}

}  // namespace app
