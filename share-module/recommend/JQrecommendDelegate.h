#pragma once
// What the recommendation list tells the module's root. Every method is optional.
#include <memory>

#include "share-module/data/JQappModer.h"

class JQrecommendDelegate {
 public:
  virtual ~JQrecommendDelegate() = default;
  // The record whose selection changed (read its isSeleted).
  virtual void selectedAppDidChanged(const std::shared_ptr<JQappModer>& record) { (void)record; }
};

class PopShareTarvikDelegate {
 public:
  virtual ~PopShareTarvikDelegate() = default;
  // Leave the module.
  virtual void popShareTarvik() {}
};
