#pragma once
// A tile's red point: a red dot (RGB 239, 0, 0 with a white border) near the
// lower right corner and, for ordinary tiles, the count beside it in white
// 9-point text; hidden for no count, "" or "0". A parent tile shows the dot
// only. Setting the count it already holds (ignoring case) changes nothing.
// Main thread.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class VmrRedPointView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrRedPointView> initWithFrame(const platform::ui::Rect& frame, bool isNumberShow);
  explicit VmrRedPointView(const platform::ui::Rect& frame) : View(frame) {}

  const std::string& numStr() const { return numStr_; }
  void setNumStr(const std::string& numStr);
  void layoutSubviews() override;

  const std::shared_ptr<platform::ui::View>& redPointView() const { return redPointView_; }
  const std::shared_ptr<platform::ui::Label>& numLabel() const { return numLabel_; }

 private:
  std::string numStr_;
  std::shared_ptr<platform::ui::View> redPointView_;
  std::shared_ptr<platform::ui::Label> numLabel_;
};
