// The panel's breathe bar and banner on the main road: the operation
// messages and the banner fetched from the panel stand-in, the bar in the
// server's colours mid-slide and the banner over the tile page's bottom row,
// written as PNG screens; the carousel list and the banner's readiness printed.
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/banner/VmrBannerModelManager.h"
#include "plugin-sdk/panel/banner/VmrBannerView.h"
#include "plugin-sdk/panel/breathe/VmrBreatheView.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgDatabaseServer.h"
#include "plugin-sdk/panel/breathe/VmrCarouseMsgManager.h"
#include "plugin-sdk/panel/breathe/VmrCarouselView.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationServer.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "standin/servers/SdkServer.h"
#include "standin/servers/panel/PanelServer.h"

namespace app {
namespace {

using platform::Json;
using standin::PanelServer;

// The condition is never true, so the run loop works for the whole time given, which keeps timers
// and animations moving.
void pump(double seconds) { platform::RunLoop::main().runUntil([] { return false; }, seconds); }


// The zone is fixed, so the text does not depend on the machine's own. Negative offsets give times
// in the past.
std::string beijing(double offsetSeconds) {
  return platform::date::format(platform::clock::wallNow() + offsetSeconds, "yyyy-MM-dd HH:mm:ss", "GMT+8");
}

}  // namespace

void showPanelBar(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  PanelServer panel(sdk);
  // The second argument comes both as a number and as a string, and the messages are not in its
  // order, so the carousel list printed below shows how the bar arranges them. op-2 alone brings
  // colours, and op-3 has an empty link.
  panel.setCarouselBody(PanelServer::carouselBody(
      "bar-1", Json::array({PanelServer::carouselMessage("op-2", 2, "新春开门红，保费冲刺进行中", "https://127.0.0.1/op/2",
                                                         "230,92,70", "250,160,120"),
                            PanelServer::carouselMessage("op-1", "1", "今日早会：重疾险新品解读", "https://127.0.0.1/op/1"),
                            PanelServer::carouselMessage("op-3", 3, "理赔服务升级：小额极速赔", "")})));
  // The period runs from one minute ago to 7 * 86400 = 604800 seconds ahead, so the present time
  // lies inside it with a minute to spare.
  const Json banner = PanelServer::bannerData(panel.pictureUrl("spring-banner", "png"), "png", beijing(-60),
                                              beijing(7 * 86400), "https://127.0.0.1/banner/page", "Y");
  panel.setBannerBody(PanelServer::bannerBody("banner-1", banner));
  auto defaults = platform::UserDefaults::standard();
  // Removed before the loads, so that dates and a version stored by an earlier run have no
  // influence on this run's requests.
  defaults->removeObjectForKey(VmrCarouseMsgDatabaseServer::kRequestDateKey);
  defaults->removeObjectForKey(VmrBannerModelManager::kRequestDataDateKey);
  defaults->removeObjectForKey(VmrBannerModelManager::kDataVersionKey);
  // The loader has to be registered before the seam is asked on the next line.
  VmrCarouseMsgManager::registerLoader();
  VmrPanelSeam::shared()->loadCarouselMessages();  // as the SDK's data refresh asks
  // Nothing here keeps the manager after this statement; its result is read from the user defaults
  // once settleSdk has returned.
  std::make_shared<VmrBannerModelManager>()->loadData();
  settleSdk();
  // A missing dictionary is passed on as an empty Json, and item may come back null, so the uses
  // below test it first.
  auto item = VmrBannerItem::getInstanceFromJSONDictionary(
      defaults->dictionaryForKey(VmrBannerModelManager::kBannerDictKey).value_or(Json()));
  const auto picture = item ? VmrBannerView::imagePath(*item) : std::nullopt;
  // The picture is a file of its own and may arrive after the banner's data. Without a path the
  // condition cannot become true and the full 10 seconds pass.
  platform::RunLoop::main().runUntil([&] { return picture && platform::FileManager::fileExistsAtPath(*picture); }, 10);

  auto window = demoWindow();
  const double width = VmrScreenAdaptation::panelWidth();
  const double height = window->bounds().height();

  // The collapsed panel: the bar at the bottom, breathing and sliding.
  auto bar = VmrBreatheView::initWithFrame(platform::ui::Rect(0, height - 30, width, 30));
  bar->setBackgroundColor(platform::ui::Color::black());
  window->addSubview(bar);
  bar->startBreathe();
  bar->startCarouse();
  std::string list;
  for (const auto& entry : bar->carouseLabel()->carouseMessageArray())
    list += (list.empty() ? "" : " | ") + entry["message"].get<std::string>();
  say("breathe bar: colours " + defaults->stringForKey(VmrBreatheView::kStartColorKey).value_or("") + " / " +
      defaults->stringForKey(VmrBreatheView::kEndColorKey).value_or("") + "; carousel: " + list);
  // The extra 0.12 seconds reach just past the carousel's change of entry, so the screen is
  // written while the next entry is still sliding in.
  pump(VmrCarouselView::kInterval + 0.12);
  std::string screens = platform::ui::render::writeScreen("panel-breathe-bar");
  say("breathe bar: entry " + std::to_string(bar->carouseLabel()->currentMessageIndex()) + " sliding in, link " +
      (bar->carouseLabel()->getMessageURL().empty() ? "none" : "set"));
  // Stopped before the bar is removed, so that neither animation is left running while the banner
  // part works the run loop.
  bar->stopCarouse();
  bar->stopBreathe();
  bar->removeFromSuperview();

  // The banner over the bottom row of the tile page.
  const bool ready = item && VmrBannerView::isBannerReady(*item);
  say(std::string("banner: ") + (item ? "stored" : "none") + ", ready " + (ready ? "YES" : "NO") + ", request status " +
      defaults->stringForKey(VmrBannerModelManager::kRequestStatusKey).value_or("none"));
  if (ready) {
    // The panel made with every first-use guide seen plays the banner over
    // its tile page, as a start with a banner on the device does.
    for (const char* key : {VmrGuideAnimationServer::kRightKey, VmrGuideAnimationServer::kTipsNewMessageKey,
                            VmrGuideAnimationServer::kLeftKey})
      VmrGuideAnimationServer::updateGuideAnimationBroadcastStatus(true, key);
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(std::make_shared<VmrViewInfo>());
    auto main = VmrMainScrollView::initWithFrame(window->bounds());
    window->addSubview(main);
    // An offset of one panel width scrolls past the first page to the tile page, where the banner
    // plays.
    main->setContentOffset(platform::ui::Point{width, 0});
    pump(0.3);
    // Kept in a variable, because the same question is asked again after the banner's time is over
    // and should then have another answer.
    const bool playing = main->isBannerShowing();
    screens += ", " + platform::ui::render::writeScreen("panel-banner");
    // The showing time and the leaving animation are waited for in full, on top of the 0.3 seconds
    // already spent, which leaves that much slack before the second check.
    pump(VmrBannerView::kShowSeconds + VmrBannerView::kLeaveDuration);
    say(std::string("banner: ") + (playing ? "played over the tile page" : "NOT played") + ", then " +
        (main->isBannerShowing() ? "still shown" : "removed"));
    main->removeFromSuperview();
  }
  // Names the banner's screen as well when the banner was ready, otherwise the breathe bar's
  // alone.
  say("panel bar screens: " + screens);
  window->setHidden(true);
}

}  // namespace app
