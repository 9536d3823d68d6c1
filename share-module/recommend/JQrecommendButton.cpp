/*
 * Ties one tile's look to one record. setModer() moves the observer from the old record to the new
 * one, then loads the pictures; from there on a change of the flag, whoever makes it, reaches
 * showSelection() through the observer. The parts are made in create(), so a tile has to come from
 * there before it gets a record or a layout.
 */
#include "share-module/recommend/JQrecommendButton.h"

#include "platform/ui/ImageCache.h"
#include "share-module/data/JQShareBundle.h"

using platform::ui::Rect;

std::shared_ptr<JQrecommendButton> JQrecommendButton::create() {
  auto tile = std::make_shared<JQrecommendButton>();
  tile->backImageview_ = platform::ui::ImageView::initWithFrame({});
  tile->selectedView_ = platform::ui::ImageView::initWithFrame({});
  tile->selectedView_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  tile->topButton_ = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  tile->bottomButton_ = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  tile->logoButton_ = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  tile->logoButton_->setHidden(true);
  tile->selecteFrameView_ = platform::ui::ImageView::initWithFrame({});
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{tile->backImageview_, tile->selectedView_,
                                                                  tile->topButton_, tile->bottomButton_,
                                                                  tile->logoButton_, tile->selecteFrameView_})
    tile->addSubview(part);
  return tile;
}

JQrecommendButton::~JQrecommendButton() { stopObserving(); }

void JQrecommendButton::stopObserving() {
  // The record is shared and can outlive the tile, so the registration under this tile has to be
  // taken back.
  if (moder_) moder_->removeObserver(this);
}

void JQrecommendButton::setModer(const std::shared_ptr<JQappModer>& record) {
  // Must run while moder_ is still the old record. Setting the same record again therefore leaves
  // one registration, not two.
  stopObserving();
  moder_ = record;
  if (!record) {
    setUserInteractionEnabled(false);
    backImageview_->setHidden(true);
    selectedView_->setHidden(true);
    selecteFrameView_->setHidden(true);
    return;
  }
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  record->addObserver(
      this, "isSeleted",
      [weak](const platform::ui::KeyValueChange&) {
        if (auto self = std::static_pointer_cast<JQrecommendButton>(weak.lock())) self->showSelection();
      },
      0, weak);
  backImageview_->setHidden(false);
  // Shows the flag the record already has; the observer covers later changes.
  showSelection();
  setUserInteractionEnabled(true);
  auto cache = platform::ui::ImageCache::shared();
  for (const auto& picture : record->imgs) {
    // Loaded although the button is hidden: the row's startAnimation() copies this picture onto
    // the flying layer.
    if (picture.imgType == JQImage::kLogo)
      cache->setImage(logoButton_, picture.imgUrl, platform::ui::control_state::kNormal,
                      JQShareBundle::placeholderOf(*record, JQImage::kLogo));
    else if (picture.imgType == JQImage::kIcon)
      cache->setImage(backImageview_, picture.imgUrl, JQShareBundle::placeholderOf(*record, JQImage::kIcon));
  }
  selectedView_->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_appshare_item_select_icon"));
  selecteFrameView_->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_main_icon_border_select"));
}

void JQrecommendButton::showSelection() {
  // No record counts as not selected.
  bool selected = moder_ && moder_->isSeleted();
  selectedView_->setHidden(!selected);
  selecteFrameView_->setHidden(!selected);
}

void JQrecommendButton::layoutSubviews() {
  Button::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  // 20 × 20, 2 points in from the right and bottom edges.
  selectedView_->setFrame(Rect(w - 22, h - 22, 20, 20));
  backImageview_->setFrame(Rect(0, 0, w, h));
  topButton_->setFrame(Rect(0, 0, w, 0.31 * h));
  // Starts where the upper button ends, so the two cover the tile without gap or overlap. A tile
  // 84 high splits into 26.04 and 57.96.
  bottomButton_->setFrame(Rect(0, 0.31 * h, w, 0.69 * h));
  selecteFrameView_->setFrame(bounds());
  // The upper left 31 % of the tile in both directions, inset by 5 points: 31.23 × 16.04 on a tile
  // of 133 × 84. The flight starts from this frame.
  logoButton_->setFrame(Rect(5, 5, 0.31 * w - 10, 0.31 * h - 10));
}
