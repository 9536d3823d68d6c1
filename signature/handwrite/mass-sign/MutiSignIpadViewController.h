#pragma once
// The tablet's mass-signature screen: the commitment as a grid of 230-point
// cells, one pad per character, paged with two arrows or by the scroll strip
// at the right edge. Confirm needs every cell written, keeps each cell's
// drawing in the session's echo store for the next opening, and composes and
// stores the picture as the phone screen does. Closing posts "removeView"
// {"viewType": "ViewMuti"}.
//
// Paging keeps the grid's y between (page - grid height) and 0; a grid no
// taller than a page does not move. The page is 920 points (four rows) when
// the status bar is in portrait, 690 (three) otherwise. Main thread.
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "signature/handwrite/mass-sign/CheckTableViewController.h"
#include "signature/handwrite/mass-sign/MutiSignViewController.h"

class MutiSignIpadViewController : public MutiSignViewController, public platform::ui::ScrollViewDelegate {
 public:
  static constexpr double kCell = 230;
  static constexpr double kPagingSeconds = 0.5;
  static std::shared_ptr<MutiSignIpadViewController> create() { return std::make_shared<MutiSignIpadViewController>(); }
  ~MutiSignIpadViewController() override;

  void initWithCommitment(const std::optional<std::string>& commitment) override;
  void viewDidLoad() override;

  void saveMutiImage();
  void cancelMutiImage() { cancel(); }
  void cancel();
  void nextDone();
  void prevDone();
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void notifyChange(const platform::Notification& notification);
  void noticeRemove();

  // The grid's arithmetic for a screen: columns, rows per page, the bar's height, pages.
  struct Geometry {
    int C = 0, RW = 0, R = 0, RH = 0, pages = 0;
  };
  static Geometry geometryFor(double width, double height, std::size_t characters);
  double pageHeight() const { return (myOrientation_ == 1 || myOrientation_ == 2) ? 920 : 690; }

  const std::vector<std::shared_ptr<CheckTableViewController>>& cells() const { return myArray_; }
  const std::shared_ptr<platform::ui::View>& mutiView() const { return mutiView_; }
  const std::shared_ptr<platform::ui::ScrollView>& mainView() const { return mainView_; }
  const std::shared_ptr<platform::ui::Button>& saveButton() const { return saveImage_; }
  const std::shared_ptr<platform::ui::Button>& cancelButton() const { return cancelImage_; }

 private:
  void layOut(double SW, double SH);
  void page(double y);

  std::vector<std::shared_ptr<CheckTableViewController>> myArray_;
  int myWidth_ = 0, myHeight_ = 0;
  int myOrientation_ = 0;
  std::shared_ptr<platform::ui::View> mutiView_, barView_, lineView_;
  std::shared_ptr<platform::ui::ScrollView> mainView_;
  std::shared_ptr<platform::ui::Button> saveImage_, cancelImage_;
  // The arrows: page up runs prevDone, page down runs nextDone.
  std::shared_ptr<platform::ui::Button> pageUp_, pageDown_;
  std::shared_ptr<platform::ui::ImageView> backviewbackground_;
  bool closed_ = false;
};
