#pragma once
// The breathe bar's operation messages (action 1): whether to ask the server
// (no request within 600 s of the last reply; only replies stamp the date),
// what to keep of a reply, and the list the bar cycles.
//
// A reply body (an object) is stored whole under "VelmoraBlueOperationInfo"
// unless its "dataVersion" equals the stored one ignoring case; null values
// are dropped first, as the store cannot hold them. Every reply then stamps
// the date and rebuilds the published list from the stored body: one
// VmrBlueOperationMsgItem per object of "data" (other elements skipped),
// sorted by index, published as a new array of {"message", "url"} in
// VmrGlobalVar blueOperationMsgArr; the first element's "startColor" and
// "endColor" (non-empty texts, else "") go to "VelmoraBreatheStartColor" and
// "VelmoraBreatheEndColor", and "VelmoraBreatheInfoNotification" follows. A
// body that is no object changes nothing. With nothing stored the list is
// empty, the colours stay and nothing is posted.
//
// Replies are handled on the main thread (where the request layer delivers
// them), so the bar never reads a half-built list. Log lines carry counts,
// never message texts.
#include <memory>
#include <vector>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/panel/breathe/VmrBlueOperationMsgItem.h"

class VmrCarouseMsgDatabaseServer;
class VmrCarouseMsgNetworkServer;

class VmrCarouseMsgManager : public VmrModelManager {
 public:
  static constexpr double kRequestInterval = 600;

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;

  // Has the panel seam's data refresh ask for the messages (a new manager's
  // loadData each time).
  static void registerLoader();

  // Rebuilds and publishes the list from the stored body alone.
  void loadLocalDataToGlobalVar();
  void blueOperationMsgSaveToLocal(const std::optional<platform::Json>& body);

  const std::vector<VmrBlueOperationMsgItem>& blueOperationModelArray() const { return blueOperationModelArray_; }

 private:
  void analyzingBlueOperationData();
  void sortArrayByMessageIndex();
  void addToCarouseArray();

  std::vector<VmrBlueOperationMsgItem> blueOperationModelArray_;
  std::shared_ptr<VmrCarouseMsgNetworkServer> network_;
  std::shared_ptr<VmrCarouseMsgDatabaseServer> database_;
};
