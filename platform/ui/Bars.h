/*
 * Declares the data model and the views for toolbars, navigation bars and tab bars. Items carry
 * content and state such as title, image, enabled flag and action, while each bar is a View that
 * shares ownership of its items and keeps the views that stand for them. Delegates are held
 * weakly, so a bar doesn't keep its delegate alive. The inline item setters just store their
 * value, except four on tab bar items, which also notify key-value observers. A navigation bar
 * treats its items as a stack with the top at the end of the list.
 */
#pragma once
// Bars and their items: bar button items on toolbars and navigation bars,
// navigation items, tab bar items on tab bars.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Observation.h"

namespace platform::ui {

// Common state of bar button items and tab bar items. Only setTitle() and setImage() are virtual,
// so a subclass can react to those two even when called through a BarItem reference. The other
// setters are plain stores that an override can't intercept.
class BarItem {
 public:
  virtual ~BarItem() = default;
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& t) { title_ = t; }
  // Null until an image has been set, so callers have to check before using it.
  std::shared_ptr<Image> image() const { return image_; }
  virtual void setImage(std::shared_ptr<Image> i) { image_ = std::move(i); }
  bool isEnabled() const { return enabled_; }
  // Stores the flag only. For a bar button item it gates sendAction(), not setAction() or
  // hasAction(), so a disabled item still reports that it has an action.
  void setEnabled(bool e) { enabled_ = e; }
  long tag() const { return tag_; }
  void setTag(long t) { tag_ = t; }
  EdgeInsets imageInsets() const { return imageInsets_; }
  void setImageInsets(EdgeInsets e) { imageInsets_ = e; }
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(TextAttributes a) { titleAttributes_ = std::move(a); }

 private:
  // The fields are private, so an override of setTitle() or setImage() has to call the BarItem
  // version to store the value, as TabBarItem does.
  std::string title_;
  std::shared_ptr<Image> image_;
  bool enabled_ = true;
  long tag_ = 0;
  EdgeInsets imageInsets_;
  TextAttributes titleAttributes_;
};

// Instances need to be owned by a shared_ptr before shared_from_this() is used on them. On an item
// created on the stack or as a plain member that call throws std::bad_weak_ptr.
class BarButtonItem : public BarItem, public std::enable_shared_from_this<BarButtonItem> {
 public:
  enum class Style { Plain, Bordered, Done };
  enum class SystemItem { Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action,
                          Organize, Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind,
                          FastForward, Undo, Redo };
  using Action = std::function<void(BarButtonItem&)>;

  static std::shared_ptr<BarButtonItem> initWithTitle(const std::string& title, Style style, Action action);
  static std::shared_ptr<BarButtonItem> initWithImage(std::shared_ptr<Image> image, Style style, Action action);
  static std::shared_ptr<BarButtonItem> initWithBarButtonSystemItem(SystemItem item, Action action);
  // Takes no action, unlike the other three factories. An action for such an item is given
  // separately through setAction().
  static std::shared_ptr<BarButtonItem> initWithCustomView(std::shared_ptr<View> view);

  Style style() const { return style_; }
  void setStyle(Style s) { style_ = s; }
  // Empty by default, and there is no public setter. Callers must test for a value before
  // dereferencing it.
  std::optional<SystemItem> systemItem() const { return systemItem_; }
  std::shared_ptr<View> customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
  double width() const { return width_; }
  void setWidth(double w) { width_ = w; }
  // An empty optional means the item has no tint of its own. Passing std::nullopt to
  // setTintColor() goes back to that state.
  std::optional<Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<Color> c) { tint_ = c; }
  // Replaces the previous action. Passing nullptr or an empty function removes it, and hasAction()
  // then returns false.
  void setAction(Action a) { action_ = std::move(a); }
  // Worth asking before invoking a copy of the action, since calling an empty std::function throws
  // std::bad_function_call.
  bool hasAction() const { return static_cast<bool>(action_); }
  // What a tap on the item does: its action (when enabled).
  void sendAction();
  // An empty optional compares unequal to a plain value, so items without a system item give false
  // with no separate check. For example, an item holding FixedSpace gives true, while one holding
  // Add or holding nothing gives false.
  bool isSpace() const {
    return systemItem_ == SystemItem::FlexibleSpace || systemItem_ == SystemItem::FixedSpace;
  }

  // Public so that std::make_shared<BarButtonItem>() can reach it. It yields a plain, enabled item
  // with no content and no action.
  BarButtonItem() = default;

 private:
  Style style_ = Style::Plain;
  std::optional<SystemItem> systemItem_;
  // Shared ownership: the item keeps its custom view alive even while no bar shows it.
  std::shared_ptr<View> customView_;
  double width_ = 0;
  std::optional<Color> tint_;
  Action action_;
};

// The button that stands for a bar button item on a bar.
class BarItemButton : public Button {
 public:
  explicit BarItemButton(std::shared_ptr<BarButtonItem> item);
  // Null once the item has been destroyed, so check the result before each use.
  std::shared_ptr<BarButtonItem> item() const { return item_.lock(); }

 private:
  // Weak, so a button left in a view tree doesn't keep its item alive. TabBarButton differs here
  // and owns its item jointly.
  std::weak_ptr<BarButtonItem> item_;
};

// A bar with a single flat list of button items. It has no delegate: a tap's effect comes from the
// item's own action.
class Toolbar : public View {
 public:
  static constexpr double kHeight = 44;
  enum class BarStyle { Default, Black };
  explicit Toolbar(const Rect& frame = {});
  static std::shared_ptr<Toolbar> initWithFrame(const Rect& frame) { return std::make_shared<Toolbar>(frame); }
  // Returns a reference to the bar's own vector. Copy it before calling setItems() if the old list
  // is still needed.
  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }
  // Empty when no bar tint has been chosen, which is different from having chosen a clear colour.
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  // The view shown for an item (its custom view or a button), once laid out.
  std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;
  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 private:
  std::vector<std::shared_ptr<BarButtonItem>> items_;
  // The entries carry no item pointer, unlike those in NavigationBar, so an entry alone doesn't
  // tell which item it stands for.
  std::vector<std::shared_ptr<View>> itemViews_;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTint_;
  bool translucent_ = true;
};

// What a navigation bar shows for one level of its stack. It is a plain holder with no observers:
// its inline setters tell no bar about a change.
class NavigationItem {
 public:
  static std::shared_ptr<NavigationItem> initWithTitle(const std::string& title);
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  std::shared_ptr<View> titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(const std::string& p) { prompt_ = p; }
  std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> b) { back_ = std::move(b); }
  bool hidesBackButton() const { return hidesBack_; }
  // The animated flag is accepted for the caller's convenience of signature but has no effect; the
  // new state is simply stored.
  void setHidesBackButton(bool h, bool animated = false) {
    (void)animated;
    hidesBack_ = h;
  }
  // The first entry of the list returned by leftBarButtonItems(). With {a, b} stored it gives a.
  // The empty check is needed because front() on an empty vector is undefined.
  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  // Works on right_ in the same way as its left counterpart: the first entry, or null for an empty
  // list.
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  // False by default. It is independent of hidesBackButton(), and setting one leaves the other as
  // it was.
  bool leftItemsSupplementBackButton() const { return supplementBack_; }
  void setLeftItemsSupplementBackButton(bool s) { supplementBack_ = s; }

 private:
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::string prompt_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBack_ = false;
  bool supplementBack_ = false;
  // The single-item getter and the list getter both read this vector, so there is no separate
  // field for a lone item that could get out of step.
  std::vector<std::shared_ptr<BarButtonItem>> left_;
  std::vector<std::shared_ptr<BarButtonItem>> right_;
};

// Declared ahead because the delegate's methods take a NavigationBar& while the bar itself stores
// a pointer to the delegate.
class NavigationBar;
// Every method has a default body, so a delegate overrides just the ones it cares about.
class NavigationBarDelegate {
 public:
  virtual ~NavigationBarDelegate() = default;
  // The three outcomes are yes, no and no answer, the last being the default. Testing the optional
  // itself only tells whether there was an answer: an optional holding false is still true in an
  // if, so read the value inside it.
  virtual std::optional<bool> shouldPushItem(NavigationBar&, NavigationItem&) { return std::nullopt; }
  virtual void didPushItem(NavigationBar&, NavigationItem&) {}
  // Same three-way answer as for a push, with no answer as the default.
  virtual std::optional<bool> shouldPopItem(NavigationBar&, NavigationItem&) { return std::nullopt; }
  virtual void didPopItem(NavigationBar&, NavigationItem&) {}
};

// Shows the top of a stack of navigation items. The title label, back button and item views belong
// to that top item and are replaced as the stack changes, so don't hold on to them across changes.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  enum class BarStyle { Default, Black };
  explicit NavigationBar(const Rect& frame = {});
  static std::shared_ptr<NavigationBar> initWithFrame(const Rect& frame) { return std::make_shared<NavigationBar>(frame); }

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  void pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool animated);
  std::shared_ptr<NavigationItem> popNavigationItemAnimated(bool animated);
  // The stack grows at the end of the vector: with {a, b, c} the top item is c and the back item
  // is b.
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const {
    // The size check has to come first. size() is unsigned, so with one item size() - 2 would wrap
    // to a huge index instead of going negative.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
  }
  // Gives a strong reference that keeps the delegate alive during a call, or null if none was set
  // or it has been destroyed.
  std::shared_ptr<NavigationBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationBarDelegate> d) { delegate_ = std::move(d); }
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(TextAttributes a) {
    titleAttributes_ = std::move(a);
    // Unlike the other inline appearance setters of this bar, this one asks for a layout pass,
    // giving layoutSubviews() the chance to use the new attributes.
    setNeedsLayout();
  }
  std::shared_ptr<Image> backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<Image> i) { backgroundImage_ = std::move(i); }
  std::shared_ptr<Image> shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<Image> i) { shadowImage_ = std::move(i); }

  // The views of the top item, once laid out.
  std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<BarItemButton> backButton() const { return backButton_; }
  // The pointer serves for identity: the views are stored beside the address of their item, so an
  // equal-looking copy of an item isn't a match.
  std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;
  // What the back button does: set by the navigation controller.
  void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 private:
  void rebuild();
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::weak_ptr<NavigationBarDelegate> delegate_;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTint_;
  bool translucent_ = true;
  TextAttributes titleAttributes_;
  std::shared_ptr<Image> backgroundImage_;
  std::shared_ptr<Image> shadowImage_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<BarItemButton> backButton_;
  // The raw pointers are lookup keys and don't own the items. An entry must not outlive its item,
  // as a later item could get the same address.
  std::vector<std::pair<const BarButtonItem*, std::shared_ptr<View>>> itemViews_;
  // Empty until setBackAction() is called, and calling it while empty would throw.
  std::function<void()> backAction_;
};

// Key-value observable for "title", "image", "selectedImage" and
// "badgeValue": observers hear of every call of those setters (the values are
// read back from the item).
class TabBarItem : public BarItem, public KeyValueObservable {
 public:
  // A separate type from BarButtonItem::SystemItem. Bookmarks and Search appear in both, but their
  // values can't be mixed.
  enum class SystemItem { More, Favorites, Featured, TopRated, Recents, Contacts, History, Bookmarks, Search,
                          Downloads, MostRecent, MostViewed };
  static std::shared_ptr<TabBarItem> initWithTitle(const std::string& title, std::shared_ptr<Image> image, long tag);
  // The third argument selects the overload: nullptr picks this one, while a literal 0 converts to
  // long and picks the tag version.
  static std::shared_ptr<TabBarItem> initWithTitle(const std::string& title, std::shared_ptr<Image> image,
                                                   std::shared_ptr<Image> selectedImage);
  static std::shared_ptr<TabBarItem> initWithTabBarSystemItem(SystemItem item, long tag);
  void setTitle(const std::string& t) override {
    // Store first, notify second. The notification carries empty values, so an observer that calls
    // title() during it must already find the new text.
    BarItem::setTitle(t);
    notifyObservers("title", {}, {});
  }
  void setImage(std::shared_ptr<Image> i) override {
    // The parameter is empty after the move, so the new image can be reached only through image()
    // from here on.
    BarItem::setImage(std::move(i));
    notifyObservers("image", {}, {});
  }
  std::shared_ptr<Image> selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<Image> i) {
    // Same order as in the overrides above: the field is current before observers run.
    selectedImage_ = std::move(i);
    notifyObservers("selectedImage", {}, {});
  }
  // Empty optional: no badge.
  const std::optional<std::string>& badgeValue() const { return badge_; }
  // An empty string still counts as a badge, because the optional then holds a value. Pass
  // std::nullopt to remove the badge.
  void setBadgeValue(std::optional<std::string> b) {
    badge_ = std::move(b);
    notifyObservers("badgeValue", {}, {});
  }
  Point titlePositionAdjustment() const { return titleAdjustment_; }
  // Sends no notification, so key-value observers don't learn of a changed adjustment.
  void setTitlePositionAdjustment(Point p) { titleAdjustment_ = p; }
  std::optional<SystemItem> systemItem() const { return systemItem_; }

 private:
  std::shared_ptr<Image> selectedImage_;
  std::optional<std::string> badge_;
  Point titleAdjustment_;
  std::optional<SystemItem> systemItem_;
};

class TabBar;
class TabBarDelegate {
 public:
  virtual ~TabBarDelegate() = default;
  virtual void didSelectItem(TabBar&, TabBarItem&) {}
};

// The control that stands for a tab bar item on a tab bar.
class TabBarButton : public Control {
 public:
  explicit TabBarButton(std::shared_ptr<TabBarItem> item);
  // Shared ownership makes this valid for as long as the button lives, provided the button was
  // made with a non-null item.
  std::shared_ptr<TabBarItem> item() const { return item_; }

 private:
  std::shared_ptr<TabBarItem> item_;
};

// Keeps a list of items, the buttons for them and one selected item. Both the items and the
// selection are shared pointers to the same objects, so selection is a matter of identity, not of
// equal titles.
class TabBar : public View {
 public:
  static constexpr double kHeight = 49;
  explicit TabBar(const Rect& frame = {});
  static std::shared_ptr<TabBar> initWithFrame(const Rect& frame) { return std::make_shared<TabBar>(frame); }
  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
  // Null while nothing is selected.
  std::shared_ptr<TabBarItem> selectedItem() const { return selected_; }
  void setSelectedItem(std::shared_ptr<TabBarItem> item);
  std::shared_ptr<TabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarDelegate> d) { delegate_ = std::move(d); }
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
  std::optional<Color> selectedImageTintColor() const { return selectedTint_; }
  void setSelectedImageTintColor(std::optional<Color> c) { selectedTint_ = c; }
  std::shared_ptr<Image> backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<Image> i) { backgroundImage_ = std::move(i); }
  std::shared_ptr<Image> selectionIndicatorImage() const { return selectionImage_; }
  void setSelectionIndicatorImage(std::shared_ptr<Image> i) { selectionImage_ = std::move(i); }
  std::shared_ptr<Image> shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<Image> i) { shadowImage_ = std::move(i); }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  // The pointer is used to find the button and passes no ownership.
  std::shared_ptr<TabBarButton> buttonForItem(const TabBarItem* item) const;
  // A tap on an item's button: selects it and tells the delegate.
  void userSelected(const std::shared_ptr<TabBarItem>& item);
  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 private:
  void rebuild();
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::shared_ptr<TabBarButton>> buttons_;
  // A strong reference of its own: an item stays alive while it is selected, even when items_ no
  // longer contains it.
  std::shared_ptr<TabBarItem> selected_;
  std::weak_ptr<TabBarDelegate> delegate_;
  std::optional<Color> barTint_;
  std::optional<Color> selectedTint_;
  std::shared_ptr<Image> backgroundImage_;
  std::shared_ptr<Image> selectionImage_;
  std::shared_ptr<Image> shadowImage_;
  bool translucent_ = true;
};

}  // namespace platform::ui
