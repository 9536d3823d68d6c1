#pragma once
// Cells "loaded from a nib". The platform here has no interface-builder
// files: each nib is a builder function registered under the nib's name,
// which lays the cell out in code and fills its outlets; loading a nib by
// name runs its builder and then the cell's awakeFromNib. A loaded cell's
// reuse identifier is the nib's name.
//
// Builders are code, like classes: they stay registered for the process.
// Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"

// A table cell that a nib builds.
class NibTableViewCell : public platform::ui::TableViewCell {
 public:
  explicit NibTableViewCell(const std::string& nibName, Style style = Style::Default)
      : TableViewCell(style, nibName) {}
  // Called once the nib's builder has laid the cell out.
  virtual void awakeFromNib() {}
};

class CellNibs {
 public:
  using Builder = std::function<std::shared_ptr<NibTableViewCell>()>;

  // Registers (or replaces) the builder of a nib.
  static void registerNib(const std::string& nibName, Builder builder);
  static bool hasNib(const std::string& nibName);
  // The nib's cell, awake; nullptr when no nib of that name is registered.
  static std::shared_ptr<NibTableViewCell> loadNibNamed(const std::string& nibName);
  // The same as a cell class; nullptr also when the nib builds another class.
  template <class T>
  static std::shared_ptr<T> load(const std::string& nibName) {
    return std::dynamic_pointer_cast<T>(loadNibNamed(nibName));
  }
  // A cell class's own nib: registered at the first call (a new T laid out
  // by `layout`), then loaded.
  template <class T>
  static std::shared_ptr<T> loadOwnNib(const std::string& nibName, void (*layout)(T& cell)) {
    static const bool registered = [&] {
      registerNib(nibName, [layout]() -> std::shared_ptr<NibTableViewCell> {
        auto cell = std::make_shared<T>();
        layout(*cell);
        return cell;
      });
      return true;
    }();
    (void)registered;
    return load<T>(nibName);
  }
};
