#include <gtest/gtest.h>

#include "shell/download/DownloadViewCell.h"
#include "testing/support/PlatformTest.h"

namespace {

class DownloadViewCellTest : public platform::testing::PlatformTest {};

TEST_F(DownloadViewCellTest, NibBuildsTheFourOutletsAndKeepsTheOrdinarySelection) {
  auto cell = DownloadViewCell::loadFromNib();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), DownloadViewCell::kNibName);
  for (auto outlet : std::vector<std::shared_ptr<platform::ui::View>>{cell->pptImage(), cell->theTitleLabel(),
                                                                      cell->progressLabel(), cell->progressBar()}) {
    ASSERT_TRUE(outlet);
    EXPECT_EQ(outlet->superview(), cell->contentView());
  }
  cell->progressBar()->setProgress(0.5f);
  EXPECT_FLOAT_EQ(cell->progressBar()->progress(), 0.5f);
  cell->setSelected(true);
  EXPECT_TRUE(cell->isSelected());
}

}  // namespace
