/*
 * Drives the capture of one character after another: viewDidLoad stacks a clear pad over the model
 * character and a clear strip over a white panel, then waits for events. A pause notification runs
 * showImage, which moves index_ on, copies the drawing into the strip and empties the pad. The
 * strip's picture count decides when the text is complete, while index_ decides which character is
 * the model and is marked red; sendIndex and clearmulti move it too. save passes the strip's
 * pictures to the shared storeResult and closes the screen on success.
 */
#include "signature/handwrite/mass-sign/MutiSignIphoneViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/sign/PadPicture.h"

namespace ui = platform::ui;

MutiSignIphoneViewController::~MutiSignIphoneViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MutiSignIphoneViewController::initWithCommitment(const std::optional<std::string>& commitment) {
  useCommitment(commitment);
}

void MutiSignIphoneViewController::viewDidLoad() {
  index_ = 0;
  const ui::Rect r = screenRect(myOrientation_);
  // The shorter side is taken as the width, so the layout is upright however the device is held:
  // 568 by 320 gives W = 320, H = 568 and a pad side s of 140.
  myWidth_ = std::min(r.width(), r.height());
  myHeight_ = std::max(r.width(), r.height());
  const double W = myWidth_, H = myHeight_, b = 0.18 * H, s = static_cast<int>(7 * W / 16);
  auto root = view();
  root->setFrame(r);
  root->setBackgroundColor(ui::Color::gray());
  root->setAlpha(1);
  backviewbackground_ = ui::ImageView::initWithFrame(ui::Rect(0, 0, W, H));
  backviewbackground_->setImage(sign_bundle::image("background.png"));
  root->addSubview(backviewbackground_);
  signFrameBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  signFrameBtn_->setFrame(ui::Rect(W / 2, H / 2, 7 * W / 16, 7 * W / 16));
  signFrameBtn_->setBackgroundImage(sign_bundle::image("doodle_frame.png"), ui::control_state::kNormal);
  signFrameBtn_->setTitleColor(ui::Color::lightGray(), ui::control_state::kNormal);
  signFrameBtn_->titleLabel()->setFont(ui::Font::fontWithName("Arial", 120));
  signFrameBtn_->setUserInteractionEnabled(false);
  root->addSubview(signFrameBtn_);
  scrollFrame_ = ui::View::initWithFrame(ui::Rect(W / 16, 5 * H / 16, 3 * W / 4, H / 8));
  scrollFrame_->setBackgroundColor(ui::Color::white());
  root->addSubview(scrollFrame_);
  signLogo_ = ui::ImageView::initWithFrame(ui::Rect(3 * W / 4 - 10, H / 20, W / 4 - 10, W / (4 * sign_bundle::logoAspect())));
  signLogo_->setImage(sign_bundle::image("signLogo.png"));
  root->addSubview(signLogo_);
  backview_ = ui::View::initWithFrame(ui::Rect(0, 0, W, H));
  backview_->setBackgroundColor(ui::Color::clear());
  root->addSubview(backview_);

  myscrol_ = CustomView::create(ui::Rect(W / 16, 5 * H / 16, 3 * W / 4, H / 8));
  myscrol_->setContentSize({3 * W / 4, 800});
  myscrol_->setBackgroundColor(ui::Color::clear());
  myscrol_->setScrollEnabled(true);
  myscrol_->setShowsVerticalScrollIndicator(true);
  myscrol_->scrollWidth = 3 * W / 4;
  myscrol_->CVdelegate = std::static_pointer_cast<MutiSignIphoneViewController>(shared_from_this());
  backview_->addSubview(myscrol_);
  if (!paintview_) paintview_ = PainterView::initWithFrame(ui::Rect(W / 2, H / 2, s, s));
  paintview_->setLineWidt(strockWidth_);
  paintview_->setBackgroundColor(ui::Color::clear());
  paintview_->setIsIphoneMassSign(true);
  paintview_->setMyConfig(myConfig_);
  backview_->addSubview(paintview_);
  animatedView_ = ui::ImageView::initWithFrame(ui::Rect(W / 16, H / 2, 20, 20));
  backview_->addSubview(animatedView_);

  // Handlers keep a weak pointer: a strong one, held by the screen's own buttons, would keep the
  // screen alive.
  std::weak_ptr<MutiSignIphoneViewController> weak = std::static_pointer_cast<MutiSignIphoneViewController>(shared_from_this());
  auto button = [&](const ui::Rect& frame, const char* normal, const char* pressed, std::function<void(MutiSignIphoneViewController&)> action) {
    auto bt = sign_bundle::imageButton(normal, pressed);
    bt->setFrame(frame);
    bt->addTarget(this, [weak, action](ui::Control&) {
      if (auto self = weak.lock()) action(*self);
    }, ui::control_event::kTouchUpInside);
    backview_->addSubview(bt);
    return bt;
  };
  // b is the button width. The two positions leave three equal gaps: with W = 320 and H = 568, b
  // is 102.24, the buttons start at about 38.5 and 179.3, and each gap is about 38.5.
  savebutton_ = button(ui::Rect((W - 2 * b) / 3, 0.92 * H, b, 0.06 * H), "ok_blue.png", "ok_blue_pressed.png",
                       [](MutiSignIphoneViewController& c) { c.save(); });
  cancelButton_ = button(ui::Rect((2 * W - b) / 3, 0.92 * H, b, 0.06 * H), "cancel_blue.png", "cancel_blue_pressed.png",
                         [](MutiSignIphoneViewController& c) { c.cancel(); });
  clearButton_ = button(ui::Rect(13 * W / 16, (6 * H - W) / 16, W / 8, W / 8), "delete_blue.png", "delete_blue_pressed.png",
                        [](MutiSignIphoneViewController& c) { c.clearmulti(); });

  lable_ = ui::Label::initWithFrame({});
  lable_->setNumberOfLines(4);
  lable_->setFont(ui::Font::fontWithName("Arial", W / 20));
  lable_->setTextColor(ui::Color::black());
  lable_->setBackgroundColor(ui::Color::clear());
  lable_->setText(commitment_);
  const ui::Size t = lable_->sizeThatFits({7 * W / 8, 10000});
  lable_->setFrame(ui::Rect(W / 16, H / 10 - 20, t.width, 3 * t.height));
  backview_->addSubview(lable_);
  alertlabel_ = ui::Label::initWithFrame(ui::Rect(0.82 * 3 * W / 4, H / 2 + 5 * W / 12, 3 * W / 16, W / 24));
  alertlabel_->setText("请在此处签名");
  alertlabel_->setFont(ui::Font::fontWithName("Arial", W / 32));
  alertlabel_->setTextColor(ui::Color::gray());
  backview_->addSubview(alertlabel_);
  showModel();
  highlight(-1, index_);

  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(
      this, PainterView::kPauseNotification, nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->showImage(n);
      },
      weak);
  center.addObserver(
      this, ui::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const platform::Notification& n) {
        if (auto self = weak.lock()) self->notifyChange(n);
      },
      weak);
}

void MutiSignIphoneViewController::showModel() {
  if (index_ >= 0 && index_ < length()) signFrameBtn_->setTitle(characters_[static_cast<std::size_t>(index_)], ui::control_state::kNormal);
}

// The position is an index into characters_ and serves as text offset as well, because
// useCommitment makes one entry per UTF-16 unit. Out of range, the text is shown with nothing
// marked.
void MutiSignIphoneViewController::highlight(int from, int to) {
  ui::AttributedString text(commitment_, ui::TextAttributes{ui::Font::fontWithName("Arial", myWidth_ / 20), ui::Color::black(),
                                                            std::nullopt, false, false, 0});
  (void)from;  // the whole text is laid out afresh: the old position loses its emphasis
  if (to >= 0 && to < length()) {
    text.addFont(ui::Font::systemFontOfSize(20), static_cast<std::size_t>(to), 1);
    text.addForegroundColor(ui::Color::red(), static_cast<std::size_t>(to), 1);
  }
  lable_->setAttributedText(text);
}

// Works with the strip's count from before this character. For a text of three, counts 0 and 1
// move index_ to 1 and 2 when writing in order; at count 2 the text is complete, so pad and strip
// are locked until clearmulti unlocks them, and index_ stays where it is. The closed_ test drops a
// pause that arrives after cancel has emptied the strip.
void MutiSignIphoneViewController::showImage(const platform::Notification&) {
  if (closed_) return;
  const int L = length();
  const int before = index_;
  if (myscrol_->getimageCount() < L - 1) {
    index_ = std::min(index_ + 1, L - 1);
  } else {
    paintview_->setUserInteractionEnabled(false);
    myscrol_->setUserInteractionEnabled(false);
    sign_bundle::alert("填好了请点蓝色确定", "好的");
  }
  showModel();
  highlight(before, index_);
  // The character just written, out of the pad.
  const double side = 7 * myWidth_ / 16 - 1;
  if (auto drawn = pad_picture::cut(paintview_, ui::Rect(1, 1, side, side))) viewImage_ = ui::render::imageFor(*drawn);
  animatedView_->setFrame(ui::Rect(myWidth_ / 16 + 1, myHeight_ / 2 + 1, side, side));
  animatedView_->setImage(viewImage_);
  if (viewImage_) {
    myscrol_->setOldImgArry(viewImage_);
    myscrol_->setpicArry(scaleImage(viewImage_, {viewImage_->size().width / 5, viewImage_->size().height / 5}));
    myscrol_->setLocationArry(ui::Rect(0.2, 0, 0, 0));
    myscrol_->addSubPic();
  }
  // The pad is emptied last, because the cut above reads the strokes from it.
  clear();
}

void MutiSignIphoneViewController::sendIndex(float position) {
  const int old = index_;
  // The fraction is cut off before clamping: for five characters 2.9 gives 2, 7 gives 4 and -1
  // gives 0. With no characters the inner max keeps the upper bound from falling below the lower
  // one, which std::clamp does not allow.
  index_ = std::clamp(static_cast<int>(position), 0, std::max(0, length() - 1));
  showModel();
  highlight(old, index_);
}

// index_ steps back while the strip is partly filled. When it is full, showImage has not moved
// index_ past the last character, which is the one to write again, so it stays. For a text of
// three written in order, deleting at count 3 keeps index 2 and deleting at count 2 gives index 1.
// The count is read before deletePic changes it.
void MutiSignIphoneViewController::clearmulti() {
  const int count = myscrol_->getimageCount();
  if (count >= 1 && count < length()) {
    const int old = index_;
    index_ = std::max(0, index_ - 1);
    showModel();
    highlight(old, index_);
  }
  paintview_->setUserInteractionEnabled(true);
  myscrol_->setUserInteractionEnabled(true);
  myscrol_->deletePic();
  animatedView_->setImage(nullptr);
}

void MutiSignIphoneViewController::clear() { paintview_->resetView(); }

void MutiSignIphoneViewController::cancel_all_sign() {
  myscrol_->reset();
  paintview_->resetView();
  animatedView_->setImage(nullptr);
}

// The pictures are composed and stored before cancel resets the strip they come from. A count that
// differs from L, or a picture that cannot be made, leaves the screen open for correction.
int MutiSignIphoneViewController::save() {
  const long L = length();
  const auto& images = myscrol_->getImage();
  const long N = static_cast<long>(images.size());
  if (lineMax_ == 0) lineMax_ = kDefaultLineMax;
  if (scaleValue_ == 0) scaleValue_ = 1.0f;
  char title[96];
  if (N == 0) {
    sign_bundle::alert("字数为空", "确定");
    return 1;
  }
  if (N < L) {
    std::snprintf(title, sizeof title, "字数不够%ld个", L);
    sign_bundle::alert(title, "确定");
    return 1;
  }
  if (N > L) {
    std::snprintf(title, sizeof title, "字数超额%ld个", L);
    sign_bundle::alert(title, "确定");
    return 1;
  }
  if (!storeResult(images)) return 1;
  cancel();
  return 0;
}

// closed_ is set first so that a repeated cancel posts no second notice, and `keep` holds the
// object while its view and the notice's receivers may let go of it.
void MutiSignIphoneViewController::cancel() {
  if (closed_) return;
  closed_ = true;
  auto keep = shared_from_this();
  index_ = 0;
  cancel_all_sign();
  view()->removeFromSuperview();
  sign_notice::post("REMOVEVIEW", platform::Json::object(), nullptr, this);
}

// In UIKit's numbering 0 is unknown, 5 face up and 6 face down; they do not tell how the screen is
// turned and are ignored. Otherwise the root view alone is refitted, and the subviews keep the
// upright layout.
void MutiSignIphoneViewController::notifyChange(const platform::Notification&) {
  const int o = static_cast<int>(ui::Device::currentDevice().orientation());
  if (o == 0 || o == 5 || o == 6 || o == myOrientation_) return;
  view()->setFrame(DeviceInfo().getXssScreen(0));
}
