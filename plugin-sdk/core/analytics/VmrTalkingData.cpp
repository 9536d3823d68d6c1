/*
 * Turns analytics calls into sets of named parameters, reports them to the statistics facade and,
 * unless the environment flag is 0, also keeps them in a local text log. The tracking methods
 * differ in the keys they fill in and meet in saveTalkingEvent, which adds the device, login and
 * application fields. Log entries wait in one list for the process until a timer, or the
 * application leaving the screen or ending, flushes them together. A flush puts the newest entries
 * first, cuts the text to its limit and replaces the file. The list has no lock, so logging has to
 * stay on the main thread, where the timer runs.
 */
#include "plugin-sdk/core/analytics/VmrTalkingData.h"

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

using platform::Json;

// A parameter value: the argument when it is a non-empty text, else "".
std::string text(const Json& value) {
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool isNonEmptyText(const Json& value) { return value.is_string() && !value.get<std::string>().empty(); }

// Takes pointers so that the values are not copied into the list; they need to live just until the
// call returns. Each key given is sent even when its value is missing: a "Loc" of null, or of the
// number 5, goes out as an empty text.
void track(const std::string& event, const std::string& label,
           std::initializer_list<std::pair<const char*, const Json*>> values) {
  Json parameters = Json::object();
  for (const auto& [key, value] : values) parameters[key] = text(*value);
  VmrTalkingData::saveTalkingEvent(event, label, parameters);
}


}  // namespace

// Takes what follows the first underscore of the application id: "12_abc" gives "abc" and "12_a_b"
// gives "a_b". An id without an underscore, or with nothing after it as in "12_", gives
// "AppStore".
std::string VmrTalkingData::channelId() {
  const std::string appId = VelmoraLib::share()->appInfo()->appId;
  const auto underscore = appId.find('_');
  if (underscore == std::string::npos || underscore + 1 >= appId.size()) return "AppStore";
  return appId.substr(underscore + 1);
}

// The log setting is made first, so that it already holds when the session starts. A missing
// third-party value is passed on as an empty text.
void VmrTalkingData::registerTalkingData() {
  KVInterface_Statistics::setLogEnabled(VmrGlobalVar::sharedVmrGlobalVar()->isOpenLog());
  KVInterface_Statistics::sessionStarted(VmrEnvTools::sharedVmrEnvTools()->getThirdData(1).value_or(""), channelId());
}

void VmrTalkingData::trackEvent(const std::string& event, const std::string& label) { track(event, label, {}); }

// The extra entries are copied first and keep their own types; pluginId is written after them, so
// the argument wins over an entry of the same name. Extra data that is not an object is ignored.
void VmrTalkingData::trackEventPluginIdExtraDic(const std::string& event, const std::string& label,
                                                const Value& pluginId, const Json& extraDic) {
  Json parameters = Json::object();
  if (extraDic.is_object())
    for (const auto& [key, value] : extraDic.items()) parameters[key] = value;
  parameters["pluginId"] = text(pluginId);
  saveTalkingEvent(event, label, parameters);
}

void VmrTalkingData::trackEventPosId(const std::string& event, const std::string& label, const Value& posId) {
  track(event, label, {{"Loc", &posId}});
}

void VmrTalkingData::trackEventPluginIdPosId(const std::string& event, const std::string& label,
                                             const Value& pluginId, const Value& posId) {
  track(event, label, {{"pluginId", &pluginId}, {"Loc", &posId}});
}

void VmrTalkingData::trackEventUrl(const std::string& event, const std::string& label, const Value& url) {
  track(event, label, {{"URL", &url}});
}

void VmrTalkingData::trackEventPluginIdUrl(const std::string& event, const std::string& label, const Value& pluginId,
                                           const Value& url) {
  track(event, label, {{"pluginId", &pluginId}, {"URL", &url}});
}

void VmrTalkingData::trackEventStatus(const std::string& event, const std::string& label, const Value& status) {
  track(event, label, {{"Status", &status}});
}

void VmrTalkingData::trackEventTo(const std::string& event, const std::string& label, const Value& to) {
  track(event, label, {{"To", &to}});
}

void VmrTalkingData::trackEventStatusPluginIdPosId(const std::string& event, const std::string& label,
                                                   const Value& status, const Value& pluginId, const Value& posId) {
  track(event, label, {{"Status", &status}, {"pluginId", &pluginId}, {"Loc", &posId}});
}

void VmrTalkingData::trackEventModelPluginIdPosId(const std::string& event, const std::string& label,
                                                  const Value& model, const Value& pluginId, const Value& posId) {
  track(event, label, {{"Model", &model}, {"pluginId", &pluginId}, {"Loc", &posId}});
}

void VmrTalkingData::trackEventMsgId(const std::string& event, const std::string& label, const Value& msgId) {
  track(event, label, {{"Msgid", &msgId}});
}

void VmrTalkingData::trackEventLogin(const std::string& event, const std::string& label, const Value& login) {
  track(event, label, {{"Login", &login}});
}

void VmrTalkingData::trackEventModel(const std::string& event, const std::string& label, const Value& model) {
  track(event, label, {{"Model", &model}});
}

// Sends its seven keys every time, with an empty text for those that have no value, so a receiver
// can't tell a missing value from an empty one.
void VmrTalkingData::trackEventStatusPluginIdUrlModelLoginMsgIdPosId(
    const std::string& event, const std::string& label, const Value& status, const Value& pluginId, const Value& url,
    const Value& model, const Value& login, const Value& msgId, const Value& posId) {
  track(event, label,
        {{"Status", &status}, {"pluginId", &pluginId}, {"URL", &url}, {"Model", &model}, {"Login", &login},
         {"Msgid", &msgId}, {"Loc", &posId}});
}

void VmrTalkingData::trackEventTargetAppIdPosId(const std::string& event, const std::string& label,
                                                const Value& targetAppId, const Value& posId) {
  track(event, label, {{"TgtAppId", &targetAppId}, {"Loc", &posId}});
}

// Unlike the methods built on track, this one leaves out "Time" and "score" when they are empty or
// not text; pluginId is sent in any case.
void VmrTalkingData::trackEventPluginIdTimeScore(const std::string& event, const std::string& label,
                                                 const Value& pluginId, const Value& time, const Value& score) {
  Json parameters = {{"pluginId", text(pluginId)}};
  if (isNonEmptyText(time)) parameters["Time"] = text(time);
  if (isNonEmptyText(score)) parameters["score"] = text(score);
  saveTalkingEvent(event, label, parameters);
}

// Works on the caller's own object: after the call it holds "dataSource" and the common fields
// too, and whatever was there is gone if it was not an object.
void VmrTalkingData::trackHostEvent(const std::string& event, const std::string& label, Json& parameters) {
  if (!parameters.is_object()) parameters = Json::object();
  parameters["dataSource"] = "host";
  saveTalkingEvent(event, label, parameters);
}

void VmrTalkingData::saveTalkingEvent(const std::string& event, const std::string& label, Json& parameters) {
  // Setting a member by name throws on an array, a text or a number, so such a value is replaced
  // first.
  if (!parameters.is_object()) parameters = Json::object();
  auto lib = VelmoraLib::share();
  // The common fields are written last and replace entries of the same name from the caller, for
  // example a "Version" in the extra data.
  parameters["DeviceId"] = KVInterface_Statistics::getDeviceID();
  parameters["VORBid"] = lib->loginInfo()->vorbId;
  parameters["UserType"] = VmrTools::getUserType();
  parameters["APPid"] = lib->appInfo()->appId;
  parameters["Version"] = VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion();
  KVInterface_Statistics::trackEvent(event, label, parameters);
  // Runs after the report and with the same object, so the local log shows the fields that were
  // sent, the common ones included.
  writeLocalLogWithEvnet(event, label, parameters);
}

void VmrTalkingData::writeLocalLogWithEvnet(const std::string& event, const std::string& label, const Json& params) {
  if (VmrEnvTools::sharedVmrEnvTools()->envFlag() == 0) return;
  // An entry reads "[event][label][time][key][value]..." and ends with an empty line.
  // keepWithinLimit finds the borders between entries by that empty line followed by "[", so the
  // two must change together.
  std::string entry = "[" + event + "][" + label + "][" + VmrTools::getCurrentTimeString() + "]";
  if (params.is_object())
    for (const auto& [key, value] : params.items())
      entry += "[" + key + "][" + platform::value::stringValue(value) + "]";
  entry += "\n\n";
  VMR_LOG("\n埋点---[" + event + "][" + label + "]");
  writeLogToTxtFile(entry);
}

std::string VmrTalkingData::localLogPath() { return VmrTools::baseFolderPath() + "/" + kLocalLogName; }

namespace {

// The entries waiting for the next flush, oldest first, with their bytes.
struct PendingLog {
  std::vector<std::string> entries;
  std::size_t bytes = 0;
  std::uint64_t generation = 0;  // moves on at each process start-over, so an old timer does nothing
  bool scheduled = false;
  // Waiting entries are written when the application leaves the screen or
  // ends, as the system may stop it at either without a later turn of the loop.
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> lifecycle;
};

PendingLog& pendingLog() {
  static PendingLog* log = [] {
    auto* made = new PendingLog();  // never deleted: a timer may run while the process exits
    platform::ProcessServices::add([made] {
      // The number is read before the assignment, which would set it back to 0. From 3 it goes to
      // 4, and a timer that remembers 3 no longer matches. The assignment also drops the waiting
      // entries and the observers' tokens, so the next entry registers new ones.
      const std::uint64_t generation = made->generation + 1;
      *made = PendingLog();
      made->generation = generation;
    });
    return made;
  }();
  return *log;
}

// Cuts `text` after the last whole entry ("\n\n" before the next "[") that
// ends within the limit, keeping at least its first `newest` bytes.
void keepWithinLimit(std::string& text, std::size_t newest) {
  if (text.size() <= VmrTalkingData::kLocalLogLimit) return;
  std::size_t keep = newest;
  // The search begins at the empty line that ends the newest entry, so the first border found is
  // that entry's own end. With a limit of 100 and entries of 40, 30 and 50 bytes the borders are
  // at 40 and 70, and the text is cut to 70. A newest entry longer than the limit is kept whole.
  for (std::size_t end = text.find("\n\n[", newest >= 2 ? newest - 2 : 0);
       end != std::string::npos && end + 2 <= VmrTalkingData::kLocalLogLimit; end = text.find("\n\n[", end + 2))
    keep = end + 2;
  text.resize(keep);
}

}  // namespace

void VmrTalkingData::writeLogToTxtFile(const std::string& entry) {
  PendingLog& pending = pendingLog();
  pending.entries.push_back(entry);
  pending.bytes += entry.size();
  // Waiting entries past the limit could never all be kept: the oldest go.
  std::size_t dropped = 0;
  // Stops at one remaining entry, so the newest is kept even when it alone is over the limit. With
  // a limit of 100, entries of 60, 30 and 50 make 140; dropping the first leaves 80.
  while (pending.bytes > kLocalLogLimit && pending.entries.size() - dropped > 1)
    pending.bytes -= pending.entries[dropped++].size();
  // Erased in one step after the count is known, so the remaining entries are moved once.
  if (dropped) pending.entries.erase(pending.entries.begin(), pending.entries.begin() + dropped);
  // One timer serves all the entries that arrive before it fires; they are already in the list and
  // go out with that flush.
  if (pending.scheduled) return;
  pending.scheduled = true;
  // Registered with the first entry and not again for later ones, as the tokens stay in the list
  // until the process starts over.
  if (pending.lifecycle.empty()) {
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
         {platform::ui::kApplicationDidEnterBackgroundNotification, platform::ui::kApplicationWillTerminateNotification})
      pending.lifecycle.push_back(
          center.addObserverForName(name, nullptr, [](const platform::Notification&) { flushLocalLog(); }));
  }
  // The generation is copied into the timer, because the list may have been started over by the
  // time it fires.
  platform::dispatchAfterOnMain(kLocalLogDelay, [generation = pending.generation] {
    if (pendingLog().generation == generation) flushLocalLog();
  });
}

void VmrTalkingData::flushLocalLog() {
  PendingLog& pending = pendingLog();
  // Cleared even when there is nothing to write, so that the next entry sets a new timer. A flush
  // caused by a notification leaves the old timer running; it then finds an empty list, or writes
  // newer entries a little early.
  pending.scheduled = false;
  if (pending.entries.empty()) return;
  std::string text;
  text.reserve(pending.bytes);
  for (auto entry = pending.entries.rbegin(); entry != pending.entries.rend(); ++entry) text += *entry;
  // Needed for the cut below and read here, before the list is emptied.
  const std::size_t newest = pending.entries.back().size();
  // Emptied before the file is written, so a failed write is not tried again with the same
  // entries.
  pending.entries.clear();
  pending.bytes = 0;

  const std::string path = localLogPath();
  VmrTools::createDirIfNotExist(VmrTools::baseFolderPath());
  // The old log goes behind the new entries, which keeps the file newest first and makes the cut
  // remove the oldest. A missing file counts as empty.
  text += platform::FileManager::stringWithContentsOfFile(path).value_or("");
  keepWithinLimit(text, newest);
  // Replaced through a temporary file, so a reader sees the old or the new
  // log; not forced to the disk, since losing the newest entries of this
  // development aid in a crash is acceptable.
  const std::string temporary = path + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the stream is tested: buffered bytes may be written only now, and a failure of
  // that shows in `out`. It also has to be complete before the rename makes it the log.
  out.close();
  std::error_code error;
  if (out) std::filesystem::rename(temporary, path, error);
  // Covers a failed write and a failed rename. In both the previous log stays as it was, and just
  // the temporary file is removed.
  if (!out || error) {
    std::filesystem::remove(temporary, error);
    VMR_LOG_WARNING("the local event log cannot be written");
  }
}
