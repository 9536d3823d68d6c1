#pragma once
// The query of the older object store's entities (VmrMsgList,
// VmrUserPullMsgTime) through the store helper's default context.
//
// Sort keys are attribute names, "vmr_orderIndex" when none are given; a key
// with a leading "-" sorts descending; one direction applies to every key,
// the one of the last key. With a filter (typed predicates, all of which must
// hold; values bound) the fetch is sorted and filtered and an offset and a
// limit above 0 apply; without one every object comes, sorted, and offset and
// limit are not applied.
//
// syncContentsOfFilterForTable answers an empty list both when nothing
// matches and when the store cannot answer (no store, an unknown key, a
// broken file), with a log line; fetchContentsOfFilterForTable tells the two
// apart. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectStoreHelper.h"
#include "plugin-sdk/core/state/VmrLog.h"

template <class Entity>
class VmrHelp {
 public:
  using Filter = std::vector<platform::store::Predicate>;
  using SortKeys = std::vector<std::string>;

  static std::vector<Entity> syncContentsOfFilterForTable(const std::optional<Filter>& filter,
                                                          const std::optional<SortKeys>& orderby, int offset,
                                                          int limit) {
    return fetchContentsOfFilterForTable(filter, orderby, offset, limit).value_or(std::vector<Entity>{});
  }

  // Nothing when the store cannot answer.
  static std::optional<std::vector<Entity>> fetchContentsOfFilterForTable(const std::optional<Filter>& filter,
                                                                          const std::optional<SortKeys>& orderby,
                                                                          int offset, int limit) {
    auto context = platform::store::ObjectStoreHelper::defaultContext();
    if (!context) {
      VMR_LOG(std::string("旧数据库未打开, 无法查询: ") + Entity::kEntityName);
      return std::nullopt;
    }
    platform::store::FetchRequest request;
    request.entityName = Entity::kEntityName;
    request.sortDescriptors = sortDescriptors(orderby.value_or(SortKeys{"vmr_orderIndex"}));
    if (filter) {
      request.predicates = *filter;
      if (offset > 0) request.fetchOffset = static_cast<std::size_t>(offset);
      if (limit > 0) request.fetchLimit = static_cast<std::size_t>(limit);
    }
    std::string error;
    auto objects = context->executeFetchRequest(request, &error);
    if (!objects) {
      VMR_LOG_WARNING(std::string("查询旧数据库失败: ") + Entity::kEntityName + " " + error);
      return std::nullopt;
    }
    if (objects->empty()) {
      VMR_LOG(std::string("未查询到需要更新的数据: ") + Entity::kEntityName);
      return std::vector<Entity>{};
    }
    VMR_LOG("同步查询数据库成功");
    std::vector<Entity> out;
    out.reserve(objects->size());
    for (auto& object : *objects) out.emplace_back(std::move(object));
    return out;
  }

  // The keys without their "-", all in the direction of the last key.
  static std::vector<platform::store::SortDescriptor> sortDescriptors(const SortKeys& keys) {
    const bool ascending = keys.empty() || !platform::text::hasPrefix(keys.back(), "-");
    std::vector<platform::store::SortDescriptor> out;
    for (const auto& key : keys) out.push_back({platform::text::hasPrefix(key, "-") ? key.substr(1) : key, ascending});
    return out;
  }
};
