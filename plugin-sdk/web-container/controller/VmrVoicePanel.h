#pragma once
// The optional voice panel a plug-in page may ask for: a component that a
// host registers in the class registry under "VmrVoiceControlPanel" (this
// system ships none). The container makes it by that name, hands it the
// plug-in id, the page's arguments and the page's web view, and puts it into
// the page view; its height moves the page's content up ("toBottom").
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/View.h"

namespace platform::web {
class WebView;
}

class VmrVoicePanel : public platform::ui::View {
 public:
  // "initWithPlugiId:": called once, right after the panel is made.
  virtual void initWithPlugiId(const std::string& pluginId) = 0;
  virtual void setVoiceArgArr(const platform::Json& arguments) = 0;
  virtual void setWebView(const std::shared_ptr<platform::web::WebView>& webView) = 0;
};
