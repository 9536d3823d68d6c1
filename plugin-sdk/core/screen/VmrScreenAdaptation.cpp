/*
 * Works out the layout sizes for the current device when the instance is constructed. The machine
 * identifier and screen bounds choose a set of factors, and each design size is multiplied by the
 * factor of its group and stored as a float. The factors must be set before the metrics, which
 * read them. The stored sizes do not follow later changes of the bounds, while panelWidth and the
 * two screen checks read the bounds afresh on each call.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Screen.h"

namespace {

// Products in double precision, kept as floats.
float metric(double factor, double designSize) { return static_cast<float>(factor * designSize); }

// These are the identifiers of the iPhone 6 Plus and 6s Plus. Other large models do not match and
// take the general factors.
bool isPlusModel(const std::string& machine) { return machine == "iPhone7,1" || machine == "iPhone8,2"; }
// These are the iPhone 6 and 6s.
bool isSixModel(const std::string& machine) { return machine == "iPhone7,2" || machine == "iPhone8,1"; }

}  // namespace

std::shared_ptr<VmrScreenAdaptation> VmrScreenAdaptation::sharedVmrScreenAdaptation() {
  static platform::ProcessInstance<VmrScreenAdaptation> instance;
  return instance.get([] { return std::shared_ptr<VmrScreenAdaptation>(new VmrScreenAdaptation()); });
}

// This is the hardware identifier, such as "iPhone8,1", which the model checks compare exactly.
std::string VmrScreenAdaptation::getDeviceName() { return platform::DeviceProfile::current().machine; }

// False only for a width of exactly 320 with a height of at most 735: 320 x 568 gives false, 375 x
// 667 and 414 x 736 give true.
bool VmrScreenAdaptation::isScreenNomol() {
  const auto bounds = platform::ui::Screen::mainScreen().bounds();
  return bounds.height() > 735 || bounds.width() != 320;
}

// A Plus model reporting the smaller 375-point screen, for example 375 x 667. At 414 x 736 both
// the height and the width rule it out.
bool VmrScreenAdaptation::is6PlusZoomOutModel() {
  const auto bounds = platform::ui::Screen::mainScreen().bounds();
  return isPlusModel(getDeviceName()) && bounds.height() <= 735 && bounds.width() == 375;
}

// Widths above 735 are replaced by 414, so 736 or 768 gives 414, while 375 and 667 stay as they
// are.
double VmrScreenAdaptation::panelWidth() {
  const double width = platform::ui::Screen::mainScreen().bounds().width();
  return width > 735 ? 414 : width;
}

VmrScreenAdaptation::VmrScreenAdaptation() {
  setFactors();
  setMetrics();
}

void VmrScreenAdaptation::setFactors() {
  const std::string machine = getDeviceName();
  const bool normal = isScreenNomol();
  // About 1.136, used by each case below that puts three apps on a line; the four-app case uses
  // 1.0.
  const double download = 25.0 / 22;
  // adaptRatio, appViewAdapte, userCenterGapAdapte, downloadAdaptRatio, apps per line
  auto set = [this](double adapt, double appView, double gap, double downloadRatio, int perLine) {
    adaptRatio_ = adapt;
    appViewAdapte_ = appView;
    userCenterGapAdapte_ = gap;
    downloadAdaptRatio_ = downloadRatio;
    downloadCenterNumPerLine_ = perLine;
  };
  // The order matters. A zoomed Plus at 375 points also passes isScreenNomol, so the first case
  // has to exclude it and the second catches it. The third is then left with a Plus at width 320,
  // and the fifth with a six model at that width. Machines of neither family end in the last case
  // whatever their screen, with 1.05 for sizes and 0.6 for user center gaps.
  if (isPlusModel(machine) && normal && !is6PlusZoomOutModel()) {
    set(1.0, 1.0, 1.0, 1.0, 4);
  } else if (is6PlusZoomOutModel()) {
    set(0.975, 1.0, 0.9, download, 3);
  } else if (isPlusModel(machine)) {
    set(320.0 / 414, 320.0 / 414, 0.7, download, 3);
  } else if (isSixModel(machine) && normal) {
    set(1.05, 1.0, 0.9, download, 3);
  } else if (isSixModel(machine)) {
    set(0.896, 320.0 / 375, 0.7, download, 3);
  } else {
    set(1.05, 1.0, 0.6, download, 3);
  }
}

// Tiles follow adaptRatio_ alone: the 80-point side becomes 84 at 1.05 and 78 at 0.975.
void VmrScreenAdaptation::setMetrics() {
  // Plug-in tiles
  pluginLength_ = metric(adaptRatio_, 80);
  // The ".0" in these fractions is needed: 4 / 3 in integers would give 1 instead of 1.33.
  pluginGap_ = metric(adaptRatio_, 4.0 / 3);
  pluginTitleUpInset_ = metric(adaptRatio_, 32.0 / 3);
  pluginTitleLeftInset_ = metric(adaptRatio_, 22.0 / 3);
  pluginTitleGap_ = metric(adaptRatio_, 20.0 / 3);
  pluginTitleFont_ = metric(adaptRatio_, 16);
  pluginSubTitleFont_ = metric(adaptRatio_, 26.0 / 3);
  pluginLogoWidth_ = metric(adaptRatio_, 16);
  pluginLogoNormalEdge_ = metric(adaptRatio_, 20.0 / 3);
  pluginLogoRoundedCornerEdge_ = metric(adaptRatio_, 32.0 / 3);
  // App center
  downloadCenterFullLength_ = metric(downloadAdaptRatio_ * appViewAdapte_, 310.0 / 3);
  downloadCenterHalfLength_ = metric(downloadAdaptRatio_ * appViewAdapte_, 226.0 / 3);
  // App center sizes use the product of two factors. A Plus at width 320 has 25/22 * 320/414,
  // about 0.878, so 80 becomes about 70.3; where appViewAdapte_ is 1.0 and three apps fit a line,
  // it becomes about 90.9.
  downloadCenterWidth_ = metric(downloadAdaptRatio_ * appViewAdapte_, 80);
  downloadCenterGap_ = metric(downloadAdaptRatio_ * appViewAdapte_, 4.0 / 3);
  downloadCenterCoverExtentHeight_ = metric(downloadAdaptRatio_ * appViewAdapte_, 15);
  downloadCenterLabelGap_ = metric(downloadAdaptRatio_ * appViewAdapte_, 6);
  downloadCenterUpPad_ = metric(downloadAdaptRatio_ * appViewAdapte_, 8);
  downloadCenterInterPad_ = metric(downloadAdaptRatio_ * appViewAdapte_, 4);
  downloadCenterLogoPad_ = metric(downloadAdaptRatio_ * appViewAdapte_, 6);
  downloadCenterLogoSide_ = metric(downloadAdaptRatio_ * appViewAdapte_, 20);
  downloadCenterBigFont_ = metric(downloadAdaptRatio_ * appViewAdapte_, 16);
  downloadCenterSmallFont_ = metric(downloadAdaptRatio_ * appViewAdapte_, 26.0 / 3);
  downloadCenterPrepareUpOrDownGap_ = metric(downloadAdaptRatio_ * appViewAdapte_, 29);
  // App center to user center
  downloadCenterUserCenterGap_ = metric(adaptRatio_ * appViewAdapte_, 10);
  // Download button
  downloadButtonTitleFontSize_ = metric(downloadAdaptRatio_ * appViewAdapte_, 32.0 / 3);
  downloadButtonSizeFontSize_ = metric(downloadAdaptRatio_ * appViewAdapte_, 22.0 / 3);
  // The button takes the same product as the app center tiles, so the two keep their proportions;
  // 42 becomes about 47.7 at 25/22.
  downloadButtonButtonSize_ = metric(downloadAdaptRatio_ * appViewAdapte_, 42);
  downloadButtonTitleTopGap_ = metric(downloadAdaptRatio_ * appViewAdapte_, 12);
  downloadButtonLabelGap_ = metric(downloadAdaptRatio_ * appViewAdapte_, 10.0 / 3);
  // Message list
  messageListGap_ = metric(adaptRatio_, 11.0 / 3);
  messageListUserCenterGap_ = metric(adaptRatio_, 8.0 / 3);
  messageListBtnWidth_ = metric(adaptRatio_, 26);
  messageListBtnHeight_ = metric(adaptRatio_, 9);
  messageListBtnTopEdge_ = metric(adaptRatio_, 10);
  messageListSwitchBtnHeight_ = metric(adaptRatio_, 30);
  messageListTableListGap_ = metric(adaptRatio_, 56.0 / 3);
  messageListTableListTopGap_ = metric(adaptRatio_, 19);
  messageListTableListBottomGap_ = metric(adaptRatio_, 19);
  // At the general factor of 1.05 this limit is 277.2.
  messageListDefaultMaxHeight_ = metric(adaptRatio_, 264);
  messageListCellLabelGap_ = metric(adaptRatio_, 6);
  messageListCellTopGap_ = metric(adaptRatio_, 50.0 / 3);
  messageListCellFontSize_ = metric(adaptRatio_, 14);
  // The bar's height, font and icon scale with adaptRatio_, but its left gap below uses the user
  // center gap factor, so it shrinks more on most devices.
  messageListLockedBarHeight_ = metric(adaptRatio_, 110.0 / 3);
  messageListLockedBarFontSize_ = metric(adaptRatio_, 38.0 / 3);
  messageListLockedBarIconWidth_ = metric(adaptRatio_, 46.0 / 3);
  messageListLockedBarIconHeight_ = metric(adaptRatio_, 18);
  messageListLockedBarIconLabelGap_ = metric(adaptRatio_, 68.0 / 3);
  // Message list
  messageListLockedBarLeftGap_ = metric(userCenterGapAdapte_, 266.0 / 3);
  // User center
  userCenterUnloginHeadViewSize_ = metric(adaptRatio_, 92.0 / 3);
  userCenterUnloginTextFontSize_ = metric(adaptRatio_, 44.0 / 3);
  // Sizes and fonts of the user center follow adaptRatio_; the offsets and gaps after them follow
  // userCenterGapAdapte_, so the two groups can be tuned apart.
  userCenterLoginTextViewMaxWidth_ = metric(adaptRatio_, 75);
  userCenterUnloginViewWidth_ = metric(adaptRatio_, 355.0 / 3);
  userCenterUserInfoViewWidth_ = metric(adaptRatio_, 410.0 / 3);
  userCenterUserInfoHeaderViewSize_ = metric(adaptRatio_, 140.0 / 3);
  userCenterUserInfoNameFont_ = metric(adaptRatio_, 44.0 / 3);
  userCenterUserInfoNameViewWidth_ = metric(adaptRatio_, 80);
  userCenterUserInfoNameStrWidthLimit_ = metric(adaptRatio_, 212.0 / 3);
  // User center
  userCenterUnloginHeadViewTextGap_ = metric(userCenterGapAdapte_, 38.0 / 3);
  userCenterTwoEntryLeftOffsetX_ = metric(userCenterGapAdapte_, 230.0 / 3);
  userCenterThreeEntryLeftOffsetX_ = metric(userCenterGapAdapte_, 154.0 / 3);
  userCenterOneEntryRightOffsetX_ = metric(userCenterGapAdapte_, 298.0 / 3);
  userCenterLastPluginRightOffsetX_ = metric(userCenterGapAdapte_, 160.0 / 3);
  userCenterThreeEntryLastPluginRightOffsetX_ = metric(userCenterGapAdapte_, 32);
  // With gap factors of 0.9, 0.7 and 0.6 this becomes 45, 35 and 30.
  userCenterEntryGap_ = metric(userCenterGapAdapte_, 50);
  userCenterThreeEntryGap_ = metric(userCenterGapAdapte_, 116.0 / 3);
  userCenterTwoEntryUserInfoViewLeftOffsetX_ = metric(userCenterGapAdapte_, 160.0 / 3);
  userCenterThreeEntryUserInfoViewLeftOffsetX_ = metric(userCenterGapAdapte_, 40);
  userCenterSingleUserInfoViewLeftOffsetX_ = metric(userCenterGapAdapte_, 236.0 / 3);
  userCenterUserInfoHeadNameGap_ = metric(userCenterGapAdapte_, 10);
  // User center, fixed
  userCenterPluginEntryViewWidth_ = metric(1, 70.0 / 3);
  // A factor of 1 keeps these entry sizes the same on each device; metric only turns them into
  // floats.
  userCenterPluginHeight_ = metric(1, 122.0 / 3);
  userCenterPluginImageViewWidth_ = metric(1, 70.0 / 3);
  userCenterPluginImageViewHeight_ = metric(1, 73.0 / 3);
  userCenterPluginImageTextGap_ = metric(1, 20.0 / 3);
  userCenterPluginTextFontSize_ = metric(1, 29.0 / 3);
  const auto bounds = platform::ui::Screen::mainScreen().bounds();
  // Taken from the bounds, not from the factors. A screen taller than 735 gets the full 380;
  // otherwise the width is scaled by 380/414, so 375 gives about 344.2 and 320 about 293.7.
  userCenterWidth_ = bounds.height() > 735 ? 380.0f : metric(bounds.width(), 380.0 / 414);
}
