/*
 * Holds the one settings object of the process and guards changes to the server address. A new
 * address is parsed and checked before anything is assigned, so a refused one leaves the previous
 * address in use.
 */
#include "share-module/data/JQShareSettings.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "share-module/data/JQShareLog.h"

std::shared_ptr<JQShareSettings> JQShareSettings::shared() {
  static platform::ProcessInstance<JQShareSettings> instance;
  return instance.get([] { return std::make_shared<JQShareSettings>(); });
}

bool JQShareSettings::setServerAddress(const std::string& address) {
  auto url = platform::Url::parse(address);
  std::string scheme = url ? platform::text::toLowerAscii(url->scheme()) : "";
  if ((scheme != "http" && scheme != "https") || !url->hasAuthority()) {
    JQ_WARN("the app-management server address must be an http or https URL; it stays as it was");
    return false;
  }
  serverAddress_ = address;
  while (serverAddress_.size() > 1 && serverAddress_.back() == '/') serverAddress_.pop_back();
  return true;
}
