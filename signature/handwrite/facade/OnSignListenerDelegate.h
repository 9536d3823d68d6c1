#pragma once
// What the component facade tells its listener about the signature dialog:
// confirmed, cancelled, and closed. All three are required.
class OnSignListenerDelegate {
 public:
  virtual ~OnSignListenerDelegate() = default;
  virtual void onConfirm() = 0;
  virtual void onCancel() = 0;
  virtual void onDismiss() = 0;
};
