/*
 * Turns the data source's counts and the delegate's heights into cached vertical positions for
 * each section, then keeps views just for what meets the current bounds. computeMetrics builds
 * that cache and the content size; layoutTiles reads it, pools cells that went off screen, asks
 * for missing ones and places headers and footers. Layout passes and offset changes both lead to
 * layoutTiles, which a flag guards against re-entry. Touches go the other way: a cell finds its
 * table, looks up its own index path and hands over the selection. Row counts stay as cached until
 * the metrics are computed again, so changed data needs a reload.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace platform::ui {

// ---- cells ----

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, TableView::kDefaultRowHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
}

// Made on first use, so a cell that never asks for labels or images carries no extra view.
std::shared_ptr<View> TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(autoresizing::kFlexibleWidth | autoresizing::kFlexibleHeight);
    // The content goes above whichever background views exist: index 0 with neither, 1 with one of
    // them, 2 with both. A plain addSubview could put it over an accessory view that was set
    // earlier.
    size_t index = backgroundView_ ? 1 : 0;
    if (selectedBackgroundView_) ++index;
    insertSubview(contentView_, static_cast<long>(index));
  }
  return contentView_;
}

// Calling contentView() creates the parent when needed. The label has no frame until
// layoutSubviews runs, hence setNeedsLayout.
std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::systemFontOfSize(18));
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // Callers must check for null, since a Default cell never has this label.
  if (style_ == Style::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    // Subtitle uses 12 points, the two value styles 17. Only Value1 is gray and right aligned;
    // Value2 and Subtitle stay black.
    detailTextLabel_->setFont(Font::systemFontOfSize(style_ == Style::Subtitle ? 12 : 17));
    detailTextLabel_->setTextColor(style_ == Style::Value1 ? Color::rgb255(142, 142, 147) : Color::black());
    if (style_ == Style::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

// The view takes no room until it holds an image: layoutSubviews skips it while image() is empty.
std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    contentView()->addSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  // The old view must leave the cell before the pointer is replaced, or it would stay in the view
  // tree with nothing here referring to it. Null just clears the accessory.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    backgroundView_->setFrame(bounds());
    // Index 0 keeps it behind the selected background and the content, whichever was set first.
    insertSubview(backgroundView_, 0);
  }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(v);
  if (selectedBackgroundView_) {
    selectedBackgroundView_->setFrame(bounds());
    // The view may arrive while the cell is already selected or touched, so its visibility is
    // taken from the current flags.
    selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
    // Sits directly above the plain background if there is one, and below the content.
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  }
}

// Selection and highlight share one look, shown while either flag is true. So when a touch ends on
// a selected row, clearing the highlight leaves the selected background visible. The animation
// argument has no effect here.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
  if (textLabel_) textLabel_->setHighlighted(selected_ || highlighted_);
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
  if (textLabel_) textLabel_->setHighlighted(selected_ || highlighted_);
}

// Goes through the virtual setters, so a subclass that overrides them is reset too. Text, images
// and accessories are left as they were; the data source has to set them again for the new row.
void TableViewCell::prepareForReuse() {
  setHighlighted(false);
  setSelected(false);
}

// Takes the accessory's width off the right, gives the rest to the content view, then places image
// and labels by style. A 320 wide cell with a disclosure indicator reserves 33, so the content is
// 287 wide; labels run from x = 15 to 272, which makes w 257.
void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  double accessoryWidth = 0;
  if (accessoryView_) {
    Rect f = accessoryView_->frame();
    // Centred vertically, 15 from the right edge. A 50 wide view in a 320 wide cell sits at x =
    // 255, and the content view ends exactly there.
    accessoryView_->setFrame(Rect(b.width() - 15 - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()));
    accessoryWidth = f.width() + 15;
  } else if (accessoryType_ != AccessoryType::None) {
    // Only room is reserved for a type, and an accessory view takes precedence over it.
    accessoryWidth = accessoryType_ == AccessoryType::DetailDisclosureButton ? 67 : 33;
  }
  if (contentView_) contentView_->setFrame(Rect(0, 0, std::max(0.0, b.width() - accessoryWidth), b.height()));
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  // Labels and image are children of the content view, so without it there is nothing left to
  // place.
  if (!contentView_) return;
  Rect c = contentView_->bounds();
  double x = 15 + indentationLevel_ * 10;
  if (imageView_ && imageView_->image()) {
    Size s = imageView_->image()->size();
    imageView_->setFrame(Rect(x, (c.height() - s.height) / 2, s.width, s.height));
    // The labels start 15 after the image: a 30 wide image at x = 15 moves them to x = 60.
    x += s.width + 15;
  }
  double right = c.width() - 15;
  // A narrow cell or a wide image could push x past the right margin; the width then stops at zero
  // instead of going negative.
  double w = std::max(0.0, right - x);
  switch (style_) {
    case Style::Default:
      if (textLabel_) textLabel_->setFrame(Rect(x, 0, w, c.height()));
      break;
    case Style::Subtitle: {
      double th = textLabel_ ? textLabel_->font().lineHeight() : 0;
      // An empty detail text counts as no line, so the title alone is centred. With height 44, a
      // title line of 20 and a detail line of 14, y is 5 and the detail starts at 25.
      double dh = detailTextLabel_ && !detailTextLabel_->text().empty() ? detailTextLabel_->font().lineHeight() : 0;
      double y = (c.height() - th - dh) / 2;
      if (textLabel_) textLabel_->setFrame(Rect(x, y, w, th));
      if (detailTextLabel_) detailTextLabel_->setFrame(Rect(x, y + th, w, dh));
      break;
    }
    case Style::Value1: {
      Size ds = detailTextLabel_ ? detailTextLabel_->sizeThatFits({}) : Size{};
      // The detail text is served first, up to the full width, and the title gets what is left
      // less a gap of 8. With w = 257 and a detail 60 wide, the detail starts at 212 and the title
      // is 189 wide.
      double dw = std::min(ds.width, w);
      if (detailTextLabel_) detailTextLabel_->setFrame(Rect(right - dw, 0, dw, c.height()));
      if (textLabel_) textLabel_->setFrame(Rect(x, 0, std::max(0.0, w - dw - 8), c.height()));
      break;
    }
    case Style::Value2: {
      // The title column is at most 91 wide and the detail starts 6 after it. With x = 15 and w =
      // 257 the detail begins at 112 and is 160 wide.
      double lw = std::min(w, 91.0);
      if (textLabel_) textLabel_->setFrame(Rect(x, 0, lw, c.height()));
      if (detailTextLabel_) detailTextLabel_->setFrame(Rect(x + lw + 6, 0, std::max(0.0, w - lw - 6), c.height()));
      break;
    }
  }
}

// Climbs the superviews, so views between cell and table do not matter. Gives null for a cell
// outside a table, such as one waiting in the reuse pool.
TableView* TableViewCell::table() const {
  for (auto v = superview(); v; v = v->superview())
    if (auto* t = dynamic_cast<TableView*>(v.get())) return t;
  return nullptr;
}

void TableViewCell::touchesBegan(const TouchSet&, const Event*) {
  auto* t = table();
  if (!t) return;
  // The cell does not store its row; the table finds it by pointer among the cells on screen, so
  // the answer stays right when the cell is reused.
  auto ip = t->indexPathForCell(this);
  if (ip && t->shouldHighlight(*ip)) setHighlighted(true);
}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event*) {
  auto* t = table();
  // Cleared before the early returns, so the highlight also ends when the finger lifts outside the
  // cell or the cell has no table.
  setHighlighted(false);
  if (!t) return;
  // Lifting the finger outside the cell gives up the selection.
  if (!pointInside(touches.front()->locationInView(this), nullptr)) return;
  auto ip = t->indexPathForCell(this);
  // The selection calls the delegate, which may drop the last outside reference to the table. This
  // one keeps it alive until userSelectedRow returns.
  auto keep = t->shared_from_this();
  if (ip) t->userSelectedRow(*ip);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event*) { setHighlighted(false); }

// ---- header and footer views ----

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> TableViewHeaderFooterView::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    // Lives under the header view and takes its full bounds in layoutSubviews.
    addSubview(contentView_);
  }
  return contentView_;
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::boldSystemFontOfSize(14));
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

void TableViewHeaderFooterView::layoutSubviews() {
  Rect b = bounds();
  if (contentView_) contentView_->setFrame(b);
  // Leaves 15 on both sides: a 320 wide header gives the label 290. Below a width of 30 the label
  // shrinks to zero.
  if (textLabel_) textLabel_->setFrame(Rect(15, 0, std::max(0.0, b.width() - 30), b.height()));
}

// ---- table ----

TableView::TableView(const Rect& frame, Style style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == Style::Plain ? 22 : 17.5),
      sectionFooterHeight_(style == Style::Plain ? 22 : 17.5) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == Style::Plain ? Color::white() : Color::groupTableViewBackground());
}

// One object serves both roles: the typed pointer answers the table's questions, the base class
// gets the same object for scrolling. An expired pointer locks to null, so the base class then
// gets an empty one.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  tableDelegate_ = d;
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
  }
}

// The view's own height decides how much room it gets, so set its frame first. A new header moves
// every row, which is why positions and tiles are redone at once; before the first load it is
// enough to store it.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  if (loaded_) {
    computeMetrics();
    layoutTiles();
  }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (tableFooterView_) addSubview(tableFooterView_);
  if (loaded_) {
    computeMetrics();
    layoutTiles();
  }
}

void TableView::setEditing(bool editing, bool animated) {
  editing_ = editing;
  // Only cells on screen are told now. layoutTiles passes editing_ to those that appear later.
  for (auto& [ip, cell] : visible_) cell->setEditing(editing, animated);
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  // A cell without an identifier cannot be asked for again, so it is not pooled and goes away with
  // its last reference.
  if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

// Walks the table from top to bottom with a running y. In a plain table without headers or
// footers, sections of 3 and 2 rows at 44 give rows at 0, 44, 88 and then 132, 176, with a content
// height of 220.
void TableView::computeMetrics() {
  // The callbacks below may release the table, so a reference is held until the end.
  auto self = sharedAs<TableView>();
  // Set before any callback: a data source that asks for counts or rects from inside one reads the
  // sections finished so far instead of starting this method again.
  loaded_ = true;
  sections_.clear();
  auto ds = dataSource();
  auto d = tableDelegate();
  long count = 0;
  // No answer means one section, a negative answer none; without a data source the table is empty.
  if (ds) count = ds->numberOfSectionsInTableView(*this).value_or(1);
  if (count < 0) count = 0;
  double y = 0;
  double width = bounds().width();
  if (tableHeaderView_) {
    Rect f = tableHeaderView_->frame();
    // Stretched to the table's width but keeps its own height.
    tableHeaderView_->setFrame(Rect(0, 0, width, f.height()));
    y += f.height();
  }
  for (long s = 0; s < count; ++s) {
    SectionMetrics m;
    // A height from the delegate wins, even zero, which removes a header that has a title.
    std::optional<double> hh = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
    if (!hh) {
      // Asked here only to learn whether a header exists; placeHeaderFooter asks again for the one
      // to show. Grouped tables reserve the space in either case.
      bool has = (ds && ds->titleForHeaderInSection(*this, s)) || (d && d->viewForHeaderInSection(*this, s));
      hh = (has || style_ == Style::Grouped) ? sectionHeaderHeight_ : 0;
    }
    m.headerY = y;
    m.headerHeight = std::max(0.0, *hh);
    y += m.headerHeight;
    long rows = ds ? std::max(0L, ds->numberOfRowsInSection(*this, s)) : 0;
    for (long r = 0; r < rows; ++r) {
      double h = rowHeight_;
      if (d)
        if (auto dh = d->heightForRowAtIndexPath(*this, IndexPath{s, r})) h = *dh;
      m.rowY.push_back(y);
      // A negative height counts as zero, so positions never run backwards. Both lists grow
      // together and share the row index.
      m.rowHeight.push_back(std::max(0.0, h));
      y += std::max(0.0, h);
    }
    std::optional<double> fh = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
    if (!fh) {
      bool has = (ds && ds->titleForFooterInSection(*this, s)) || (d && d->viewForFooterInSection(*this, s));
      fh = (has || style_ == Style::Grouped) ? sectionFooterHeight_ : 0;
    }
    m.footerY = y;
    m.footerHeight = std::max(0.0, *fh);
    y += m.footerHeight;
    // Includes the footer; a floating header uses it to stop before the next section.
    m.end = y;
    sections_.push_back(std::move(m));
  }
  if (tableFooterView_) {
    Rect f = tableFooterView_->frame();
    tableFooterView_->setFrame(Rect(0, y, width, f.height()));
    y += f.height();
  }
  // The width is stored too, because layoutSubviews compares it with the bounds to notice a
  // resize.
  setContentSize(Size{width, y});
}

void TableView::ensureMetrics() const {
  // Lets const queries work before the first layout, so the first such call may run data source
  // and delegate callbacks.
  if (!loaded_) const_cast<TableView*>(this)->computeMetrics();
}

void TableView::reloadData() {
  auto self = sharedAs<TableView>();
  // Cells go to the pool first, so the data source can get the same ones back while the rows are
  // tiled again.
  for (auto& [ip, cell] : visible_) enqueue(cell);
  auto d = tableDelegate();
  visible_.clear();
  for (auto& [key, v] : headerFooters_) v->removeFromSuperview();
  headerFooters_.clear();
  // Must run before the selections are filtered, as validIndexPath checks against the new
  // sections. Selection is kept by position, not by content.
  computeMetrics();
  // Selections of rows that are gone are dropped.
  std::erase_if(selected_, [this](const IndexPath& ip) { return !validIndexPath(ip); });
  layoutTiles();
}

// The arguments do not narrow the work: the whole table is reloaded at once, without animation.
void TableView::reloadSections(const IndexSet&, RowAnimation) { reloadData(); }
void TableView::reloadRowsAtIndexPaths(const IndexPaths&, RowAnimation) { reloadData(); }
void TableView::insertRowsAtIndexPaths(const IndexPaths&, RowAnimation) {
  // Inside beginUpdates the reload waits for the matching endUpdates. The data source must hold
  // the new rows by the time it runs.
  if (updates_ == 0) reloadData();
}
void TableView::deleteRowsAtIndexPaths(const IndexPaths& paths, RowAnimation) {
  // Dropped by hand, because after the reload the same index path may be valid again for a
  // different row.
  for (auto& p : paths) selected_.erase(p);
  if (updates_ == 0) reloadData();
}
void TableView::insertSections(const IndexSet&, RowAnimation) {
  if (updates_ == 0) reloadData();
}
void TableView::deleteSections(const IndexSet&, RowAnimation) {
  if (updates_ == 0) reloadData();
}
void TableView::beginUpdates() { ++updates_; }
void TableView::endUpdates() {
  // Calls nest: after two beginUpdates only the second endUpdates reloads. One with no
  // beginUpdates before it does nothing.
  if (updates_ > 0 && --updates_ == 0) reloadData();
}

long TableView::numberOfSections() const {
  ensureMetrics();
  return static_cast<long>(sections_.size());
}

long TableView::numberOfRowsInSection(long section) const {
  ensureMetrics();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
  return static_cast<long>(sections_[static_cast<size_t>(section)].rowY.size());
}

// Reads the cached sections without computing them, so before the first load no path is valid.
bool TableView::validIndexPath(const IndexPath& ip) const {
  return ip.section >= 0 && ip.section < static_cast<long>(sections_.size()) && ip.row >= 0 &&
         ip.row < static_cast<long>(sections_[static_cast<size_t>(ip.section)].rowY.size());
}

Rect TableView::rectForSection(long section) const {
  ensureMetrics();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect();
  // Covers header, rows and footer together. An unknown section gives an empty rect above.
  auto& m = sections_[static_cast<size_t>(section)];
  return Rect(0, m.headerY, bounds().width(), m.end - m.headerY);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
  ensureMetrics();
  if (!validIndexPath(ip)) return Rect();
  auto& m = sections_[static_cast<size_t>(ip.section)];
  return Rect(0, m.rowY[static_cast<size_t>(ip.row)], bounds().width(), m.rowHeight[static_cast<size_t>(ip.row)]);
}

Rect TableView::rectForHeaderInSection(long section) const {
  ensureMetrics();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect();
  auto& m = sections_[static_cast<size_t>(section)];
  return Rect(0, m.headerY, bounds().width(), m.headerHeight);
}

Rect TableView::rectForFooterInSection(long section) const {
  ensureMetrics();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return Rect();
  auto& m = sections_[static_cast<size_t>(section)];
  return Rect(0, m.footerY, bounds().width(), m.footerHeight);
}

// Each row owns its top edge but not its bottom one: with rows of 44 from 0, y = 44 belongs to row
// 1. Points on headers, footers or the space below the rows give none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  ensureMetrics();
  for (size_t s = 0; s < sections_.size(); ++s) {
    auto& m = sections_[s];
    for (size_t r = 0; r < m.rowY.size(); ++r)
      if (p.y >= m.rowY[r] && p.y < m.rowY[r] + m.rowHeight[r] && p.x >= 0 && p.x < bounds().width())
        return IndexPath{static_cast<long>(s), static_cast<long>(r)};
  }
  return std::nullopt;
}

// Compares pointers, so a pooled cell has no index path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (auto& [ip, c] : visible_)
    if (c.get() == cell) return ip;
  return std::nullopt;
}

// Results come in section and row order, including rows far outside the bounds if the rect reaches
// them.
IndexPaths TableView::indexPathsForRowsInRect(const Rect& rect) const {
  ensureMetrics();
  IndexPaths out;
  for (size_t s = 0; s < sections_.size(); ++s) {
    auto& m = sections_[s];
    for (size_t r = 0; r < m.rowY.size(); ++r) {
      Rect row(0, m.rowY[r], bounds().width(), m.rowHeight[r]);
      if (row.intersects(rect)) out.push_back(IndexPath{static_cast<long>(s), static_cast<long>(r)});
    }
  }
  return out;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) {
  // The first call lays the table out so that cells exist. After that nothing is made here, and a
  // row off screen gives null.
  if (!loaded_) layoutTiles();
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  if (!loaded_) layoutTiles();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [ip, c] : visible_) out.push_back(c);
  return out;
}

IndexPaths TableView::indexPathsForVisibleRows() {
  if (!loaded_) layoutTiles();
  IndexPaths out;
  for (auto& [ip, c] : visible_) out.push_back(ip);
  return out;
}

// Only finds headers that are placed right now; it does not lay the table out.
std::shared_ptr<View> TableView::headerViewForSection(long section) {
  auto it = headerFooters_.find({section, true});
  return it == headerFooters_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) {
  auto it = headerFooters_.find({section, false});
  return it == headerFooters_.end() ? nullptr : it->second;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusePool_.find(identifier);
  if (it == reusePool_.end() || it->second.empty()) return nullptr;
  // The cell last put back is taken, and it leaves the pool, so it cannot be handed out for two
  // rows.
  auto cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                           const IndexPath&) {
  // A pooled cell is preferred and has been through prepareForReuse; a new one from the factory
  // has not. The index path is not used.
  if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
  auto it = factories_.find(identifier);
  // An empty function counts as unregistered, since calling one throws.
  if (it == factories_.end() || !it->second) {
    APP_LOG("ui", "no cell factory registered for the identifier " + identifier);
    return nullptr;
  }
  return it->second(identifier);
}

void TableView::placeHeaderFooter(long section, bool header, const Rect& rect) {
  auto key = std::make_pair(section, header);
  auto it = headerFooters_.find(key);
  // A zero height means there is no header or footer, whatever the delegate or data source would
  // give.
  bool visible = rect.height() > 0 && rect.intersects(bounds());
  if (!visible) {
    if (it != headerFooters_.end()) {
      it->second->removeFromSuperview();
      // These views are not pooled; one that scrolls back in is asked for again.
      headerFooters_.erase(it);
    }
    return;
  }
  std::shared_ptr<View> view;
  if (it != headerFooters_.end()) {
    view = it->second;
  } else {
    auto d = tableDelegate();
    auto ds = dataSource();
    view = d ? (header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section)) : nullptr;
    // The delegate's view comes first; a title is used only when there is none.
    if (!view && ds) {
      auto title = header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section);
      if (title) {
        auto hv = std::make_shared<TableViewHeaderFooterView>();
        hv->textLabel()->setText(*title);
        view = hv;
      }
    }
    if (!view) return;
    headerFooters_[key] = view;
    addSubview(view);
  }
  // Set on each pass, because a floating header moves while its view stays the same.
  view->setFrame(rect);
}

void TableView::layoutTiles() {
  // Callbacks and view changes below can move the offset and lead back here. A nested run would
  // change visible_ while it is being walked.
  if (layingOut_) return;
  layingOut_ = true;
  auto self = sharedAs<TableView>();
  ensureMetrics();
  Rect visibleRect = bounds();
  auto ds = dataSource();
  auto d = tableDelegate();
  // Rows that left the screen go back to the pool.
  for (auto it = visible_.begin(); it != visible_.end();) {
    Rect r = rectForRowAtIndexPath(it->first);
    if (!validIndexPath(it->first) || !r.intersects(visibleRect)) {
      // Cell and path are copied out because erase destroys the entry they live in.
      auto cell = it->second;
      auto ip = it->first;
      it = visible_.erase(it);
      // Done before new rows are filled, so a row scrolling in can take the cell of one that just
      // left.
      enqueue(cell);
      if (d) d->didEndDisplayingCell(*this, *cell, ip);
    } else {
      // A row that stays may have moved or changed height since the last pass.
      it->second->setFrame(r);
      ++it;
    }
  }
  // Cells go in just above the background view, which leaves them below headers added at the top,
  // so a floating header covers the rows that pass under it.
  size_t cellIndex = backgroundView_ ? 1 : 0;
  for (auto& ip : indexPathsForRowsInRect(visibleRect)) {
    Rect r = rectForRowAtIndexPath(ip);
    if (r.height() <= 0) continue;
    if (visible_.count(ip)) continue;
    if (!ds) break;
    auto cell = ds->cellForRowAtIndexPath(*this, ip);
    if (!cell) {
      APP_LOG("ui", "the data source gave no cell for row " + ip.toString());
      continue;
    }
    cell->setFrame(r);
    // Selection and editing belong to the row, and a pooled cell has lost its selected state, so
    // both are applied each time.
    cell->setSelected(selected_.count(ip) != 0);
    cell->setEditing(editing_);
    // Recorded before willDisplayCell, so the delegate can already look the cell up. It joins the
    // view tree only afterwards.
    visible_[ip] = cell;
    if (d) d->willDisplayCell(*this, *cell, ip);
    insertSubview(cell, static_cast<long>(cellIndex));
    cell->layoutIfNeeded();
  }
  // Headers float at the top of their section in the plain style.
  for (size_t s = 0; s < sections_.size(); ++s) {
    Rect h = rectForHeaderInSection(static_cast<long>(s));
    if (style_ == Style::Plain && h.height() > 0) {
      double top = contentOffset().y + contentInset().top;
      double end = sections_[s].end - h.height();
      // The header follows the top of the visible area but never leaves its section. With a 22
      // high header at 0 and a section end of 154, a top of 50 puts it at 50, and a top of 140
      // holds it at 132.
      double y = std::max(h.y(), std::min(top, end));
      h.origin.y = y;
    }
    placeHeaderFooter(static_cast<long>(s), true, h);
    placeHeaderFooter(static_cast<long>(s), false, rectForFooterInSection(static_cast<long>(s)));
  }
  // visibleRect moves with scrolling, so the background seems to stand still.
  if (backgroundView_) backgroundView_->setFrame(visibleRect);
  layingOut_ = false;
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // The delegate is asked for heights again as well, so heights that depend on the width stay
  // correct.
  if (loaded_ && !sections_.empty() && contentSize().width != bounds().width()) {
    // A new width: headers, footers and rows take it.
    computeMetrics();
  }
  layoutTiles();
}

// No answer from the delegate means yes.
bool TableView::shouldHighlight(const IndexPath& ip) {
  if (!allowsSelection_) return false;
  if (auto d = tableDelegate()) return d->shouldHighlightRowAtIndexPath(*this, ip).value_or(true);
  return true;
}

// Runs a tap through the delegate in a fixed order: willSelect for the new row, willDeselect and
// didDeselect for old ones, then didSelect. The delegate may refuse a step or name another row.
void TableView::userSelectedRow(const IndexPath& ip) {
  if (!allowsSelection_ || !validIndexPath(ip)) return;
  auto self = sharedAs<TableView>();
  auto d = tableDelegate();
  // With multiple selection, tapping a selected row turns it off.
  if (allowsMultipleSelection_ && selected_.count(ip)) {
    auto target = d ? d->willDeselectRowAtIndexPath(*this, ip) : std::optional<IndexPath>(ip);
    if (!target) return;
    deselectRowAtIndexPath(*target, false);
    if (d) d->didDeselectRowAtIndexPath(*this, *target);
    return;
  }
  auto target = d ? d->willSelectRowAtIndexPath(*this, ip) : std::optional<IndexPath>(ip);
  // The delegate's substitute is checked too, since it may name a row that does not exist.
  if (!target || !validIndexPath(*target)) return;
  if (!allowsMultipleSelection_) {
    // A copy, because deselectRowAtIndexPath erases from selected_ during the loop.
    auto old = selected_;
    for (auto& o : old) {
      if (o == *target) continue;
      auto de = d ? d->willDeselectRowAtIndexPath(*this, o) : std::optional<IndexPath>(o);
      // A refusal leaves the old row selected beside the new one.
      if (!de) continue;
      deselectRowAtIndexPath(*de, false);
      if (d) d->didDeselectRowAtIndexPath(*this, *de);
    }
  }
  selected_.insert(*target);
  // A row off screen has no cell; layoutTiles marks it from selected_ when it appears.
  if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true);
  if (d) d->didSelectRowAtIndexPath(*this, *target);
}

// Selection by the program: the delegate's will and did methods are not called. Without a path
// everything is deselected.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, ScrollPosition position) {
  if (!ip) {
    for (auto o : std::set<IndexPath>(selected_)) deselectRowAtIndexPath(o, animated);
    return;
  }
  ensureMetrics();
  if (!validIndexPath(*ip)) return;
  if (!allowsMultipleSelection_)
    for (auto o : std::set<IndexPath>(selected_))
      if (o != *ip) deselectRowAtIndexPath(o, animated);
  selected_.insert(*ip);
  if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelected(true, animated);
  // None means no scrolling here, while scrollToRowAtIndexPath takes it as the smallest move.
  if (position != ScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
  selected_.erase(ip);
  auto it = visible_.find(ip);
  if (it != visible_.end()) it->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // With several rows selected this is the first in index path order, not the latest one chosen.
  return *selected_.begin();
}

IndexPaths TableView::indexPathsForSelectedRows() const { return IndexPaths(selected_.begin(), selected_.end()); }

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, ScrollPosition position, bool animated) {
  ensureMetrics();
  if (!validIndexPath(ip)) {
    APP_LOG("ui", "scroll to a row that does not exist: " + ip.toString());
    return;
  }
  Rect r = rectForRowAtIndexPath(ip);
  Rect v = bounds();
  EdgeInsets in = contentInset();
  // The insets cover part of the bounds, so the usable area starts at y + in.top. With a height of
  // 480, a top inset of 64 and a 44 high row at 880, the offset is 816 for Top, 630 for Middle and
  // 444 for Bottom.
  double visibleHeight = v.height() - in.top - in.bottom;
  double y = contentOffset().y;
  switch (position) {
    case ScrollPosition::Top: y = r.y() - in.top; break;
    case ScrollPosition::Middle: y = r.midY() - in.top - visibleHeight / 2; break;
    case ScrollPosition::Bottom: y = r.maxY() - in.top - visibleHeight; break;
    case ScrollPosition::None:
      // Moves only if the row sticks out above or below, and then just far enough to show it.
      if (r.y() < y + in.top) y = r.y() - in.top;
      else if (r.maxY() > y + in.top + visibleHeight) y = r.maxY() - in.top - visibleHeight;
      break;
  }
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  // Keeps rows near either end from scrolling the table past its limits; they land as close to the
  // wanted place as the content allows.
  y = std::clamp(y, lo.y, hi.y);
  setContentOffset(Point{contentOffset().x, y}, animated);
}

void TableView::scrollToNearestSelectedRowAtScrollPosition(ScrollPosition position, bool animated) {
  if (auto ip = indexPathForSelectedRow()) scrollToRowAtIndexPath(*ip, position, animated);
}

}  // namespace platform::ui
