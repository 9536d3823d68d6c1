#pragma once
// One cell of the tablet's mass-signature grid: the character in small grey
// type, the cell picture with its grid lines, the cell's own pad and a clear
// button. With echo on it shows the drawing kept for its position in the
// session's echo store (SaveMyImage) and counts as written. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/SaveMyImage.h"
#include "signature/handwrite/sign/PainterView.h"

class CheckTableViewController : public platform::ui::ViewController {
 public:
  // The side of a cell: the size of "check.png".
  static constexpr double kCellSide = 230;

  static std::shared_ptr<CheckTableViewController> initIndex(int position, platform::ui::Color color, float strockWidth,
                                                             std::shared_ptr<SaveMyImage> echoStore);

  void setIndex(int position, const std::string& character) {
    myIndex_ = position;
    myText_ = character;
  }
  int myIndexForAll() const { return myIndexForAll_; }
  const std::string& myText() const { return myText_; }
  void setIsEcho(bool echo) { isEcho_ = echo; }
  void setHandWriteColor(platform::ui::Color color) { color_ = color; }

  void viewDidLoad() override;
  // The drawn area as a picture at scale 1; nothing when the cell is empty
  // (its drawn area has no width or no height).
  std::shared_ptr<platform::ui::Image> getImage();
  platform::ui::Rect getRenderRect() const { return paintview_->renderRect(); }
  void setRenderRect(const platform::ui::Rect& rect) { paintview_->setRenderRect(rect); }
  void clear();
  void setPriorImage();
  void setImage(const std::shared_ptr<platform::ui::Image>& image);
  void setFrame();
  void setFrame2();

  const std::shared_ptr<PainterView>& paintview() const { return paintview_; }

 private:
  void place(double screenWidth);
  static platform::ui::Size cellSize();

  int myIndex_ = 0;
  int myIndexForAll_ = 0;
  std::string myText_;
  std::shared_ptr<PainterView> paintview_;
  std::shared_ptr<platform::ui::Button> clearButton_;
  std::shared_ptr<platform::ui::Image> viewImage_;
  std::shared_ptr<platform::ui::ImageView> mySaveImage_;
  platform::ui::Color color_ = platform::ui::Color::black();
  bool isEcho_ = true;
  std::shared_ptr<SaveMyImage> echoStore_;
};
