#pragma once
// The JavaScript class of live collections (NodeList and HTMLCollection in
// one): indexed items and length read from the tree as it is now.
#include <JavaScriptCore/JavaScript.h>

#include "platform/web/engine/NodeRef.h"

namespace platform::web {

JSClassRef liveListClass();
// Makes the query's answer again if the document changed since it was made.
void refreshLiveQuery(LiveQuery& query, dom::Node& root);

}  // namespace platform::web
