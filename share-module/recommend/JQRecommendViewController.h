#pragma once
// The module's first tab, the list of apps: two tiles to a row under the
// module's banner, ⌈count ÷ 2⌉ rows, room for the share button below the
// last one. It holds the records shown and the app selected for sharing,
// tells the root (delegate) of every selection change and asks it to leave
// the module (PopDelegate) from the bar's back button.
//
// Selection, from a tile's lower part: the app tapped flips; if another app
// was selected, that one is deselected and the tapped one becomes the
// selection, and tapping the selected app again clears it. Apps are told
// apart by their records: two apps may carry one name, and a catalogue may
// give two apps one id, or none.
//
// Delegates are held weakly. Main thread.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "share-module/data/JQappModer.h"
#include "share-module/recommend/JQCellselectedItem.h"
#include "share-module/recommend/JQrecommendDelegate.h"

class JQRecommendViewController : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public JQCellselectedItem {
 public:
  static constexpr const char* kTitle = "分享塔维";
  // Room below the last row for the share button.
  static constexpr double kBottomInset = 60;

  static std::shared_ptr<JQRecommendViewController> create() { return std::make_shared<JQRecommendViewController>(); }

  void viewDidLoad() override;

  const JQappModerList& DataArray() const { return data_; }
  // Shows the records (the table reloads once it is there).
  void setDataArray(JQappModerList records);
  std::shared_ptr<platform::ui::TableView> tableView() const { return table_; }
  std::shared_ptr<platform::ui::View> barView() const { return barView_; }
  std::shared_ptr<platform::ui::Button> backButton() const { return backButton_; }

  // The app selected for sharing, if any.
  std::shared_ptr<JQappModer> preferSelectedModer() const { return selected_; }
  // A tile's lower part was tapped (the link is not used).
  void selectedItem(const std::string& link, const std::shared_ptr<JQappModer>& record) override;

  std::shared_ptr<JQrecommendDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQrecommendDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<PopShareTarvikDelegate> PopDelegate() const { return popDelegate_.lock(); }
  void setPopDelegate(std::weak_ptr<PopShareTarvikDelegate> d) { popDelegate_ = std::move(d); }
  // The back button's action: leave the module.
  void pop();

  // ---- the table
  long numberOfRowsInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                     const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table, long section) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, long section) override;
  std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;

 private:
  void setupBarItem();
  void setupTableView();

  JQappModerList data_;
  std::shared_ptr<JQappModer> selected_;
  std::weak_ptr<JQrecommendDelegate> delegate_;
  std::weak_ptr<PopShareTarvikDelegate> popDelegate_;
  std::shared_ptr<platform::ui::TableView> table_;
  std::shared_ptr<platform::ui::View> barView_;
  std::shared_ptr<platform::ui::Button> backButton_;
};
