#pragma once
// The shared-value page commands (category ShareData of KVInterface), on the
// store VmrWebPluginSharedSaveArea:
// - "setShareData" {shared key: value, ...}: stores every entry; "Success",
//   or "Fail---" followed by the JSON object shared key -> error text of the
//   entries that failed with one;
// - "getShareData" [shared key, ...]: the object of the values found, or
//   "{}" to the failure function when none is.
// A short array or an element 2 that is not a non-empty object (array) is
// reported with 1004.
//
// Trusted pages only: a page cannot be tied to the plug-in whose values it
// names, so the values are kept from every other page as a whole: it gets
// "Fail---" with "数据写入失败" for each key, or "{}", and the store is not
// touched (VmrCommandTrust). Values are never logged. Main thread only.
class VmrSharedValueCommands {
 public:
  static void addCommands();
};
