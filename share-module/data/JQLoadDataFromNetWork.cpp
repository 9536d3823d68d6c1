/*
 * Asks the server for the app catalogue and stores it when its version is new. A request posts the
 * host's details with the stored version, gathers the reply piece by piece, and hands it to
 * handleReply once loading has finished with a 2xx status. Both the finish and the error path go
 * through end, which calls one of the two handlers. The running connection, the bytes, the status
 * and the handlers are members, so one request runs at a time.
 */
#include "share-module/data/JQLoadDataFromNetWork.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "share-module/data/JQShareLog.h"
#include "share-module/data/JQShareSettings.h"
#include "share-module/data/JQappModer.h"
#include "share-module/data/JQwriteCoreDataTool.h"

using platform::Json;

namespace {
// A number is turned into its text, so versions 12 and "12" compare as equal; other kinds count as
// no version.
std::optional<std::string> versionOf(const Json& body) {
  const Json* version = platform::value::find(body, JQwriteCoreDataTool::kVersionKey);
  if (!version || !(version->is_string() || version->is_number())) return std::nullopt;
  return platform::value::stringValue(*version);
}
}  // namespace

std::shared_ptr<JQLoadDataFromNetWork> JQLoadDataFromNetWork::Manger() {
  static platform::ProcessInstance<JQLoadDataFromNetWork> instance;
  return instance.get([] { return std::make_shared<JQLoadDataFromNetWork>(); });
}

std::vector<std::pair<std::string, std::string>> JQLoadDataFromNetWork::formFields() {
  const JQHostIdentity& id = JQShareSettings::shared()->hostIdentity();
  // Empty until a catalogue has been stored, and sent as dataVersion in that form too.
  std::string version =
      platform::UserDefaults::standard()->stringForKey(JQwriteCoreDataTool::kVersionKey).value_or("");
  return {{"deviceId", id.deviceId},     {"deviceType", id.deviceType}, {"appVersion", id.appVersion},
          {"sdkVersion", id.sdkVersion}, {"osVersion", id.osVersion},   {"userId", id.userId},
          {"appId", id.appId},           {"fromAppId", id.fromAppId},   {"ruqPartyNo", id.ruqPartyNo},
          {"clientNo", id.clientNo},     {"dataVersion", version}};
}

void JQLoadDataFromNetWork::LoadDataFromNetWrokSuccess(Success success, Failure failure) {
  // While a request runs, a further call is dropped: its handlers are neither kept nor called.
  if (connection_) return;
  data_.clear();
  status_ = 0;
  success_ = std::move(success);
  failure_ = std::move(failure);
  std::string body = platform::url::formEncode(formFields());
  platform::net::URLRequest request(JQShareSettings::shared()->serverAddress() + kPath);
  request.httpMethod = "POST";
  // The length is that of the encoded text, in bytes, so it must be taken after formEncode.
  request.setValueForHTTPHeaderField(std::to_string(body.size()), "Content-length");
  request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
  request.body = platform::net::RawBody{platform::dataFromString(body), ""};
  // The last argument holds back the start, so connection_ is already set when the first callback
  // can arrive.
  connection_ = platform::net::URLConnection::initWithRequest(request, shared_from_this(), false);
  connection_->start();
}

void JQLoadDataFromNetWork::didReceiveResponse(platform::net::URLConnection&,
                                               const platform::net::HTTPURLResponse& response) {
  // A new response starts the body afresh, so bytes gathered before it are not mixed in.
  data_.clear();
  status_ = response.statusCode;
}

void JQLoadDataFromNetWork::didReceiveData(platform::net::URLConnection&, const platform::Data& data) {
  data_.insert(data_.end(), data.begin(), data.end());
}

void JQLoadDataFromNetWork::didFinishLoading(platform::net::URLConnection&) {
  // Cleared before end runs the handlers, so that a handler can start the next request.
  connection_.reset();
  // Status 0, left when no response came, counts as a failure too.
  if (status_ < 200 || status_ >= 300) {
    JQ_WARN("the catalogue request was answered with status " + std::to_string(status_));
    end(false, status_);
    return;
  }
  bool taken = handleReply();
  // A 2xx reply that was not taken calls the failure handler with code 0, which sets it apart from
  // a status.
  end(taken, 0);
}

void JQLoadDataFromNetWork::didFailWithError(platform::net::URLConnection&, const platform::net::NetError& error) {
  connection_.reset();
  JQ_WARN("the catalogue request failed: " + error.domain + " " + std::to_string(error.code));
  end(false, error.code);
}

bool JQLoadDataFromNetWork::handleReply() {
  // Text that is no JSON object falls back to an empty body and ends at the check for apps and
  // version.
  auto reply = platform::value::parseJsonObject(platform::stringFromData(data_));
  Json body = reply ? platform::value::getObject(*reply, "body") : Json::object();
  Json items = platform::value::getArray(body, "dataApp");
  auto version = versionOf(body);
  if (items.empty() || !version) {
    JQ_LOG("the catalogue reply holds no apps or no version; nothing is stored");
    return false;
  }
  auto records = JQappModer::fromArray(items);
  // Each record takes the description of the item it was made from (ids
  // may repeat or be missing, so they cannot pair them).
  std::size_t next = 0;
  // Relies on fromArray making one record per object, in order. With the items object, 5, object,
  // the 5 is skipped without moving next, so the third item pairs with record 1.
  for (const auto& item : items) {
    if (!item.is_object()) continue;
    const auto& record = records[next++];
    if (const Json* description = platform::value::find(item, "description");
        description && (description->is_string() || description->is_number()))
      record->companyDescription = platform::value::stringValue(*description);
    record->setIsSeleted(false);
  }
  auto defaults = platform::UserDefaults::standard();
  // An unchanged version counts as success without writing the records again.
  if (defaults->stringForKey(JQwriteCoreDataTool::kVersionKey) == version) return true;
  // The version is saved only after the records are written. After a failed write the old version
  // stays, and the next request sends that one.
  if (!JQwriteCoreDataTool::Manager()->WriteToLocaCoreData(records)) return false;
  defaults->setString(*version, JQwriteCoreDataTool::kVersionKey);
  defaults->synchronize();
  return true;
}

void JQLoadDataFromNetWork::end(bool taken, int code) {
  // The handlers are moved out and the members emptied before either is called, because a handler
  // may start a new request that fills them again.
  Success success = std::move(success_);
  Failure failure = std::move(failure_);
  success_ = nullptr;
  failure_ = nullptr;
  if (taken) {
    if (success) success();
  } else if (failure) {
    failure(code);
  }
}
