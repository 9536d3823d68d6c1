/*
 * Runs the signing dialog without a surrounding session, from fetching the certificate to the
 * receiver's verdict on the finished package. A Config filled with order and signer data is shared
 * by the dialog, the photo store and the InterAction builder, so the builder works on the same
 * store the dialog wrote to. The dialog is confirmed by calling save(), and a "SignImage"
 * notification marks the end of that step. A certificate that cannot be deployed, or a missing
 * package, ends the run with a message.
 */
#include <memory>
#include <string>

#include "app/Demo.h"
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/media/MediaHardware.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/Renderer.h"
#include "signature/handwrite/package/InterAction.h"
#include "signature/handwrite/sign/ShowSignViewController.h"
#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"
#include "signature/testing/StrokeWriter.h"
#include "signature/testing/WexoConfigFile.h"
#include "testing/server/LocalServer.h"
#include "testing/server/SignatureServer.h"

namespace app {
namespace ui = platform::ui;
using platform::Json;
namespace {

// What the front camera sees: a signer in front of a wall.
std::shared_ptr<ui::BitmapImage> cameraFrame() {
  // Painted from back to front: the wall fills the bitmap first, and the eyes come after the face
  // because a later fill covers an earlier one.
  auto c = ui::GraphicsContext::createBitmap({640, 480}, 1, true);
  c->setFillColor({0.82, 0.85, 0.88, 1});
  c->fillRect({{0, 0}, {640, 480}});
  c->setFillColor({0.25, 0.3, 0.45, 1});
  // The body runs from y 330 to 590 and is cut off at the frame's height of 480.
  c->fillEllipseInRect({{200, 330}, {240, 260}});
  c->setFillColor({0.93, 0.78, 0.66, 1});
  c->fillEllipseInRect({{250, 110}, {140, 180}});
  c->setFillColor({0.2, 0.15, 0.1, 1});
  // The eyes are centred at x 293 and 347, each 27 away from the middle of the face at 320.
  c->fillEllipseInRect({{285, 175}, {16, 10}});
  c->fillEllipseInRect({{339, 175}, {16, 10}});
  return c->makeImage();
}

// Blocks until the answer is in. A null body leaves the request without one, as for the
// certificate; otherwise the text is sent as JSON.
platform::net::HTTPResult request(const std::string& url, const std::string* body) {
  auto r = platform::net::URLRequest::requestWithURL(url, 10);
  if (body) r.setBody(platform::dataFromString(*body), "application/json");
  return platform::net::URLConnection::sendSynchronousRequest(r);
}

}  // namespace

void showSignatureDialog(platform::testing::LocalServer& server) {
  // Built before the first request, because the certificate comes from it, and kept as a local so
  // that it lasts until the package is posted at the end.
  platform::testing::SignatureServer receiver(server);
  // The deployer's certificate: fetched from the receiver, written into the main bundle.
  auto certificate = request(server.url(platform::testing::SignatureServer::kCertificatePath), nullptr);
  Json items = platform::value::parseJsonOrNull(certificate.text());
  auto der = KVCrypt::Decode_base64_NSStringToNSData(platform::value::getString(items, "Cert"));
  // The decoded certificate is tested before it is dereferenced, and the run stops here before any
  // screen is built if decoding or writing fails.
  if (!der || !signature::testing::writeWexoConfig(platform::Bundle::mainBundlePath(), *der,
                                                    platform::value::getString(items, "Cert_Number"))) {
    say("signature dialog: the certificate could not be deployed");
    return;
  }
  platform::media::MediaHardware::setFrame(platform::media::DevicePosition::Front, cameraFrame());

  auto store = Config::create();
  // Values of the whole order sit at the top level of the store, while those of the signer go into
  // a record of their own below.
  store->setInfoMyValue("WONo", "WO-20260115-0001");
  store->setInfoMyValue("FlowID", "F-1");
  store->setInfoMyValue("Channel", "agent");
  store->setInfoMyValue("EncAlg", "RSA");
  store->setInfoMyValue("IsSync", "true");
  auto record = ConfigDictionary::create();
  // Sizes and flags are held as text in this record, 240 as "240.000000" and true as "true".
  record->set("SignerData", Json{{"Width", "240.000000"},
                                 {"Height", "120.000000"},
                                 {"UName", "王丽"},
                                 {"IDNumber", "110101199001011234"},
                                 {"RuleType", "2"},
                                 {"Tid", "11"},
                                 {"Signer", {{"UName", "王丽"}, {"IDNumber", "110101199001011234"}}},
                                 {"SignerGeo", "true"},
                                 {"IsTSS", "false"}});
  // The key is the number given to setcontextId below, and the photo and location lookups after
  // the confirm use it too.
  store->setInfoMyValue("20", record);
  auto photos = SaveSignCamera::create();
  // The photo store has to write to the same Config as the dialog, or the count of photos read
  // from it below would miss them.
  photos->setMyConfig(store);
  photos->setBEvidence(true);

  auto dialog = ShowSignViewController::create();
  dialog->setMyConfig(store);
  dialog->setcontextId(20);
  dialog->setStrokeWidth(0);
  dialog->setScale(1);
  dialog->setTopTitle("投保人签名确认");
  dialog->setTitleSpanFromOffset(0);
  dialog->setTitleSpanToOffset(2);
  dialog->setShowPreviewUI(true);
  dialog->setTakePicOnComfirmSig(true);
  dialog->setCameraImageSize({240, 320});
  dialog->setCameraQuality(0.7f);
  dialog->setBEvidence(true);
  dialog->setBAttach(true);
  dialog->setCallbackKey("SignerPhoto");
  dialog->setSaveSignCameraobject(photos);

  auto window = ui::Window::create();
  auto host = ui::ViewController::create();
  window->setRootViewController(host);
  window->makeKeyAndVisible();
  host->view()->addSubview(dialog->view());
  // Called by hand, since the dialog's view is added as a plain subview of the host and not
  // presented.
  dialog->viewWillAppear(false);
  auto& loop = platform::RunLoop::main();
  loop.runUntil([] { return false; }, 0.6);  // the entry animation

  signature::testing::StrokeWriter(dialog->paintview())
      .write(signature::testing::StrokeWriter::name({{40, 110}, {290, 220}}), 0.15);
  loop.runUntilIdle();
  // Taken before save(), so the picture shows the written name whatever the confirm does to the
  // screen.
  const std::string screen = ui::render::writeScreen("signature-dialog");

  bool signed_ = false;
  // Registered before save(), since a notification posted during that call would otherwise be
  // missed and the wait would run its full 10 seconds.
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      "SignImage", nullptr, [&](const platform::Notification&) { signed_ = true; });
  dialog->save();
  loop.runUntil([&] { return signed_; }, 10);  // the photo on confirm, then the location step
  // The list may be null when nothing was stored, which the report counts as 0 photos.
  auto photoList = store->getSignCameraInfo("20");
  say("signature dialog: confirmed " + std::string(signed_ ? "yes" : "no") + ", photos " +
      std::to_string(photoList ? photoList->size() : 0) + ", location stored " +
      (store->getSignData("20", "SignerGeo").isJson() ? "yes" : "no") + ", screen " + screen);

  auto builder = InterAction::create();
  builder->setMyConfig(store);
  auto envelope = builder->getPackage();
  if (!envelope) {
    say("signature dialog: no package");
    return;
  }
  // Kept in a local because request takes a pointer to the text, and so that the size reported is
  // that of the very text posted.
  const std::string text = platform::value::toJsonString(*envelope, {.pretty = true});
  auto verdict = request(server.url(platform::testing::SignatureServer::kPackagePath), &text);
  say("signature package: " + std::to_string(text.size()) + " bytes posted, the receiver answered " +
      std::to_string(verdict.statusCode()) + " " + verdict.text());
}

}  // namespace app
