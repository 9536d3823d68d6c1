#pragma once
// One category bubble: a round button with the category's picture over the
// application's picture "sharejqsdk_category_indicator", and the records of
// its category. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "share-module/data/JQappModer.h"

class JQcatergoryButton : public platform::ui::Button {
 public:
  JQcatergoryButton() : Button(platform::ui::ButtonType::Custom) {}

  // A bubble of side ratio × 100 × H ÷ 667 at (locationX × W, locationY),
  // sending `action` on touch up inside.
  static std::shared_ptr<JQcatergoryButton> buttonWithImage(const std::string& imageName, double locationX,
                                                            double locationY, double ratio, const void* target,
                                                            platform::ui::Control::Action action,
                                                            const std::string& item);

  JQappModerList dataArray;
  std::string item;
};
