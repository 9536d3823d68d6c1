/*
 * Asks the pocket host for the claim value and turns that value into the address of the claim
 * page. lookUp checks the lookup address, then starts a connection whose LookupDelegate gathers
 * the body and reports one string, "" standing for failure. A caller passes a non-empty result on
 * to claimPageAddress. isOnPocketHost is the shared gate for the first address, each redirect, the
 * final response and the finished page address, and it reads the current settings on each call.
 */
#include "shell/home/ClaimLookup.h"

#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLConnection.h"
#include "shell/home/SubHomeMenuConstants.h"
#include "shell/home/SubHomeSettings.h"

namespace {

constexpr const char* kLog = "SubHome";

// A missing port counts as the scheme's default, so an https address without a port and one that
// spells out 443 compare equal, while 8443 does not.
int effectivePort(const platform::Url& url) {
  if (url.port()) return *url.port();
  return platform::text::equalsIgnoreCase(url.scheme(), "https") ? 443 : 80;
}

// Collects the reply; refuses redirects that leave the pocket host.
class LookupDelegate : public platform::net::URLConnectionDelegate {
 public:
  explicit LookupDelegate(std::function<void(const std::string&)> completion) : completion_(std::move(completion)) {}

  std::optional<platform::net::URLRequest> willSendRequest(platform::net::URLConnection&,
                                                           const platform::net::URLRequest& request,
                                                           const platform::net::HTTPURLResponse&) override {
    if (ClaimLookup::isOnPocketHost(request.url)) return std::nullopt;
    APP_LOG(kLog, "claim lookup redirected off the pocket host: not followed");
    return refuseRedirect();
  }
  void didReceiveResponse(platform::net::URLConnection&, const platform::net::HTTPURLResponse& response) override {
    status_ = response.statusCode;
    // Judged by the address that answered, so a reply from elsewhere is dropped in
    // didFinishLoading even with status 200.
    onHost_ = ClaimLookup::isOnPocketHost(response.url);
  }
  void didReceiveData(platform::net::URLConnection&, const platform::Data& data) override {
    body_.insert(body_.end(), data.begin(), data.end());
  }
  void didFinishLoading(platform::net::URLConnection&) override {
    std::string value;
    // Both fields start at values that fail this test, so a load that ends without a response also
    // answers "".
    if (status_ >= 200 && status_ < 300 && onHost_) {
      auto reply = platform::value::parseJson(platform::stringFromData(body_));
      if (reply && reply->is_object()) {
        auto it = reply->find(subhome::kClaimLookupKey);
        if (it != reply->end() && it->is_string()) value = it->get<std::string>();
      }
      if (value.empty()) APP_LOG(kLog, "claim lookup reply without its value");
    } else {
      APP_LOG(kLog, "claim lookup answered with status " + std::to_string(status_));
    }
    answer(value);
  }
  void didFailWithError(platform::net::URLConnection&, const platform::net::NetError& error) override {
    APP_LOG_WARNING(kLog, "claim lookup failed: " + std::to_string(error.code));
    answer("");
  }

 private:
  void answer(const std::string& value) {
    // The callback is taken out before it runs, so a second finish or failure finds nothing to
    // call and the caller hears at most once.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(value);
  }
  std::function<void(const std::string&)> completion_;
  int status_ = 0;
  bool onHost_ = false;
  platform::Data body_;
};

}  // namespace

std::string ClaimLookup::lookupAddress() {
  return platform::url::percentEncode(SubHomeSettings::current().pocketBaseAddress + subhome::kClaimLookupPath,
                                      platform::url::CharacterSet::urlLegal());
}

bool ClaimLookup::isOnPocketHost(const std::string& address) {
  auto url = platform::Url::parse(address);
  auto base = platform::Url::parse(SubHomeSettings::current().pocketBaseAddress);
  if (!url || !base) return false;
  if (!platform::text::equalsIgnoreCase(url->scheme(), "https") ||
      !platform::text::equalsIgnoreCase(base->scheme(), "https"))
    return false;
  // An empty host is refused first, since two empty hosts would compare equal.
  return !url->host().empty() && platform::text::equalsIgnoreCase(url->host(), base->host()) &&
         effectivePort(*url) == effectivePort(*base);
}

// The value "a/b" goes in as "a%2Fb". The check runs on the finished address, because joining the
// parts could change the host or port that the base alone shows. An empty value is not refused
// here.
std::optional<std::string> ClaimLookup::claimPageAddress(const std::string& value) {
  const std::string address = SubHomeSettings::current().pocketBaseAddress + subhome::kClaimPagePrefixPath +
                              platform::url::percentEncode(value, platform::url::CharacterSet::unreserved()) +
                              subhome::kClaimPageSuffix;
  if (!isOnPocketHost(address)) return std::nullopt;
  return address;
}

void ClaimLookup::lookUp(std::function<void(const std::string& value)> completion) {
  const std::string address = lookupAddress();
  if (!isOnPocketHost(address)) {
    APP_LOG_WARNING(kLog, "claim lookup refused: the pocket base address is not https");
    // Posted rather than called, so on the main thread the completion runs only after lookUp has
    // returned, even on this early refusal.
    platform::RunLoop::main().post([completion] {
      if (completion) completion("");
    });
    return;
  }
  platform::net::URLConnection::connectionWithRequest(platform::net::URLRequest(address),
                                                      std::make_shared<LookupDelegate>(std::move(completion)));
}
