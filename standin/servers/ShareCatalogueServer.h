#pragma once
// The app-management server's catalogue for the share module, registered on
// a LocalServer: POST "/qoar/common/getCommonAppList.do" with a form body
// (recorded decoded, RecordedRequest::form), answered with
// {"body": {"dataApp": [...], "dataVersion": ...}}. The version and the apps
// can change while it runs, and it can answer badly on purpose.
//
// It also serves the apps' pictures, GET "/share/img/<appId>_<kind>.png":
// "logo" (60 x 60), "icon" (the tile picture, 133 x 84) and "qrcode" (the QR
// code of the app's link, made with libqrencode, written with libpng); a
// picture can be made slow or missing. Everything is answered from memory
// and safe to change from any thread.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class ShareCatalogueServer {
 public:
  static constexpr const char* kPath = "/qoar/common/getCommonAppList.do";
  enum class Answer { Catalogue, ErrorStatus, NoJson, NoDataApp, EmptyDataApp, NoDataVersion };

  explicit ShareCatalogueServer(LocalServer& server);

  std::string baseUrl() const { return server_.baseUrl(); }
  // The apps (reply items, "description" among their keys) and the version answered.
  void setCatalogue(const std::string& version, const Json& apps);
  void setAnswer(Answer answer);
  void setDelay(double seconds);
  std::vector<RecordedRequest> requests() const { return server_.requestsTo(kPath); }

  // An app item of the reply form, with its three pictures named
  // "<id>_logo", "<id>_icon" and "<id>_qrcode".
  static Json app(const std::string& appId, const std::string& name, const std::string& category,
                  const std::string& company, const std::string& description = "");
  // The same with the pictures' addresses on this server.
  Json appWithPictures(const std::string& appId, const std::string& name, const std::string& category,
                       const std::string& company, const std::string& description = "") const;
  // The address of a picture ("a1_qrcode.png").
  std::string pictureUrl(const std::string& fileName) const;
  void setPictureDelay(const std::string& fileName, double seconds);
  void setPictureMissing(const std::string& fileName);
  // A PNG of the QR code of a text (black modules on white, 4 pixels each).
  static std::string qrCodePng(const std::string& text);

 private:
  Reply answer() const;
  Reply picture(const std::string& fileName) const;

  LocalServer& server_;
  mutable std::mutex mutex_;
  std::string version_ = "1";
  Json apps_ = Json::array();
  Answer answer_ = Answer::Catalogue;
  double delay_ = 0;
  std::map<std::string, double> pictureDelays_;
  std::set<std::string> missingPictures_;
};

}  // namespace standin
