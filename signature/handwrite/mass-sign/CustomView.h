#pragma once
// The strip of characters written so far on the phone's mass-signature
// screen: thumbnails in rows, their full-size pictures and a number per
// character (three lists always of one length), and a caret at the insertion
// point. A touch on the strip moves the caret to the touched character (or
// after the last one) and tells the delegate the position. Main thread.
#include <memory>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

class CustomViewDelegate {
 public:
  virtual ~CustomViewDelegate() = default;
  virtual void sendIndex(float index) = 0;
};

class CustomView : public platform::ui::ScrollView {
 public:
  static constexpr double kRowGap = 5;
  // Made with its caret.
  static std::shared_ptr<CustomView> create(const platform::ui::Rect& frame = {});
  explicit CustomView(const platform::ui::Rect& frame = {});

  std::weak_ptr<CustomViewDelegate> CVdelegate;
  double scrollWidth = 0;

  void setOldImgArry(std::shared_ptr<platform::ui::Image> image);
  void setpicArry(std::shared_ptr<platform::ui::Image> image);
  void setLocationArry(const platform::ui::Rect& rect);
  void addSubPic(const std::shared_ptr<platform::ui::ImageView>& unused = nullptr);
  void deletePic();
  void reset();
  void reset(int flag);
  void setCursor(platform::ui::Point p);
  void setoffsetWithPich(double h);
  int getimageCount() const { return picCount_; }
  const std::vector<std::shared_ptr<platform::ui::Image>>& getImage() const { return oldImg_; }
  const std::vector<std::shared_ptr<platform::ui::Image>>& thumbnails() const { return img_; }
  void releaseData();
  void RemoveCursor();
  void Hiddencursor();
  platform::ui::Rect getScrollInfo() const;

  std::size_t index() const { return index_; }
  const std::shared_ptr<platform::ui::ImageView>& cursor() const { return cursor_; }
  // The slot of a position with a thumbnail's size.
  platform::ui::Rect slot(std::size_t position, platform::ui::Size thumbnail) const;

  void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;

 private:
  std::size_t perRow(platform::ui::Size thumbnail) const;
  void placeCursor(std::size_t position, platform::ui::Size thumbnail);

  std::vector<std::shared_ptr<platform::ui::Image>> img_;
  std::vector<std::shared_ptr<platform::ui::Image>> oldImg_;
  std::vector<double> location_;
  std::size_t index_ = 0;
  int picCount_ = 0;
  // The vertical offset of the cursor's line, which the strip scrolls by.
  double cursorLineY_ = 0;
  std::shared_ptr<platform::ui::ImageView> cursor_;
};
