#include "standin/servers/panel/PanelServer.h"

#include "standin/servers/tiles/TileImageServer.h"

namespace standin {
using namespace ::platform;

PanelServer::PanelServer(SdkServer& sdk) : sdk_(sdk), server_(sdk.server()) {
  auto state = state_;
  sdk_.setActionHandler(kCarouselAction,
                        [state](const RecordedRequest&) { return answer(*state, &State::carousel); });
  sdk_.setActionHandler(kBannerAction, [state](const RecordedRequest&) { return answer(*state, &State::banner); });
  server_.handlePrefix("GET", kPicturePrefix, [](const RecordedRequest& request) {
    const std::string file = request.path.substr(std::string(kPicturePrefix).size());
    const auto dot = file.rfind('.');
    if (dot == std::string::npos || file.find('/') != std::string::npos) return Reply::statusOnly(404);
    const std::string type = file.substr(dot + 1);
    const std::string kind = type == "gif" ? "image/gif" : type == "png" ? "image/png" : "image/jpeg";
    return Reply::bytes(pictureBytes(file.substr(0, dot), type), kind);
  });
}

Reply PanelServer::answer(State& state, Action State::*action) {
  std::lock_guard lock(state.mutex);
  const Action& a = state.*action;
  if (a.reply) return *a.reply;
  return Reply::json(Json{{"code", "0"}, {"body", a.body}}.dump());
}

Json PanelServer::carouselBody(const std::string& version, Json data) {
  return Json{{"dataVersion", version}, {"data", std::move(data)}};
}

Json PanelServer::carouselMessage(const std::string& id, Json index, const std::string& content,
                                  const std::string& url, const std::string& startColor,
                                  const std::string& endColor) {
  Json message{{"id", id}, {"index", std::move(index)}, {"content", content}, {"url", url}};
  if (!startColor.empty()) message["startColor"] = startColor;
  if (!endColor.empty()) message["endColor"] = endColor;
  return message;
}

void PanelServer::setCarouselBody(Json body) {
  std::lock_guard lock(state_->mutex);
  state_->carousel.body = std::move(body);
}

void PanelServer::setCarouselReply(std::optional<Reply> reply) {
  std::lock_guard lock(state_->mutex);
  state_->carousel.reply = std::move(reply);
}

Json PanelServer::bannerBody(const std::string& version, Json data) {
  return Json{{"dataVersion", version}, {"data", std::move(data)}};
}

Json PanelServer::bannerData(const std::string& imgUrl, const std::string& imgType, const std::string& startTime,
                             const std::string& endTime, const std::string& linkUrl, const std::string& loginType) {
  return Json{{"bannerName", "新春活动"}, {"linkUrl", linkUrl},       {"imgUrl", imgUrl},
              {"imgType", imgType},      {"startTime", startTime},    {"endTime", endTime},
              {"loginType", loginType},  {"effectiveScene", "home"}};
}

void PanelServer::setBannerBody(Json body) {
  std::lock_guard lock(state_->mutex);
  state_->banner.body = std::move(body);
}

void PanelServer::setBannerReply(std::optional<Reply> reply) {
  std::lock_guard lock(state_->mutex);
  state_->banner.reply = std::move(reply);
}

std::string PanelServer::pictureUrl(const std::string& name, const std::string& type) const {
  return server_.url(kPicturePrefix + name + "." + type);
}

std::string PanelServer::pictureBytes(const std::string& name, const std::string& type) {
  return TileImageServer::tileBytes(name, type, kPictureWidth, kPictureHeight);
}

}  // namespace standin
