/*
 * Sets up one shared view with six bubbles parked just below the screen, sorts records into them
 * by category text, and moves them up and down again. The bubbles, the category table and the
 * match order are tied together by index. A tap goes from a bubble through choosedItem to the
 * inherited closeWith, and the answer leaves through tellDelegate. setDataArray and the animations
 * need the bubbles, which sharedManager makes.
 */
#include "share-module/category/JQcatergoryView.h"

#include <algorithm>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

using platform::ui::AffineTransform;
using platform::ui::Rect;

namespace {

// x is a share of the screen width. Overshoot and rest are negative shares of its height: a
// bubble's top starts at the bottom edge, so -0.37 brings it to 0.37 × height below the screen's
// top.
struct Category {
  const char* title;
  const char* image;
  double x;
  double ratio;
  double showOvershoot;
  double showRest;
  double upTime;
  double downTime;
  double hideOvershoot;
};

// In the order the bubbles are made.
constexpr Category kCategories[] = {
    {"金融", "sharejqsdk_category_jinrong", 0.6, 0.9, -0.37, -0.5, 0.04, 0.007, -0.4},
    {"医", "sharejqsdk_category_yiliao", 0.35, 0.8, -0.54, -0.62, 0.07, 0.004, -0.4},
    {"食", "sharejqsdk_category_eat", 0.1, 0.75, -0.45, -0.53, 0.05, 0.0062, -0.4},
    {"住", "sharejqsdk_category_zhu", 0.17, 0.66, -0.3, -0.38, 0.03, 0.008, -0.1},
    {"行", "sharejqsdk_category_xing", 0.4, 0.6, -0.17, -0.26, 0.07, 0.01, -0.1},
    {"玩", "sharejqsdk_category_wan", 0.67, 0.55, -0.16, -0.2, 0.06, 0.005, -0.1},
};

// The order in which setDataArray asks the bubbles: Finance, Walk, Amuse, Food, Medica, Live.
constexpr int kMatchOrder[] = {0, 4, 5, 2, 1, 3};

double screenHeight() { return platform::ui::Screen::mainScreen().bounds().size.height; }

}  // namespace

std::shared_ptr<JQcatergoryView> JQcatergoryView::sharedManager() {
  static platform::ProcessInstance<JQcatergoryView> instance;
  bool made = false;
  auto view = instance.get([] { return std::make_shared<JQcatergoryView>(); }, &made);
  // The pieces are added only on the call that makes the view; adding them again would stack a
  // second set. The bubbles come last, so they lie over the dimming view.
  if (made) {
    view->setBackgroundColor(platform::ui::Color::white());
    view->setUserInteractionEnabled(true);
    view->closeOnTap(view);
    view->makePieces();
    view->blurredView()->setAlpha(0.99);
    view->addSubview(view->blurredView());
    view->addSubview(makeDimmingView());
    view->addSubview(view->removeButton());
    view->addcatergoryButtons();
    view->isDismiss_ = false;
  }
  view->takeScreenPicture(kBlurAmount);
  return view;
}

void JQcatergoryView::addcatergoryButtons() {
  // The view owns the bubbles and they own this action, so a strong pointer here would be a cycle
  // that keeps the view alive.
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  for (std::size_t i = 0; i < bubbles_.size(); ++i) {
    const Category& c = kCategories[i];
    bubbles_[i] = JQcatergoryButton::buttonWithImage(
        c.image, c.x, screenHeight(), c.ratio, this,
        [weak](platform::ui::Control& sender) {
          auto self = std::static_pointer_cast<JQcatergoryView>(weak.lock());
          if (self) self->choosedItem(static_cast<JQcatergoryButton&>(sender));
        },
        c.title);
    addSubview(bubbles_[i]);
  }
}

void JQcatergoryView::setDataArray(const JQappModerList& records) {
  for (const auto& bubble : bubbles_) bubble->dataArray.clear();
  for (const auto& record : records) {
    if (!record) continue;
    // The six titles differ, so a record fits at most one bubble and the order does not change the
    // result.
    for (int index : kMatchOrder) {
      auto& bubble = bubbles_[static_cast<std::size_t>(index)];
      if (record->category != bubble->item) continue;
      if (std::find(bubble->dataArray.begin(), bubble->dataArray.end(), record) == bubble->dataArray.end())
        bubble->dataArray.push_back(record);
    }
  }
}

// A bubble without records hands over an empty list, which is not the same as the nothing of a
// close.
void JQcatergoryView::choosedItem(JQcatergoryButton& button) { closeWith(button.dataArray); }

void JQcatergoryView::tellDelegate(const std::optional<JQappModerList>& result) {
  if (auto d = delegate_.lock()) d->ChooesdItem(result);
}

void JQcatergoryView::Butto(const std::shared_ptr<JQcatergoryButton>& button, double fromX, double overshoot,
                            double toX, double rest, double upTime, double downTime) {
  const double h = screenHeight();
  std::weak_ptr<JQcatergoryButton> weak = button;
  platform::ui::ViewAnimation::animateWithDuration(
      upTime * 0.3, [button, fromX, overshoot, h] { button->setTransform(AffineTransform::makeTranslation(fromX, -(h + overshoot * h + 10))); },
      [weak, fromX, overshoot, toX, rest, upTime, downTime, h](bool) {
        auto b = weak.lock();
        if (!b) return;
        platform::ui::ViewAnimation::animateWithDuration(
            upTime * 0.7, [b, fromX, overshoot, h] { b->setTransform(AffineTransform::makeTranslation(fromX, -(h + overshoot * h + 5))); },
            [weak, toX, rest, downTime, h](bool) {
              auto last = weak.lock();
              if (!last) return;
              platform::ui::ViewAnimation::animateWithDuration(downTime, [last, toX, rest, h] {
                last->setTransform(rest < 0 ? AffineTransform::makeTranslation(toX, -(h + rest * h))
                                            : AffineTransform::identity());
              });
            });
      });
}

void JQcatergoryView::showAnimation() {
  for (std::size_t i = 0; i < bubbles_.size(); ++i) {
    const Category& c = kCategories[i];
    Butto(bubbles_[i], 0, c.showOvershoot, 0, c.showRest, c.upTime, c.downTime);
  }
}

// A rest of 0 selects the identity transform, which puts the bubbles back below the edge for the
// next opening. The stages take 0.03 + 0.07 + 0.1 = 0.2 s and have to fit within kDismissDelay,
// 0.3 s.
void JQcatergoryView::willDismiss() {
  for (std::size_t i = 0; i < bubbles_.size(); ++i) Butto(bubbles_[i], 0, kCategories[i].hideOvershoot, 0, 0, 0.1, 0.1);
}
