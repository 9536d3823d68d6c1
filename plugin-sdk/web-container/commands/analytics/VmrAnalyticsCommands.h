#pragma once
// Analytics and app-list page commands (categories TalkingData,
// SetCloseTalkingDataParams, RequestAppLoadingList and AppLoadingList of
// KVInterface):
// - "saveTalkingData" {"event", "label", "map"}: an analytics event through
//   VmrTalkingData, its parameters the page's "map" plus "Pluginid" (the
//   open plug-in's id);
// - "setCloseTalkingDataParams" {...}: page information for the event the
//   container records when the page closes (non-empty texts kept, every
//   other value made the empty text);
// - "requestAppLoadingList": "0" when an app catalogue is stored, else "1"
//   to the failure function and the catalogue request starts;
// - "getAppLoadingList": the app list (VmrAppLoadingList) with the current
//   "isInstalled" of every entry, written back to the list's file.
// Main thread only.
class VmrAnalyticsCommands {
 public:
  static void addCommands();
};
