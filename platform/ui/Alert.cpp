/*
 * Puts modal prompts on screen and lets them be answered by index or title. Showing a prompt
 * creates a record, a snapshot of its titles and buttons, which goes into the shared registry's
 * history; an answer goes from the registry to the topmost visible record and from there to the
 * prompt's own tap method. Alert views and action sheets live as subviews of one shared window,
 * which is shown or hidden according to whether it has subviews, while alert controllers and the
 * share sheet are view controllers and record themselves when they appear. Delegate calls about
 * having appeared or gone are posted to the main run loop, so they arrive after the call that
 * caused them has returned.
 */
#include "platform/ui/Alert.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// Turns a title into an index and hands it to the virtual overload. With duplicate titles the
// lowest index wins: for {"OK", "More", "OK"}, "OK" always means 0. An unknown title gives false.
bool ShownAlert::answer(const std::string& buttonTitle) {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i] == buttonTitle) return answer(static_cast<long>(i));
  return false;
}

// ---- registry ----

AlertRegistry& AlertRegistry::shared() {
  // Built on first use and never deleted, so it stays usable while other static objects are being
  // destroyed. The registered callback empties the registry but keeps the object, so references to
  // it stay valid.
  static AlertRegistry* r = [] {
    auto* reg = new AlertRegistry();
    ProcessServices::add([reg] { reg->reset(); });
    return reg;
  }();
  return *r;
}

void AlertRegistry::reset() {
  // The history is moved into a local first, so the records stay alive until the end of this
  // method even when a release drops the prompt's own reference to its record.
  auto old = std::move(history_);
  history_.clear();
  for (auto& alert : old)
    if (alert->isVisible()) alert->release();
  // The application is told about the hidden window while the pointer is still valid; only then is
  // the window dropped. The next prompt gets a new one from alertWindow.
  if (window_) {
    window_->setHidden(true);
    Application::shared().windowHidden(window_.get());
  }
  window_.reset();
}

std::vector<std::shared_ptr<ShownAlert>> AlertRegistry::visibleAlerts() const {
  std::vector<std::shared_ptr<ShownAlert>> out;
  for (auto& a : history_)
    if (a->isVisible()) out.push_back(a);
  return out;
}

// Searches from the newest record back, so with two prompts showing, the one recorded last is
// answered first. Returns null when none is visible.
std::shared_ptr<ShownAlert> AlertRegistry::topAlert() const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it)
    if ((*it)->isVisible()) return *it;
  return nullptr;
}

bool AlertRegistry::answer(long index) {
  // The local shared pointer keeps the record alive during the answer, which may dismiss the
  // prompt and run delegate code.
  auto top = topAlert();
  return top && top->answer(index);
}

bool AlertRegistry::answer(const std::string& title) {
  auto top = topAlert();
  return top && top->answer(title);
}

// Adding the same record twice has no effect, so a record keeps its first place in the order.
void AlertRegistry::record(const std::shared_ptr<ShownAlert>& alert) {
  if (std::find(history_.begin(), history_.end(), alert) == history_.end()) history_.push_back(alert);
}

// Creates the window on demand. It is not shown here: callers add their view and then call
// updateWindow.
std::shared_ptr<Window> AlertRegistry::alertWindow() {
  if (!window_) {
    window_ = std::make_shared<Window>(Screen::mainScreen().bounds());
    window_->setWindowLevel(Window::kLevelAlert);
    window_->setBackgroundColor(Color::colorWithWhite(0, 0.4));
  }
  return window_;
}

// Brings the window's visibility in line with its subviews, so it must run after a view has been
// added or removed. Nothing happens if the state already matches; two stacked alerts therefore
// show the window once, and it is hidden when the second of them goes.
void AlertRegistry::updateWindow() {
  if (!window_) return;
  bool any = !window_->subviews().empty();
  if (any && window_->isHidden()) {
    // The frame is taken again from the screen, since the window is reused and the bounds may
    // differ from those it was created with.
    window_->setFrame(Screen::mainScreen().bounds());
    window_->setHidden(false);
    Application::shared().windowBecameVisible(window_);
  } else if (!any && !window_->isHidden()) {
    window_->setHidden(true);
    Application::shared().windowHidden(window_.get());
  }
}

// ---- alert view ----

class AlertView::Record : public ShownAlert {
 public:
  // Strong on purpose of lifetime: it keeps a shown alert alive when the caller holds no pointer
  // to it. Together with the alert's record_ it forms a cycle, which dismissal or release has to
  // break.
  std::shared_ptr<AlertView> alert;
  bool answer(long index) override { return alert && alert->tapButton(index); }
  std::vector<std::shared_ptr<TextField>> textFields() const override {
    return alert ? alert->fields_ : std::vector<std::shared_ptr<TextField>>{};
  }

 protected:
  void release() override {
    visible_ = false;
    // Moving the pointer out breaks the cycle, and the local keeps the view alive until the last
    // line has run. The delegate is not called and no callback is posted.
    if (auto shown = std::move(alert)) {
      shown->visible_ = false;
      shown->removeFromSuperview();
      shown->record_.reset();
    }
  }
};

AlertView::AlertView() : View(Rect(0, 0, 270, 140)) {}

std::shared_ptr<AlertView> AlertView::initWithTitle(const std::string& title, const std::string& message,
                                                    std::weak_ptr<AlertViewDelegate> delegate,
                                                    std::optional<std::string> cancelButtonTitle,
                                                    std::vector<std::string> otherButtonTitles) {
  auto a = std::make_shared<AlertView>();
  a->title_ = title;
  a->message_ = message;
  a->delegate_ = std::move(delegate);
  if (cancelButtonTitle) a->cancelIndex_ = a->addButtonWithTitle(*cancelButtonTitle);
  for (auto& t : otherButtonTitles) a->addButtonWithTitle(t);
  return a;
}

// Returns the index of the new button, 0 for the first. If the alert has been shown, the record's
// copy of the titles is refreshed too, so the new button can be found by title.
long AlertView::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  if (record_) record_->buttons_ = buttons_;
  return static_cast<long>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<size_t>(index)];
}

// Finds the lowest index that isn't the cancel button. With cancel at 0 and two more buttons the
// result is 1; with a cancel button alone it is -1.
long AlertView::firstOtherButtonIndex() const {
  for (long i = 0; i < numberOfButtons(); ++i)
    if (i != cancelIndex_) return i;
  return -1;
}

void AlertView::setAlertViewStyle(Style s) {
  style_ = s;
  // Fields of the earlier style are thrown away along with their text, so a caller should set the
  // style before filling or keeping fields.
  fields_.clear();
  auto make = [&](bool secure, const std::string& placeholder) {
    auto f = std::make_shared<TextField>(Rect(16, 80, 238, 25));
    f->setSecureTextEntry(secure);
    f->setPlaceholder(placeholder);
    fields_.push_back(f);
  };
  switch (s) {
    case Style::Default: break;
    case Style::SecureTextInput: make(true, ""); break;
    case Style::PlainTextInput: make(false, ""); break;
    case Style::LoginAndPasswordInput:
      make(false, "Login");
      make(true, "Password");
      break;
  }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(long index) const {
  if (index < 0 || index >= static_cast<long>(fields_.size())) {
    APP_LOG("ui", "text field index " + std::to_string(index) + " is outside the alert's fields");
    return nullptr;
  }
  return fields_[static_cast<size_t>(index)];
}

// Does nothing if the alert is already visible. The delegate hears of it before the record is
// filled, so a title, message or button it changes in that call still reaches the record. Showing
// again after a dismissal makes a fresh record, and the history then holds both.
void AlertView::show() {
  if (visible_) return;
  auto self = sharedAs<AlertView>();
  if (auto d = delegate()) d->willPresentAlertView(*this);
  visible_ = true;
  record_ = std::make_shared<Record>();
  record_->alert = self;
  record_->kind_ = ShownAlert::Kind::AlertView;
  record_->title_ = title_;
  record_->message_ = message_;
  record_->buttons_ = buttons_;
  record_->cancelIndex_ = cancelIndex_;
  record_->tag_ = tag();
  record_->visible_ = true;
  auto& reg = AlertRegistry::shared();
  reg.record(record_);
  auto w = reg.alertWindow();
  Rect b = w->bounds();
  setCenter({b.midX(), b.midY()});
  for (auto& f : fields_) addSubview(f);
  w->addSubview(self);
  // Comes after addSubview, because the window is made visible only if it has a subview.
  reg.updateWindow();
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
  RunLoop::main().post([self] {
    // The alert may have been dismissed before this posted call runs; then the delegate isn't told
    // that it was presented.
    if (self->visible_)
      if (auto d = self->delegate()) d->didPresentAlertView(*self);
  });
}

void AlertView::dismissWithClickedButtonIndex(long index, bool) {
  if (!visible_) return;
  // Clearing the record's pointer below may drop the last outside reference to this view, so a
  // local one holds it until the method ends. The posted call holds another until the delegate has
  // been told.
  auto self = sharedAs<AlertView>();
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
  visible_ = false;
  for (auto& f : fields_)
    if (f->isFirstResponder()) f->resignFirstResponder();
  removeFromSuperview();
  if (record_) {
    record_->visible_ = false;
    // Breaks the cycle between alert and record. The record stays in the history with its titles
    // but can no longer be answered.
    record_->alert.reset();
  }
  AlertRegistry::shared().updateWindow();
  RunLoop::main().post([self, index] {
    if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
  });
}

bool AlertView::tapButton(long index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  auto self = sharedAs<AlertView>();
  // Only the first non-cancel button of an alert with text fields can be held back by the
  // delegate. No delegate, or a delegate returning no value, counts as enabled. On a refusal the
  // alert stays up and the tap reports false.
  if (index == firstOtherButtonIndex() && !fields_.empty())
    if (auto d = delegate())
      if (!d->alertViewShouldEnableFirstOtherButton(*this).value_or(true)) return false;
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
  // If the delegate has already dismissed the alert from its click callback, this call returns at
  // once, so the dismissal callbacks are not sent twice.
  dismissWithClickedButtonIndex(index, true);
  return true;
}

// ---- action sheet ----

class ActionSheet::Record : public ShownAlert {
 public:
  // Strong while the sheet is shown, forming the same kind of cycle as for alert views; dismissing
  // or releasing the sheet ends it.
  std::shared_ptr<ActionSheet> sheet;
  bool answer(long index) override { return sheet && sheet->tapButton(index); }

 protected:
  void release() override {
    visible_ = false;
    if (auto shown = std::move(sheet)) {
      shown->visible_ = false;
      shown->removeFromSuperview();
      shown->record_.reset();
    }
  }
};

ActionSheet::ActionSheet() : View(Rect(0, 0, 320, 200)) {}

std::shared_ptr<ActionSheet> ActionSheet::initWithTitle(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                        std::optional<std::string> cancelButtonTitle,
                                                        std::optional<std::string> destructiveButtonTitle,
                                                        std::vector<std::string> otherButtonTitles) {
  auto s = std::make_shared<ActionSheet>();
  s->title_ = title;
  s->delegate_ = std::move(delegate);
  // The order of these calls fixes the indexes. With a destructive button, two others and a cancel
  // button they are 0, 1 and 2, and 3; without a destructive title its index stays -1 and the
  // others start at 0.
  if (destructiveButtonTitle) s->destructiveIndex_ = s->addButtonWithTitle(*destructiveButtonTitle);
  for (auto& t : otherButtonTitles) s->addButtonWithTitle(t);
  if (cancelButtonTitle) s->cancelIndex_ = s->addButtonWithTitle(*cancelButtonTitle);
  return s;
}

long ActionSheet::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return static_cast<long>(buttons_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<size_t>(index)];
}

// Skips both special buttons. With destructive at 0 and cancel at 3 the result is 1; it is -1 when
// there is no ordinary button.
long ActionSheet::firstOtherButtonIndex() const {
  for (long i = 0; i < numberOfButtons(); ++i)
    if (i != cancelIndex_ && i != destructiveIndex_) return i;
  return -1;
}

void ActionSheet::showFromRect(const Rect&, const std::shared_ptr<View>& view, bool) { showInView(view); }

// The view passed in is not used: the sheet goes into the shared alert window, whichever of the
// show methods was called. A second call while it is visible does nothing.
void ActionSheet::showInView(const std::shared_ptr<View>&) {
  if (visible_) return;
  auto self = sharedAs<ActionSheet>();
  if (auto d = delegate()) d->willPresentActionSheet(*this);
  visible_ = true;
  record_ = std::make_shared<Record>();
  record_->sheet = self;
  record_->kind_ = ShownAlert::Kind::ActionSheet;
  record_->title_ = title_;
  record_->buttons_ = buttons_;
  record_->cancelIndex_ = cancelIndex_;
  record_->tag_ = tag();
  record_->visible_ = true;
  auto& reg = AlertRegistry::shared();
  reg.record(record_);
  auto w = reg.alertWindow();
  Rect b = w->bounds();
  // One row of 44 points per button plus one more. Three buttons give 176, so in a window 480 high
  // the sheet starts at 304 and ends at the bottom edge.
  double h = 44.0 * static_cast<double>(buttons_.size() + 1);
  setFrame(Rect(0, b.height() - h, b.width(), h));
  w->addSubview(self);
  reg.updateWindow();
  RunLoop::main().post([self] {
    if (self->visible_)
      if (auto d = self->delegate()) d->didPresentActionSheet(*self);
  });
}

void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
  if (!visible_) return;
  auto self = sharedAs<ActionSheet>();
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
  visible_ = false;
  removeFromSuperview();
  if (record_) {
    record_->visible_ = false;
    record_->sheet.reset();
  }
  AlertRegistry::shared().updateWindow();
  RunLoop::main().post([self, index] {
    if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
  });
}

bool ActionSheet::tapButton(long index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  // Keeps the sheet alive through the delegate call and the dismissal, which clears the record's
  // pointer to it.
  auto self = sharedAs<ActionSheet>();
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
  return true;
}

// ---- alert controller ----

std::shared_ptr<AlertAction> AlertAction::actionWithTitle(const std::string& title, Style style, Handler handler) {
  auto a = std::make_shared<AlertAction>();
  a->title_ = title;
  a->style_ = style;
  a->handler_ = std::move(handler);
  return a;
}

void AlertAction::run() {
  if (handler_) {
    // Runs a copy, so the callable and what it captured outlive the call even if the action's own
    // member goes away meanwhile.
    auto h = handler_;
    h(*this);
  }
}

class AlertController::Record : public ShownAlert {
 public:
  // Weak, unlike the records of alert views and sheets: the history doesn't keep a controller
  // alive, and once it is gone answers return false and the field list is empty.
  std::weak_ptr<AlertController> controller;
  bool answer(long index) override {
    auto c = controller.lock();
    return c && c->tapAction(index);
  }
  std::vector<std::shared_ptr<TextField>> textFields() const override {
    auto c = controller.lock();
    return c ? c->fields_ : std::vector<std::shared_ptr<TextField>>{};
  }
};

AlertController::AlertController() { setModalPresentationStyle(ModalPresentationStyle::OverFullScreen); }

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(const std::string& title,
                                                                          const std::string& message, Style style) {
  auto c = std::make_shared<AlertController>();
  c->setTitle(title);
  c->message_ = message;
  c->style_ = style;
  return c;
}

// A null action is ignored. A second cancel action is logged and dropped, so at most one button
// can become the cancel index.
void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
  if (!action) return;
  if (action->style() == AlertAction::Style::Cancel)
    for (auto& a : actions_)
      if (a->style() == AlertAction::Style::Cancel) {
        APP_LOG("ui", "an alert controller can only have one cancel action");
        return;
      }
  actions_.push_back(action);
}

void AlertController::addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure) {
  if (style_ != Style::Alert) {
    APP_LOG("ui", "text fields can only be added to an alert");
    return;
  }
  auto f = std::make_shared<TextField>(Rect(16, 80, 238, 25));
  if (configure) configure(*f);
  fields_.push_back(f);
}

void AlertController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The record is made at the first appearance and kept, so appearing again adds no second entry
  // to the history. Button titles are copied at that moment, with the same indexes as the actions.
  if (record_) return;
  record_ = std::make_shared<Record>();
  record_->controller = weakAs<AlertController>();
  record_->kind_ = ShownAlert::Kind::AlertController;
  record_->title_ = title();
  record_->message_ = message_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    record_->buttons_.push_back(actions_[i]->title());
    if (actions_[i]->style() == AlertAction::Style::Cancel) record_->cancelIndex_ = static_cast<long>(i);
  }
  record_->visible_ = true;
  AlertRegistry::shared().record(record_);
  for (auto& f : fields_) view()->addSubview(f);
}

void AlertController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (record_) record_->visible_ = false;
}

bool AlertController::tapAction(long index) {
  if (answered_ || !record_ || !record_->visible_) return false;
  if (index < 0 || index >= static_cast<long>(actions_.size())) return false;
  auto action = actions_[static_cast<size_t>(index)];
  if (!action->isEnabled()) return false;
  auto self = sharedAs<AlertController>();
  // Marked as answered before anything else runs, so a second tap during the dismissal is refused
  // and the handler can't run twice.
  answered_ = true;
  record_->visible_ = false;
  // A tap may arrive while the presentation is still under way; the transition is completed first,
  // and only then is the dismissal started.
  if (isInTransition()) completePendingTransitions();
  if (presentingViewController()) {
    dismissViewControllerAnimated(false, [action] { action->run(); });
  } else {
    // Without a presenter there is nothing to dismiss, but the handler still runs later from the
    // run loop and not inside this call.
    RunLoop::main().post([action] { action->run(); });
  }
  return true;
}

// ---- share sheet ----

const std::vector<std::string>& activity_type::all() {
  static const std::vector<std::string> types = {
      kAirDrop,        kMessage,          kMail,          kPostToFacebook,    kPostToTwitter,
      kPostToWeibo,    kPostToTencentWeibo, kPostToFlickr, kPostToVimeo,       kCopyToPasteboard,
      kPrint,          kAssignToContact,  kSaveToCameraRoll, kAddToReadingList, kOpenInIBooks};
  return types;
}

class ActivityViewController::Record : public ShownAlert {
 public:
  std::weak_ptr<ActivityViewController> controller;
  bool answer(long index) override {
    auto c = controller.lock();
    if (!c || index < 0 || index >= static_cast<long>(buttons_.size())) return false;
    // The index refers to the list copied at the first appearance, while choose checks the type
    // against the current list, so a type excluded since then is refused.
    return c->choose(buttons_[static_cast<size_t>(index)]);
  }
};

ActivityViewController::ActivityViewController() { setModalPresentationStyle(ModalPresentationStyle::OverFullScreen); }

std::shared_ptr<ActivityViewController> ActivityViewController::initWithActivityItems(
    std::vector<Item> items, std::vector<std::string> applicationActivities) {
  auto c = std::make_shared<ActivityViewController>();
  c->items_ = std::move(items);
  c->applicationActivities_ = std::move(applicationActivities);
  return c;
}

// Exclusion is applied to the system types alone. An application activity stays in the list even
// if its name is among the excluded ones.
std::vector<std::string> ActivityViewController::availableActivityTypes() const {
  std::vector<std::string> out = applicationActivities_;
  for (auto& t : activity_type::all())
    if (std::find(excluded_.begin(), excluded_.end(), t) == excluded_.end()) out.push_back(t);
  return out;
}

void ActivityViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (record_) return;
  record_ = std::make_shared<Record>();
  record_->controller = weakAs<ActivityViewController>();
  record_->kind_ = ShownAlert::Kind::ActivitySheet;
  record_->buttons_ = availableActivityTypes();
  record_->visible_ = true;
  AlertRegistry::shared().record(record_);
}

void ActivityViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (record_) record_->visible_ = false;
}

bool ActivityViewController::choose(const std::string& type) {
  if (answered_ || !record_ || !record_->visible_) return false;
  // An empty type means cancel and skips the availability check. It still uses up the sheet's one
  // answer, and the completion gets false.
  if (!type.empty()) {
    auto available = availableActivityTypes();
    if (std::find(available.begin(), available.end(), type) == available.end()) return false;
  }
  auto self = sharedAs<ActivityViewController>();
  answered_ = true;
  record_->visible_ = false;
  // Copying is the one activity carried out here, and it uses just the first item. Other types are
  // only reported to the completion handler.
  if (type == activity_type::kCopyToPasteboard && !items_.empty()) {
    auto& item = items_.front();
    if (auto* s = std::get_if<std::string>(&item.value)) {
      if (item.isURL) Pasteboard::generalPasteboard().setURL(*s);
      else Pasteboard::generalPasteboard().setString(*s);
    } else {
      Pasteboard::generalPasteboard().setImage(std::get<std::shared_ptr<Image>>(item.value));
    }
  }
  // Handler and type are captured by value, because the call may run after this method has
  // returned and the controller has gone.
  auto completion = completion_;
  auto done = [completion, type] {
    if (completion) completion(type, !type.empty());
  };
  if (isInTransition()) completePendingTransitions();
  if (presentingViewController()) dismissViewControllerAnimated(false, done);
  else RunLoop::main().post(done);
  return true;
}

}  // namespace platform::ui
