/*
 * Connects the sharing kits to the class registry: registering a kit enters its class names, and
 * the accessors at the end look the kit up by its main name. That main name leads each list,
 * because registerKit() ties the kit object to the first entry alone. The other entries only make
 * their names known to the registry.
 */
#include "platform/device/ShareKits.h"

#include <algorithm>

#include "platform/foundation/ClassRegistry.h"

namespace platform::kits {

const std::vector<std::string> kWXClassNames = {"WXApi", "SendMessageToWXReq", "WXMediaMessage", "WXImageObject",
                                                "WXWebpageObject"};
const std::vector<std::string> kQQClassNames = {"QQApiInterface", "SendMessageToQQReq", "QQApiTextObject",
                                                "QQApiNewsObject", "QQApiImageObject"};
const std::vector<std::string> kWeiboClassNames = {"WeiboSDK",         "WBAuthorizeRequest", "WBSendMessageToWeiboRequest",
                                                   "WBMessageObject", "WBWebpageObject",    "WBImageObject"};

namespace {
template <typename Kit>
void registerKit(const std::vector<std::string>& names, std::shared_ptr<Kit> kit,
                 const std::vector<std::string>& without) {
  for (const auto& name : names) {
    // Tested before the first-name case, so listing the main name in `without` means this call
    // does not register the kit object itself.
    if (std::find(without.begin(), without.end(), name) != without.end()) continue;
    if (name == names.front()) {
      // The factory captures the kit and returns that same object on each creation, so callers
      // share its state and the registration keeps it alive.
      ClassRegistry::registerClass<Kit>(name, std::function<std::shared_ptr<Kit>()>([kit] { return kit; }));
    } else {
      // The request and content classes: the kit's types stand for them.
      ClassRegistry::registerClass(name, [] { return std::shared_ptr<void>(); });
    }
  }
}
}  // namespace

void registerWXKit(std::shared_ptr<WXApi> kit, const std::vector<std::string>& without) {
  registerKit(kWXClassNames, std::move(kit), without);
}
void registerQQKit(std::shared_ptr<QQApiInterface> kit, const std::vector<std::string>& without) {
  registerKit(kQQClassNames, std::move(kit), without);
}
void registerWeiboKit(std::shared_ptr<WeiboSDK> kit, const std::vector<std::string>& without) {
  registerKit(kWeiboClassNames, std::move(kit), without);
}

// The literals here must match the first entries of the name lists, or the registered kit would
// not be found.
std::shared_ptr<WXApi> wxApi() { return ClassRegistry::create<WXApi>("WXApi"); }
std::shared_ptr<QQApiInterface> qqApi() { return ClassRegistry::create<QQApiInterface>("QQApiInterface"); }
std::shared_ptr<WeiboSDK> weiboSDK() { return ClassRegistry::create<WeiboSDK>("WeiboSDK"); }

}  // namespace platform::kits
