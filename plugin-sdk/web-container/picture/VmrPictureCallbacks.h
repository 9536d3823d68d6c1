#pragma once
// Where the answers of a page's picture request go. "takeAndCropPicure"
// keeps the names of the page's two picture functions in VmrGlobalVar
// (takePictureSuccess, takePictureError) and its request context here; the
// picture tools answer through here, so the picture reaches the page that
// asked, in the reply form it asked for, whichever page called a command
// since. The container clears the names when it ends, and then nothing more
// is delivered. Main thread.
#include <string>

#include "plugin-sdk/web-container/bridge/VmrRequestContext.h"

class VmrPictureCallbacks {
 public:
  static void keep(const VmrRequestContext& context);
  // The kept context with VmrGlobalVar's function names.
  static VmrRequestContext context();
  // The answer text to the picture success or failure function.
  static void succeed(const std::string& answer);
  static void fail(const std::string& answer);
};
