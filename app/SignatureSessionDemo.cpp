/*
 * Plays signature sessions as a signer and a host application would, and reports how they end.
 * showSignatureSession deploys the receiver's certificate, sets up face detector, camera frame and
 * microphone sound, then runs three scenarios: a full session whose package is posted to the
 * receiver, a short one without a serial number, and a single camera screen facing an empty room.
 * playSession finds its way by the type of the presented controller and stops once DemoHost has
 * been told the outcome. All waiting is done by running the main loop.
 */
#include <memory>
#include <string>

#include "app/Demo.h"
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/media/MediaHardware.h"
#include "platform/media/MicrophoneSound.h"
#include "platform/media/OpenCvFaceDetector.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "signature/handwrite/camera/MyCameraViewController.h"
#include "standin/user/SignerPictures.h"
#include "standin/user/StrokeWriter.h"
#include "standin/deployment/WexoConfigFile.h"
#include "signature/wrapper/JQSignature.h"
#include "signature/wrapper/PhotoTakeViewController.h"
#include "signature/wrapper/RcordForTarvikViewController.h"
#include "signature/wrapper/SignViewController.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SignatureServer.h"

namespace app {
namespace ui = platform::ui;
namespace media = platform::media;
using platform::Json;
namespace {

// Blocks until the answer is in. A body goes out as plain text, because the session hands its
// result over as a finished string.
platform::net::HTTPResult request(const std::string& url, const std::string* body) {
  auto r = platform::net::URLRequest::requestWithURL(url, 10);
  if (body) r.setBody(platform::dataFromString(*body), "text/plain");
  return platform::net::URLConnection::sendSynchronousRequest(r);
}

// The host of the demo: it keeps the one report of each session.
struct DemoHost : SignEntranceDelegate {
  bool reported = false;
  bool success = false;
  std::string code, message, result;
  std::size_t sign = 0, photo = 0, record = 0;
  void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& s,
                                                    const std::optional<platform::Data>& p,
                                                    const std::optional<platform::Data>& r, const std::string& e) override {
    reported = success = true;
    sign = s ? s->size() : 0;
    photo = p ? p->size() : 0;
    record = r ? r->size() : 0;
    result = e;
  }
  void SignEntranceFailCallBackWithErrorCode(const std::string& c, const std::optional<std::string>& m) override {
    // The success flag is left alone, so reported without success means failure, with code and
    // message filled in.
    reported = true;
    code = c;
    message = m.value_or("");
  }
};

const char* stepName(JQSignature::Step s) {
  switch (s) {
    case JQSignature::Step::Signature: return "signature";
    case JQSignature::Step::Photo: return "photo";
    case JQSignature::Step::Record: return "recording";
    case JQSignature::Step::Result: return "result";
  }
  // Reached for a value outside the four steps above.
  return "";
}

// Tells whether the camera screen is ready to shoot. Before the toolbar exists the answer is
// false, so it can be polled while the screen is still coming up.
bool hasShootButton(const MyCameraViewController& camera) {
  if (!camera.toolbar()) return false;
  for (const auto& item : camera.toolbar()->items())
    if (item->systemItem() == ui::BarButtonItem::SystemItem::Camera) return true;
  return false;
}

// Plays the signer through one session on the real clock; the steps it saw.
std::string playSession(const std::shared_ptr<JQSignature>& signature, DemoHost& host, bool screens) {
  auto& loop = platform::RunLoop::main();
  std::string order;
  // Six rounds are the limit, so a session that keeps presenting screens without reporting still
  // ends. A full session needs three: signature, photo and recording.
  for (int guard = 0; guard < 6 && !host.reported; ++guard) {
    loop.runUntil([&] { return host.reported || signature->presentedViewController() != nullptr; }, 5);
    auto step = signature->presentedViewController();
    // Nothing was presented within 5 seconds, or the host was told the outcome in the meantime, so
    // there is no step left to play.
    if (!step) break;
    if (!order.empty()) order += ", ";
    if (std::dynamic_pointer_cast<PhotoTakeViewController>(step)) {
      order += stepName(JQSignature::Step::Photo);
      loop.runUntil([&] { return signature->facade()->cameraScreen() && hasShootButton(*signature->facade()->cameraScreen()); }, 5);
      if (screens) say("signature session screen: " + ui::render::writeScreen("signature-camera"));
      signature->facade()->cameraScreen()->takePicture();
      // The preview follows the shot with some delay. If none shows up in 5 seconds nothing is
      // accepted, and the round goes on to the wait at its end.
      loop.runUntil([&] { return signature->facade()->preview() != nullptr; }, 5);
      if (auto preview = signature->facade()->preview()) {
        if (screens) say("signature session screen: " + ui::render::writeScreen("signature-preview"));
        preview->cameraUse();
      }
    } else if (auto record = std::dynamic_pointer_cast<RcordForTarvikViewController>(step)) {
      order += stepName(JQSignature::Step::Record);
      record->startRecording();
      // Lets one second of the recording pass so that the screenshot shows it under way; the first
      // session sets a duration of 3.
      loop.runUntil([] { return false; }, 1.0);
      if (screens) say("signature session screen: " + ui::render::writeScreen("signature-recording"));
      loop.runUntil([&] { return !record->isRecording(); }, 10);  // it stops itself after its duration
    } else if (auto sign = std::dynamic_pointer_cast<SignViewController>(step)) {
      order += stepName(JQSignature::Step::Signature);
      loop.runUntil([&] { return signature->facade()->dialog() && signature->facade()->dialog()->paintview(); }, 5);
      standin::StrokeWriter(signature->facade()->dialog()->paintview())
          .write(standin::StrokeWriter::name({{40, 80}, {290, 180}}), 0.15);
      // Finishes the work queued by the strokes before the screenshot and the confirm.
      loop.runUntilIdle();
      if (screens) say("signature session screen: " + ui::render::writeScreen("signature-step"));
      sign->confirmSign();
    }
    // A step is over when another controller, or none, is presented. Holding step until then keeps
    // the old controller alive, so a new one cannot take over its address and pass for it.
    loop.runUntil([&] { return host.reported || signature->presentedViewController() != step; }, 5);
  }
  // The last screen can go away before the host hears the result, so the report gets another 5
  // seconds.
  loop.runUntil([&] { return host.reported; }, 5);
  return order;
}

}  // namespace

standin::SignatureServer& signatureReceiver(standin::LocalServer& server) {
  // Registered once, alive while the server answers.
  static std::unique_ptr<standin::SignatureServer> receiver;
  // The receiver is tied to the server of the first call; later calls return the same object
  // whatever server they pass.
  if (!receiver) receiver = std::make_unique<standin::SignatureServer>(server);
  return *receiver;
}

bool deploySignatureCertificate(standin::LocalServer& server) {
  // Called for its effect: the receiver must be registered before the certificate is requested
  // from it.
  signatureReceiver(server);
  // The deployer's certificate: fetched from the receiver, written into the main bundle.
  auto certificate = request(server.url(standin::SignatureServer::kCertificatePath), nullptr);
  Json items = platform::value::parseJsonOrNull(certificate.text());
  auto der = KVCrypt::Decode_base64_NSStringToNSData(platform::value::getString(items, "Cert"));
  // The left side guards the dereference on the right, so a certificate that does not decode gives
  // false and nothing is written.
  return der && standin::writeWexoConfig(platform::Bundle::mainBundlePath(), *der,
                                         platform::value::getString(items, "Cert_Number"));
}

void showSignatureSession(standin::LocalServer& server, const std::string& voiceFile) {
  if (!deploySignatureCertificate(server)) {
    say("signature session: the certificate could not be deployed");
    return;
  }
  // Detector, camera frame and microphone sound are all in place before a session starts, since
  // its photo and recording steps draw on them.
  media::OpenCvFaceDetector::install();
  media::MediaHardware::setFrame(media::DevicePosition::Front, standin::signerFace());
  // Without a voice file the sentence is spoken by speech synthesis. Either source may yield
  // nothing, in which case the tone below gives the recording something to hear.
  std::optional<std::vector<int16_t>> voice =
      voiceFile.empty() ? media::sound::fromSpeech("本人已阅读并同意以上保险条款") : media::sound::fromWavFile(voiceFile);
  media::MediaHardware::setMicrophoneSound(voice.value_or(media::sound::tone(220, -12, 3)));

  auto window = ui::Window::create();
  auto signature = JQSignature::create();
  window->setRootViewController(signature);
  window->makeKeyAndVisible();
  auto host = std::make_shared<DemoHost>();
  signature->setDelegate(host);
  auto settings = ParametersModel::create();
  settings->CamereAlertTiltle = "请正对镜头，保持光线充足";
  settings->signViewAlertTiltle = "请投保人王丽在下方签名确认";
  settings->BigTiltleArr = {"王丽"};
  settings->recordDurTime = 3;
  settings->photoSize = {480, 640};
  signature->signHandleWithSerialNumber("WO-20260115-0001", "110101199001011234", "王丽", "投保人签名", settings, 1);
  const std::string order = playSession(signature, *host, true);
  say("signature session: steps " + order + "; " +
      (host->success ? "success, signature " + std::to_string(host->sign) + " bytes, photo " + std::to_string(host->photo) +
                           " bytes, recording " + std::to_string(host->record) + " bytes"
                     : "failure " + host->code + " " + host->message));
  // The result text is filled by the succeed callback alone, so there is a package to post just in
  // this case.
  if (host->success) {
    auto verdict = request(server.url(standin::SignatureServer::kPackagePath), &host->result);
    say("signature package: the receiver answered " + std::to_string(verdict.statusCode()) + " " + verdict.text());
  }

  // A session without a serial number runs every step, then fails.
  auto second = JQSignature::create();
  window->setRootViewController(second);
  auto secondHost = std::make_shared<DemoHost>();
  second->setDelegate(secondHost);
  // Fresh settings, so nothing from the first session carries over; with photo and recording off,
  // the signature is the step left to play.
  auto quick = ParametersModel::create();
  quick->isPhoto = "N";
  quick->isAudio = "N";
  second->signHandleWithSerialNumber("", "110101199001011234", "王丽", "投保人签名", quick, 1);
  const std::string secondOrder = playSession(second, *secondHost, false);
  say("signature session without a serial number: steps " + secondOrder + "; " + secondHost->code + " " + secondHost->message);

  // The face check of the camera screen on a frame without a face.
  media::MediaHardware::setFrame(media::DevicePosition::Front, standin::emptyRoom());
  // A new store makes the final check meaningful: a photo found in it can come from this camera
  // screen but not from the earlier sessions.
  auto store = Config::create();
  auto camera = MyCameraViewController::create();
  camera->setMyConfig(store);
  camera->setcontextId(50);
  camera->setfaceFlag(true, "");
  auto host2 = ui::ViewController::create();
  window->setRootViewController(host2);
  host2->view()->addSubview(camera->view());
  platform::RunLoop::main().runUntil([&] { return hasShootButton(*camera); }, 5);
  camera->takePicture();
  // The alert is looked for in the shared registry, because this function has no direct handle on
  // it; after 5 seconds without one the title is printed empty.
  platform::RunLoop::main().runUntil([] { return ui::AlertRegistry::shared().topAlert() != nullptr; }, 5);
  auto alert = ui::AlertRegistry::shared().topAlert();
  say(std::string("signature camera on a frame without a face: alert \"") + (alert ? alert->title() : "") +
      "\", photo stored: " + (store->getCameraPreInfoValue("preCameraDB").isEmpty() ? "no" : "yes"));
  // Answered so that the alert does not stay up after the function returns.
  if (alert) alert->answer(0);
  platform::RunLoop::main().runUntilIdle();
}

}  // namespace app
