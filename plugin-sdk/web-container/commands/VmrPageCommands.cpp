#include "plugin-sdk/web-container/commands/VmrPageCommands.h"

#include <memory>

#include "plugin-sdk/web-container/commands/VmrHostPageCommandSeam.h"
#include "plugin-sdk/web-container/commands/analytics/VmrAnalyticsCommands.h"
#include "plugin-sdk/web-container/commands/device/VmrDeviceCommands.h"
#include "plugin-sdk/web-container/commands/host/VmrHostCommands.h"
#include "plugin-sdk/web-container/commands/login/VmrLoginCommands.h"
#include "plugin-sdk/web-container/commands/messages/VmrMessageCommands.h"
#include "plugin-sdk/web-container/commands/pagecontrols/VmrPageControlCommands.h"
#include "plugin-sdk/web-container/commands/share/VmrShareCommands.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrSharedValueCommands.h"

void VmrPageCommands::install() {
  VmrMessageCommands::addCommands();
  VmrLoginCommands::addCommands();
  VmrAnalyticsCommands::addCommands();
  VmrHostCommands::addCommands();
  VmrSharedValueCommands::addCommands();
  VmrDeviceCommands::addCommands();
  VmrPageControlCommands::addCommands();
  VmrShareCommands::addCommands();
  VmrPageCommandSeam::install(std::make_shared<VmrHostPageCommandSeam>());
}
