/*
 * Turns lists of item descriptions into the views of a toolbar, a navigation bar and a tab bar,
 * and lays those views out. Each bar follows the same path: a change to its items drops the old
 * item views, builds new ones and asks for layout, and the layout pass then only sets frames. Taps
 * travel the other way, from a button through a weakly held item or bar to the stored action or
 * the delegate. Items are compared by pointer throughout, so two items with the same title stay
 * distinct.
 */
#include "platform/ui/Bars.h"

#include <algorithm>

namespace platform::ui {

// ---- bar button items ----

std::shared_ptr<BarButtonItem> BarButtonItem::initWithTitle(const std::string& title, Style style, Action action) {
  auto i = std::make_shared<BarButtonItem>();
  i->setTitle(title);
  i->style_ = style;
  i->action_ = std::move(action);
  return i;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithImage(std::shared_ptr<Image> image, Style style, Action action) {
  auto i = std::make_shared<BarButtonItem>();
  i->setImage(std::move(image));
  i->style_ = style;
  i->action_ = std::move(action);
  return i;
}

// Done and Save also take the Done style, which makeItemView() draws in bold. Kinds without a case
// get no title here. The action may be empty, in which case a tap does nothing.
std::shared_ptr<BarButtonItem> BarButtonItem::initWithBarButtonSystemItem(SystemItem item, Action action) {
  auto i = std::make_shared<BarButtonItem>();
  i->systemItem_ = item;
  i->action_ = std::move(action);
  switch (item) {
    case SystemItem::Done: i->setTitle("完成"); i->style_ = Style::Done; break;
    case SystemItem::Cancel: i->setTitle("取消"); break;
    case SystemItem::Edit: i->setTitle("编辑"); break;
    case SystemItem::Save: i->setTitle("存储"); i->style_ = Style::Done; break;
    case SystemItem::Undo: i->setTitle("撤销"); break;
    case SystemItem::Redo: i->setTitle("重做"); break;
    default: break;
  }
  return i;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithCustomView(std::shared_ptr<View> view) {
  auto i = std::make_shared<BarButtonItem>();
  i->customView_ = std::move(view);
  return i;
}

// Does nothing when the item is disabled or has no action. The item must be owned by a shared_ptr,
// since shared_from_this() is used.
void BarButtonItem::sendAction() {
  if (!isEnabled() || !action_) return;
  // The action may release the last reference to this item or replace its stored action, so both
  // are held locally until the call returns.
  auto self = shared_from_this();
  auto a = action_;
  a(*this);
}

BarItemButton::BarItemButton(std::shared_ptr<BarButtonItem> item) : Button(ButtonType::System), item_(item) {}

namespace {
// Gives the view for one item, or null for a space. Callers must handle null.
std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item) {
  // A custom view is returned as it is, with its own frame and no target added, so the item's
  // action is not wired to it.
  if (item->customView()) return item->customView();
  if (item->isSpace()) return nullptr;
  auto b = std::make_shared<BarItemButton>(item);
  if (!item->title().empty()) b->setTitle(item->title(), control_state::kNormal);
  if (item->image()) b->setImage(item->image(), control_state::kNormal);
  if (item->tintColor()) b->setTintColor(item->tintColor());
  b->setEnabled(item->isEnabled());
  if (item->style() == BarButtonItem::Style::Done) b->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
  else if (!item->title().empty()) b->titleLabel()->setFont(Font::systemFontOfSize(17));
  // The handler holds the item weakly: a tap that arrives after the item is gone is ignored, and
  // the button does not keep it alive.
  std::weak_ptr<BarButtonItem> weak = item;
  b->addTarget(item.get(), [weak](Control&) {
    if (auto i = weak.lock()) i->sendAction();
  }, control_event::kTouchUpInside);
  Size s = b->sizeThatFits({});
  // A positive item width replaces the fitted one, but the result is at least 22 wide and 30 high.
  // An item width of 10 still gives 22.
  b->setFrame(Rect(0, 0, std::max(item->width() > 0 ? item->width() : s.width, 22.0), std::max(s.height, 30.0)));
  return b;
}
}  // namespace

// ---- toolbar ----

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  for (auto& v : itemViews_)
    if (v) v->removeFromSuperview();
  items_ = std::move(items);
  itemViews_.clear();
  for (auto& item : items_) {
    auto v = makeItemView(item);
    // Null is stored for spaces too, so that itemViews_ and items_ share the same indices, which
    // viewForItem() and layoutSubviews() rely on.
    itemViews_.push_back(v);
    if (v) addSubview(v);
  }
  setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return itemViews_[i];
  return nullptr;
}

// Works in two passes: the first measures the room taken by views and fixed spaces, the second
// places views from left to right. Flexible spaces share what is left equally; without any, the
// views are packed from the left margin.
void Toolbar::layoutSubviews() {
  Rect b = bounds();
  const double margin = 12, gap = 8;
  double fixed = 0;
  int flexible = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    auto& item = items_[i];
    if (item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace) ++flexible;
    else if (item->systemItem() == BarButtonItem::SystemItem::FixedSpace) fixed += item->width();
    else if (itemViews_[i]) fixed += itemViews_[i]->frame().width() + gap;
  }
  // Each view was counted with a gap after it, and the last needs none, so one gap is given back.
  // With width 320 and two 40 wide views around one flexible space, fixed is 96 and room is 320 -
  // 24 - 96 + 8 = 208. The second view then starts at 12 + 48 + 208 = 268 and ends at 308, exactly
  // at the margin.
  double room = std::max(0.0, b.width() - 2 * margin - fixed + (fixed > 0 ? gap : 0));
  double flex = flexible ? room / flexible : 0;
  double x = margin;
  for (size_t i = 0; i < items_.size(); ++i) {
    auto& item = items_[i];
    if (item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace) {
      x += flex;
      continue;
    }
    if (item->systemItem() == BarButtonItem::SystemItem::FixedSpace) {
      x += item->width();
      continue;
    }
    auto& v = itemViews_[i];
    if (!v) continue;
    Rect f = v->frame();
    v->setFrame(Rect(x, (b.height() - f.height()) / 2, f.width(), f.height()));
    x += f.width() + gap;
  }
}

// A positive proposed width is accepted, otherwise the current width is kept. The proposed height
// is ignored.
Size Toolbar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

// ---- navigation items and bar ----

std::shared_ptr<NavigationItem> NavigationItem::initWithTitle(const std::string& title) {
  auto i = std::make_shared<NavigationItem>();
  i->title_ = title;
  return i;
}

// Null empties the list, which lets the back button show again when the bar is rebuilt.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  left_.clear();
  if (item) left_.push_back(std::move(item));
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  left_ = std::move(items);
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  right_.clear();
  if (item) right_.push_back(std::move(item));
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  right_ = std::move(items);
}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
  items_ = std::move(items);
  rebuild();
}

// A null item is ignored. The delegate may refuse the push; no answer counts as yes. It hears of
// the push only after the views have been rebuilt.
void NavigationBar::pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool) {
  if (!item) return;
  // Keeps the bar alive in case a delegate call drops the last outside reference to it.
  auto self = sharedAs<NavigationBar>();
  if (auto d = delegate())
    if (!d->shouldPushItem(*this, *item).value_or(true)) return;
  items_.push_back(item);
  rebuild();
  if (auto d = delegate()) d->didPushItem(*this, *item);
}

// Returns null both when there is nothing to pop and when the delegate refuses. The last remaining
// item can be popped as well.
std::shared_ptr<NavigationItem> NavigationBar::popNavigationItemAnimated(bool) {
  if (items_.empty()) return nullptr;
  auto self = sharedAs<NavigationBar>();
  // Held past pop_back() because the delegate and the caller still need the item.
  auto top = items_.back();
  if (auto d = delegate())
    if (!d->shouldPopItem(*this, *top).value_or(true)) return nullptr;
  items_.pop_back();
  rebuild();
  if (auto d = delegate()) d->didPopItem(*this, *top);
  return top;
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem* item) const {
  for (auto& [i, v] : itemViews_)
    if (i == item) return v;
  return nullptr;
}

// Builds the views for the top item; the item below it matters only for the back button. Must run
// after each change to items_.
void NavigationBar::rebuild() {
  for (auto& [i, v] : itemViews_) v->removeFromSuperview();
  itemViews_.clear();
  if (backButton_) {
    backButton_->removeFromSuperview();
    backButton_.reset();
  }
  // The label is only detached, not dropped, so that it can be reused for the next title.
  if (titleLabel_) titleLabel_->removeFromSuperview();
  auto top = topItem();
  if (!top) {
    setNeedsLayout();
    return;
  }
  if (top->titleView()) {
    addSubview(top->titleView());
  } else {
    if (!titleLabel_) {
      titleLabel_ = std::make_shared<Label>();
      titleLabel_->setTextAlignment(TextAlignment::Center);
    }
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFontOfSize(17)));
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(Color::black()));
    titleLabel_->setText(top->title());
    addSubview(titleLabel_);
  }
  auto back = backItem();
  // The top item's own left items replace the back button unless it says that they supplement it.
  bool showBack = back && !top->hidesBackButton() && (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
  if (showBack) {
    // The text comes from the previous item: its back item's title if it has one, else its own
    // title. An empty back item title goes straight to the fallback text, not to the previous
    // item's title.
    std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
    if (title.empty()) title = "返回";
    auto item = BarButtonItem::initWithTitle(title, BarButtonItem::Style::Plain, nullptr);
    backButton_ = std::make_shared<BarItemButton>(item);
    backButton_->setTitle(title, control_state::kNormal);
    backButton_->titleLabel()->setFont(Font::systemFontOfSize(17));
    // The bar owns this button, so a strong capture would form a cycle and keep both alive.
    std::weak_ptr<NavigationBar> weak = weakAs<NavigationBar>();
    backButton_->addTarget(this, [weak](Control&) {
      auto self = weak.lock();
      if (!self) return;
      if (self->backAction_) {
        // Copied first, because the action may replace backAction_ while it runs.
        auto a = self->backAction_;
        a();
      } else {
        self->popNavigationItemAnimated(true);
      }
    }, control_event::kTouchUpInside);
    Size s = backButton_->sizeThatFits({});
    backButton_->setFrame(Rect(0, 0, s.width, std::max(30.0, s.height)));
    addSubview(backButton_);
  }
  for (auto& item : top->leftBarButtonItems())
    if (auto v = makeItemView(item)) {
      addSubview(v);
      // The raw pointer serves only as a key for viewForItem() and is not dereferenced.
      itemViews_.emplace_back(item.get(), v);
    }
  for (auto& item : top->rightBarButtonItems())
    if (auto v = makeItemView(item)) {
      addSubview(v);
      itemViews_.emplace_back(item.get(), v);
    }
  setNeedsLayout();
}

// Places the back button and left items inward from the left edge, the right items inward from the
// right edge, then fits the title between them.
void NavigationBar::layoutSubviews() {
  Rect b = bounds();
  auto top = topItem();
  if (!top) return;
  const double margin = 8, gap = 8;
  double left = margin;
  if (backButton_) {
    Rect f = backButton_->frame();
    backButton_->setFrame(Rect(left, (b.height() - f.height()) / 2, f.width(), f.height()));
    left += f.width() + gap;
  }
  for (auto& item : top->leftBarButtonItems()) {
    auto v = viewForItem(item.get());
    if (!v) continue;
    Rect f = v->frame();
    v->setFrame(Rect(left, (b.height() - f.height()) / 2, f.width(), f.height()));
    left += f.width() + gap;
  }
  double right = b.width() - margin;
  // The first right item ends up outermost, nearest the edge.
  for (auto& item : top->rightBarButtonItems()) {
    auto v = viewForItem(item.get());
    if (!v) continue;
    Rect f = v->frame();
    right -= f.width();
    v->setFrame(Rect(right, (b.height() - f.height()) / 2, f.width(), f.height()));
    right -= gap;
  }
  std::shared_ptr<View> title = top->titleView() ? top->titleView() : std::static_pointer_cast<View>(titleLabel_);
  if (title) {
    Size s = top->titleView() ? title->frame().size : titleLabel_->sizeThatFits({});
    double w = std::min(s.width, std::max(0.0, right - left));
    // The title is centred in the whole bar and shifted only if it would overlap the sides. With
    // width 320, left 66, right 264 and a title 250 wide, w becomes 198 and the centred x of 61 is
    // moved to 66. The inner max keeps the upper bound from falling below left, which std::clamp
    // requires.
    double x = std::clamp((b.width() - w) / 2, left, std::max(left, right - w));
    title->setFrame(Rect(x, (b.height() - s.height) / 2, w, s.height));
  }
}

Size NavigationBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

// ---- tab bar ----

std::shared_ptr<TabBarItem> TabBarItem::initWithTitle(const std::string& title, std::shared_ptr<Image> image, long tag) {
  auto i = std::make_shared<TabBarItem>();
  i->setTitle(title);
  i->setImage(std::move(image));
  i->setTag(tag);
  return i;
}

std::shared_ptr<TabBarItem> TabBarItem::initWithTitle(const std::string& title, std::shared_ptr<Image> image,
                                                      std::shared_ptr<Image> selectedImage) {
  auto i = initWithTitle(title, std::move(image), 0);
  i->selectedImage_ = std::move(selectedImage);
  return i;
}

std::shared_ptr<TabBarItem> TabBarItem::initWithTabBarSystemItem(SystemItem item, long tag) {
  auto i = std::make_shared<TabBarItem>();
  i->systemItem_ = item;
  i->setTag(tag);
  // Indexed by the enum's numeric value, so the order must match SystemItem and the value must lie
  // within 0 to 11.
  static const char* titles[] = {"更多", "个人收藏", "精选", "评分最高", "最近", "通讯录", "历史记录", "书签",
                                 "搜索", "下载", "最新", "最常查看"};
  i->setTitle(titles[static_cast<int>(item)]);
  return i;
}

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item) : item_(std::move(item)) {}

TabBar::TabBar(const Rect& frame) : View(frame) {}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
  items_ = std::move(items);
  // A selection missing from the new items is cleared without telling the delegate. This comes
  // before rebuild(), which marks the selected button.
  if (selected_ && std::find(items_.begin(), items_.end(), selected_) == items_.end()) selected_.reset();
  rebuild();
}

void TabBar::rebuild() {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  for (auto& item : items_) {
    auto b = std::make_shared<TabBarButton>(item);
    // Bar and item are both held weakly, so the button's handler keeps neither alive.
    std::weak_ptr<TabBar> weak = weakAs<TabBar>();
    std::weak_ptr<TabBarItem> weakItem = item;
    b->addTarget(this, [weak, weakItem](Control&) {
      auto self = weak.lock();
      auto i = weakItem.lock();
      if (self && i) self->userSelected(i);
    }, control_event::kTouchUpInside);
    b->setEnabled(item->isEnabled());
    b->setSelected(item == selected_);
    buttons_.push_back(b);
    addSubview(b);
  }
  setNeedsLayout();
}

// Selection from code: the delegate is not called and the enabled state is not checked. An item
// outside the bar leaves every button unselected.
void TabBar::setSelectedItem(std::shared_ptr<TabBarItem> item) {
  selected_ = std::move(item);
  for (auto& b : buttons_) b->setSelected(b->item() == selected_);
}

std::shared_ptr<TabBarButton> TabBar::buttonForItem(const TabBarItem* item) const {
  for (auto& b : buttons_)
    if (b->item().get() == item) return b;
  return nullptr;
}

// Selection by a tap. The delegate is called after the buttons are updated, and again when the
// selected item is tapped once more.
void TabBar::userSelected(const std::shared_ptr<TabBarItem>& item) {
  if (!item || !item->isEnabled()) return;
  auto self = sharedAs<TabBar>();
  setSelectedItem(item);
  if (auto d = delegate()) d->didSelectItem(*this, *item);
}

void TabBar::layoutSubviews() {
  Rect b = bounds();
  if (buttons_.empty()) return;
  // All buttons get equal widths: five in a 320 wide bar are 64 each, the third starting at 128.
  double w = b.width() / static_cast<double>(buttons_.size());
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFrame(Rect(w * static_cast<double>(i), 0, w, b.height()));
}

Size TabBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

}  // namespace platform::ui
