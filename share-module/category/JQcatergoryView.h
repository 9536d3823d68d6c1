#pragma once
// The category overlay: six bubbles ("金融", "医", "食", "住", "行", "玩") that
// fly up from below the bottom edge over the blurred screen; a bubble's tap
// hands its category's records to the delegate, a tap on the background or
// the close button hands nothing. One shared instance for the process; each
// sharedManager() takes the screen's picture anew (JPEG 0.015, blur 0.9999).
//
// The bubbles hold exactly the records last given to setDataArray (each
// record at most once, none of a category outside the six): the module
// makes its records anew at every opening, so lists that only grew would
// show an app twice. Main thread.
#include <array>
#include <memory>
#include <optional>

#include "share-module/category/JQcatergoryButton.h"
#include "share-module/overlay/JQFilterOverlay.h"

// Every method is optional.
class CatergoryDelegate {
 public:
  virtual ~CatergoryDelegate() = default;
  // The chosen category's records, or nothing when the overlay was closed.
  virtual void ChooesdItem(const std::optional<JQappModerList>& items) { (void)items; }
};

class JQcatergoryView : public JQFilterOverlay {
 public:
  static constexpr double kDismissDelay = 0.3;
  static constexpr double kBlurAmount = 0.9999;

  static std::shared_ptr<JQcatergoryView> sharedManager();

  void setDataArray(const JQappModerList& records);
  std::shared_ptr<CatergoryDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CatergoryDelegate> delegate) { delegate_ = std::move(delegate); }
  void choosedItem(JQcatergoryButton& button);

  // In the order created and added: Finance, Medica, Food, Live, Walk, Amuse.
  const std::array<std::shared_ptr<JQcatergoryButton>, 6>& bubbles() const { return bubbles_; }
  std::shared_ptr<JQcatergoryButton> FinanceButton() const { return bubbles_[0]; }
  std::shared_ptr<JQcatergoryButton> MedicaButton() const { return bubbles_[1]; }
  std::shared_ptr<JQcatergoryButton> FoodButton() const { return bubbles_[2]; }
  std::shared_ptr<JQcatergoryButton> LiveButton() const { return bubbles_[3]; }
  std::shared_ptr<JQcatergoryButton> WalkButton() const { return bubbles_[4]; }
  std::shared_ptr<JQcatergoryButton> AmuseButton() const { return bubbles_[5]; }

  // A bubble's three-stage move: up past the overshoot line `o` (10 points
  // more) in up × 0.3 s, 5 points down in up × 0.7 s, then to its rest line
  // `r` (or back below the edge when r is not negative) in `down` s; the
  // lines are shares of the screen height above the bottom edge.
  static void Butto(const std::shared_ptr<JQcatergoryButton>& button, double fromX, double overshoot, double toX,
                    double rest, double upTime, double downTime);

  JQcatergoryView() = default;

 protected:
  double dismissDelay() const override { return kDismissDelay; }
  void showAnimation() override;
  void willDismiss() override;
  void tellDelegate(const std::optional<JQappModerList>& result) override;

 private:
  void addcatergoryButtons();
  std::array<std::shared_ptr<JQcatergoryButton>, 6> bubbles_;
  std::weak_ptr<CatergoryDelegate> delegate_;
};
