#pragma once
// The company overlay: a card listing the companies of the records (in order
// of first appearance) that rises from below the bottom edge over the
// blurred screen; a company's row hands its records (in data order) to the
// delegate, a tap on the grey background or the close button hands nothing.
// One shared instance for the process; each sharedManager() takes the
// screen's picture anew (JPEG 0.015, blur 0.99).
//
// The company list holds exactly the companies of the records last given to
// setDataArray: the module makes its records anew at every opening.
// Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "share-module/overlay/JQFilterOverlay.h"

// Every method is optional.
class JQcompanyDelagate {
 public:
  virtual ~JQcompanyDelagate() = default;
  // The chosen company's records, or nothing when the overlay was closed.
  virtual void showSelectedCompany(const std::optional<JQappModerList>& items) { (void)items; }
};

class JQcompanyView : public JQFilterOverlay,
                      public platform::ui::TableViewDataSource,
                      public platform::ui::TableViewDelegate {
 public:
  static constexpr double kDismissDelay = 0.5;
  static constexpr double kBlurAmount = 0.99;
  static constexpr const char* kCellId = "cellID";

  static std::shared_ptr<JQcompanyView> sharedManager();

  void setDataArray(const JQappModerList& records);
  const JQappModerList& DataArray() const { return data_; }
  const std::vector<std::string>& companyArray() const { return companies_; }
  std::shared_ptr<platform::ui::TableView> tableview() const { return table_; }
  std::shared_ptr<platform::ui::View> backView() const { return backView_; }
  std::shared_ptr<JQcompanyDelagate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQcompanyDelagate> delegate) { delegate_ = std::move(delegate); }
  void choosedItem(const JQappModerList& records) { closeWith(records); }

  // ---- the company card
  long numberOfRowsInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                     const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, long section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table, long section) override;
  std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  void didSelectRowAtIndexPath(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

  JQcompanyView() = default;

 protected:
  double dismissDelay() const override { return kDismissDelay; }
  void showAnimation() override;
  void willDismiss() override;
  void tellDelegate(const std::optional<JQappModerList>& result) override;

 private:
  void build();

  JQappModerList data_;
  std::vector<std::string> companies_;
  std::shared_ptr<platform::ui::TableView> table_;
  std::shared_ptr<platform::ui::View> backView_;
  std::weak_ptr<JQcompanyDelagate> delegate_;
};
