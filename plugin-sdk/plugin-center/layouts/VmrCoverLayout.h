#pragma once
// What the cover flow and the two parts of the cover wall share: the tile
// metrics, the holder of one tile (tag, anchor, perspective), the
// message-centre fold of a row of holders, and the exposure report and
// new-tile guide of the tiles in sight.
//
// Deviation: their page width is the panel width
// (VmrScreenAdaptation::panelWidth, by the screen's width), not 414 on every
// screen taller than 735 points: the layouts lie on the panel's tile page,
// and a 375 x 812 screen would otherwise fold and mask them 414 wide inside
// a 375-wide page.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class VmrPluginView;

class VmrCoverLayout {
 public:
  static constexpr double kPerspective = -0.01;

  static double gap();   // G
  static double side();  // L

  // The height of a wall part's mask: the host view's with a full-screen
  // mask, else the wall's (the part's superview's superview).
  static double maskHeight(const platform::ui::View& part);
  // Readies the tile (tag, view type, anchor (0, 0.5), no transform, x 0) and
  // puts it in a new clear holder at (x, y) with the same tag and the
  // perspective sublayer transform.
  static std::shared_ptr<platform::ui::View> holderFor(const std::shared_ptr<VmrPluginView>& tile, long tag,
                                                       unsigned viewType, double x, double y);
  // The fold of the holders (tag above 9999) of a part `width` wide: tiles
  // turned by (1 - width / page) quarter turns, holders L wide and closer;
  // at the full page width laid out again at their natural widths.
  static void foldHolders(const std::vector<std::shared_ptr<platform::ui::View>>& holders, double width,
                          const std::vector<double>& naturalWidths);
  // The tiles in sight at the scroll offset, reported as one exposure event
  // on `page` in the `model` layout ("line", "square"); nothing when none is.
  static void reportTilesInSight(double offset, const std::vector<std::shared_ptr<platform::ui::View>>& holders,
                                 const std::vector<std::shared_ptr<VmrPluginView>>& tiles, const std::string& page,
                                 const std::string& model);
  // The new-tile guide over the tiles in sight at the scroll offset, when the
  // guide's condition holds; the caller checks its own scrolling first.
  static void guideTilesInSight(double offset, const std::vector<std::shared_ptr<platform::ui::View>>& holders,
                                const std::vector<std::shared_ptr<VmrPluginView>>& tiles);
};
