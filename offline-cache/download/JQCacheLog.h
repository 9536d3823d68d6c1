#pragma once
// The offline web cache's log: one switch for the whole component (the
// manager turns it on when it is made; JQCacheManager::openLog switches it).
// URLs in its lines show scheme, host and path only.
#include "platform/foundation/Log.h"

namespace jqcache {
inline constexpr const char* kLog = "jqcache";
}  // namespace jqcache

#define JQCACHE_LOG(message) APP_LOG(jqcache::kLog, message)
// A line saying something failed (shown on standard error by default).
#define JQCACHE_LOG_WARNING(message) APP_LOG_WARNING(jqcache::kLog, message)
