#pragma once
// The layout metrics of the SDK's panel (plug-in tiles, app center and
// download buttons, message list, user center), computed once on first use
// from the device model and the main screen: each is a design size for a
// screen 414 points wide times a scale factor chosen for the device. A later
// rotation or zoom change does not update them. Read on any thread.
#include <memory>
#include <string>

class VmrScreenAdaptation {
 public:
  static std::shared_ptr<VmrScreenAdaptation> sharedVmrScreenAdaptation();

  // The hardware machine name ("iPhone8,1").
  static std::string getDeviceName();
  // NO only for a screen 320 points wide that is not taller than 735 points.
  static bool isScreenNomol();
  // A Plus model ("iPhone7,1", "iPhone8,2") at the zoomed display (375 wide, not taller than 735).
  static bool is6PlusZoomOutModel();

  // The panel width: the main screen's width in points, or 414 when the
  // screen is wider than 735 points. The one rule for every page of the panel
  // (left screen, tile page, breathe bar, banner, guides), the plug-in
  // center's layouts and app centre, the host view's default frame and the
  // web container's overlays; read at each call, so it follows rotation.
  static double panelWidth();

  // ---- scale factors
  float adaptRatio() const { return static_cast<float>(adaptRatio_); }
  float appViewAdapte() const { return static_cast<float>(appViewAdapte_); }
  float userCenterGapAdapte() const { return static_cast<float>(userCenterGapAdapte_); }
  float downloadAdaptRatio() const { return static_cast<float>(downloadAdaptRatio_); }
  int downloadCenterNumPerLine() const { return downloadCenterNumPerLine_; }

  // Plug-in tiles: adaptRatio times the design size.
  float pluginLength() const { return pluginLength_; }
  float pluginGap() const { return pluginGap_; }
  float pluginTitleUpInset() const { return pluginTitleUpInset_; }
  float pluginTitleLeftInset() const { return pluginTitleLeftInset_; }
  float pluginTitleGap() const { return pluginTitleGap_; }
  float pluginTitleFont() const { return pluginTitleFont_; }
  float pluginSubTitleFont() const { return pluginSubTitleFont_; }
  float pluginLogoWidth() const { return pluginLogoWidth_; }
  float pluginLogoNormalEdge() const { return pluginLogoNormalEdge_; }
  float pluginLogoRoundedCornerEdge() const { return pluginLogoRoundedCornerEdge_; }
  // App center: downloadAdaptRatio * appViewAdapte times the design size.
  float downloadCenterFullLength() const { return downloadCenterFullLength_; }
  float downloadCenterHalfLength() const { return downloadCenterHalfLength_; }
  float downloadCenterWidth() const { return downloadCenterWidth_; }
  float downloadCenterGap() const { return downloadCenterGap_; }
  float downloadCenterCoverExtentHeight() const { return downloadCenterCoverExtentHeight_; }
  float downloadCenterLabelGap() const { return downloadCenterLabelGap_; }
  float downloadCenterUpPad() const { return downloadCenterUpPad_; }
  float downloadCenterInterPad() const { return downloadCenterInterPad_; }
  float downloadCenterLogoPad() const { return downloadCenterLogoPad_; }
  float downloadCenterLogoSide() const { return downloadCenterLogoSide_; }
  float downloadCenterBigFont() const { return downloadCenterBigFont_; }
  float downloadCenterSmallFont() const { return downloadCenterSmallFont_; }
  float downloadCenterPrepareUpOrDownGap() const { return downloadCenterPrepareUpOrDownGap_; }
  // App center to user center: adaptRatio * appViewAdapte times the design size.
  float downloadCenterUserCenterGap() const { return downloadCenterUserCenterGap_; }
  // Download button: downloadAdaptRatio * appViewAdapte times the design size.
  float downloadButtonTitleFontSize() const { return downloadButtonTitleFontSize_; }
  float downloadButtonSizeFontSize() const { return downloadButtonSizeFontSize_; }
  float downloadButtonButtonSize() const { return downloadButtonButtonSize_; }
  float downloadButtonTitleTopGap() const { return downloadButtonTitleTopGap_; }
  float downloadButtonLabelGap() const { return downloadButtonLabelGap_; }
  // Message list: adaptRatio times the design size.
  float messageListGap() const { return messageListGap_; }
  float messageListUserCenterGap() const { return messageListUserCenterGap_; }
  float messageListBtnWidth() const { return messageListBtnWidth_; }
  float messageListBtnHeight() const { return messageListBtnHeight_; }
  float messageListBtnTopEdge() const { return messageListBtnTopEdge_; }
  float messageListSwitchBtnHeight() const { return messageListSwitchBtnHeight_; }
  float messageListTableListGap() const { return messageListTableListGap_; }
  float messageListTableListTopGap() const { return messageListTableListTopGap_; }
  float messageListTableListBottomGap() const { return messageListTableListBottomGap_; }
  float messageListDefaultMaxHeight() const { return messageListDefaultMaxHeight_; }
  float messageListCellLabelGap() const { return messageListCellLabelGap_; }
  float messageListCellTopGap() const { return messageListCellTopGap_; }
  float messageListCellFontSize() const { return messageListCellFontSize_; }
  float messageListLockedBarHeight() const { return messageListLockedBarHeight_; }
  float messageListLockedBarFontSize() const { return messageListLockedBarFontSize_; }
  float messageListLockedBarIconWidth() const { return messageListLockedBarIconWidth_; }
  float messageListLockedBarIconHeight() const { return messageListLockedBarIconHeight_; }
  float messageListLockedBarIconLabelGap() const { return messageListLockedBarIconLabelGap_; }
  // Message list: userCenterGapAdapte times the design size.
  float messageListLockedBarLeftGap() const { return messageListLockedBarLeftGap_; }
  // User center: adaptRatio times the design size.
  float userCenterUnloginHeadViewSize() const { return userCenterUnloginHeadViewSize_; }
  float userCenterUnloginTextFontSize() const { return userCenterUnloginTextFontSize_; }
  float userCenterLoginTextViewMaxWidth() const { return userCenterLoginTextViewMaxWidth_; }
  float userCenterUnloginViewWidth() const { return userCenterUnloginViewWidth_; }
  float userCenterUserInfoViewWidth() const { return userCenterUserInfoViewWidth_; }
  float userCenterUserInfoHeaderViewSize() const { return userCenterUserInfoHeaderViewSize_; }
  float userCenterUserInfoNameFont() const { return userCenterUserInfoNameFont_; }
  float userCenterUserInfoNameViewWidth() const { return userCenterUserInfoNameViewWidth_; }
  float userCenterUserInfoNameStrWidthLimit() const { return userCenterUserInfoNameStrWidthLimit_; }
  // User center: userCenterGapAdapte times the design size.
  float userCenterUnloginHeadViewTextGap() const { return userCenterUnloginHeadViewTextGap_; }
  float userCenterTwoEntryLeftOffsetX() const { return userCenterTwoEntryLeftOffsetX_; }
  float userCenterThreeEntryLeftOffsetX() const { return userCenterThreeEntryLeftOffsetX_; }
  float userCenterOneEntryRightOffsetX() const { return userCenterOneEntryRightOffsetX_; }
  float userCenterLastPluginRightOffsetX() const { return userCenterLastPluginRightOffsetX_; }
  float userCenterThreeEntryLastPluginRightOffsetX() const { return userCenterThreeEntryLastPluginRightOffsetX_; }
  float userCenterEntryGap() const { return userCenterEntryGap_; }
  float userCenterThreeEntryGap() const { return userCenterThreeEntryGap_; }
  float userCenterTwoEntryUserInfoViewLeftOffsetX() const { return userCenterTwoEntryUserInfoViewLeftOffsetX_; }
  float userCenterThreeEntryUserInfoViewLeftOffsetX() const { return userCenterThreeEntryUserInfoViewLeftOffsetX_; }
  float userCenterSingleUserInfoViewLeftOffsetX() const { return userCenterSingleUserInfoViewLeftOffsetX_; }
  float userCenterUserInfoHeadNameGap() const { return userCenterUserInfoHeadNameGap_; }
  // User center, fixed: 1 times the design size.
  float userCenterPluginEntryViewWidth() const { return userCenterPluginEntryViewWidth_; }
  float userCenterPluginHeight() const { return userCenterPluginHeight_; }
  float userCenterPluginImageViewWidth() const { return userCenterPluginImageViewWidth_; }
  float userCenterPluginImageViewHeight() const { return userCenterPluginImageViewHeight_; }
  float userCenterPluginImageTextGap() const { return userCenterPluginImageTextGap_; }
  float userCenterPluginTextFontSize() const { return userCenterPluginTextFontSize_; }
  // 380 on screens taller than 735 points, else the screen width times 380/414.
  float userCenterWidth() const { return userCenterWidth_; }

  VmrScreenAdaptation(const VmrScreenAdaptation&) = delete;
  VmrScreenAdaptation& operator=(const VmrScreenAdaptation&) = delete;

 private:
  VmrScreenAdaptation();
  void setFactors();
  void setMetrics();

  double adaptRatio_ = 1;
  double appViewAdapte_ = 1;
  double userCenterGapAdapte_ = 1;
  double downloadAdaptRatio_ = 1;
  int downloadCenterNumPerLine_ = 3;
  float pluginLength_ = 0;
  float pluginGap_ = 0;
  float pluginTitleUpInset_ = 0;
  float pluginTitleLeftInset_ = 0;
  float pluginTitleGap_ = 0;
  float pluginTitleFont_ = 0;
  float pluginSubTitleFont_ = 0;
  float pluginLogoWidth_ = 0;
  float pluginLogoNormalEdge_ = 0;
  float pluginLogoRoundedCornerEdge_ = 0;
  float downloadCenterFullLength_ = 0;
  float downloadCenterHalfLength_ = 0;
  float downloadCenterWidth_ = 0;
  float downloadCenterGap_ = 0;
  float downloadCenterCoverExtentHeight_ = 0;
  float downloadCenterLabelGap_ = 0;
  float downloadCenterUpPad_ = 0;
  float downloadCenterInterPad_ = 0;
  float downloadCenterLogoPad_ = 0;
  float downloadCenterLogoSide_ = 0;
  float downloadCenterBigFont_ = 0;
  float downloadCenterSmallFont_ = 0;
  float downloadCenterPrepareUpOrDownGap_ = 0;
  float downloadCenterUserCenterGap_ = 0;
  float downloadButtonTitleFontSize_ = 0;
  float downloadButtonSizeFontSize_ = 0;
  float downloadButtonButtonSize_ = 0;
  float downloadButtonTitleTopGap_ = 0;
  float downloadButtonLabelGap_ = 0;
  float messageListGap_ = 0;
  float messageListUserCenterGap_ = 0;
  float messageListBtnWidth_ = 0;
  float messageListBtnHeight_ = 0;
  float messageListBtnTopEdge_ = 0;
  float messageListSwitchBtnHeight_ = 0;
  float messageListTableListGap_ = 0;
  float messageListTableListTopGap_ = 0;
  float messageListTableListBottomGap_ = 0;
  float messageListDefaultMaxHeight_ = 0;
  float messageListCellLabelGap_ = 0;
  float messageListCellTopGap_ = 0;
  float messageListCellFontSize_ = 0;
  float messageListLockedBarHeight_ = 0;
  float messageListLockedBarFontSize_ = 0;
  float messageListLockedBarIconWidth_ = 0;
  float messageListLockedBarIconHeight_ = 0;
  float messageListLockedBarIconLabelGap_ = 0;
  float messageListLockedBarLeftGap_ = 0;
  float userCenterUnloginHeadViewSize_ = 0;
  float userCenterUnloginTextFontSize_ = 0;
  float userCenterLoginTextViewMaxWidth_ = 0;
  float userCenterUnloginViewWidth_ = 0;
  float userCenterUserInfoViewWidth_ = 0;
  float userCenterUserInfoHeaderViewSize_ = 0;
  float userCenterUserInfoNameFont_ = 0;
  float userCenterUserInfoNameViewWidth_ = 0;
  float userCenterUserInfoNameStrWidthLimit_ = 0;
  float userCenterUnloginHeadViewTextGap_ = 0;
  float userCenterTwoEntryLeftOffsetX_ = 0;
  float userCenterThreeEntryLeftOffsetX_ = 0;
  float userCenterOneEntryRightOffsetX_ = 0;
  float userCenterLastPluginRightOffsetX_ = 0;
  float userCenterThreeEntryLastPluginRightOffsetX_ = 0;
  float userCenterEntryGap_ = 0;
  float userCenterThreeEntryGap_ = 0;
  float userCenterTwoEntryUserInfoViewLeftOffsetX_ = 0;
  float userCenterThreeEntryUserInfoViewLeftOffsetX_ = 0;
  float userCenterSingleUserInfoViewLeftOffsetX_ = 0;
  float userCenterUserInfoHeadNameGap_ = 0;
  float userCenterPluginEntryViewWidth_ = 0;
  float userCenterPluginHeight_ = 0;
  float userCenterPluginImageViewWidth_ = 0;
  float userCenterPluginImageViewHeight_ = 0;
  float userCenterPluginImageTextGap_ = 0;
  float userCenterPluginTextFontSize_ = 0;
  float userCenterWidth_ = 0;
};
