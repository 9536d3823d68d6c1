#pragma once
// Alerts, action sheets, alert controllers and the system share sheet. Each
// shows over the key window and is recorded in the registry of shown alerts,
// where a test answers it by button index or title as a user would.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// One alert as the registry sees it.
class ShownAlert {
 public:
  enum class Kind { AlertView, ActionSheet, AlertController, ActivitySheet };
  virtual ~ShownAlert() = default;
  Kind kind() const { return kind_; }
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // Button titles by index (activity types for the share sheet).
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  long cancelButtonIndex() const { return cancelIndex_; }
  long tag() const { return tag_; }
  bool isVisible() const { return visible_; }
  // The user taps a button: false when the alert is gone, the index is out of
  // range or the button is disabled.
  virtual bool answer(long index) = 0;
  bool answer(const std::string& buttonTitle);
  // The text fields the alert carries, for typing into before answering.
  virtual std::vector<std::shared_ptr<TextField>> textFields() const { return {}; }

 protected:
  // The process start-over takes an alert still shown off the screen, without telling
  // its delegate, and lets go of it: an alert view and its record hold each
  // other while it is shown.
  virtual void release() {}

  friend class AlertRegistry;
  friend class AlertView;
  friend class ActionSheet;
  friend class AlertController;
  friend class ActivityViewController;
  Kind kind_ = Kind::AlertView;
  std::string title_;
  std::string message_;
  std::vector<std::string> buttons_;
  long cancelIndex_ = -1;
  long tag_ = 0;
  bool visible_ = false;
};

class AlertRegistry {
 public:
  static AlertRegistry& shared();
  // Alerts on screen, oldest first.
  std::vector<std::shared_ptr<ShownAlert>> visibleAlerts() const;
  std::shared_ptr<ShownAlert> topAlert() const;
  // Every alert shown since the last reset, in order.
  const std::vector<std::shared_ptr<ShownAlert>>& history() const { return history_; }
  // Answers the top alert.
  bool answer(long index);
  bool answer(const std::string& buttonTitle);
  void record(const std::shared_ptr<ShownAlert>& alert);
  // Forgets every alert; those still shown are taken off the screen and freed
  // (a start-over of the process's services).
  void reset();
  // The window alerts and sheets are shown in.
  std::shared_ptr<Window> alertWindow();
  void updateWindow();

 private:
  std::vector<std::shared_ptr<ShownAlert>> history_;
  std::shared_ptr<Window> window_;
};

// ---- alert view ----

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, long index) { (void)index; }
  virtual void alertViewCancel(AlertView&) {}
  virtual void willPresentAlertView(AlertView&) {}
  virtual void didPresentAlertView(AlertView&) {}
  virtual void willDismissWithButtonIndex(AlertView&, long index) { (void)index; }
  virtual void didDismissWithButtonIndex(AlertView&, long index) { (void)index; }
  virtual std::optional<bool> alertViewShouldEnableFirstOtherButton(AlertView&) { return std::nullopt; }
};

class AlertView : public View {
 public:
  enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

  // With a cancel title the cancel button is index 0 and the others follow.
  static std::shared_ptr<AlertView> initWithTitle(const std::string& title, const std::string& message,
                                                  std::weak_ptr<AlertViewDelegate> delegate,
                                                  std::optional<std::string> cancelButtonTitle,
                                                  std::vector<std::string> otherButtonTitles = {});
  AlertView();

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
  long addButtonWithTitle(const std::string& title);
  std::string buttonTitleAtIndex(long index) const;
  long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
  long cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(long i) { cancelIndex_ = i; }
  long firstOtherButtonIndex() const;
  Style alertViewStyle() const { return style_; }
  void setAlertViewStyle(Style s);
  // Null outside the style's fields.
  std::shared_ptr<TextField> textFieldAtIndex(long index) const;
  bool isVisible() const { return visible_; }

  void show();
  // Closes without asking clickedButtonAtIndex.
  void dismissWithClickedButtonIndex(long index, bool animated);
  // A user's tap on a button.
  bool tapButton(long index);

 private:
  class Record;
  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttons_;
  long cancelIndex_ = -1;
  Style style_ = Style::Default;
  std::vector<std::shared_ptr<TextField>> fields_;
  bool visible_ = false;
  std::shared_ptr<Record> record_;
};

// ---- action sheet ----

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, long index) { (void)index; }
  virtual void actionSheetCancel(ActionSheet&) {}
  virtual void willPresentActionSheet(ActionSheet&) {}
  virtual void didPresentActionSheet(ActionSheet&) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, long index) { (void)index; }
  virtual void didDismissWithButtonIndex(ActionSheet&, long index) { (void)index; }
};

class ActionSheet : public View {
 public:
  // Buttons in order: the destructive one, the others, the cancel one last.
  static std::shared_ptr<ActionSheet> initWithTitle(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                    std::optional<std::string> cancelButtonTitle,
                                                    std::optional<std::string> destructiveButtonTitle,
                                                    std::vector<std::string> otherButtonTitles = {});
  ActionSheet();
  const std::string& title() const { return title_; }
  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
  long addButtonWithTitle(const std::string& title);
  std::string buttonTitleAtIndex(long index) const;
  long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
  long cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(long i) { cancelIndex_ = i; }
  long destructiveButtonIndex() const { return destructiveIndex_; }
  void setDestructiveButtonIndex(long i) { destructiveIndex_ = i; }
  long firstOtherButtonIndex() const;
  bool isVisible() const { return visible_; }
  void showInView(const std::shared_ptr<View>& view);
  void showFromToolbar(const std::shared_ptr<View>& toolbar) { showInView(toolbar); }
  void showFromTabBar(const std::shared_ptr<View>& tabBar) { showInView(tabBar); }
  void showFromRect(const Rect& rect, const std::shared_ptr<View>& view, bool animated);
  void dismissWithClickedButtonIndex(long index, bool animated);
  bool tapButton(long index);

 private:
  class Record;
  std::string title_;
  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> buttons_;
  long cancelIndex_ = -1;
  long destructiveIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<Record> record_;
};

// ---- alert controller ----

class AlertAction {
 public:
  enum class Style { Default, Cancel, Destructive };
  using Handler = std::function<void(AlertAction&)>;
  static std::shared_ptr<AlertAction> actionWithTitle(const std::string& title, Style style, Handler handler);
  const std::string& title() const { return title_; }
  Style style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  void run();

 private:
  std::string title_;
  Style style_ = Style::Default;
  Handler handler_;
  bool enabled_ = true;
};

class AlertController : public ViewController {
 public:
  enum class Style { ActionSheet, Alert };
  static std::shared_ptr<AlertController> alertControllerWithTitle(const std::string& title, const std::string& message,
                                                                    Style style);
  AlertController();
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  Style preferredStyle() const { return style_; }
  void addAction(const std::shared_ptr<AlertAction>& action);
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
  std::shared_ptr<AlertAction> preferredAction() const { return preferred_; }
  void setPreferredAction(std::shared_ptr<AlertAction> a) { preferred_ = std::move(a); }
  // Alerts only.
  void addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure);
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }
  // A user's tap: the alert is dismissed and then the action's handler runs.
  bool tapAction(long index);

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  class Record;
  std::string message_;
  Style style_ = Style::Alert;
  std::vector<std::shared_ptr<AlertAction>> actions_;
  std::shared_ptr<AlertAction> preferred_;
  std::vector<std::shared_ptr<TextField>> fields_;
  std::shared_ptr<Record> record_;
  bool answered_ = false;
};

// ---- share sheet ----

namespace activity_type {
inline constexpr const char* kPostToFacebook = "activity.PostToFacebook";
inline constexpr const char* kPostToTwitter = "activity.PostToTwitter";
inline constexpr const char* kPostToWeibo = "activity.PostToWeibo";
inline constexpr const char* kMessage = "activity.Message";
inline constexpr const char* kMail = "activity.Mail";
inline constexpr const char* kPrint = "activity.Print";
inline constexpr const char* kCopyToPasteboard = "activity.CopyToPasteboard";
inline constexpr const char* kAssignToContact = "activity.AssignToContact";
inline constexpr const char* kSaveToCameraRoll = "activity.SaveToCameraRoll";
inline constexpr const char* kAddToReadingList = "activity.AddToReadingList";
inline constexpr const char* kPostToFlickr = "activity.PostToFlickr";
inline constexpr const char* kPostToVimeo = "activity.PostToVimeo";
inline constexpr const char* kPostToTencentWeibo = "activity.TencentWeibo";
inline constexpr const char* kAirDrop = "activity.AirDrop";
inline constexpr const char* kOpenInIBooks = "activity.OpenInIBooks";
// Every system activity, in the order the sheet lists them.
const std::vector<std::string>& all();
}  // namespace activity_type

class ActivityViewController : public ViewController {
 public:
  // A text, a URL (as text, flagged) or an image.
  struct Item {
    std::variant<std::string, std::shared_ptr<Image>> value;
    bool isURL = false;
    static Item text(std::string t) { return Item{std::move(t), false}; }
    static Item url(std::string u) { return Item{std::move(u), true}; }
    static Item image(std::shared_ptr<Image> i) { return Item{std::move(i), false}; }
  };
  // The activity type chosen (empty when cancelled) and whether it completed.
  using CompletionHandler = std::function<void(const std::string& activityType, bool completed)>;

  static std::shared_ptr<ActivityViewController> initWithActivityItems(std::vector<Item> items,
                                                                       std::vector<std::string> applicationActivities = {});
  ActivityViewController();
  const std::vector<Item>& activityItems() const { return items_; }
  const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
  void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
  void setCompletionWithItemsHandler(CompletionHandler h) { completion_ = std::move(h); }
  // What the sheet offers: the application's activities, then the system's not excluded.
  std::vector<std::string> availableActivityTypes() const;
  // A user's choice; an empty type cancels.
  bool choose(const std::string& activityType);

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  class Record;
  std::vector<Item> items_;
  std::vector<std::string> applicationActivities_;
  std::vector<std::string> excluded_;
  CompletionHandler completion_;
  std::shared_ptr<Record> record_;
  bool answered_ = false;
};

}  // namespace platform::ui
