/*
 * Runs a host method by its exposed name; an empty function counts as not exposed.
 */
#include "push/manager/KDPushViewController.h"

bool KDPushViewController::performMethod(const std::string& name, const platform::Json& extention) {
  auto it = methods_.find(name);
  if (it == methods_.end() || !it->second) return false;
  // Calling a copy keeps the function alive if it exposes another method under its own name.
  auto method = it->second;
  method(extention);
  return true;
}
