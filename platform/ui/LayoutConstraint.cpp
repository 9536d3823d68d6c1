/*
 * Lays out views by solving their active constraints as linear equations. Activating a constraint
 * adds it to the nearest common ancestor of its items, and adding, removing or changing it marks
 * views for layout. The layout hook calls applyConstraints, which gathers constraints from the
 * whole tree, solves for the frames of views that gave up autoresizing, and writes back those
 * below the view being laid out. If equations contradict each other, no frame is touched. The
 * installed flag and the count of live constraints are shared by the whole process.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/View.h"

namespace platform::ui {

const char* toString(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::NotAnAttribute: return "notAnAttribute";
    case LayoutAttribute::Left: return "left";
    case LayoutAttribute::Right: return "right";
    case LayoutAttribute::Top: return "top";
    case LayoutAttribute::Bottom: return "bottom";
    case LayoutAttribute::Leading: return "leading";
    case LayoutAttribute::Trailing: return "trailing";
    case LayoutAttribute::Width: return "width";
    case LayoutAttribute::Height: return "height";
    case LayoutAttribute::CenterX: return "centerX";
    case LayoutAttribute::CenterY: return "centerY";
  }
  return "?";
}

namespace {

// True while the layout hook counts as set; the callback registered with ProcessServices clears
// it, after which the next constraint made or added sets the hook again.
bool installed = false;
// Constraints alive in the process: without any, layout passes skip the solver.
std::atomic<long> liveConstraints{0};

void ensureInstalled() {
  static bool registered = [] {
    ProcessServices::add([] { installed = false; });
    return true;
  }();
  (void)registered;
  if (installed) return;
  installed = true;
  View::setLayoutHook([](View& v) { LayoutConstraint::applyConstraints(v); });
}

bool isSize(LayoutAttribute a) { return a == LayoutAttribute::Width || a == LayoutAttribute::Height; }
bool isHorizontal(LayoutAttribute a) {
  return a == LayoutAttribute::Left || a == LayoutAttribute::Right || a == LayoutAttribute::Leading ||
         a == LayoutAttribute::Trailing || a == LayoutAttribute::CenterX || a == LayoutAttribute::Width;
}
bool isDirectional(LayoutAttribute a) { return a == LayoutAttribute::Leading || a == LayoutAttribute::Trailing; }
bool isAbsolute(LayoutAttribute a) { return a == LayoutAttribute::Left || a == LayoutAttribute::Right; }

// Returns the reason a pairing is refused, or null when it is accepted. The order matters: once
// the checks for a missing second item are past, the rest can compare a1 with a2. A fixed width
// needs no second item, while a left edge does.
const char* invalidPairing(const std::shared_ptr<View>& v1, LayoutAttribute a1, const std::shared_ptr<View>& v2,
                           LayoutAttribute a2) {
  if (!v1 || a1 == LayoutAttribute::NotAnAttribute) return "a constraint needs a first item and attribute";
  if (!v2 && a2 != LayoutAttribute::NotAnAttribute) return "a second attribute needs a second item";
  if (v2 && a2 == LayoutAttribute::NotAnAttribute) return "a second item needs a second attribute";
  if (!v2 && !isSize(a1)) return "a location cannot be set equal to a constant";
  if (!v2) return nullptr;
  if (isSize(a1) != isSize(a2)) return "a location cannot be related to a size";
  // Sizes are exempt from the axis test, so a width may be tied to a height, as for a fixed aspect
  // ratio.
  if (!isSize(a1) && isHorizontal(a1) != isHorizontal(a2)) return "locations of different axes cannot be related";
  if ((isDirectional(a1) && isAbsolute(a2)) || (isAbsolute(a1) && isDirectional(a2)))
    return "left and right cannot be related to leading and trailing";
  return nullptr;
}

std::shared_ptr<View> sharedView(View* v) {
  if (!v) return nullptr;
  return std::static_pointer_cast<View>(v->weak_from_this().lock());
}

// The nearest view that is an ancestor of both (or either itself).
View* commonAncestor(View* a, View* b) {
  if (!b) return a;
  // Lists a and its ancestors, then climbs from b; the first view found in the list is the
  // nearest. Views in separate trees give null.
  std::vector<View*> chain;
  for (View* v = a; v; v = v->superview().get()) chain.push_back(v);
  for (View* v = b; v; v = v->superview().get())
    if (std::find(chain.begin(), chain.end(), v) != chain.end()) return v;
  return nullptr;
}

// ---- the solver ----

struct Linear {
  std::map<int, double> terms;  // variable -> coefficient
  double constant = 0;
  void add(const Linear& o, double k) {
    for (auto& [v, c] : o.terms) terms[v] += c * k;
    constant += o.constant * k;
  }
};

Linear constantOf(double c) {
  Linear l;
  l.constant = c;
  return l;
}
Linear variable(int index) {
  Linear l;
  l.terms[index] = 1;
  return l;
}

// The frame before the transform, in the superview's coordinates.
Rect untransformedFrame(const View& v) {
  // center marks where the anchor point lies, so the origin is found by stepping back: centre 50,
  // anchor 0.5 and width 40 give x 30.
  Rect b = v.bounds();
  Point c = v.center();
  Point a = v.layer().anchorPoint();
  return Rect(c.x - a.x * b.width(), c.y - a.y * b.height(), b.width(), b.height());
}

// Numbers the unknown frames and turns attributes into linear expressions. A view in index
// contributes variables; one that is not contributes its present frame as constants. current holds
// four starting values for each unknown, in the same order.
struct System {
  std::vector<View*> unknowns;  // four variables each: x, y, width, height
  std::map<const View*, int> index;
  std::vector<double> current;

  int base(const View* v) const {
    auto it = index.find(v);
    return it == index.end() ? -1 : it->second;
  }
  Linear frameX(View* v) const {
    int b = base(v);
    return b >= 0 ? variable(b) : constantOf(untransformedFrame(*v).x());
  }
  Linear frameY(View* v) const {
    int b = base(v);
    return b >= 0 ? variable(b + 1) : constantOf(untransformedFrame(*v).y());
  }
  Linear width(View* v) const {
    int b = base(v);
    return b >= 0 ? variable(b + 2) : constantOf(v->bounds().width());
  }
  Linear height(View* v) const {
    int b = base(v);
    return b >= 0 ? variable(b + 3) : constantOf(v->bounds().height());
  }

  // An attribute of `v` in the coordinates of its ancestor `space`.
  Linear attribute(View* v, LayoutAttribute a, View* space) const {
    bool horizontal = isHorizontal(a);
    Linear origin;
    if (v == space) {
      // Inside its own coordinate space a view starts at its bounds origin, not at its frame.
      origin = constantOf(horizontal ? v->bounds().x() : v->bounds().y());
    } else {
      origin = horizontal ? frameX(v) : frameY(v);
      // Climbs to space, adding each superview's frame origin and taking off its bounds origin,
      // which shifts its content. With v at 10 in a superview at 100 whose bounds start at 20, the
      // origin is 90.
      for (View* s = v->superview().get(); s && s != space; s = s->superview().get()) {
        origin.add(horizontal ? frameX(s) : frameY(s), 1);
        origin.constant -= horizontal ? s->bounds().x() : s->bounds().y();
      }
    }
    Linear extent = horizontal ? width(v) : height(v);
    Linear out;
    switch (a) {
      case LayoutAttribute::Left:
      case LayoutAttribute::Leading:
      case LayoutAttribute::Top: return origin;
      case LayoutAttribute::Right:
      case LayoutAttribute::Trailing:
      case LayoutAttribute::Bottom:
        out = origin;
        out.add(extent, 1);
        return out;
      case LayoutAttribute::CenterX:
      case LayoutAttribute::CenterY:
        out = origin;
        out.add(extent, 0.5);
        return out;
      case LayoutAttribute::Width:
      case LayoutAttribute::Height: return extent;
      case LayoutAttribute::NotAnAttribute: break;
    }
    return constantOf(0);
  }
};

enum class SolveResult { Solved, Conflict };

// Solves A x = b; what the rows leave open keeps its value in `x`.
SolveResult solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x) {
  const size_t rows = a.size();
  const size_t cols = x.size();
  const double eps = 1e-9, tolerance = 1e-6;
  std::vector<size_t> pivots;
  size_t row = 0;
  // Gauss-Jordan elimination with the largest entry of the column as pivot. A column without a
  // usable pivot is passed over and its variable stays free.
  for (size_t col = 0; col < cols && row < rows; ++col) {
    size_t best = row;
    for (size_t r = row + 1; r < rows; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[best][col])) best = r;
    if (std::fabs(a[best][col]) < eps) continue;
    std::swap(a[best], a[row]);
    std::swap(b[best], b[row]);
    double p = a[row][col];
    for (auto& v : a[row]) v /= p;
    b[row] /= p;
    // Clears the column above the pivot as well as below, so a finished row links one pivot to
    // free variables only.
    for (size_t r = 0; r < rows; ++r) {
      if (r == row || a[r][col] == 0) continue;
      double k = a[r][col];
      for (size_t c = 0; c < cols; ++c) a[r][c] -= k * a[row][c];
      b[r] -= k * b[row];
    }
    pivots.push_back(col);
    ++row;
  }
  // These rows have no coefficients left. Width 100 and width 120 for one view leave 0 = 20, a
  // conflict; stating width 100 twice leaves 0 = 0 and passes.
  for (size_t r = row; r < rows; ++r)
    if (std::fabs(b[r]) > tolerance) return SolveResult::Conflict;
  std::vector<bool> isPivot(cols, false);
  for (size_t c : pivots) isPivot[c] = true;
  // Free variables keep the value passed in and pivots follow from them: for x + width = 300 with
  // width free at 80, x becomes 220.
  for (size_t i = 0; i < pivots.size(); ++i) {
    double v = b[i];
    for (size_t c = 0; c < cols; ++c)
      if (!isPivot[c]) v -= a[i][c] * x[c];
    x[pivots[i]] = v;
  }
  return SolveResult::Solved;
}

void collectTree(View* root, std::vector<View*>& out) {
  out.push_back(root);
  for (auto& s : root->subviews()) collectTree(s.get(), out);
}

}  // namespace

// ---- the constraint ----

LayoutConstraint::LayoutConstraint(const std::shared_ptr<View>& view1, LayoutAttribute attr1, LayoutRelation relation,
                                   const std::shared_ptr<View>& view2, LayoutAttribute attr2, double multiplier,
                                   double constant)
    : first_(view1),
      firstAttribute_(attr1),
      relation_(relation),
      second_(view2),
      secondAttribute_(view2 ? attr2 : LayoutAttribute::NotAnAttribute),
      multiplier_(multiplier),
      constant_(constant) {
  ensureInstalled();
  ++liveConstraints;
}

LayoutConstraint::~LayoutConstraint() { --liveConstraints; }

std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithItem(const std::shared_ptr<View>& view1,
                                                                       LayoutAttribute attr1, LayoutRelation relation,
                                                                       const std::shared_ptr<View>& view2,
                                                                       LayoutAttribute attr2, double multiplier,
                                                                       double constant) {
  if (const char* why = invalidPairing(view1, attr1, view2, attr2)) {
    APP_LOG("ui", std::string("invalid constraint: ") + why + " (" + toString(attr1) + ", " + toString(attr2) + ")");
    return nullptr;
  }
  // Shared ownership is needed because setActive calls shared_from_this.
  return std::make_shared<LayoutConstraint>(view1, attr1, relation, view2, attr2, multiplier, constant);
}

void LayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->setActive(true);
}

void LayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->setActive(false);
}

void LayoutConstraint::markItemsForLayout() const {
  for (auto& item : {firstItem(), secondItem()}) {
    if (!item) continue;
    // A pass places views below the one it runs for and not that view itself, so the superview is
    // the one to mark.
    if (auto s = item->superview()) s->setNeedsLayout();
    else item->setNeedsLayout();
  }
}

void LayoutConstraint::setConstant(double constant) {
  if (constant_ == constant) return;
  constant_ = constant;
  if (active_) markItemsForLayout();
}

void LayoutConstraint::setPriority(float priority) {
  if (priority_ == priority) return;
  priority_ = priority;
  if (active_) markItemsForLayout();
}

void LayoutConstraint::setActive(bool active) {
  if (active == active_) return;
  if (!active) {
    if (auto h = holder()) h->removeConstraint(shared_from_this());
    active_ = false;
    return;
  }
  auto first = firstItem();
  auto second = secondItem();
  View* ancestor = first ? commonAncestor(first.get(), second.get()) : nullptr;
  auto holder = sharedView(ancestor);
  if (!holder) {
    APP_LOG_WARNING("ui", "can't activate a constraint whose items have no common ancestor: " + describe());
    return;
  }
  // addConstraint sets active_, so a failed search above leaves the constraint inactive.
  holder->addConstraint(shared_from_this());
}

// Inequalities and constraints below required priority can be active and held by a view, yet they
// add no equation.
bool LayoutConstraint::isSolved() const {
  return active_ && relation_ == LayoutRelation::Equal && priority_ >= layout_priority::kRequired;
}

// Produces text like "a.width == 2 * b.height + 10" for the log, with "<gone>" for an item that no
// longer exists.
std::string LayoutConstraint::describe() const {
  auto first = firstItem();
  auto second = secondItem();
  char num[64];
  std::string out = (first ? first->describe() : std::string("<gone>")) + "." + toString(firstAttribute_);
  out += relation_ == LayoutRelation::Equal ? " == " : relation_ == LayoutRelation::LessThanOrEqual ? " <= " : " >= ";
  if (secondAttribute_ != LayoutAttribute::NotAnAttribute) {
    std::snprintf(num, sizeof num, "%g * ", multiplier_);
    out += num + (second ? second->describe() : std::string("<gone>")) + "." + toString(secondAttribute_) + " + ";
  }
  std::snprintf(num, sizeof num, "%g", constant_);
  return out + num;
}

void LayoutConstraint::applyConstraints(View& view) {
  if (liveConstraints.load() == 0) return;
  // Starts from the root because a constraint held further up may bind views inside this one.
  View* root = &view;
  while (auto s = root->superview()) root = s.get();
  std::vector<View*> tree;
  collectTree(root, tree);

  std::vector<std::shared_ptr<LayoutConstraint>> solved;
  bool touchesView = false;
  for (View* v : tree)
    for (auto& c : v->constraints()) {
      if (!c->isSolved()) continue;
      auto first = c->firstItem();
      if (!first) continue;
      solved.push_back(c);
      // The solver is worth running just when a constraint names a view strictly below this one
      // that has given up autoresizing; otherwise there is nothing to write.
      for (auto& item : {first, c->secondItem()})
        if (item && item.get() != &view && item->isDescendantOfView(&view) && !item->translatesAutoresizingMaskIntoConstraints())
          touchesView = true;
    }
  if (!touchesView) return;

  System sys;
  // Skips null, views that still follow their autoresizing mask and views already numbered. The
  // index is taken before the push, so the first view gets variables 0 to 3 and the second 4 to 7.
  auto addUnknown = [&sys](View* v) {
    if (!v || v->translatesAutoresizingMaskIntoConstraints() || sys.index.count(v)) return;
    sys.index[v] = static_cast<int>(sys.unknowns.size() * 4);
    sys.unknowns.push_back(v);
    Rect f = untransformedFrame(*v);
    sys.current.insert(sys.current.end(), {f.x(), f.y(), f.width(), f.height()});
  };
  // The numbering must be complete before the rows are built: their length is fixed by current,
  // and attribute() would treat a view not yet numbered as a constant.
  for (auto& c : solved) {
    addUnknown(c->firstItem().get());
    addUnknown(c->secondItem().get());
  }

  std::vector<std::vector<double>> rows;
  std::vector<double> rhs;
  for (auto& c : solved) {
    auto first = c->firstItem();
    auto second = c->secondItem();
    if (c->secondAttribute() != LayoutAttribute::NotAnAttribute && !second) continue;  // its second item went away
    View* space = commonAncestor(first.get(), second.get());
    if (!space) {
      APP_LOG("ui", "skipping a constraint whose items have no common ancestor: " + c->describe());
      continue;
    }
    Linear eq = sys.attribute(first.get(), c->firstAttribute(), space);
    // The second item moves to the left side with its sign turned, and constants move to the
    // right. For a left edge 20 from that of a fixed superview whose bounds start at 0, the row is
    // 1 at the view's x and the right side is 20.
    if (second) eq.add(sys.attribute(second.get(), c->secondAttribute(), space), -c->multiplier());
    std::vector<double> row(sys.current.size(), 0.0);
    for (auto& [var, k] : eq.terms) row[static_cast<size_t>(var)] += k;
    rows.push_back(std::move(row));
    rhs.push_back(c->constant() - eq.constant);
  }

  std::vector<double> x = sys.current;
  if (solve(rows, rhs, x) == SolveResult::Conflict) {
    std::string list;
    for (auto& c : solved) list += "\n  " + c->describe();
    APP_LOG("ui", "unable to satisfy the constraints; frames left as they were:" + list);
    return;
  }

  for (View* v : tree) {
    int b = sys.base(v);
    if (b < 0 || v == &view || !v->isDescendantOfView(&view)) continue;
    size_t i = static_cast<size_t>(b);
    double w = x[i + 2], h = x[i + 3];
    if (w < 0 || h < 0) {
      APP_LOG("ui", "constraints give a negative size to " + v->describe() + "; using 0");
      w = std::max(0.0, w);
      h = std::max(0.0, h);
    }
    Rect now = untransformedFrame(*v);
    Rect want(x[i], x[i + 1], w, h);
    if (nearlyEqual(now, want)) continue;
    auto keep = sharedView(v);
    Rect bounds = v->bounds();
    // Size goes into bounds with its origin kept, and position into center, reversing
    // untransformedFrame: x 30, width 40 and anchor 0.5 give a centre of 50. Neither step involves
    // the transform.
    if (!nearlyEqual(bounds.size, want.size)) v->setBounds(Rect(bounds.origin, want.size));
    Point anchor = v->layer().anchorPoint();
    v->setCenter({want.x() + anchor.x * want.width(), want.y() + anchor.y * want.height()});
  }
}

// ---- the views holding constraints ----

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (!constraint) return;
  ensureInstalled();
  auto current = constraint->holder();
  // A constraint sits in one view's list at a time. Leaving the old holder comes first because
  // removeConstraint clears holder_ and active_, which are set again below.
  if (current && current.get() != this) current->removeConstraint(constraint);
  if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
    constraints_.push_back(constraint);
  constraint->holder_ = std::static_pointer_cast<View>(weak_from_this().lock());
  constraint->active_ = true;
  setNeedsLayout();
  constraint->markItemsForLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
  if (it == constraints_.end()) return;
  // The argument may refer to the very element being erased, so a copy keeps the constraint alive
  // for the lines after it.
  auto keep = constraint;
  constraints_.erase(it);
  keep->holder_.reset();
  keep->active_ = false;
  setNeedsLayout();
  keep->markItemsForLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) removeConstraint(c);
}

}  // namespace platform::ui
