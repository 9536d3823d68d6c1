#include "signature/handwrite/mass-sign/CheckTableViewController.h"

#include <cmath>

#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/sign/PadPicture.h"

namespace ui = platform::ui;

namespace {
std::shared_ptr<ui::BitmapImage> cellPicture() { return sign_bundle::picture("check.png"); }
}  // namespace

ui::Size CheckTableViewController::cellSize() {
  auto picture = cellPicture();
  return picture ? picture->size() : ui::Size{kCellSide, kCellSide};
}

std::shared_ptr<CheckTableViewController> CheckTableViewController::initIndex(int position, ui::Color color, float strockWidth,
                                                                              std::shared_ptr<SaveMyImage> echoStore) {
  auto cell = std::make_shared<CheckTableViewController>();
  cell->myIndexForAll_ = position;
  cell->color_ = color;
  cell->echoStore_ = std::move(echoStore);
  const ui::Size s = cellSize();
  cell->paintview_ = PainterView::initWithFrame(ui::Rect(0, 0, s.width, s.height));
  cell->paintview_->setBackgroundColor(ui::Color::clear());
  cell->paintview_->setLineWidt(strockWidth);
  cell->paintview_->setFillColor(color);
  return cell;
}

void CheckTableViewController::place(double screenWidth) {
  const ui::Size s = cellSize();
  const int perRow = std::max(1, static_cast<int>(std::trunc(std::trunc(screenWidth) / s.width)));
  view()->setFrame(ui::Rect((myIndex_ % perRow) * s.width, (myIndex_ / perRow) * s.height, s.width, s.height));
  if (clearButton_) clearButton_->setFrame(ui::Rect(view()->frame().width() - 50, 0, 50, 50));
}

void CheckTableViewController::viewDidLoad() {
  const ui::Size s = cellSize();
  view()->setBackgroundColor(ui::Color::clear());
  place(DeviceInfo().getXssScreen(0).width());
  auto label = ui::Label::initWithFrame({});
  label->setText(myText_);
  label->setTextColor(ui::Color::lightGray());
  label->setFont(ui::Font::fontWithName("Arial", s.width / 5));
  label->setNumberOfLines(1);
  const ui::Size t = label->sizeThatFits({s.width / 5, 1000});
  label->setFrame(ui::Rect(0, 0, t.width, t.height));
  view()->addSubview(label);
  auto picture = ui::ImageView::initWithFrame(ui::Rect(0, 0, s.width, s.height));
  if (auto bitmap = cellPicture()) picture->setImage(ui::render::imageFor(*bitmap));
  view()->addSubview(picture);
  paintview_->setFrame(ui::Rect(0, 0, s.width, s.height));
  view()->addSubview(paintview_);
  clearButton_ = sign_bundle::imageButton("gb01.png", "gb02.png");
  clearButton_->setFrame(ui::Rect(view()->frame().width() - 50, 0, 50, 50));
  std::weak_ptr<CheckTableViewController> weak = std::static_pointer_cast<CheckTableViewController>(shared_from_this());
  clearButton_->addTarget(this, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->clear();
  }, ui::control_event::kTouchUpInside);
  view()->addSubview(clearButton_);
  if (isEcho_) setPriorImage();
}

std::shared_ptr<ui::Image> CheckTableViewController::getImage() {
  const ui::Rect r = paintview_->renderRect();
  if (r.width() <= 0 || r.height() <= 0) return nullptr;
  auto drawn = pad_picture::cut(paintview_, r);
  if (!drawn) return nullptr;
  viewImage_ = ui::render::imageFor(*drawn);
  return viewImage_;
}

void CheckTableViewController::clear() {
  paintview_->resetView();
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(paintview_->subviews()))
    if (v != paintview_->imageView()) v->removeFromSuperview();
  mySaveImage_.reset();
}

void CheckTableViewController::setPriorImage() {
  if (!echoStore_) return;
  const std::string key = std::to_string(myIndexForAll_);
  const auto& images = echoStore_->getMyMutiImage();
  const auto& rects = echoStore_->getMyMutiRander();
  auto image = images.find(key);
  auto rect = rects.find(key);
  if (image == images.end() || rect == rects.end()) return;
  const ui::Rect r = SaveMyImage::rectFromText(rect->second);
  paintview_->setRenderRect(r);
  mySaveImage_ = ui::ImageView::initWithFrame(r);
  mySaveImage_->setImage(image->second);
  paintview_->addSubview(mySaveImage_);
}

void CheckTableViewController::setImage(const std::shared_ptr<ui::Image>& image) {
  auto view = ui::ImageView::initWithImage(image);
  paintview_->addSubview(view);
}

void CheckTableViewController::setFrame() { place(DeviceInfo().getXssScreen(0).width()); }
void CheckTableViewController::setFrame2() { place(DeviceInfo().getXssScreen2(0).width()); }
