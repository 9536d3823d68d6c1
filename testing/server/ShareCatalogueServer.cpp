#include "testing/server/ShareCatalogueServer.h"

#include "platform/foundation/Value.h"

namespace platform::testing {

ShareCatalogueServer::ShareCatalogueServer(LocalServer& server) : server_(server) {
  server_.handle("POST", kPath, [this](const RecordedRequest&) { return answer(); });
}

void ShareCatalogueServer::setCatalogue(const std::string& version, const Json& apps) {
  std::lock_guard<std::mutex> lock(mutex_);
  version_ = version;
  apps_ = apps;
}

void ShareCatalogueServer::setAnswer(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

void ShareCatalogueServer::setDelay(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = seconds;
}

Reply ShareCatalogueServer::answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  Json body = {{"dataApp", apps_}, {"dataVersion", version_}};
  switch (answer_) {
    case Answer::Catalogue: break;
    case Answer::ErrorStatus: return Reply::json("{\"code\":\"500\"}", 500).withDelay(delay_);
    case Answer::NoJson: return Reply::text("<html>maintenance</html>").withDelay(delay_);
    case Answer::NoDataApp: body.erase("dataApp"); break;
    case Answer::EmptyDataApp: body["dataApp"] = Json::array(); break;
    case Answer::NoDataVersion: body.erase("dataVersion"); break;
  }
  return Reply::json(value::toJsonString(Json{{"code", "0"}, {"body", body}})).withDelay(delay_);
}

Json ShareCatalogueServer::app(const std::string& appId, const std::string& name, const std::string& category,
                               const std::string& company, const std::string& description) {
  auto picture = [&](const char* type, const std::string& suffix) {
    return Json{{"imgId", appId + "-" + suffix}, {"imgType", type}, {"imgUrl", appId + "_" + suffix},
                {"updateTime", "2026-01-10"}};
  };
  return Json{{"appId", appId},
              {"appName", name},
              {"category", category},
              {"company", company},
              {"description", description},
              {"iosUrl", "https://apps.agent-app.example/ios/" + appId},
              {"imgs", Json::array({picture("OVANELOGOIMG", "logo"), picture("OVANEICONIMG", "icon"),
                                    picture("OVANEQRCODEIMG", "qrcode")})}};
}

}  // namespace platform::testing
