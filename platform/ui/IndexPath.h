/*
 * Plain value types for naming rows by section and for keeping sorted, duplicate-free sets of
 * indexes.
 */
#pragma once
// Index paths (section and row) and sets of indexes.
#include <compare>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {

struct IndexPath {
  long section = 0;
  long row = 0;
  // The arguments come row first but the fields are section first, so indexPathForRow(3, 1) gives
  // {1, 3}.
  static IndexPath indexPathForRow(long row, long section) { return IndexPath{section, row}; }
  static IndexPath indexPathForItem(long item, long section) { return IndexPath{section, item}; }
  long item() const { return row; }
  // Compares in field order, section before row, so {0, 9} sorts before {1, 0}; swapping the
  // fields would change the sort order.
  auto operator<=>(const IndexPath&) const = default;
  std::string toString() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};

using IndexPaths = std::vector<IndexPath>;

class IndexSet {
 public:
  IndexSet() = default;
  IndexSet(std::initializer_list<long> values) : values_(values) {}
  static IndexSet indexSetWithIndex(long i) { return IndexSet{i}; }
  // Covers location up to but not including location + length: (5, 3) gives 5, 6, 7. A zero or
  // negative length gives an empty set.
  static IndexSet indexSetWithIndexesInRange(long location, long length) {
    IndexSet s;
    for (long i = 0; i < length; ++i) s.values_.insert(location + i);
    return s;
  }
  void addIndex(long i) { values_.insert(i); }
  void removeIndex(long i) { values_.erase(i); }
  bool containsIndex(long i) const { return values_.count(i) != 0; }
  size_t count() const { return values_.size(); }
  long firstIndex() const { return values_.empty() ? -1 : *values_.begin(); }
  long lastIndex() const { return values_.empty() ? -1 : *values_.rbegin(); }
  const std::set<long>& indexes() const { return values_; }
  bool operator==(const IndexSet&) const = default;

 private:
  std::set<long> values_;
};

}  // namespace platform::ui
