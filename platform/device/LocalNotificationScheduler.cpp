/*
 * Keeps pending local notifications in a list, with a main run loop timer for each, and mirrors
 * them to a file so that they survive a restart. Scheduling arms a timer; when it runs, fire
 * either moves a repeating entry to its next date and arms it again or removes the entry, saves,
 * and then delivers. Delivery goes to the application delegate when the application is active, and
 * is otherwise recorded as delivered and as the launch notification. Loading restores the list and
 * arms it again. There is no lock, so calls must not overlap with each other or with the timers.
 */
#include "platform/device/LocalNotificationScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

namespace platform {
namespace {

constexpr const char* kLog = "platform";

std::string zoneOf(const ui::LocalNotification& n) {
  return n.timeZone.empty() ? clock::deviceTimeZone() : n.timeZone;
}

// The wall time at which the notification fires.
double fireMoment(const ui::LocalNotification& n) {
  // With a zone set, the clock reading in that zone is what counts, not the instant. A fire date
  // that reads 09:00 in UTC fires at 09:00 device time; on a device two hours ahead that is 07:00
  // UTC, 7200 seconds before the stored date. Without a fire date the moment is now.
  if (!n.fireDate) return clock::wallNow();
  if (n.timeZone.empty()) return *n.fireDate;
  auto fields = date::components(*n.fireDate, n.timeZone);
  if (!fields) return *n.fireDate;  // an unknown zone: the absolute time
  return date::fromComponents(*fields, clock::deviceTimeZone()).value_or(*n.fireDate);
}

// The fire date one interval on.
std::optional<double> step(double fireDate, ui::RepeatInterval interval, const std::string& zone) {
  switch (interval) {
    case ui::RepeatInterval::None: return std::nullopt;
    case ui::RepeatInterval::Minute: return fireDate + 60;
    case ui::RepeatInterval::Hour: return fireDate + 3600;
    // Days and longer go through the calendar helpers with a zone, because their length in seconds
    // is not constant.
    case ui::RepeatInterval::Day: return date::addingDays(fireDate, 1, zone);
    case ui::RepeatInterval::Week: return date::addingDays(fireDate, 7, zone);
    case ui::RepeatInterval::Month: return date::addingMonths(fireDate, 1, zone);
    case ui::RepeatInterval::Year: return date::addingMonths(fireDate, 12, zone);
  }
  return std::nullopt;
}

// The first fire date of a repeating notification that falls after `after`.
std::optional<double> nextFireDate(ui::LocalNotification n, double after) {
  // The notification is a by-value parameter, so changing its date here leaves the caller's entry
  // alone. Without a date the repeats are counted from `after`.
  if (!n.fireDate) n.fireDate = after;
  if (n.repeatInterval == ui::RepeatInterval::Minute || n.repeatInterval == ui::RepeatInterval::Hour) {
    double unit = n.repeatInterval == ui::RepeatInterval::Minute ? 60 : 3600;
    // The jump is computed in one go, since 70 days of minutes (100800) would exceed the loop's
    // limit below. For a minute repeat due at 1000 with `after` at 1130, behind is 130, floor(130
    // / 60) + 1 is 3, and the date moves by 180 to 1180. If `after` is earlier than the fire
    // moment, the max still moves it one unit on.
    double behind = after - fireMoment(n);
    *n.fireDate += unit * std::max(1.0, std::floor(behind / unit) + 1);
    return n.fireDate;
  }
  // Dates advance in the notification's zone, but the comparison uses fireMoment, the time at
  // which the device would really fire. The bound ends the search if no date ever falls after
  // `after`; None leaves on the first pass.
  for (int i = 0; i < 100000; ++i) {
    auto next = step(*n.fireDate, n.repeatInterval, zoneOf(n));
    if (!next) return std::nullopt;
    n.fireDate = next;
    if (fireMoment(n) > after) return next;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<LocalNotificationScheduler> LocalNotificationScheduler::shared() {
  static ProcessInstance<LocalNotificationScheduler> instance;
  bool made = false;
  auto scheduler = instance.get([] { return std::make_shared<LocalNotificationScheduler>(); }, &made);
  // Loading waits until the shared pointer exists, because arm calls weak_from_this, which yields
  // an empty pointer inside a constructor. Only the call that created the instance loads.
  if (made) scheduler->load();
  return scheduler;
}

LocalNotificationScheduler::~LocalNotificationScheduler() { disarmAll(); }

std::string LocalNotificationScheduler::filePath() const { return sandbox::library() + "/" + kFileName; }

ui::LocalNotification LocalNotificationScheduler::scheduleLocalNotification(const ui::LocalNotification& notification) {
  Scheduled scheduled{notification};
  // The scheduler's own identifier replaces whatever the caller set, and the returned copy carries
  // it, since cancelLocalNotification needs it.
  scheduled.notification.identifier = nextIdentifier_++;
  scheduled_.push_back(scheduled);
  // The entry in the list is armed, not the local copy, so that the timer handle is kept where
  // cancelling looks for it.
  arm(scheduled_.back());
  save();
  return scheduled.notification;
}

ui::LocalNotification LocalNotificationScheduler::presentLocalNotificationNow(const ui::LocalNotification& notification) {
  ui::LocalNotification n = notification;
  n.identifier = nextIdentifier_++;
  // The notification never enters the list, but the advanced counter is saved before delivery so
  // that its identifier is not given out again after a restart.
  save();
  deliver(n);
  return n;
}

void LocalNotificationScheduler::cancelLocalNotification(std::uint64_t identifier) {
  // The predicate also stops the timer, since the handle is lost with the entry. An unknown
  // identifier removes nothing and causes no write.
  auto removed = std::erase_if(scheduled_, [identifier](const Scheduled& s) {
    if (s.notification.identifier != identifier) return false;
    RunLoop::main().cancel(s.work);
    return true;
  });
  if (removed) save();
}

void LocalNotificationScheduler::cancelAllLocalNotifications() {
  disarmAll();
  scheduled_.clear();
  save();
}

std::vector<ui::LocalNotification> LocalNotificationScheduler::scheduledLocalNotifications() const {
  std::vector<ui::LocalNotification> out;
  for (const auto& s : scheduled_) out.push_back(s.notification);
  return out;
}

std::vector<ui::LocalNotification> LocalNotificationScheduler::deliveredLocalNotifications() const {
  return delivered_;
}

Json LocalNotificationScheduler::takeLaunchOptions() {
  Json options = Json::object();
  if (!launchNotification_) return options;
  options[ui::kLaunchOptionsLocalNotificationKey] = toJson(*launchNotification_);
  // Handed out once: clearing and saving keep the next launch from reporting the same notification
  // again.
  launchNotification_.reset();
  save();
  return options;
}

void LocalNotificationScheduler::reloadFromDisk() {
  disarmAll();
  scheduled_.clear();
  delivered_.clear();
  launchNotification_.reset();
  // Reset before loading because load leaves the counter untouched when there is no file.
  nextIdentifier_ = 1;
  load();
}

void LocalNotificationScheduler::arm(Scheduled& scheduled) {
  scheduled.fireAt = fireMoment(scheduled.notification);
  double delay = std::max(0.0, scheduled.fireAt - clock::wallNow());
  // The timer holds a weak pointer, so it does not keep the scheduler alive, and an identifier
  // instead of a reference, since the entry may move or vanish before it runs. arm does not cancel
  // an earlier timer: an entry passed in must have none pending.
  std::weak_ptr<LocalNotificationScheduler> weak = weak_from_this();
  std::uint64_t identifier = scheduled.notification.identifier;
  scheduled.work = RunLoop::main().postAfter(delay, [weak, identifier] {
    if (auto self = weak.lock()) self->fire(identifier);
  });
}

void LocalNotificationScheduler::disarmAll() {
  for (const auto& s : scheduled_) RunLoop::main().cancel(s.work);
}

void LocalNotificationScheduler::fire(std::uint64_t identifier) {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                         [identifier](const Scheduled& s) { return s.notification.identifier == identifier; });
  if (it == scheduled_.end()) return;
  // Copied because the entry is changed or erased before delivery, and the receiver should get the
  // date that fired.
  ui::LocalNotification fired = it->notification;
  // Counting from the later of the planned time and now skips missed repeats: a daily notification
  // whose timer runs three days late is delivered once, not three times. If the clock was set
  // back, fireAt keeps the next date after the one just fired.
  auto next = fired.repeatInterval == ui::RepeatInterval::None ? std::nullopt
                                                                 : nextFireDate(fired, std::max(it->fireAt, clock::wallNow()));
  if (next) {
    it->notification.fireDate = next;
    arm(*it);
  } else {
    scheduled_.erase(it);
  }
  // List and file are settled before delivery, as the delegate may schedule or cancel from its
  // callback; the iterator is not used after this point.
  save();
  deliver(fired);
}

void LocalNotificationScheduler::deliver(const ui::LocalNotification& notification) {
  auto& app = ui::Application::shared();
  // An active application gets the notification through its delegate only; it is not listed as
  // delivered and does not become the launch notification.
  if (app.applicationState() == ui::Application::State::Active) {
    if (auto delegate = app.delegate()) delegate->didReceiveLocalNotification(app, notification);
    return;
  }
  if (notification.applicationIconBadgeNumber > 0) app.setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
  delivered_.push_back(notification);
  // Only the latest one is kept for the launch options. It is saved to the file, whereas
  // delivered_ lives in memory only.
  launchNotification_ = notification;
  save();
}

// ---- the file

Json LocalNotificationScheduler::toJson(const ui::LocalNotification& n) {
  Json out = Json::object();
  // The key is left out when there is no date, so fromJson restores "no date" rather than 0.
  if (n.fireDate) out["fireDate"] = *n.fireDate;
  out["timeZone"] = n.timeZone;
  out["alertBody"] = n.alertBody;
  out["alertAction"] = n.alertAction;
  out["alertTitle"] = n.alertTitle;
  out["alertLaunchImage"] = n.alertLaunchImage;
  out["soundName"] = n.soundName;
  out["applicationIconBadgeNumber"] = n.applicationIconBadgeNumber;
  // Stored as the enumerator's number, so reordering RepeatInterval would change the meaning of
  // files already saved.
  out["repeatInterval"] = static_cast<int>(n.repeatInterval);
  out["userInfo"] = n.userInfo;
  out["category"] = n.category;
  out["identifier"] = n.identifier;
  return out;
}

std::optional<ui::LocalNotification> LocalNotificationScheduler::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  ui::LocalNotification n;
  if (auto* fire = value::find(json, "fireDate"); fire && fire->is_number()) n.fireDate = fire->get<double>();
  n.timeZone = value::getString(json, "timeZone");
  n.alertBody = value::getString(json, "alertBody");
  n.alertAction = value::getString(json, "alertAction");
  n.alertTitle = value::getString(json, "alertTitle");
  n.alertLaunchImage = value::getString(json, "alertLaunchImage");
  n.soundName = value::getString(json, "soundName");
  n.applicationIconBadgeNumber = static_cast<long>(value::getInteger(json, "applicationIconBadgeNumber"));
  int interval = value::getInt(json, "repeatInterval");
  // The range is checked before the cast; a number outside None to Year becomes a notification
  // that does not repeat.
  n.repeatInterval = interval >= 0 && interval <= static_cast<int>(ui::RepeatInterval::Year)
                         ? static_cast<ui::RepeatInterval>(interval)
                         : ui::RepeatInterval::None;
  n.userInfo = value::getObject(json, "userInfo");
  n.category = value::getString(json, "category");
  // Negative values are raised to 0 before the cast: -1 would turn into 18446744073709551615, and
  // the + 1 in load would wrap to 0.
  n.identifier = static_cast<std::uint64_t>(std::max<std::int64_t>(0, value::getInteger(json, "identifier")));
  return n;
}

// The whole state is rewritten on each call. A failure is only logged, so the list in memory and
// its timers carry on.
void LocalNotificationScheduler::save() const {
  Json state = Json::object();
  state["nextIdentifier"] = nextIdentifier_;
  Json scheduled = Json::array();
  for (const auto& s : scheduled_) scheduled.push_back(toJson(s.notification));
  state["scheduled"] = scheduled;
  if (launchNotification_) state["launch"] = toJson(*launchNotification_);
  auto bytes = KeyedArchiver::archivedDataWithRootObject(ArchiveValue::fromJson(state));
  FileStatus status = bytes ? FileManager::writeAtomically(filePath(), *bytes)
                            : FileStatus::failure(FileErrorCode::InvalidArgument, "a notification cannot be archived");
  if (!status) APP_LOG(kLog, "local notifications not saved: " + status.message);
}

void LocalNotificationScheduler::load() {
  if (!FileManager::fileExistsAtPath(filePath())) return;
  auto bytes = FileManager::contentsAtPath(filePath());
  ArchiveError error = ArchiveError::None;
  auto archived = bytes ? KeyedArchiver::unarchiveObjectWithData(*bytes, &error) : std::nullopt;
  if (!archived || !archived->is(ArchiveValue::Kind::Dictionary)) {
    APP_LOG_WARNING(kLog, std::string("local notifications file unreadable, kept aside: ") + KeyedArchiver::describe(error));
    // Moved aside because the next save would otherwise overwrite it. The scheduler then goes on
    // with an empty list.
    FileManager::setAsideDamagedFile(filePath());
    return;
  }
  Json state = archived->toJson();
  nextIdentifier_ = static_cast<std::uint64_t>(std::max<std::int64_t>(1, value::getInteger(state, "nextIdentifier", 1)));
  for (const auto& item : value::getArray(state, "scheduled")) {
    auto n = fromJson(item);
    if (!n) continue;
    // Keeps new identifiers above the loaded ones: with a stored counter of 3 and an entry
    // numbered 7, the next one given out is 8.
    nextIdentifier_ = std::max(nextIdentifier_, n->identifier + 1);
    scheduled_.push_back({*n});
  }
  if (auto* launch = value::find(state, "launch")) launchNotification_ = fromJson(*launch);
  // Entries whose time passed while the application was not running get a delay of 0, so they fire
  // soon after loading.
  for (auto& s : scheduled_) arm(s);
}

}  // namespace platform
