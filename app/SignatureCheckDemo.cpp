/*
 * Drives two signature flows on the main run loop and reports each outcome as text with
 * screenshots. The first is a JQSignature session with its check step switched on: a name is
 * written, confirmed, sent back through one button, then written again and submitted through the
 * other. The second opens a WexoInterfaceView dialog that takes a photo on confirm and cancels it
 * while that photo is pending. Results come back through the delegates CheckHost and Listener,
 * whose fields the waits and report lines read.
 */
#include <memory>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaHardware.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "standin/user/ButtonLabels.h"
#include "standin/user/SignerPictures.h"
#include "standin/user/StrokeWriter.h"
#include "signature/wrapper/JQSignature.h"
#include "signature/wrapper/SignViewController.h"

namespace app {
namespace ui = platform::ui;
namespace {

using standin::StrokeWriter;

// Remembers that the session ended and how. Both callbacks set reported, so a wait on it also ends
// on failure, while success stays false unless the succeed callback ran.
struct CheckHost : SignEntranceDelegate {
  bool reported = false, success = false;
  std::string code;
  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>&, const std::optional<platform::Data>&,
                                                    const std::optional<platform::Data>&, const std::string&) override {
    reported = success = true;
  }
  void SignEntranceFailCallBackWithErrorCode(const std::string& c, const std::optional<std::string>&) override {
    reported = true;
    code = c;
  }
};

// Joins the callbacks in the order they arrive, so a confirm followed by a cancel would read
// "confirm, cancel" and an extra call shows up in the report.
struct Listener : OnSignListenerDelegate {
  std::string heard;
  void onConfirm() override { heard += heard.empty() ? "confirm" : ", confirm"; }
  void onCancel() override { heard += heard.empty() ? "cancel" : ", cancel"; }
  void onDismiss() override { heard += heard.empty() ? "dismiss" : ", dismiss"; }
};

// The check screen's button whose picture reads the label.
std::shared_ptr<ui::Button> buttonReading(SignViewController& step, const std::string& label, std::string& seen) {
  std::shared_ptr<ui::Button> found;
  // Without a foot view there is no check screen to search, so the result is null and seen is left
  // as it was.
  if (!step.FootView()) return found;
  for (const auto& v : step.FootView()->subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(v);
    // Each stage yields null when the one before it did, so plain subviews and buttons without a
    // normal-state image all leave at the single test below.
    auto image = button ? button->imageForState(ui::control_state::kNormal) : nullptr;
    auto picture = image ? ui::render::bitmapFor(*image) : nullptr;
    if (!picture) continue;
    const std::string reads = standin::closestLabel(*picture, {"提交", "重签"});
    // The side is judged by the button's left edge against the middle of the foot view: in a view
    // 320 wide, an x of 150 still counts as left.
    seen += (seen.empty() ? "" : ", ") + std::string(button->frame().x() < step.FootView()->bounds().width() / 2 ? "left" : "right") +
            " (tag " + std::to_string(button->tag()) + ") reads \"" + reads + "\"";
    // The loop goes on after a match so that seen describes every button with a picture; if two
    // match, the last one is returned.
    if (reads == label) found = button;
  }
  return found;
}

void writeName(const std::shared_ptr<PainterView>& pad) {
  StrokeWriter(pad).write(StrokeWriter::name({{40, 80}, {290, 180}}), 0.15);
  // Work queued by the strokes is finished here, so callers can confirm straight after writing.
  platform::RunLoop::main().runUntilIdle();
}

}  // namespace

void showSignatureCheckScreen() {
  auto& loop = platform::RunLoop::main();
  auto window = ui::Window::create();
  window->makeKeyAndVisible();

  // A session whose signature is checked before it is submitted.
  auto signature = JQSignature::create();
  window->setRootViewController(signature);
  auto host = std::make_shared<CheckHost>();
  signature->setDelegate(host);
  auto settings = ParametersModel::create();
  // With photo and recording switched off the session should present the signature step first,
  // which the cast to SignViewController relies on.
  settings->isPhoto = "N";
  settings->isAudio = "N";
  settings->IsPreView = "Y";
  settings->signViewAlertTiltle = "请投保人王丽在下方签名确认";
  signature->signHandleWithSerialNumber("WO-20260115-0002", "110101199001011234", "王丽", "投保人签名", settings, 1);
  // The dialog and its pad appear while the loop runs. The wait gives up after 5 seconds, which is
  // why the dialog is tested again below.
  loop.runUntil([&] { return signature->facade()->dialog() && signature->facade()->dialog()->paintview(); }, 5);
  auto step = std::dynamic_pointer_cast<SignViewController>(signature->presentedViewController());
  if (!step || !signature->facade()->dialog()) {
    say("signature check screen: the signature step did not open");
    return;
  }
  writeName(signature->facade()->dialog()->paintview());
  step->confirmSign();
  std::string labels;
  // The search also fills labels, so it has to come before the report line that prints them.
  auto resign = buttonReading(*step, "重签", labels);
  say("signature check screen: " + labels + "; screen " + ui::render::writeScreen("signature-check"));
  if (resign) resign->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  // A condition that is never true turns runUntil into a plain pause, here 0.3 seconds for the
  // return to the pad.
  loop.runUntil([] { return false; }, 0.3);
  say(std::string("signature check screen, \"重签\" pressed: back on the pad ") +
      (!step->FootView() && signature->facade()->dialog()->view()->isUserInteractionEnabled() ? "yes" : "no") +
      ", reported " + (host->reported ? "yes" : "no") + "; screen " + ui::render::writeScreen("signature-check-resign"));
  signature->facade()->clearDrawing();
  writeName(signature->facade()->dialog()->paintview());
  step->confirmSign();
  // buttonReading appends to its text, so the result of the first search is dropped before the
  // second.
  labels.clear();
  auto submit = buttonReading(*step, "提交", labels);
  if (submit) submit->sendActionsForControlEvents(ui::control_event::kTouchUpInside);
  // The outcome arrives through the delegate. On a timeout success is still false, and the line
  // below prints a failure with an empty code.
  loop.runUntil([&] { return host->reported; }, 5);
  say(std::string("signature check screen, \"提交\" pressed: ") +
      (host->success ? "the session succeeded with the signature" : "failure " + host->code));

  // A host's dialog that photographs the signer at confirm: a cancel while
  // the confirm waits for its photo stores nothing.
  platform::media::MediaHardware::setFrame(platform::media::DevicePosition::Front, standin::signerFace());
  auto holder = ui::ViewController::create();
  window->setRootViewController(holder);
  holder->view()->setBackgroundColor(ui::Color::white());
  auto facade = WexoInterfaceView::create();
  auto listener = std::make_shared<Listener>();
  facade->setDelegate(listener);
  signerInformation signer;
  signer.UName = "王丽";
  signer.IDNumber = "110101199001011234";
  signer.RuleType = "0";
  signer.KW = "投保人签名";
  signer.KWPos = "3";
  signer.KWOffset = "0";
  signer.signSize = {300, 150};
  signer.camera.showPreviewUI = true;
  // This setting makes the confirm wait for a still picture, which opens the interval the cancel
  // below has to hit.
  signer.camera.takePicOnComfirmSig = true;
  signer.camera.photoSize = {120, 160};
  // The number 20 and the name "SignImage" are the keys under which the stored signature is looked
  // up at the end.
  if (!facade->showInputDialog(20, "SignImage", signer)) {
    say("signature dialog with a confirm photo: refused");
    return;
  }
  holder->view()->addSubview(facade->getDoodleView());
  auto dialog = facade->dialog();
  dialog->viewWillAppear(false);
  loop.runUntil([] { return false; }, 0.6);
  writeName(dialog->paintview());
  dialog->save();
  // Read right after save() and before cancel(), so it tells whether the confirm was still pending
  // when the cancel came.
  const bool waiting = dialog->isConfirm();
  const std::string waitingScreen = ui::render::writeScreen("signature-confirm-waiting");
  dialog->cancel();
  // The pending still is allowed to finish first, and another second passes for whatever its
  // arrival sets off. Reading the store sooner could miss a late write.
  loop.runUntil([&] { return dialog->CameraImageObjc()->pendingStills() == 0; }, 5);
  loop.runUntil([] { return false; }, 1.0);
  auto photos = facade->myConfig()->getSignCameraInfo("20");
  say(std::string("signature dialog, cancel while the confirm waited for its photo (waiting ") + (waiting ? "yes" : "no") +
      "): the listener heard " + listener->heard + "; stored: signature " +
      (facade->myConfig()->getSignData("20", "SignImage").image() ? "yes" : "no") + ", photos " +
      std::to_string(photos ? photos->size() : 0) + "; screens " + waitingScreen + ", " +
      ui::render::writeScreen("signature-confirm-cancelled"));
}

}  // namespace app
