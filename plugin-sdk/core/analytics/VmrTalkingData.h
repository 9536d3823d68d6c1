#pragma once
// The SDK's one path for analytics events: each kind of event becomes an
// event text, a label and a dictionary of texts under fixed keys (a value
// that is not a non-empty text goes out as ""), the SDK's common parameters
// are added ("DeviceId", "VORBid", "UserType", "APPid", "Version"), the event
// goes to the analytics client through the statistics facade, and outside
// production a readable entry is put at the top of the local log
// "VMRTrackEvent.txt" in the storage folder.
//
// The local log is kept to 1 MiB: the oldest whole entries are dropped. Its
// log line names the event and label only (the parameters hold the member
// id). Main thread.
//
// Deviation: the entries of an event are not put into the file at once. They
// wait in memory, and the file is rewritten (newest first, as before) once for
// all of them, kLocalLogDelay seconds after the first one came or when
// flushLocalLog is called; so a burst of events costs one rewrite instead of
// one each, and an event's cost does not grow with the log. A reader of the
// file sees an entry at most kLocalLogDelay seconds late. Waiting entries are
// also written when the application enters the background or is about to
// terminate; only a process killed without either loses them.
//
// The variants taking one or more values are named by the keywords that
// follow the label (trackEvent:label:posId: is trackEventPosId).
#include <cstddef>
#include <string>

#include "platform/foundation/Types.h"

class VmrTalkingData {
 public:
  static constexpr std::size_t kLocalLogLimit = 1024 * 1024;
  static constexpr const char* kLocalLogName = "VMRTrackEvent.txt";
  static constexpr double kLocalLogDelay = 1.0;

  // Starts the analytics client with the environment's application key and
  // the channel: the text after the first "_" of the host's app id, else "AppStore".
  static void registerTalkingData();
  static std::string channelId();

  using Value = platform::Json;
  static void trackEvent(const std::string& event, const std::string& label);
  // The extra entries (when it has any), then "pluginId".
  static void trackEventPluginIdExtraDic(const std::string& event, const std::string& label, const Value& pluginId,
                                         const platform::Json& extraDic);
  static void trackEventPosId(const std::string& event, const std::string& label, const Value& posId);
  static void trackEventPluginIdPosId(const std::string& event, const std::string& label, const Value& pluginId,
                                      const Value& posId);
  static void trackEventUrl(const std::string& event, const std::string& label, const Value& url);
  static void trackEventPluginIdUrl(const std::string& event, const std::string& label, const Value& pluginId,
                                    const Value& url);
  static void trackEventStatus(const std::string& event, const std::string& label, const Value& status);
  static void trackEventTo(const std::string& event, const std::string& label, const Value& to);
  static void trackEventStatusPluginIdPosId(const std::string& event, const std::string& label, const Value& status,
                                            const Value& pluginId, const Value& posId);
  static void trackEventModelPluginIdPosId(const std::string& event, const std::string& label, const Value& model,
                                           const Value& pluginId, const Value& posId);
  static void trackEventMsgId(const std::string& event, const std::string& label, const Value& msgId);
  static void trackEventLogin(const std::string& event, const std::string& label, const Value& login);
  static void trackEventModel(const std::string& event, const std::string& label, const Value& model);
  static void trackEventStatusPluginIdUrlModelLoginMsgIdPosId(const std::string& event, const std::string& label,
                                                              const Value& status, const Value& pluginId,
                                                              const Value& url, const Value& model,
                                                              const Value& login, const Value& msgId,
                                                              const Value& posId);
  static void trackEventTargetAppIdPosId(const std::string& event, const std::string& label,
                                         const Value& targetAppId, const Value& posId);
  // "pluginId" always; "Time" and "score" only when they are non-empty texts.
  static void trackEventPluginIdTimeScore(const std::string& event, const std::string& label, const Value& pluginId,
                                          const Value& time, const Value& score);
  // The host's own dictionary, with "dataSource" "host" and the common
  // parameters added to it.
  static void trackHostEvent(const std::string& event, const std::string& label, platform::Json& parameters);

  // Adds the common parameters to the dictionary, sends the event and writes the local log.
  static void saveTalkingEvent(const std::string& event, const std::string& label, platform::Json& parameters);
  static void writeLocalLogWithEvnet(const std::string& event, const std::string& label, const platform::Json& params);
  // Puts the entry at the top of the local log (by the next flush).
  static void writeLogToTxtFile(const std::string& entry);
  // Writes the entries still waiting into the local log now (nothing when none wait).
  static void flushLocalLog();
  static std::string localLogPath();
};
