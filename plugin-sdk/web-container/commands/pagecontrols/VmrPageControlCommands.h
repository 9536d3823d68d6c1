#pragma once
// The page UI control commands; each needs an argument array of more than 2
// elements with an object in element 2 (else the report 1004):
// - "setGoBackPosition" {"position"}: VmrGlobalVar screenPosValue;
//   "setPosition---Success".
// - "setWebCloseButton" {"canMove", "direction", "position"} and
//   "webCloseButtonShowOrHidden" {"isShow"}: handed to the container by
//   notification; {"successMsg":"成功"}.
// - "loadingControl" {"showOrNot", "type", "content", "isNeedEnterGame"}:
//   VmrLoadingControl; no answer.
// - "takeAndCropPicure" (the crop request): the page's two functions become
//   the picture functions; a request with a "quality" of 0 to 100 and a
//   positive "width" and "height" (VmrImageCropItemBuilder) goes to the
//   container's picture flow (VmrPictureFlow), any other gets
//   {"error":"Param_illegal"}.
// - "showKeyAndRecord" {"showFlag"}: "show" (white space trimmed) opens the
//   container's voice panel with the whole argument array; no answer.
// - "openProtocolView" {"protocolURL"} (a non-empty object): the protocol
//   page and "success", or {"error":"protocolURL参数不存在"}; also for an
//   address that is not http or https (any text was opened before, "file:" and
//   "javascript:" included).
//
// addCommands registers them (VmrPageCommands registers every group). Main
// thread.
#include <memory>

#include "platform/foundation/Types.h"

class VmrPageControlCommands {
 public:
  static constexpr const char* kParamIllegal = "Param_illegal";

  static void addCommands();
};
