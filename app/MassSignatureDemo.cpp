/*
 * Signs a commitment text through one facade on three screens in turn, phone, tablet grid and a
 * screen without grid lines, under the contexts 30, 31 and 32. Strokes are simulated on each
 * screen's pads, the screen is saved, and the stored picture's size is read back from the facade's
 * config. The device profile is switched before the tablet's dialog opens and put back after the
 * last screen. The same facade then yields one package, which is posted to the local server.
 */
#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/handwrite/mass-sign/MutiNoLineViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIpadViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIphoneViewController.h"
#include "standin/user/StrokeWriter.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SignatureServer.h"

namespace app {
namespace ui = platform::ui;
using standin::StrokeWriter;
namespace {

// The same signer serves each context and only the commitment differs: nullopt leaves it unset, as
// the tablet and the screen without lines are opened here.
signerMutiInformation massSigner(std::optional<std::string> commitment) {
  signerMutiInformation m;
  m.commitment = std::move(commitment);
  m.UName = "王丽";
  m.IDNumber = "110101199001011234";
  m.RuleType = "2";
  m.Tid = "8";
  m.strokeWidth = 5;
  m.imageSize = {300, 60};
  m.isEcho = true;
  return m;
}

void answerAlerts() {
  for (auto& alert : ui::AlertRegistry::shared().visibleAlerts()) alert->answer(0);
}

std::string sizeOf(const std::shared_ptr<Config>& store, const std::string& key) {
  auto image = store->getSignData(key, "SignImage").image();
  if (!image) return "nothing";
  return std::to_string(static_cast<int>(image->size().width)) + " x " + std::to_string(static_cast<int>(image->size().height));
}

// A rough character in a box: a few strokes the pad can capture.
void writeGlyph(const std::shared_ptr<PainterView>& pad, int seed) {
  const ui::Rect b = pad->bounds();
  // The shift cycles through 0, 4 and 8 with the seed, so neighbouring glyphs differ. On a 100 x
  // 100 pad, seed 4 gives dx 4 and a first stroke from (24, 30) to (80, 28).
  const double w = b.width(), h = b.height(), dx = (seed % 3) * 4.0;
  StrokeWriter(pad).write({StrokeWriter::line({0.2 * w + dx, 0.3 * h}, {0.8 * w, 0.28 * h}, 0.1, 6),
                           StrokeWriter::line({0.5 * w, 0.15 * h}, {0.5 * w - dx, 0.85 * h}, 0.1, 6),
                           StrokeWriter::line({0.25 * w, 0.7 * h}, {0.75 * w, 0.72 * h + dx}, 0.1, 6)},
                          0.05);
}

}  // namespace

void showMassSignature(standin::LocalServer& server) {
  auto& loop = platform::RunLoop::main();
  // Kept as a copy, since the tablet part replaces the current profile.
  const auto phoneProfile = platform::DeviceProfile::current();
  auto facade = WexoInterfaceView::create();
  auto window = ui::Window::create();
  auto host = ui::ViewController::create();
  window->setRootViewController(host);
  window->makeKeyAndVisible();

  // The phone: six characters, one at a time, each captured 0.9 s after the pen lifts.
  facade->showMassInputDialog(30, "MUTIIMAGE", massSigner(std::string("本人已阅读")+"。"));
  // The cast is null when the facade holds no screen or one of another type; the block is then
  // skipped and the size line below still prints.
  if (auto phone = std::dynamic_pointer_cast<MutiSignIphoneViewController>(facade->massScreen())) {
    host->view()->addSubview(facade->getMassSignView());
    for (std::size_t i = 0; i < phone->characters().size(); ++i) {
      writeGlyph(phone->paintview(), static_cast<int>(i));
      // Read after the strokes but before the loop turns, so the delayed capture shows up as a
      // rise in the count. Without this wait the next glyph would land on a pad not yet captured.
      const int before = phone->myscrol()->getimageCount();
      loop.runUntil([&] { return phone->myscrol()->getimageCount() > before; }, 3);
    }
    answerAlerts();
    say("mass signature screen: " + ui::render::writeScreen("mass-phone"));
    phone->save();
  }
  say("mass signature on the phone: " + std::to_string(6) + " characters, picture " + sizeOf(facade->myConfig(), "30"));

  // The tablet: the default commitment cell by cell, paged, confirmed, reopened with its echo.
  platform::DeviceProfile::setCurrent(platform::DeviceProfile::preset(platform::DeviceProfile::Preset::Pad768x1024));
  window->setFrame(ui::Rect(0, 0, 768, 1024));
  facade->showMassInputDialog(31, "MUTIIMAGE", massSigner(std::nullopt));
  if (auto grid = std::dynamic_pointer_cast<MutiSignIpadViewController>(facade->massScreen())) {
    host->view()->addSubview(facade->getMassSignView());
    // Page by page: the cells on screen are written, then the grid pages down.
    for (int page = 0; page < 4; ++page) {
      for (std::size_t i = 0; i < grid->cells().size(); ++i) {
        const auto& pad = grid->cells()[i]->paintview();
        const ui::Rect onScreen = pad->convertRectToView(pad->bounds(), nullptr);
        // Only cells wholly between 0 and 920 in window coordinates are written: one at 900 with
        // height 60 ends at 960 and waits for a later page. The image test spares cells already
        // filled when two pages overlap.
        if (onScreen.y() >= 0 && onScreen.y() + onScreen.height() <= 920 && !grid->cells()[i]->getImage())
          writeGlyph(pad, static_cast<int>(i));
      }
      if (page < 2) say("mass signature screen: " + ui::render::writeScreen(page == 0 ? "mass-grid" : "mass-grid-page2"));
      grid->nextDone();
      // The condition never holds, so the loop runs its full 0.6 s and the page can settle before
      // positions are read again.
      loop.runUntil([] { return false; }, 0.6);
    }
    grid->saveMutiImage();
    answerAlerts();
  }
  // Taken now because the reopened screen below saves under the same key.
  const std::string firstGrid = sizeOf(facade->myConfig(), "31");
  facade->showMassInputDialog(31, "MUTIIMAGE", massSigner(std::nullopt));
  std::string echoed = "no";
  if (auto again = std::dynamic_pointer_cast<MutiSignIpadViewController>(facade->massScreen())) {
    host->view()->addSubview(facade->getMassSignView());
    again->saveMutiImage();
    // Confirming counts as accepted once the facade no longer holds a screen. This is read before
    // any alert is answered, so an answer can't change the result.
    echoed = facade->massScreen() ? "no" : "yes";
    answerAlerts();
  }
  say("mass signature on the tablet: picture " + firstGrid + ", reopened with its echo and confirmed without writing: " + echoed);

  // The screen without grid lines.
  facade->showNolineMassInputDialog(32, "SignImage", massSigner(std::nullopt));
  if (auto free = std::dynamic_pointer_cast<MutiNoLineViewController>(facade->massScreen())) {
    host->view()->addSubview(facade->getNoLineMassSignView());
    StrokeWriter(free->paintview()).write(StrokeWriter::name({{120, 120}, {520, 260}}), 0.1);
    // Lets work queued by the strokes finish before the save.
    loop.runUntilIdle();
    free->save();
  }
  say("mass signature without grid lines: picture " + sizeOf(facade->myConfig(), "32"));
  // Put back ahead of the early return below, so both ways out leave the phone's profile in force.
  platform::DeviceProfile::setCurrent(phoneProfile);

  // The mass contexts' package, checked by the receiver.
  formInformation form;
  form.WONo = "WO-20260115-MASS";
  form.FlowID = "12";
  form.Channel = "999999";
  facade->setFormInfo(form);
  auto datagram = facade->getUploadDataGram();
  if (!datagram) {
    say("mass signature package: none");
    return;
  }
  auto request = platform::net::URLRequest::requestWithURL(server.url(standin::SignatureServer::kPackagePath), 10);
  request.setBody(platform::dataFromString(*datagram), "text/plain");
  // Comes before the send, which blocks until the answer is in.
  signatureReceiver(server);
  auto answer = platform::net::URLConnection::sendSynchronousRequest(request);
  say("mass signature package: the receiver answered " + std::to_string(answer.statusCode()) + " " + answer.text());
}

}  // namespace app
