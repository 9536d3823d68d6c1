/*
 * Keeps a mutex-guarded map from nib names to builders, from which loading takes a builder, runs
 * it and wakes the cell.
 */
#include "shell/cells/CellNibs.h"

#include <map>
#include <mutex>

namespace {
struct Nibs {
  std::mutex mutex;
  std::map<std::string, CellNibs::Builder> builders;
};
Nibs& nibs() {
  static Nibs* state = new Nibs();  // kept for the process
  return *state;
}
}  // namespace

void CellNibs::registerNib(const std::string& nibName, Builder builder) {
  // A rejected registration leaves an earlier builder of that name in place.
  if (nibName.empty() || !builder) return;
  std::lock_guard<std::mutex> lock(nibs().mutex);
  nibs().builders[nibName] = std::move(builder);
}

bool CellNibs::hasNib(const std::string& nibName) {
  std::lock_guard<std::mutex> lock(nibs().mutex);
  return nibs().builders.count(nibName) != 0;
}

std::shared_ptr<NibTableViewCell> CellNibs::loadNibNamed(const std::string& nibName) {
  Builder builder;
  {
    // The builder is copied under the lock and run after its release, because a builder that used
    // CellNibs itself would otherwise lock the mutex twice.
    std::lock_guard<std::mutex> lock(nibs().mutex);
    auto it = nibs().builders.find(nibName);
    if (it == nibs().builders.end()) return nullptr;
    builder = it->second;
  }
  auto cell = builder();
  if (cell) cell->awakeFromNib();
  return cell;
}
