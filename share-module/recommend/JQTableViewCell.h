#pragma once
// One row of the list: two tiles side by side (the right one empty for the
// last row of an odd count). A tile's upper part opens the app's QR-code
// popup, and the row takes no touches for the next 0.5 s; its lower part
// tells the delegate (the list) and, when the app was not selected yet,
// flies the app's logo along a curve to the share button of the module's
// tab bar.
//
// The flying logo is a layer on the key window's layer that starts at the
// tile's logo where it is on screen (so the bar above the table and any
// scrolling are taken into account) and ends at (W ÷ 2, H − 49), the share
// button's centre. Its two timers (the logo hidden after 0.05 s, the layer
// after 0.5 s) also run while the list is dragged. The delayed re-enabling
// and the timers hold the row weakly; a row that goes away takes its layer
// off the window.
//
// Rows are reused by the table under "status". Main thread.
#include <memory>

#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"
#include "share-module/data/JQappModer.h"
#include "share-module/recommend/JQCellselectedItem.h"
#include "share-module/recommend/JQrecommendButton.h"

class JQTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "status";
  static constexpr double kTouchPause = 0.5;
  static constexpr double kFlightDuration = 0.7;
  static constexpr double kLogoHiddenAfter = 0.05;
  static constexpr double kLayerHiddenAfter = 0.5;
  // The key of the flight's animation group on the layer.
  static constexpr const char* kFlightKey = "opacity";

  JQTableViewCell() : TableViewCell(Style::Subtitle, kReuseIdentifier) {}
  ~JQTableViewCell() override;
  // A row the table can hand out again, else a new one.
  static std::shared_ptr<JQTableViewCell> initCellWithTableView(platform::ui::TableView& table);

  std::shared_ptr<JQappModer> Left() const { return left_; }
  std::shared_ptr<JQappModer> Right() const { return right_; }
  void setLeft(const std::shared_ptr<JQappModer>& record);
  void setRight(const std::shared_ptr<JQappModer>& record);
  std::shared_ptr<JQCellselectedItem> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQCellselectedItem> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<JQrecommendButton> imageViewLeft() const { return leftTile_; }
  std::shared_ptr<JQrecommendButton> imageViewRight() const { return rightTile_; }
  // The flying logo (null before the first flight) and the logo button it copies.
  std::shared_ptr<platform::ui::Layer> calyer() const { return calyer_; }
  std::shared_ptr<platform::ui::Button> currentLogo() const { return currentLogo_; }

  // The tiles' actions (the tapped button: a tile's upper or lower part).
  void Topclick(platform::ui::Button& button);
  void Boderclick(platform::ui::Button& button);
  void startAnimation(JQrecommendButton& tile);
  void ableTouch() { setUserInteractionEnabled(true); }
  void CAlayerHidden();
  void logoHidden();

  void layoutSubviews() override;

 private:
  void setupImageViews();
  std::shared_ptr<JQrecommendButton> addOneImageView();
  // A one-shot timer of the main run loop's common modes (it also fires
  // while the list is dragged); it holds the row weakly.
  void scheduleOnRow(double delay, void (JQTableViewCell::*action)());

  std::shared_ptr<JQappModer> left_;
  std::shared_ptr<JQappModer> right_;
  std::shared_ptr<JQrecommendButton> leftTile_;
  std::shared_ptr<JQrecommendButton> rightTile_;
  std::weak_ptr<JQCellselectedItem> delegate_;
  std::shared_ptr<platform::ui::Layer> calyer_;
  std::shared_ptr<platform::ui::Button> currentLogo_;
};
