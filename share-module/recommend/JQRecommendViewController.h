#pragma once
// The module's first tab, the list of apps: it holds the records shown and
// the app selected for sharing, and tells the root of selection changes and
// of leaving. This is the list's data side; its screen (rows, tiles, popup)
// comes with the list itself. Main thread.
#include <memory>

#include "platform/ui/ViewController.h"
#include "share-module/data/JQappModer.h"
#include "share-module/recommend/JQrecommendDelegate.h"

class JQRecommendViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQRecommendViewController> create() { return std::make_shared<JQRecommendViewController>(); }

  const JQappModerList& DataArray() const { return data_; }
  void setDataArray(JQappModerList records) { data_ = std::move(records); }
  // Shows the records held (counts the reloads).
  void reloadData() { ++reloads_; }
  int reloadCount() const { return reloads_; }

  // The app selected for sharing, if any.
  std::shared_ptr<JQappModer> preferSelectedModer() const { return selected_.lock(); }
  // Selects `record` (or clears with null): the one selected before is
  // deselected, and the delegate told of each change.
  void selectApp(const std::shared_ptr<JQappModer>& record);

  std::shared_ptr<JQrecommendDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<JQrecommendDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<PopShareTarvikDelegate> PopDelegate() const { return popDelegate_.lock(); }
  void setPopDelegate(std::weak_ptr<PopShareTarvikDelegate> d) { popDelegate_ = std::move(d); }
  // The back button's action.
  void back();

 private:
  JQappModerList data_;
  std::weak_ptr<JQappModer> selected_;
  std::weak_ptr<JQrecommendDelegate> delegate_;
  std::weak_ptr<PopShareTarvikDelegate> popDelegate_;
  int reloads_ = 0;
};
