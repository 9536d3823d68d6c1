#pragma once
// The shell's native procedure screen for a policy-services task (least for
// now): it carries the task's bar code, region and acceptance numbers and,
// when done, hands a value back to its delegate. Main thread.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"

class ESignatureDelegate {
 public:
  virtual ~ESignatureDelegate() = default;
  virtual void backFromSignwith(const platform::Json& value) = 0;
};

class ProcedureViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<ProcedureViewController> create() { return std::make_shared<ProcedureViewController>(); }
  void setEledelegate(std::weak_ptr<ESignatureDelegate> delegate) { eledelegate_ = std::move(delegate); }
  std::string barCodeNo, regionCode, acceptNo;
  // The task is done: the value goes back to the delegate.
  void finishWith(const platform::Json& value);

 private:
  std::weak_ptr<ESignatureDelegate> eledelegate_;
};
