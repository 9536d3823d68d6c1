#include <gtest/gtest.h>

#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "standin/user/TouchDriver.h"
#include "testing/support/PlatformTest.h"

namespace platform::ui {
namespace {

class Source : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<long> rows{3, 2};
  std::vector<double> heights;  // per row of section 0 when set
  std::optional<double> header;
  int made = 0;
  std::vector<std::string> log;
  std::optional<IndexPath> redirect;

  std::optional<long> numberOfSectionsInTableView(TableView&) override { return static_cast<long>(rows.size()); }
  long numberOfRowsInSection(TableView&, long s) override { return rows[static_cast<size_t>(s)]; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
    auto cell = t.dequeueReusableCellWithIdentifier("cell");
    if (!cell) {
      cell = TableViewCell::initWithStyle(TableViewCell::Style::Subtitle, "cell");
      ++made;
    }
    cell->textLabel()->setText(ip.toString());
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, long s) override {
    if (s == 1) return std::string("第二组");
    return std::nullopt;
  }
  std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
    if (ip.section == 0 && ip.row < static_cast<long>(heights.size())) return heights[static_cast<size_t>(ip.row)];
    return std::nullopt;
  }
  std::optional<double> heightForHeaderInSection(TableView&, long s) override {
    if (s == 0) return header;
    return std::nullopt;
  }
  std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
    log.push_back("willSelect " + ip.toString());
    return redirect ? redirect : std::optional<IndexPath>(ip);
  }
  void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("didSelect " + ip.toString()); }
  std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override {
    log.push_back("willDeselect " + ip.toString());
    return ip;
  }
  void didDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("didDeselect " + ip.toString()); }
};

class TableViewTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = Window::initWithFrame(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    table = TableView::initWithFrame(Rect(0, 0, 320, 200));
    source = std::make_shared<Source>();
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<TableView> table;
  std::shared_ptr<Source> source;
};

TEST_F(TableViewTest, ReloadDataRecomputesTheContentSize) {
  struct Case {
    const char* name;
    std::vector<long> rows;
    std::vector<double> heights;
    std::optional<double> header;
    double tableHeader;
    double height;
  };
  const Case cases[] = {
      // 5 rows of 44 and the titled second section's header of 22.
      {"defaults", {3, 2}, {}, std::nullopt, 0, 5 * 44 + 22},
      {"row heights from the delegate", {3, 2}, {10, 20, 30}, std::nullopt, 0, 60 + 2 * 44 + 22},
      {"header height from the delegate and a table header", {3, 2}, {}, 15.0, 50, 50 + 15 + 5 * 44 + 22},
      {"empty", {0}, {}, std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    source->rows = c.rows;
    source->heights = c.heights;
    source->header = c.header;
    table->setTableHeaderView(c.tableHeader > 0 ? View::initWithFrame(Rect(0, 0, 1, c.tableHeader)) : nullptr);
    std::vector<Size> seen;
    table->addObserver(this, "contentSize", [&](const KeyValueChange& ch) { seen.push_back(std::get<Size>(ch.newValue)); });
    table->reloadData();
    table->removeObserver(this, "contentSize");
    EXPECT_EQ(table->contentSize(), (Size{320, c.height}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Size{320, c.height}));
  }
}

TEST_F(TableViewTest, CellsForVisibleRowsAreReused) {
  source->rows = {20};
  table->reloadData();
  // 200 points show rows 0 to 4 (the fifth cut at 220).
  EXPECT_EQ(table->indexPathsForVisibleRows().size(), 5u);
  EXPECT_EQ(source->made, 5);
  ASSERT_TRUE(table->cellForRowAtIndexPath({0, 2}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame(), Rect(0, 88, 320, 44));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);
  table->scrollToRowAtIndexPath({0, 15}, TableView::ScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 15 * 44);
  ASSERT_TRUE(table->cellForRowAtIndexPath({0, 15}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 15})->textLabel()->text(), "{0, 15}");
  EXPECT_LE(source->made, 6);  // the rows that left gave their cells back
  // The last row cannot be brought to the top: the offset stops at the end.
  table->scrollToRowAtIndexPath({0, 19}, TableView::ScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 20 * 44 - 200);
}

TEST_F(TableViewTest, SelectionReachesTheDelegateInOrder) {
  table->reloadData();
  standin::TouchDriver driver(window);
  driver.tap(Point{100, 20});
  driver.tap(Point{100, 60});
  EXPECT_EQ(source->log, (std::vector<std::string>{"willSelect {0, 0}", "didSelect {0, 0}", "willSelect {0, 1}",
                                                   "willDeselect {0, 0}", "didDeselect {0, 0}", "didSelect {0, 1}"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
  table->deselectRowAtIndexPath({0, 1}, true);
  EXPECT_FALSE(table->indexPathForSelectedRow());
  // A drag over the rows scrolls instead of selecting.
  source->log.clear();
  source->rows = {20};
  table->reloadData();
  driver.drag(Point{100, 180}, Point{100, 60}, 0.1, 5);
  EXPECT_TRUE(source->log.empty());
  EXPECT_GT(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, TitledHeadersAndGroupedStyle) {
  table->reloadData();
  auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(1));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->textLabel()->text(), "第二组");
  EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 132, 320, 22));
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), Rect(0, 154, 320, 44));
  EXPECT_EQ(table->indexPathForRowAtPoint({10, 160}), (IndexPath{1, 0}));
  auto grouped = TableView::initWithFrame(Rect(0, 0, 320, 200), TableView::Style::Grouped);
  grouped->setDataSource(source);
  grouped->reloadData();
  EXPECT_EQ(grouped->numberOfSections(), 2);
  EXPECT_EQ(grouped->numberOfRowsInSection(0), 3);
  EXPECT_EQ(grouped->contentSize().height, 4 * 17.5 + 5 * 44);
}

}  // namespace
}  // namespace platform::ui
