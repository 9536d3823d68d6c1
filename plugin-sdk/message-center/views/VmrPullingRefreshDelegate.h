#pragma once
// What the message table tells its owner: a pull-up was released far enough,
// the next page should load. Optional; the default does nothing.
class VmrPullingRefreshDelegate {
 public:
  virtual ~VmrPullingRefreshDelegate() = default;
  virtual void pullingTableViewStartLoading() {}
};
