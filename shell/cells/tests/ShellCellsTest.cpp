#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/TableView.h"
#include "shell/cells/AddressListCustomCell.h"
#include "shell/cells/AllActivitiesCustomCellTableViewCell.h"
#include "shell/cells/CellNibs.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::ui::View;

class ShellCellsTest : public platform::testing::PlatformTest {};

struct NibCase {
  std::string nibName;
  std::function<std::shared_ptr<NibTableViewCell>()> load;
  // The outlets, in the cell's own accessors.
  std::function<std::vector<std::shared_ptr<View>>(NibTableViewCell&)> outlets;
};

std::vector<NibCase> nibCases() {
  return {
      {AllActivitiesCustomCellTableViewCell::kNibName, [] { return AllActivitiesCustomCellTableViewCell::loadFromNib(); },
       [](NibTableViewCell& c) {
         auto& cell = dynamic_cast<AllActivitiesCustomCellTableViewCell&>(c);
         return std::vector<std::shared_ptr<View>>{cell.ActivityImage(),   cell.activityTitle(),
                                                   cell.activityDescrition(), cell.activityJoinNum(),
                                                   cell.activityGetPrizeNum(), cell.customImage()};
       }},
      {AddressListCustomCell::kNibName, [] { return AddressListCustomCell::loadFromNib(); },
       [](NibTableViewCell& c) {
         auto& cell = dynamic_cast<AddressListCustomCell&>(c);
         return std::vector<std::shared_ptr<View>>{cell.selectImage(), cell.nameLabel(), cell.mobileLabel(),
                                                   cell.lifeAPPUserMark()};
       }},
  };
}

// Each nib gives its cell with every outlet in the content view, reusable
// under the nib's name, the outlets stretching or staying at the right edge
// as the row widens, and a selection that leaves the look alone.
TEST_F(ShellCellsTest, NibsBuildTheirCellsWithEveryOutlet) {
  for (const auto& c : nibCases()) {
    SCOPED_TRACE(c.nibName);
    auto cell = c.load();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), c.nibName);
    EXPECT_TRUE(CellNibs::hasNib(c.nibName));
    auto outlets = c.outlets(*cell);
    std::vector<platform::ui::Rect> before;
    for (const auto& outlet : outlets) {
      ASSERT_TRUE(outlet);
      EXPECT_EQ(outlet->superview(), cell->contentView());
      before.push_back(outlet->frame());
    }
    // Wider row: nothing moves left, and the last outlet keeps its right margin.
    cell->setFrame({0, 0, 375, cell->frame().height()});
    cell->layoutIfNeeded();
    for (std::size_t i = 0; i < outlets.size(); ++i) EXPECT_GE(outlets[i]->frame().x(), before[i].x());
    EXPECT_DOUBLE_EQ(outlets.back()->frame().maxX(), before.back().maxX() + 55);

    const auto background = cell->backgroundColor();
    cell->setSelected(true, true);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(cell->backgroundColor(), background);
    // Two loads are two cells.
    EXPECT_NE(c.load(), cell);
  }
}

TEST_F(ShellCellsTest, UnknownNibsAndOtherClassesLoadNothing) {
  EXPECT_FALSE(CellNibs::loadNibNamed("NoSuchNib"));
  AddressListCustomCell::loadFromNib();
  EXPECT_FALSE(CellNibs::load<AllActivitiesCustomCellTableViewCell>(AddressListCustomCell::kNibName));

  // A nib of a test's own: the builder runs, then awakeFromNib.
  static int awoken = 0;
  class Counting : public NibTableViewCell {
   public:
    Counting() : NibTableViewCell("CountingNib") {}
    void awakeFromNib() override { ++awoken; }
  };
  awoken = 0;
  CellNibs::registerNib("CountingNib", [] { return std::make_shared<Counting>(); });
  EXPECT_TRUE(CellNibs::load<Counting>("CountingNib"));
  EXPECT_EQ(awoken, 1);
}

}  // namespace
