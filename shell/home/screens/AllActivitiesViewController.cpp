#include "shell/home/screens/AllActivitiesViewController.h"

#include "platform/ui/Bars.h"
#include "shell/cells/AllActivitiesCustomCellTableViewCell.h"

void AllActivitiesViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(kTitle);
  view()->setBackgroundColor(platform::ui::Color::white());
  std::weak_ptr<AllActivitiesViewController> weak = sharedAs<AllActivitiesViewController>();
  navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::initWithTitle(
      "返回", platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
      }));
  table_ = platform::ui::TableView::initWithFrame(view()->bounds());
  table_->setAutoresizingMask(platform::ui::autoresizing::kFlexibleWidth | platform::ui::autoresizing::kFlexibleHeight);
  auto self = sharedAs<AllActivitiesViewController>();
  table_->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  view()->addSubview(table_);
}

long AllActivitiesViewController::numberOfRowsInSection(platform::ui::TableView&, long) { return 0; }

std::shared_ptr<platform::ui::TableViewCell> AllActivitiesViewController::cellForRowAtIndexPath(
    platform::ui::TableView& table, const platform::ui::IndexPath&) {
  auto cell = table.dequeueReusableCellWithIdentifier(AllActivitiesCustomCellTableViewCell::kNibName);
  return cell ? cell : AllActivitiesCustomCellTableViewCell::loadFromNib();
}

std::optional<double> AllActivitiesViewController::heightForRowAtIndexPath(platform::ui::TableView&,
                                                                          const platform::ui::IndexPath&) {
  return AllActivitiesCustomCellTableViewCell::kRowHeight;
}
