#pragma once
// The banner's data (action 14): whether to ask the server, and what to keep
// of a reply. All of it lives in the plain user-defaults store:
// "kVmrBannerRequestStatus" ("YES" after a reply, "NO" after the stored
// banner was cleared), "kVmrBannerRequestDataDate" (the last reply),
// "kVmrBannerDataVersion" and "kVmrBannerJSONDict" (the reply's "data" as
// received); the picture lies in the image folder.
//
// Throttle: at once without a date; else 600 s after a "YES", 60 s after a
// "NO" (or no status), in whole seconds either way.
//
// A reply stamps "YES" and the date first. A missing or empty "dataVersion"
// (also one that is no text) clears the stored banner; one equal to the
// stored version (exact, letter case counts) changes nothing more; otherwise
// a "data" that is no object, or lacks a required field, clears; a valid one
// is stored with its version and its picture is fetched ahead (only an http
// or https address). Clearing sets "NO", deletes the stored banner's picture
// (one file in the image folder, by the image-type rule) and forgets version
// and dictionary; with nothing stored, or nothing valid stored, it stops
// after the status.
//
// Replies are handled on the main thread, where the request layer delivers
// them and the panel reads the stored banner. Log lines carry no field values.
#include <memory>

#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrBannerNetworkServer;

class VmrBannerModelManager : public VmrModelManager {
 public:
  static constexpr const char* kRequestStatusKey = "kVmrBannerRequestStatus";
  static constexpr const char* kRequestDataDateKey = "kVmrBannerRequestDataDate";
  static constexpr const char* kDataVersionKey = "kVmrBannerDataVersion";
  static constexpr const char* kBannerDictKey = "kVmrBannerJSONDict";
  static constexpr double kReadyInterval = 600;
  static constexpr double kClearedInterval = 60;
  // Announces the fetched picture. Nobody needs to hear it, but the image
  // loader queues nothing without a name.
  static constexpr const char* kImageDownloadedNotification = "VmrBannerImageDownloadedNotification";

  std::shared_ptr<VmrNetworkServer> networkServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void clearBanner();

 private:
  std::shared_ptr<VmrBannerNetworkServer> network_;
};
