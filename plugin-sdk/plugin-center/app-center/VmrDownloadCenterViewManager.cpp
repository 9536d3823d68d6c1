/*
 * Splits the catalogue by whether the system can open each app's URL scheme and keeps the two
 * lists for the whole process. isAppListRenew is what fills them; the other queries read the
 * stored result, so isAppInstall answers false for every package until it has run.
 */
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"

namespace {

struct Lists {
  VmrDownloadCenterViewManager::ItemList installed;
  VmrDownloadCenterViewManager::ItemList unInstalled;
};

Lists& lists() {
  static Lists* shared = [] {
    auto* made = new Lists();  // left alive at exit on purpose: nothing runs its destructor late
    platform::ProcessServices::add([made] { *made = Lists(); });
    return made;
  }();
  return *shared;
}

// Compares ids by position, so the same apps in another order count as a change, while new details
// under an unchanged id do not.
bool differ(const VmrDownloadCenterViewManager::ItemList& a, const VmrDownloadCenterViewManager::ItemList& b) {
  if (a.size() != b.size()) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i]->appId != b[i]->appId) return true;
  return false;
}

}  // namespace

const VmrDownloadCenterViewManager::ItemList& VmrDownloadCenterViewManager::installedAppList() {
  return lists().installed;
}

const VmrDownloadCenterViewManager::ItemList& VmrDownloadCenterViewManager::unInstalledAppList() {
  return lists().unInstalled;
}

bool VmrDownloadCenterViewManager::isAppInstall(const std::string& package) {
  for (const auto& item : lists().installed)
    if (platform::text::equalsIgnoreCase(item->iosPkg, package)) return true;
  return false;
}

bool VmrDownloadCenterViewManager::isAppListRenew() {
  const auto all = std::make_shared<VmrAppListManager>()->queryAllAppItems();
  Lists fresh;
  auto& application = platform::ui::Application::shared();
  for (const auto& item : all) {
    if (!item || item->iosPkg.empty()) continue;
    (application.canOpenURL(item->iosPkg + "://") ? fresh.installed : fresh.unInstalled).push_back(item);
  }
  Lists& stored = lists();
  // Compared before the move below empties fresh. After a clear, one listed app is enough to
  // report a change.
  const bool changed = differ(stored.installed, fresh.installed) || differ(stored.unInstalled, fresh.unInstalled);
  stored = std::move(fresh);
  return changed;
}

void VmrDownloadCenterViewManager::clearAppListArr() { lists() = Lists(); }
