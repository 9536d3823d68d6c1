#pragma once
// The object store helper's default stack, as the platform's helper kit
// offers it: a default model (made from the application's model files unless
// automatic creation is switched off and one is given), a stack set up once
// with a store at a path, and its default context.
//
// Without a default model the stack uses an empty model (this platform ships
// no model files), so every fetch fails. Process-wide; the process start-over tears
// the stack down. Safe from any thread.
#include <memory>
#include <string>

#include "platform/store/ManagedObjectContext.h"
#include "platform/store/ManagedObjectModel.h"

namespace platform::store {

class ObjectStoreHelper {
 public:
  static void setShouldAutoCreateManagedObjectModel(bool autoCreate);
  static bool shouldAutoCreateManagedObjectModel();
  static void setDefaultManagedObjectModel(std::shared_ptr<const ManagedObjectModel> model);
  static std::shared_ptr<const ManagedObjectModel> defaultManagedObjectModel();

  // Opens the store at the path as the default stack (a stack already set up
  // is replaced). NO, with no stack, when the file is missing or no database.
  static bool setupCoreDataStackWithStoreAtPath(const std::string& path);
  // The default stack's context; nothing before a successful set-up.
  static std::shared_ptr<ManagedObjectContext> defaultContext();
  // Closes the default stack.
  static void cleanUp();
};

}  // namespace platform::store
