#pragma once
// Which page commands need a trusted page (VmrPageTrust), and how each
// answers a page that is refused: one table, beside the command table
// (VmrPageCommands), with the reason for every entry. VmrPageCommand checks
// it before any command runs, on every calling path, so a refused call reads,
// writes, requests and shows nothing; it gets the command's own failure
// answer and the log line "refused <command> from <origin>" (never an
// argument).
//
// A command the table does not name needs a trusted page too: a command
// added later is closed until it is entered here.
//
// Gated although the page commands once answered any page (the reason stands
// in the entry):
// "getSSOLogin", "getReturnURL", "getDeviceId", "sendMessage" "getDeviceInfo"
// and "getXUQPoints", "getExtraParamFromHostApp", "getParamsData",
// "h5InvokeHostApp", "h5InvokePlugin", "openApp", "openNewPlugin",
// "getAppInstalled", "requestAppLoadingList", "getAppLoadingList",
// "getCurrentPosition", "takeAndCropPicure", "showKeyAndRecord", the eight
// message commands, "saveTalkingData" and "setCloseTalkingDataParams".
// Open: what changes only the page's own look or asks nothing of the agent's
// data ("setGoBackPosition", "setWebCloseButton", "webCloseButtonShowOrHidden",
// "loadingControl", "setScreenBrightness", "openProtocolView" (http and https
// only), "checkShare", and the share commands, whose panel the agent must
// choose a target in).
//
// Main thread only.
#include <string>
#include <vector>

class VmrPageCall;

class VmrCommandTrust {
 public:
  // How a refused call is answered.
  enum class Refusal {
    ErrorReport,       // err 1004 to "onCallVmrNativeError" (the commands' one failure answer)
    RequestFailed,     // err 1000 to "onCallVmrNativeError"
    FailText,          // `answer` to the failure function, as a text
    FailObject,        // `answer` (a JSON text) to the failure function
    FailMessage,       // `answer` (a JSON text) to the failure function by the message commands' sender
    SendMessageError,  // the asked name's own error object ("2000", "2001"), else err 1004
    EveryKeyWriteFailed,  // "Fail---" with "数据写入失败" for every key of element 2
    None,              // the command answers nothing when it cannot run (as it always has)
  };
  struct Rule {
    const char* command;
    bool needsTrustedPage;
    Refusal refusal;
    const char* answer;  // for FailText, FailObject, FailMessage
    const char* reason;
  };

  static const std::vector<Rule>& rules();
  // The rule of a command; nullptr for a command the table does not name.
  static const Rule* ruleFor(const std::string& command);
  static bool needsTrustedPage(const std::string& command);

  // The text refused pages read.
  static constexpr const char* kRefusedText = "此页面不能调用本机功能";

  // Answers a refused call as its rule says (err 1004 without a rule) and logs it.
  static void refuse(const std::string& command, const VmrPageCall& call);
};
