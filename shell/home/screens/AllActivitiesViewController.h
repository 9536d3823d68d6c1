#pragma once
// The activity list: a table of activity rows (AllActivitiesCustomCellTableViewCell)
// under the navigation bar titled "全部活动", whose "返回" button closes the
// screen. The shell has no activity data yet, so the list is empty.
// Main thread.
#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AllActivitiesViewController : public platform::ui::ViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "全部活动";

  static std::shared_ptr<AllActivitiesViewController> create() {
    return std::make_shared<AllActivitiesViewController>();
  }
  void viewDidLoad() override;
  std::shared_ptr<platform::ui::TableView> tableView() const { return table_; }

  long numberOfRowsInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                     const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;

 private:
  std::shared_ptr<platform::ui::TableView> table_;
};
