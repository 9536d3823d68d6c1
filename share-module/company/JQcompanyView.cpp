/*
 * Shows the records' companies as rows of a table card that slides up from below the screen, and
 * turns a chosen row back into that company's records. sharedManager builds the pieces once, and
 * setDataArray then fills the two lists and sizes the card, so it has to come after the build. The
 * table asks this view for its rows and header and reports selections to it. A choice goes through
 * choosedItem to the inherited closeWith and comes out in tellDelegate.
 */
#include "share-module/company/JQcompanyView.h"

#include <algorithm>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Rect;

namespace {
// Takes a level from 0 to 255 and scales it to the 0 to 1 range of the colour, so 138 becomes
// about 0.54.
Color grey(double value) { return Color::colorWithRed(value / 255, value / 255, value / 255, 1); }
}  // namespace

std::shared_ptr<JQcompanyView> JQcompanyView::sharedManager() {
  static platform::ProcessInstance<JQcompanyView> instance;
  bool made = false;
  auto view = instance.get([] { return std::make_shared<JQcompanyView>(); }, &made);
  // Runs after the shared pointer exists, because build() calls shared_from_this(), which a
  // constructor could not do.
  if (made) view->build();
  view->takeScreenPicture(kBlurAmount);
  return view;
}

void JQcompanyView::build() {
  makePieces();
  addSubview(blurredView());
  setBackgroundColor(Color::white());
  // The closing tap sits on this background, a sibling beneath the card, and not on the whole
  // view, so that choosing a row is kept apart from closing.
  backView_ = makeDimmingView();
  closeOnTap(backView_);
  addSubview(backView_);
  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height;
  // The card waits with its top on the bottom edge. At 320 × 568 it has margins of 34, a width of
  // 252 and, without rows, a height of 34.
  table_ = platform::ui::TableView::initWithFrame(Rect(34 * w / 320, h, w - 2 * 34 * w / 320, 44 * h / 568 - 10),
                                                  platform::ui::TableView::Style::Grouped);
  table_->setBackgroundColor(Color::white());
  table_->layer().setCornerRadius(10);
  table_->setShowsVerticalScrollIndicator(false);
  table_->registerCellFactory(kCellId, [](const std::string& identifier) {
    return platform::ui::TableViewCell::initWithStyle(platform::ui::TableViewCell::Style::Default, identifier);
  });
  auto self = std::static_pointer_cast<JQcompanyView>(shared_from_this());
  table_->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  addSubview(table_);
  addSubview(removeButton());
  isDismiss_ = false;
}

// Both lists are replaced together: companies_ gives the rows, while data_ keeps the full records
// for the later selection. Null records add no company.
void JQcompanyView::setDataArray(const JQappModerList& records) {
  data_ = records;
  companies_.clear();
  for (const auto& record : records)
    if (record && std::find(companies_.begin(), companies_.end(), record->company) == companies_.end())
      companies_.push_back(record->company);
  const double w = platform::ui::Screen::mainScreen().bounds().size.width, h = platform::ui::Screen::mainScreen().bounds().size.height;
  const double n = static_cast<double>(companies_.size());
  // At a height of 568, three companies give 44 + 3 × 42 - 10 = 160 points. The reload must follow
  // the change of companies_, since the row count is read from it.
  table_->setFrame(Rect(34 * w / 320, h, w - 2 * 34 * w / 320, 44 * h / 568 + n * 42 * h / 568 - 10));
  table_->reloadData();
}

long JQcompanyView::numberOfRowsInSection(platform::ui::TableView&, long) {
  return static_cast<long>(companies_.size());
}

std::shared_ptr<platform::ui::TableViewCell> JQcompanyView::cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                 const platform::ui::IndexPath& path) {
  // A cell may have served another row before, so its text and look are set afresh each time.
  auto cell = table.dequeueReusableCellWithIdentifier(kCellId, path);
  cell->setSelectionStyle(platform::ui::TableViewCell::SelectionStyle::None);
  auto label = cell->textLabel();
  auto row = static_cast<std::size_t>(path.row);
  // A row beyond the list gets an empty text instead of reading past the end.
  label->setText(row < companies_.size() ? companies_[row] : "");
  label->setFont(platform::ui::Font::boldSystemFontOfSize(13));
  label->setTextColor(grey(138));
  label->setTextAlignment(platform::ui::TextAlignment::Left);
  cell->setBackgroundColor(Color::white());
  return cell;
}

std::optional<double> JQcompanyView::heightForHeaderInSection(platform::ui::TableView&, long) {
  return 42 * platform::ui::Screen::mainScreen().bounds().size.height / 568;
}

std::shared_ptr<platform::ui::View> JQcompanyView::viewForHeaderInSection(platform::ui::TableView& table, long) {
  // Has to stay equal to heightForHeaderInSection, or the label no longer fills the room the table
  // keeps for the header.
  const double height = 42 * platform::ui::Screen::mainScreen().bounds().size.height / 568;
  auto header = platform::ui::View::initWithFrame(Rect(0, 0, table.frame().size.width, height));
  auto label = platform::ui::Label::initWithFrame(Rect(0, 0, table.frame().size.width, height));
  label->setBackgroundColor(grey(239));
  label->setText("    公司");
  label->setTextColor(grey(112));
  label->setFont(platform::ui::Font::boldSystemFontOfSize(18));
  label->setTextAlignment(platform::ui::TextAlignment::Left);
  header->addSubview(label);
  return header;
}

std::optional<double> JQcompanyView::heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) {
  return 41 * platform::ui::Screen::mainScreen().bounds().size.height / 568;
}

// The company is read back from the row's label, so cellForRowAtIndexPath must show the bare name:
// any decoration there would stop records from matching. Without a cell the name is empty and
// matches only records with an empty company.
void JQcompanyView::didSelectRowAtIndexPath(platform::ui::TableView& table, const platform::ui::IndexPath& path) {
  auto cell = table.cellForRowAtIndexPath(path);
  std::string company = cell ? cell->textLabel()->text() : "";
  JQappModerList chosen;
  for (const auto& record : data_)
    if (record && record->company == company) chosen.push_back(record);
  choosedItem(chosen);
}

void JQcompanyView::tellDelegate(const std::optional<JQappModerList>& result) {
  if (auto d = delegate_.lock()) d->showSelectedCompany(result);
}

// The card's top starts at h, so the first move brings it to 106 on any screen. The second brings
// it to 69.5 × h ÷ 568 + 64, which is 133.5 at 568 and about 145.6 at 667.
void JQcompanyView::showAnimation() {
  const double h = platform::ui::Screen::mainScreen().bounds().size.height;
  // Held weakly between the stages, so the second is skipped if the table has gone by then.
  std::weak_ptr<platform::ui::TableView> weak = table_;
  auto card = table_;
  platform::ui::ViewAnimation::animateWithDuration(
      0.3, [card, h] { card->setTransform(AffineTransform::makeTranslation(0, -(h - 106))); },
      [weak, h](bool) {
        auto table = weak.lock();
        if (!table) return;
        platform::ui::ViewAnimation::animateWithDuration(0.2, [table, h] {
          table->setTransform(AffineTransform::makeTranslation(0, -h + 69.5 * h / 568 + 64));
        });
      });
}

// The card first rises until its top is at 66, then drops back to its place below the edge, ready
// for the next opening. The two stages take 0.4 + 0.1 = 0.5 s, exactly kDismissDelay, so a longer
// stage needs a longer delay.
void JQcompanyView::willDismiss() {
  const double h = platform::ui::Screen::mainScreen().bounds().size.height;
  std::weak_ptr<platform::ui::TableView> weak = table_;
  auto card = table_;
  platform::ui::ViewAnimation::animateWithDuration(
      0.4, [card, h] { card->setTransform(AffineTransform::makeTranslation(0, -(h - 66))); },
      [weak](bool) {
        auto table = weak.lock();
        if (!table) return;
        platform::ui::ViewAnimation::animateWithDuration(0.1, [table] { table->setTransform(AffineTransform::identity()); });
      });
}
