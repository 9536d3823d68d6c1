#pragma once
// Layout constraints of the face check's views (multiplier and constant as
// given, equal relations).
#include <memory>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace face_constraints {

inline std::shared_ptr<platform::ui::LayoutConstraint> equal(const std::shared_ptr<platform::ui::View>& a,
                                                             platform::ui::LayoutAttribute aa,
                                                             const std::shared_ptr<platform::ui::View>& b,
                                                             platform::ui::LayoutAttribute ba, double multiplier = 1,
                                                             double constant = 0) {
  return platform::ui::LayoutConstraint::constraintWithItem(a, aa, platform::ui::LayoutRelation::Equal, b, ba, multiplier,
                                                            constant);
}

// Centre X, centre Y, width and height of `view` equal to those of `to`.
inline std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> fill(const std::shared_ptr<platform::ui::View>& view,
                                                                         const std::shared_ptr<platform::ui::View>& to) {
  using A = platform::ui::LayoutAttribute;
  return {equal(view, A::CenterX, to, A::CenterX), equal(view, A::CenterY, to, A::CenterY),
          equal(view, A::Width, to, A::Width), equal(view, A::Height, to, A::Height)};
}

}  // namespace face_constraints
