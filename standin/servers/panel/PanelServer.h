#pragma once
// The panel's side of the local stand-in servers, on an SdkServer and its
// LocalServer:
//
// - the breathe bar's operation messages (action "getBlueOperationMsg") and
//   the banner (action "getSdkOperateBanner"): {"code": "0", "body": <body>}
//   with the body last set ({} before); either may answer a reply of the
//   test's instead (an error code, a text that is no JSON, an HTTP failure);
// - pictures at pictureUrl(name, type): GET /panel/pictures/<name>.<type>
//   gives a 320 x 80 picture of the name's own colour, PNG for "png", a
//   one-frame GIF for "gif", JPEG for "jpg"/"jpeg".
//
// carouselBody and bannerBody build bodies of the maker's form. Safe to
// change while the server runs; the routes stay on the server after this
// object is gone, answering as it last did.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SdkServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class PanelServer {
 public:
  static constexpr const char* kCarouselAction = "getBlueOperationMsg";
  static constexpr const char* kBannerAction = "getSdkOperateBanner";
  static constexpr const char* kPicturePrefix = "/panel/pictures/";
  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 80;

  explicit PanelServer(SdkServer& sdk);
  PanelServer(const PanelServer&) = delete;
  PanelServer& operator=(const PanelServer&) = delete;

  // ---- the breathe bar's operation messages
  // {"dataVersion": version, "data": data}.
  static Json carouselBody(const std::string& version, Json data);
  // One message; colours only when given.
  static Json carouselMessage(const std::string& id, Json index, const std::string& content, const std::string& url,
                              const std::string& startColor = "", const std::string& endColor = "");
  void setCarouselBody(Json body);
  void setCarouselReply(std::optional<Reply> reply);

  // ---- the banner
  static Json bannerBody(const std::string& version, Json data);
  // A banner with every field filled.
  static Json bannerData(const std::string& imgUrl, const std::string& imgType, const std::string& startTime,
                         const std::string& endTime, const std::string& linkUrl = "",
                         const std::string& loginType = "Y");
  void setBannerBody(Json body);
  void setBannerReply(std::optional<Reply> reply);

  // ---- pictures
  std::string pictureUrl(const std::string& name, const std::string& type) const;
  static std::string pictureBytes(const std::string& name, const std::string& type);

  std::vector<RecordedRequest> carouselRequests() const { return sdk_.requestsFor(kCarouselAction); }
  std::vector<RecordedRequest> bannerRequests() const { return sdk_.requestsFor(kBannerAction); }
  std::vector<RecordedRequest> pictureRequests(const std::string& name, const std::string& type) const {
    return server_.requestsTo(kPicturePrefix + name + "." + type);
  }

 private:
  struct Action {
    Json body = Json::object();
    std::optional<Reply> reply;
  };
  struct State {
    std::mutex mutex;
    Action carousel;
    Action banner;
  };
  static Reply answer(State& state, Action State::*action);

  SdkServer& sdk_;
  LocalServer& server_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace standin
