/*
 * Forwards each statistics call to the one shared AnalyticsClient and keeps no state of its own.
 * Overloads of one name end in the same client call and differ only in how many arguments the
 * caller supplies.
 */
#include "hybrid-framework/facades/KVInterface_Statistics.h"

#include "platform/device/AnalyticsClient.h"

namespace {
// Fetched anew for each call, so no reference to the client is kept here.
platform::AnalyticsClient& client() { return platform::AnalyticsClient::shared(); }
}  // namespace

void KVInterface_Statistics::openDebugLog(bool on) { client().setDebugLog(on); }
std::string KVInterface_Statistics::getDeviceID() { return client().deviceID(); }
void KVInterface_Statistics::setExceptionReportEnabled(bool on) { client().setExceptionReportEnabled(on); }
void KVInterface_Statistics::setSignalReportEnabled(bool on) { client().setSignalReportEnabled(on); }
void KVInterface_Statistics::setLogEnabled(bool on) { client().setLogEnabled(on); }
void KVInterface_Statistics::setLatitude(double latitude, double longitude) {
  client().setLocation(latitude, longitude);
}
// Without a channel the client gets nullopt, which stays distinct from a channel given as an empty
// text.
void KVInterface_Statistics::sessionStarted(const std::string& appKey) { client().sessionStarted(appKey, std::nullopt); }
void KVInterface_Statistics::sessionStarted(const std::string& appKey, const std::string& channelId) {
  client().sessionStarted(appKey, channelId);
}
// The shorter forms fill the missing places with nullopt for the label and nullptr for the
// parameters.
void KVInterface_Statistics::trackEvent(const std::string& event) { client().trackEvent(event, std::nullopt, nullptr); }
void KVInterface_Statistics::trackEvent(const std::string& event, const std::string& label) {
  client().trackEvent(event, label, nullptr);
}
void KVInterface_Statistics::trackEvent(const std::string& event, const std::string& label,
                                        const platform::Json& parameters) {
  client().trackEvent(event, label, parameters);
}
// Begin and end are one client call told apart by the flag, so both must be given the same page
// name to describe one visit.
void KVInterface_Statistics::trackPageBegin(const std::string& page) { client().trackPage(page, true); }
void KVInterface_Statistics::trackPageEnd(const std::string& page) { client().trackPage(page, false); }
void KVInterface_Statistics::setGlobalKV(const std::string& key, const platform::Json& value) {
  client().setGlobalKV(key, value);
}
void KVInterface_Statistics::removeGlobalKV(const std::string& key) { client().removeGlobalKV(key); }
