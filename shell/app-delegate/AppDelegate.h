#pragma once
// The shell's application delegate, for now only what the web plug-ins use:
// the signature-in-progress flag. Created once behind shareAppDelegate (a
// test reset drops it); main thread.
#include <memory>

class AppDelegate {
 public:
  static std::shared_ptr<AppDelegate> shareAppDelegate();
  bool isSingning() const { return isSingning_; }
  void setIsSingning(bool singning) { isSingning_ = singning; }

 private:
  bool isSingning_ = false;
};
