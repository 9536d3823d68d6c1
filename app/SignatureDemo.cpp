/*
 * Prints what DeviceInfo reports, then puts a signature pad on a window, writes a sample name and
 * checks the stored point text. The pad and the check share one Config: after savePointStr the
 * point lines are read from the pad and their packed form from the store, under the pad's id. The
 * packed form is decoded from base64, inflated with zlib and compared with the joined lines.
 */
#include <zlib.h>

#include <cstdio>
#include <string>

#include "app/Demo.h"
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "signature/handwrite/public/Config.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/sign/PainterView.h"
#include "standin/user/StrokeWriter.h"

namespace app {
namespace ui = platform::ui;
namespace {

std::string rectText(const ui::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.x(), r.y(), r.width(), r.height());
  return text;
}

// The stored point text inflated again.
std::string inflated(const std::string& base64) {
  auto bytes = KVCrypt::Decode_base64_NSStringToNSData(base64);
  if (!bytes) return {};
  // One mebibyte is the ceiling for the inflated text. Longer data makes uncompress fail, and the
  // caller gets an empty string, just as for text that does not decode.
  std::string out(1 << 20, '\0');
  // Goes into uncompress as the capacity of the buffer and comes out as the true length, which the
  // resize below applies.
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, bytes->data(), bytes->size()) != Z_OK) return {};
  out.resize(size);
  return out;
}

}  // namespace

void showSignaturePad() {
  DeviceInfo device;
  say("signature device: name " + device.getDeviceName() + ", phone " + std::to_string(device.getDeviceType()) +
      ", generation " + std::to_string(device.getDeviceVersion()) + ", system " + device.getIosVersion());
  detail("signature device: screen " + rectText(device.getDeviceScreen()) + ", full-screen rectangle " +
         rectText(device.getXssScreenOri(0, 0)));

  auto window = ui::Window::create();
  auto controller = ui::ViewController::create();
  window->setRootViewController(controller);
  window->makeKeyAndVisible();
  auto root = controller->view();
  root->setBackgroundColor(ui::Color::white());
  auto title = ui::Label::initWithFrame({{20, 60}, {335, 30}});
  title->setText("请在下方签名");
  title->setFont(ui::Font::systemFontOfSize(20));
  root->addSubview(title);

  auto store = Config::create();
  auto pad = PainterView::initWithFrame({{16, 110}, {343, 220}});
  pad->setBackgroundColor(ui::Color::colorWithWhite(0.94));
  pad->setMyConfig(store);
  // The id doubles as the key of the stored entry: 20 here, "20" in the lookup below.
  pad->setMyId(20);
  pad->setLineWidt(0);
  root->addSubview(pad);

  standin::StrokeWriter(pad).write(standin::StrokeWriter::name({{30, 30}, {280, 150}}), 0.15);
  platform::RunLoop::main().runUntilIdle();
  pad->savePointStr();

  std::string joined;
  // The line break goes between lines and not after the last, so "a" and "b" give "a\nb"; the
  // comparison below needs exactly this form.
  for (std::size_t i = 0; i < pad->saveArray().size(); ++i) joined += (i ? "\n" : "") + pad->saveArray()[i];
  auto entry = store->pointStrDic()->get("20").json();
  std::string pointString = entry.value("pointString", "");
  // The empty test comes first because inflated returns an empty string on failure, which would
  // otherwise equal the joined text of a pad without points.
  const bool inflatesBack = !pointString.empty() && inflated(pointString) == joined;
  say("signature pad: " + std::to_string(pad->saveArray().size()) + " point lines, \"pointString\" " +
      std::to_string(pointString.size()) + " characters, inflates back to the point text: " +
      (inflatesBack ? "yes" : "no"));
  detail("signature pad: drawn area " + rectText(pad->getRect()));
  say("signature pad screen: " + ui::render::writeScreen("signature-pad"));
}

}  // namespace app
