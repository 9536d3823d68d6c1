#pragma once
// The fixture of tests that drive a page's picture requests through the
// container's picture flow: the container's fixture with its page open and
// pictures decodable, the flow and its crop screen, and the picture of an
// answer's data URL.
#include <memory>
#include <string>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/picture/VmrPictureFlow.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

namespace vmr::testing {

class VmrPicturePageTest : public VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    platform::ui::render::installGraphics();
    ASSERT_TRUE(page->open());
  }

  static void settle(double seconds = 1) { platform::RunLoop::main().advance(seconds); }
  std::shared_ptr<VmrPictureFlow> flow() { return page->controller()->pictureFlow(); }
  std::shared_ptr<VmrCropViewController> crop() {
    return flow() ? std::dynamic_pointer_cast<VmrCropViewController>(flow()->cropVC()) : nullptr;
  }
  // The picture a data URL carries (decoded after its comma); `prefix`, when
  // given, gets what stands up to the comma.
  static std::shared_ptr<platform::ui::BitmapImage> pictureOfDataUrl(const std::string& dataUrl,
                                                                     std::string* prefix = nullptr) {
    const auto comma = dataUrl.find(',');
    if (prefix) *prefix = dataUrl.substr(0, comma + 1);
    auto bytes = KVCrypt::Decode_base64_NSStringToNSData(dataUrl.substr(comma + 1));
    return bytes ? platform::ui::BitmapImage::imageWithEncodedData(*bytes) : nullptr;
  }
};

}  // namespace vmr::testing
