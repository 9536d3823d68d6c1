/*
 * Decides from one constant table whether a page command needs a trusted page, and turns a refusal
 * into the failure answer that command's callers expect. The page itself is not judged here: a
 * caller first asks needsTrustedPage, and calls refuse in place of the command when the page fails
 * the test. Both look the command up through ruleFor, and both treat a missing entry as the strict
 * case: trust is needed, and the answer is the 1004 report. Nothing is stored between calls, so
 * the table alone determines the outcome.
 */
#include "plugin-sdk/web-container/commands/VmrCommandTrust.h"

#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrPageOrigin.h"
#include "plugin-sdk/web-container/commands/login/VmrLoginCommands.h"

using platform::Json;

namespace {

using Rule = VmrCommandTrust::Rule;
using Refusal = VmrCommandTrust::Refusal;

// Names for the table's second column, so that an entry reads as trusted or open instead of a bare
// true or false.
constexpr bool kTrusted = true;
constexpr bool kOpen = false;

// The failure objects of refused calls.
constexpr const char* kPositionRefused = R"({"errorCode":"1","errorMsg":"此页面不能调用本机功能"})";
// The code is a number here, but a text in the position answer above, and the field names differ
// as well. Each constant keeps the shape its commands use for failures, so they cannot be merged
// into one.
constexpr const char* kHostRefused = R"({"code":10010,"message":"此页面不能调用本机功能"})";
// Shared by the message commands, whose sender delivers an object even when the page asked for no
// reply form.
constexpr const char* kMessagesRefused = R"({"code":1001,"message":"此页面不能调用本机功能"})";

// Columns are command, trust, kind of refusal, answer and reason. The answer is read for FailText,
// FailObject and FailMessage; the last two parse it, so it must be valid JSON there. Other kinds
// leave it "", never null, because refuse builds a string from it. If a command were entered
// twice, the first entry would win. The reason is documentation and has no effect on the answer.
const std::vector<Rule> kRules = {
    // ---- login state, tickets, user and member ids
    {"getSSOLogin", kTrusted, Refusal::ErrorReport, "",
     "stores the address the agent is sent to after the next login and drops the tiles' login content (a "
     "foreign page could send the agent, logged in, to a page of its own)"},
    {"loginUpgrade", kTrusted, Refusal::ErrorReport, "", "changes the login time and refreshes the agent's data"},
    {"notifyLogin", kTrusted, Refusal::ErrorReport, "", "replaces the agent's ticket, session secret and member id"},
    {"checkLoginStatus", kTrusted, Refusal::FailText, "UserPrincipalBySign接口返回错误",
     "answers the login state with the client number and member id"},
    {"sendMessage", kTrusted, Refusal::SendMessageError, "",
     "answers the ticket and its signature, the one-time login token, the device id and the points (\"getDeviceInfo\" "
     "and \"getXUQPoints\" too: the device id and the agent's points are the agent's)"},
    {"getReturnURL", kTrusted, Refusal::ErrorReport, "",
     "answers the address stored for after the login, which may carry the agent's parameters"},
    // ---- device ids, location, pictures, voice
    {"getDeviceId", kTrusted, Refusal::RequestFailed, "",
     "answers the device identifier kept in the keychain"},
    {"getCurrentPosition", kTrusted, Refusal::FailObject, kPositionRefused,
     "answers the agent's position"},
    {"takeAndCropPicure", kTrusted, Refusal::FailObject, R"({"error":"Param_illegal"})",
     "hands the page pictures taken or chosen from the library"},
    {"showKeyAndRecord", kTrusted, Refusal::None, "",
     "opens the voice panel, which records with the microphone and fills the parameters \"getParamsData\" "
     "answers"},
    // ---- the host application's parameters, host screens, other apps and plug-ins
    {"getExtraParamFromHostApp", kTrusted, Refusal::ErrorReport, "",
     "answers the parameter the host application opened the plug-in with"},
    {"getParamsData", kTrusted, Refusal::FailObject, R"({"code":"1005","message":"SDK异常"})",
     "answers the parameters handed to the plug-in"},
    {"h5InvokeHostApp", kTrusted, Refusal::FailObject, kHostRefused,
     "hands work to the host application, or closes the page to open a host screen"},
    {"h5InvokePlugin", kTrusted, Refusal::ErrorReport, "",
     "runs a native plug-in the host registered, which may present its own screens"},
    {"openApp", kTrusted, Refusal::ErrorReport, "", "opens another app on the device"},
    {"openNewPlugin", kTrusted, Refusal::ErrorReport, "",
     "opens another plug-in at an address the page chooses, with the login handling"},
    {"getAppInstalled", kTrusted, Refusal::ErrorReport, "",
     "tells which apps are installed on the device"},
    {"requestAppLoadingList", kTrusted, Refusal::FailText, "1",
     "starts the app catalogue request with the agent's parameters"},
    {"getAppLoadingList", kTrusted, Refusal::FailText, "1",
     "answers the app list with what is installed, and rewrites its file"},
    // ---- the agent's messages
    {"getMsgList", kTrusted, Refusal::FailMessage, kMessagesRefused, "answers the agent's messages"},
    {"changeMsgStatus", kTrusted, Refusal::FailMessage, kMessagesRefused, "marks the agent's messages"},
    {"getMsgListByKeyword", kTrusted, Refusal::FailMessage, kMessagesRefused, "searches the agent's messages"},
    {"getMsgById", kTrusted, Refusal::FailMessage, kMessagesRefused, "answers one of the agent's messages"},
    {"getMsgTypeAndNum", kTrusted, Refusal::FailMessage, kMessagesRefused, "counts the agent's messages"},
    {"getPullMsgParam", kTrusted, Refusal::ErrorReport, "",
     "answers the pull times, the message-center app id and secret (the command has no failure answer of its own)"},
    {"getMsgListByOnline", kTrusted, Refusal::FailMessage, kMessagesRefused,
     "pulls the agent's messages from the server with the page's token"},
    {"emptyMsgByCondition", kTrusted, Refusal::FailMessage, kMessagesRefused, "deletes the agent's messages"},
    // ---- shared values
    {"setShareData", kTrusted, Refusal::EveryKeyWriteFailed, "",
     "writes values other plug-ins and the host read (a page cannot be tied to a plug-in name)"},
    {"getShareData", kTrusted, Refusal::FailText, "{}", "reads values of any plug-in and of the host"},
    // ---- analytics that carry the agent's ids
    {"saveTalkingData", kTrusted, Refusal::ErrorReport, "",
     "records an event under the agent's ids"},
    {"setCloseTalkingDataParams", kTrusted, Refusal::ErrorReport, "",
     "adds the page's values to the close event recorded under the agent's ids"},
    // ---- open: the page's own look, or nothing of the agent's
    {"setGoBackPosition", kOpen, Refusal::None, "", "the page's own script when the app leaves the foreground"},
    {"setWebCloseButton", kOpen, Refusal::None, "", "moves the page's close button"},
    {"webCloseButtonShowOrHidden", kOpen, Refusal::None, "", "shows or hides the page's close button"},
    {"loadingControl", kOpen, Refusal::None, "", "shows or hides the loading view over the page"},
    {"setScreenBrightness", kOpen, Refusal::None, "", "the screen's brightness while the page shows a code"},
    {"openProtocolView", kOpen, Refusal::None, "",
     "shows an http(s) page in the protocol view, as the page could show it itself"},
    {"checkShare", kOpen, Refusal::None, "", "whether the host configured share targets"},
    {"shareMessage", kOpen, Refusal::None, "", "shows the share panel; nothing leaves before the agent picks a target"},
    {"shareWebInformation", kOpen, Refusal::None, "", "the same as \"shareMessage\""},
};

}  // namespace

// Hands out the table itself and not a copy, in the order of the entries above.
const std::vector<Rule>& VmrCommandTrust::rules() { return kRules; }

// Compares whole names including letter case, so "openapp" does not find "openApp". The returned
// pointer leads into the constant table and stays valid while the program runs; callers must not
// free it.
const Rule* VmrCommandTrust::ruleFor(const std::string& command) {
  for (const auto& rule : kRules)
    if (command == rule.command) return &rule;
  return nullptr;
}

bool VmrCommandTrust::needsTrustedPage(const std::string& command) {
  const Rule* rule = ruleFor(command);
  // The test for a missing rule comes first, both to keep unknown commands closed and to avoid
  // reading through a null pointer. "checkShare" gives false, "openApp" gives true, and so does a
  // name without an entry.
  return !rule || rule->needsTrustedPage;
}

// Logs first and then sends at most one answer. The command's handler is not involved, so whatever
// the page should hear has to come from the rule or from the call's own parameters.
void VmrCommandTrust::refuse(const std::string& command, const VmrPageCall& call) {
  // Names both the calling document and the main document, since a call may come from a frame
  // inside another page. Only the command and the two described origins are written.
  VMR_LOG_WARNING("refused " + command + " from " + VmrPageOrigin::describe(call.context().documentURL) + " in " +
          VmrPageOrigin::describe(call.context().mainDocumentURL));
  const Rule* rule = ruleFor(command);
  // Without a rule there is no special failure shape to keep, so the general error report is used.
  const Refusal refusal = rule ? rule->refusal : Refusal::ErrorReport;
  const std::string answer = rule ? rule->answer : "";
  // The switch has no default branch, so a compiler that warns about unhandled enum values can
  // point here when a new kind is added.
  switch (refusal) {
    // BadArguments is the 1004 report, so to the page a refusal looks the same as a call with
    // wrong arguments.
    case Refusal::ErrorReport: return call.reportError(VmrBridgeError::BadArguments);
    case Refusal::RequestFailed: return call.reportError(VmrBridgeError::RequestFailed);
    case Refusal::FailText: return call.fail(answer);
    // The last argument turns exceptions off: a malformed answer in the table would give a
    // discarded value and not throw from here.
    case Refusal::FailObject: return call.failWithObject(Json::parse(answer, nullptr, false));
    case Refusal::FailMessage: return call.failMessage(Json::parse(answer, nullptr, false));
    // "sendMessage" serves several requests, and the first element of its parameters names the one
    // asked for. That name selects the error object, because each request may have its own.
    case Refusal::SendMessageError: {
      const Json* names = call.parameters();
      // Each condition protects the next one: the parameters may be missing, may not be an array
      // or may be empty. The pointer leads into the call's own data, so it is used only within
      // this case.
      const Json* first = names && names->is_array() && !names->empty() ? &(*names)[0] : nullptr;
      auto error = first && first->is_string() ? VmrLoginCommands::sendMessageError(first->get<std::string>())
                                               : std::nullopt;
      // A known name such as one with its own error object ends here. Parameters like [] or [5],
      // or a name without such an object, fall through to the 1004 report.
      if (error) return call.failWithObject(*error);
      return call.reportError(VmrBridgeError::BadArguments);
    }
    // Answers in the shape of a write that failed for each key. Parameters {"a":1,"b":2} give
    // "Fail---" followed by {"a":"数据写入失败","b":"数据写入失败"}; the values themselves are not sent back.
    case Refusal::EveryKeyWriteFailed: {
      const Json* values = call.parameters();
      // Starts as an empty object and not as null, so parameters that are missing or no object
      // still give "Fail---{}".
      Json failures = Json::object();
      if (values && values->is_object())
        for (const auto& [key, value] : values->items()) failures[key] = "数据写入失败";
      return call.fail("Fail---" + VmrPageCommand::answerText(failures).value_or("{}"));
    }
    // The page is told nothing, so the warning logged above is the only trace of the refusal.
    // "showKeyAndRecord" is the one entry that needs trust and ends here.
    case Refusal::None: return;
  }
}
