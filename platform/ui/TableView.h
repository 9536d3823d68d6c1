/*
 * Ties together a scrolling table, its cells, a data source that must supply row counts and cells,
 * and a delegate whose methods here have defaults. An empty optional from either interface
 * generally leaves the choice to the table's own settings. The table holds both weakly, so someone
 * else must own them. Cells move between the map of visible rows and a pool by identifier, while
 * row geometry is cached per section. Setters for row, header and footer heights only store a
 * value, which counts from the next time the metrics are computed, for example through reloadData.
 */
#pragma once
// Table views: rows in sections, laid out from the data source's counts and
// the delegate's heights, with cells made on demand for the visible rows and
// reused by identifier. reloadData recomputes the content size at once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

// Needed early because the cell and both interfaces name the table before it is defined.
class TableView;

// One row's view. Its content view, labels and image view are made when first asked for, so the
// getters change the cell. Touches are turned into highlight and selection through the table that
// contains it.
class TableViewCell : public View {
 public:
  // Fixed at construction; it decides which labels exist and how layoutSubviews arranges them.
  enum class Style { Default, Value1, Value2, Subtitle };
  enum class SelectionStyle { None, Blue, Gray, Default };
  // Decides how much width the content gives up on the right: 67 for DetailDisclosureButton, 33
  // for the others, nothing for None.
  enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
  enum class EditingStyle { None, Delete, Insert };

  explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = "");
  static std::shared_ptr<TableViewCell> initWithStyle(Style style, const std::string& reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, reuseIdentifier);
  }

  Style style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  std::shared_ptr<View> contentView();
  std::shared_ptr<Label> textLabel();
  // None for the default style.
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();
  AccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(AccessoryType a) {
    // The type changes the content width, so labels have to be placed again.
    accessoryType_ = a;
    setNeedsLayout();
  }
  std::shared_ptr<View> accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; }
  bool isSelected() const { return selected_; }
  // An override should call this version, as it is what stores the private flag and updates the
  // background and label.
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v);
  double indentationLevel() const { return indentationLevel_; }
  void setIndentationLevel(double l) { indentationLevel_ = l; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; }
  bool isEditing() const { return editing_; }
  // The base version only records the flag; subclasses can override it to change their look.
  virtual void setEditing(bool e, bool animated = false) {
    (void)animated;
    editing_ = e;
  }

  // Called before the cell is handed out again by dequeueReusableCellWithIdentifier.
  virtual void prepareForReuse();
  // Sets the frames of the built-in labels and image, so frames given to them from outside last
  // only until the next layout.
  void layoutSubviews() override;

  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  friend class TableView;
  // A borrowed pointer, found anew on each call and null outside a table.
  TableView* table() const;
  Style style_;
  std::string reuseIdentifier_;
  // Null until first asked for, like the labels and the image view, which are its children.
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  AccessoryType accessoryType_ = AccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  SelectionStyle selectionStyle_ = SelectionStyle::Default;
  // The cell looks selected while this or highlighted_ is true.
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  // Each level shifts image and labels right by 10: level 2 starts them at 35 instead of 15.
  double indentationLevel_ = 0;
  EdgeInsets separatorInset_{0, 15, 0, 0};
};

// A plain header or footer with a text label, for section titles.
class TableViewHeaderFooterView : public View {
 public:
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = "");
  std::shared_ptr<Label> textLabel();
  // Parent of the text label; made on first use.
  std::shared_ptr<View> contentView();
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<View> contentView_;
};

// Counts are read whenever the metrics are computed, cells only when a row comes on screen. Both
// must agree with the same data, so change the data and then reload.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // No answer stands for one section.
  virtual std::optional<long> numberOfSectionsInTableView(TableView&) { return std::nullopt; }
  // Zero or less gives a section without rows.
  virtual long numberOfRowsInSection(TableView&, long section) = 0;
  // Usually answers a dequeued cell set up for the row. Null is logged and leaves the row's space
  // blank.
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
  // Used when the delegate gives no view. Having a title also gives a plain table's header its
  // default height.
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, long section) {
    (void)section;
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, long section) {
    (void)section;
    return std::nullopt;
  }
  virtual std::optional<bool> canEditRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual void commitEditingStyle(TableView&, TableViewCell::EditingStyle, const IndexPath&) {}
};

// Extends the scroll delegate, so one object set through setDelegate receives both kinds of calls.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Asked for each row of the table whenever the metrics are computed, not only for visible ones.
  // No answer means rowHeight().
  virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  // Zero hides the header even if it has a title or view.
  virtual std::optional<double> heightForHeaderInSection(TableView&, long section) {
    (void)section;
    return std::nullopt;
  }
  virtual std::optional<double> heightForFooterInSection(TableView&, long section) {
    (void)section;
    return std::nullopt;
  }
  // May be called several times for one section: to learn whether a header exists and again when
  // it comes on screen.
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) {
    (void)section;
    return nullptr;
  }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long section) {
    (void)section;
    return nullptr;
  }
  // The row to select instead (the same by default); none refuses the selection.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    return indexPath;
  }
  // Called when the row is already in the selection and its cell, if on screen, is marked.
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
  // None keeps the row selected.
  virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    return indexPath;
  }
  virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
  // No answer allows the highlight.
  virtual std::optional<bool> shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  // The cell has its frame, selection and editing state by now but is not yet in the table's view
  // tree.
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  // The cell has already left the visible rows and, if it has an identifier, is back in the pool.
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
};

// Keeps geometry, visible cells and selection apart: a row can be selected or measured without
// having a cell. Must be owned by a shared_ptr, because a touch on a cell calls shared_from_this
// on it.
class TableView : public ScrollView {
 public:
  enum class Style { Plain, Grouped };
  enum class ScrollPosition { None, Top, Middle, Bottom };
  enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
  enum class SeparatorStyle { None, SingleLine, SingleLineEtched };
  // Also the height a new cell starts with until the table sets its frame.
  static constexpr double kDefaultRowHeight = 44;

  explicit TableView(const Rect& frame = {}, Style style = Style::Plain);
  static std::shared_ptr<TableView> initWithFrame(const Rect& frame, Style style = Style::Plain) {
    return std::make_shared<TableView>(frame, style);
  }
  Style style() const { return style_; }

  // Null once the owner has released it; the next computation then gives an empty table.
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> d);

  double rowHeight() const { return rowHeight_; }
  // Rows already measured keep their height until the metrics are computed again.
  void setRowHeight(double h) { rowHeight_ = h; }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }
  SeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(SeparatorStyle s) { separatorStyle_ = s; }
  std::optional<Color> separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);
  bool allowsSelection() const { return allowsSelection_; }
  // Stops taps from highlighting or selecting. selectRowAtIndexPath still works.
  void setAllowsSelection(bool a) { allowsSelection_ = a; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  // Turning this off leaves existing selections alone until the next one is made.
  void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);

  // Works at once: when it returns from an ordinary call, counts, rects and visible cells match
  // the data source.
  void reloadData();
  void reloadSections(const IndexSet& sections, RowAnimation animation);
  void reloadRowsAtIndexPaths(const IndexPaths& paths, RowAnimation animation);
  void insertRowsAtIndexPaths(const IndexPaths& paths, RowAnimation animation);
  void deleteRowsAtIndexPaths(const IndexPaths& paths, RowAnimation animation);
  void insertSections(const IndexSet& sections, RowAnimation animation);
  void deleteSections(const IndexSet& sections, RowAnimation animation);
  // Pairs with endUpdates and may be nested.
  void beginUpdates();
  void endUpdates();

  long numberOfSections() const;
  long numberOfRowsInSection(long section) const;
  Rect rectForSection(long section) const;
  Rect rectForRowAtIndexPath(const IndexPath& ip) const;
  Rect rectForHeaderInSection(long section) const;
  Rect rectForFooterInSection(long section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  IndexPaths indexPathsForRowsInRect(const Rect& rect) const;
  // Only rows on screen have cells.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& ip);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  IndexPaths indexPathsForVisibleRows();
  std::shared_ptr<View> headerViewForSection(long section);
  std::shared_ptr<View> footerViewForSection(long section);

  // Null when no cell with this identifier waits in the pool; the caller then makes one.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // With a registered factory this always answers a cell.
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;
  // A second factory for the same identifier replaces the first.
  void registerCellFactory(const std::string& identifier, CellFactory factory);
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& ip);

  void selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, ScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& ip, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  IndexPaths indexPathsForSelectedRows() const;
  void scrollToRowAtIndexPath(const IndexPath& ip, ScrollPosition position, bool animated);
  void scrollToNearestSelectedRowAtScrollPosition(ScrollPosition position, bool animated);

  void layoutSubviews() override;
  // A tap on a cell's row (also what a test calls for a row that is on screen).
  void userSelectedRow(const IndexPath& ip);
  bool shouldHighlight(const IndexPath& ip);

 protected:
  // Tiles on each offset change, so rows appear during scrolling without waiting for a layout
  // pass.
  void contentOffsetDidChange() override { layoutTiles(); }

 private:
  // Positions in content coordinates, from top to bottom. A 22 high header at 0 with two rows of
  // 44 and no footer gives rowY 22 and 66, and both footerY and end 110.
  struct SectionMetrics {
    double headerY = 0, headerHeight = 0;
    std::vector<double> rowY, rowHeight;
    double footerY = 0, footerHeight = 0;
    double end = 0;
  };
  void computeMetrics();
  void layoutTiles();
  // Const, yet fills the cache on first use, so that the const queries can call it.
  void ensureMetrics() const;
  bool validIndexPath(const IndexPath& ip) const;
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  // Creates, moves or removes one view, depending on whether its rect is on screen.
  void placeHeaderFooter(long section, bool header, const Rect& rect);

  Style style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = kDefaultRowHeight;
  // Both heights start from the style: 22 for plain, 17.5 for grouped.
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  double estimatedRowHeight_ = 0;
  SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
  std::optional<Color> separatorColor_;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool editing_ = false;
  // Number of beginUpdates calls still open; inserts and deletes reload only at zero.
  int updates_ = 0;
  // Becomes true at the start of the first computation and stays so.
  bool loaded_ = false;
  std::vector<SectionMetrics> sections_;
  // Rows that have a cell right now; a cell here is not in reusePool_.
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  // Keyed by section and true for a header, false for a footer.
  std::map<std::pair<long, bool>, std::shared_ptr<View>> headerFooters_;
  // Per identifier, used as a stack.
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
  std::map<std::string, CellFactory> factories_;
  // Decides what is selected, including rows off screen; the flag in a cell only mirrors it.
  std::set<IndexPath> selected_;
  // True while layoutTiles runs, so that nested calls return at once.
  bool layingOut_ = false;
};

}  // namespace platform::ui
