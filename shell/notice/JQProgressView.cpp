/*
 * Sizes a box to its text, centres it in the given view and schedules its removal on the main run
 * loop. The parent view keeps the notice on screen, while the timer and the pointer behind shown()
 * hold it weakly, so neither prolongs its life. showInView replaces that pointer with each new
 * notice, and current() reads it back.
 */
#include "shell/notice/JQProgressView.h"

#include <algorithm>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace ui = platform::ui;

namespace {
// Made once and never deleted: the registered function only empties the pointer, so the returned
// reference stays valid.
std::weak_ptr<JQProgressView>& shown() {
  static auto* current = [] {
    auto* made = new std::weak_ptr<JQProgressView>();
    platform::ProcessServices::add([made] { made->reset(); });
    return made;
  }();
  return *current;
}
}  // namespace

JQProgressView::JQProgressView() = default;

JQProgressView::~JQProgressView() {
  if (end_) platform::RunLoop::main().cancel(end_);
}

std::shared_ptr<JQProgressView> JQProgressView::showInView(const std::shared_ptr<ui::View>& view,
                                                           const std::string& contentString) {
  if (!view) return nullptr;
  auto notice = std::make_shared<JQProgressView>();
  notice->text_ = contentString;
  const ui::Font font = ui::Font::systemFontOfSize(16);
  // In a view 320 wide the text may take 240; a text 100 wide gets a box of 140, one 60 wide the
  // minimum of 120.
  const ui::Size text = ui::sizeWithFont(contentString, font, ui::Size{view->bounds().size.width - 80, 0});
  const double w = std::max(120.0, text.width + 40), h = text.height + 28;
  const ui::Rect b = view->bounds();
  notice->setFrame(ui::Rect((b.size.width - w) / 2, (b.size.height - h) / 2, w, h));
  notice->setBackgroundColor(ui::Color{0, 0, 0, 0.75});
  notice->layer().setCornerRadius(8);
  notice->label_ = ui::Label::initWithFrame(ui::Rect(0, 0, w, h));
  notice->label_->setText(contentString);
  notice->label_->setFont(font);
  notice->label_->setTextColor(ui::Color::white());
  notice->label_->setTextAlignment(ui::TextAlignment::Center);
  notice->label_->setNumberOfLines(0);
  notice->addSubview(notice->label_);
  view->addSubview(notice);
  notice->end_ = platform::RunLoop::main().postAfter(kDuration, [weak = std::weak_ptr<JQProgressView>(notice)] {
    if (auto n = weak.lock()) {
      // Zeroed because this work has already run, leaving the destructor nothing to cancel.
      n->end_ = 0;
      n->removeFromSuperview();
    }
  });
  shown() = notice;
  return notice;
}

std::shared_ptr<JQProgressView> JQProgressView::current() {
  auto notice = shown().lock();
  // A notice still held by a caller after its removal has no superview and counts as gone.
  return notice && notice->superview() ? notice : nullptr;
}
