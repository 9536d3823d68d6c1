#pragma once
// Layout constraints: equalities between attributes of views,
//   first.attribute = multiplier x second.attribute + constant,
// held by a view (View::addConstraint) and applied when that view's tree lays
// out (setNeedsLayout / layoutIfNeeded, before layoutSubviews).
//
// What is solved: active constraints of required priority (1000) with the
// equal relation. Inequalities and lower priorities are kept (and can be read
// back) but not solved. A view whose translatesAutoresizingMaskIntoConstraints
// is off takes its frame from the solution; every other view keeps its frame
// and serves as a fixed value. What the constraints leave open keeps its
// current value. Attributes are compared in the coordinates of the two items'
// nearest common ancestor (a view's own attributes in its bounds), so a
// multiplier on an edge scales the distance from that ancestor's origin.
// Frames set directly stay until the next layout pass that applies the
// constraints. A set that cannot be satisfied is logged and leaves every
// frame as it was.
//
// Frames are applied as bounds size and centre (the frame before the
// transform), as on the platform.
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;

enum class LayoutAttribute {
  NotAnAttribute = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  Leading = 5,
  Trailing = 6,
  Width = 7,
  Height = 8,
  CenterX = 9,
  CenterY = 10,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

namespace layout_priority {
inline constexpr float kRequired = 1000;
inline constexpr float kDefaultHigh = 750;
inline constexpr float kDefaultLow = 250;
inline constexpr float kFittingSizeLevel = 50;
}  // namespace layout_priority

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // Null (and logged) for a combination the platform refuses: no first item
  // or attribute; a second attribute without a second item or the reverse; a
  // location without a second item; a location against a size; locations of
  // different axes; left/right against leading/trailing.
  static std::shared_ptr<LayoutConstraint> constraintWithItem(const std::shared_ptr<View>& view1,
                                                              LayoutAttribute attr1, LayoutRelation relation,
                                                              const std::shared_ptr<View>& view2,
                                                              LayoutAttribute attr2, double multiplier,
                                                              double constant);
  // Activating adds each constraint to the nearest common ancestor of its items.
  static void activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  std::shared_ptr<View> firstItem() const { return first_.lock(); }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutRelation relation() const { return relation_; }
  std::shared_ptr<View> secondItem() const { return second_.lock(); }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  double multiplier() const { return multiplier_; }
  double constant() const { return constant_; }
  // Marks the items' superviews for layout.
  void setConstant(double constant);
  float priority() const { return priority_; }
  void setPriority(float priority);
  bool isActive() const { return active_; }
  // Without a common ancestor the constraint stays inactive (logged).
  void setActive(bool active);
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // The view holding the constraint, or null.
  std::shared_ptr<View> holder() const { return holder_.lock(); }

  // Solved by the layout pass: active, required and an equality.
  bool isSolved() const;
  // "<first>.<attr> == <m> * <second>.<attr> + <c>", for logs.
  std::string describe() const;

  LayoutConstraint(const std::shared_ptr<View>& view1, LayoutAttribute attr1, LayoutRelation relation,
                   const std::shared_ptr<View>& view2, LayoutAttribute attr2, double multiplier, double constant);
  ~LayoutConstraint();
  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;

  // Applies the constraints of `view`'s tree to the frames inside `view`
  // (its subviews and their descendants). The layout pass calls this.
  static void applyConstraints(View& view);
  // Marks for layout the views whose frames the constraint sets.
  void markItemsForLayout() const;

 private:
  friend class View;
  std::weak_ptr<View> first_;
  LayoutAttribute firstAttribute_;
  LayoutRelation relation_;
  std::weak_ptr<View> second_;
  LayoutAttribute secondAttribute_;
  double multiplier_;
  double constant_;
  float priority_ = layout_priority::kRequired;
  bool active_ = false;
  std::string identifier_;
  std::weak_ptr<View> holder_;
};

const char* toString(LayoutAttribute attribute);

}  // namespace platform::ui
