#pragma once
// Runs the left screen's guides (app centre, message list) over the left
// screen, one guide per start: each add empties the list, then adds its
// guide when it is still due. createViewContainerAndStartAnimation puts a
// clear VmrDownloadCenterGuideAnimationContainer over the left screen and
// plays the list in a VmrGuideAnimationViewController (a child of the host's
// controller when there is one); its end removes both.
// removeAllGuideAnimationView removes them at once. Main thread only.
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationItem.h"

class VmrGuideAnimationViewController;
class VmrDownloadCenterGuideAnimationContainer;

class VmrLeftViewGuideAnimationManager : public std::enable_shared_from_this<VmrLeftViewGuideAnimationManager> {
 public:
  // The tag of the download centre's first app view.
  static constexpr long kFirstAppViewTag = 20150827;

  static std::shared_ptr<VmrLeftViewGuideAnimationManager> initWithDependView(
      const std::shared_ptr<platform::ui::View>& leftView);
  ~VmrLeftViewGuideAnimationManager();

  const std::vector<VmrGuideAnimationItem>& animationItemArray() const { return animationItemArray_; }
  const std::shared_ptr<VmrGuideAnimationViewController>& leftGuideAnimationViewController() const {
    return controller_;
  }
  const std::shared_ptr<VmrDownloadCenterGuideAnimationContainer>& leftGuideAnimationViewContainer() const {
    return container_;
  }

  // `tag`: the app view pointed at, found inside the left screen; its frame
  // is in `downloadCenterView`'s coordinates.
  void addAppCenterGuideAnimationWithAppViewTag(long tag, const std::shared_ptr<platform::ui::View>& downloadCenterView);
  // `targetFrame`: the message list's frame in the left screen.
  void addMessageListGuideAnimationWithMessageListTargetFrame(const platform::ui::Rect& targetFrame);
  void createViewContainerAndStartAnimation();
  void removeAllGuideAnimationView();

 private:
  std::weak_ptr<platform::ui::View> leftView_;
  std::vector<VmrGuideAnimationItem> animationItemArray_;
  std::shared_ptr<VmrGuideAnimationViewController> controller_;
  std::shared_ptr<VmrDownloadCenterGuideAnimationContainer> container_;
};
