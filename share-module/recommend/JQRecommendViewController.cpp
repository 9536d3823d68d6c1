/*
 * Shows app records as a two-column table and keeps the one selected app. viewDidLoad() builds the
 * bar, then the table, with this controller as data source and delegate. Rows take their records
 * from data_ and report taps back to selectedItem(), which flips the flag on the shared record.
 * The tiles watch that flag, so a new selection needs no reload.
 */
#include "share-module/recommend/JQRecommendViewController.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/overlay/JQModuleBar.h"
#include "share-module/recommend/JQTableViewCell.h"

using platform::ui::Rect;

namespace {
// 106 points at a screen height of 568, in proportion elsewhere: about 124.5 at 667.
double bannerHeight() { return 106 * platform::ui::Screen::mainScreen().bounds().size.height / 568; }
}  // namespace

void JQRecommendViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupBarItem();
  setupTableView();
}

void JQRecommendViewController::setupBarItem() {
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  auto bar = JQModuleBar::setupBarItem(*this, kTitle, [weak] {
    if (auto self = std::static_pointer_cast<JQRecommendViewController>(weak.lock())) self->pop();
  });
  barView_ = bar.barView;
  backButton_ = bar.backButton;
}

void JQRecommendViewController::setupTableView() {
  table_ = platform::ui::TableView::initWithFrame(view()->bounds(), platform::ui::TableView::Style::Grouped);
  table_->setBackgroundColor(platform::ui::Color::white());
  table_->setSeparatorStyle(platform::ui::TableView::SeparatorStyle::None);
  table_->setShowsVerticalScrollIndicator(false);
  table_->setContentInset(platform::ui::EdgeInsets{0, 0, kBottomInset, 0});
  // The cast goes down to this class first because the table's interfaces are not bases of
  // Responder. shared_from_this() needs a controller already owned by a shared_ptr, as create()
  // gives.
  auto self = std::static_pointer_cast<JQRecommendViewController>(shared_from_this());
  table_->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  view()->addSubview(table_);
}

void JQRecommendViewController::setDataArray(JQappModerList records) {
  data_ = std::move(records);
  if (table_) table_->reloadData();
}

// Taps on A, B, B: A is set and kept; B is set, A cleared, B kept; B is cleared and nothing is
// kept.
void JQRecommendViewController::selectedItem(const std::string& link, const std::shared_ptr<JQappModer>& record) {
  (void)link;
  if (!record) return;
  record->setIsSeleted(!record->isSeleted());
  // The record already has its new flag here, but selected_ still holds the earlier selection.
  if (auto d = delegate_.lock()) d->selectedAppDidChanged(record);
  if (selected_ != record) {
    if (selected_) selected_->setIsSeleted(!selected_->isSeleted());
    selected_ = record;
  } else {
    selected_ = nullptr;
  }
}

void JQRecommendViewController::pop() {
  if (auto d = popDelegate_.lock()) d->popShareTarvik();
}

long JQRecommendViewController::numberOfRowsInSection(platform::ui::TableView&, long) {
  // Rounds up: 5 records give 3 rows, 4 give 2, none gives 0.
  return static_cast<long>((data_.size() + 1) / 2);
}

std::shared_ptr<platform::ui::TableViewCell> JQRecommendViewController::cellForRowAtIndexPath(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  auto row = JQTableViewCell::initCellWithTableView(table);
  const auto left = static_cast<std::size_t>(indexPath.row) * 2;
  // Both sides are set every time, null included, because a reused row still carries its former
  // records. With 5 records, row 2 has left = 4 and nothing on the right.
  row->setLeft(left < data_.size() ? data_[left] : nullptr);
  row->setRight(left + 1 < data_.size() ? data_[left + 1] : nullptr);
  row->setDelegate(std::static_pointer_cast<JQCellselectedItem>(
      std::static_pointer_cast<JQRecommendViewController>(shared_from_this())));
  return row;
}

std::shared_ptr<platform::ui::View> JQRecommendViewController::viewForHeaderInSection(platform::ui::TableView& table,
                                                                                    long section) {
  auto header = platform::ui::View::initWithFrame(Rect(0, 0, table.bounds().size.width, *heightForHeaderInSection(table, section)));
  header->setBackgroundColor(platform::ui::Color::white());
  auto banner = platform::ui::ImageView::initWithFrame(Rect(0, 0, platform::ui::Screen::mainScreen().bounds().size.width, bannerHeight()));
  banner->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_appshare_main_banner"));
  header->addSubview(banner);
  return header;
}

std::optional<double> JQRecommendViewController::heightForHeaderInSection(platform::ui::TableView&, long) {
  const Rect s = platform::ui::Screen::mainScreen().bounds();
  // Tiles start 6.5 × H ÷ 568 below their row's top; taking that off leaves W ÷ 16 under the
  // banner, the same as between the columns. At 320 × 568: 106 + 20 − 6.5 = 119.5.
  return bannerHeight() + s.size.width / 16 - 6.5 * s.size.height / 568;
}

std::optional<double> JQRecommendViewController::heightForRowAtIndexPath(platform::ui::TableView&,
                                                                        const platform::ui::IndexPath&) {
  // The tile's 84 plus 6.5 above and below, on the scale JQTableViewCell::layoutSubviews() uses;
  // change both together.
  return 97 * platform::ui::Screen::mainScreen().bounds().size.height / 568;
}
