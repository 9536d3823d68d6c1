/*
 * Checks how message texts become commands, which handler they reach and what answer comes out,
 * without a page. Tests register handlers on KVInterface, pass JSON to the invoker with an expired
 * web view pointer, and compare the answers the fixture collects. Everything happens inside the
 * send call, so no main loop is run. Two message shapes are covered, action and service, which
 * differ in where the callback identifier stands and in the script that carries the result; the
 * last test checks that script text directly.
 */
#include <optional>
#include <string>
#include <vector>

#include "hybrid-framework/bridge/KVBaseCommand.h"
#include "hybrid-framework/bridge/KVCommandInvoker.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "hybrid-framework/bridge/KVScript.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

// One answer as the invoker reports it. An absent identifier or result is kept apart from an empty
// one, because the tests expect both: a failed lookup gives an empty result, a handler passing
// nullopt gives none.
struct Answer {
  bool isAction;
  std::optional<std::string> id;
  std::optional<std::string> result;
  int status;
  bool operator==(const Answer&) const = default;
};

// ran and answers are filled in the order things happen, so tests can check the sequence as well
// as the content. Handlers write to ran themselves.
class InvokerTest : public platform::testing::PlatformTest {
 protected:
  std::vector<Answer> answers;
  std::vector<std::string> ran;

  void send(const std::string& json) {
    KVCommandInvoker::excute(json, std::weak_ptr<KVHybridWebView>(), [this](bool isAction, const std::optional<std::string>& id,
                                              const std::optional<std::string>& result, int status) {
      answers.push_back({isAction, id, result, status});
    });
  }
};

TEST_F(InvokerTest, MessagesReachTheirHandlersAndAnswerOnce) {
  KVInterface::addAction("echo", [this](KVInterface&, const Json& args, const KVCommandCallback& cb) {
    ran.push_back("echo:" + args.dump());
    cb("{}", 0);
  });
  KVInterface::addAction("nothing", [this](KVInterface&, const Json&, const KVCommandCallback& cb) {
    ran.push_back("nothing");
    cb(std::nullopt, 3);
  });
  struct Case {
    const char* json;
    std::vector<std::string> ran;
    std::vector<Answer> answers;
  } cases[] = {
      {R"({"action":"echo","arguments":[1],"callback":"cb1"})", {"echo:[1]"}, {{true, "cb1", "{}", 0}}},
      {R"({"action":"missing","arguments":[],"callback":"cb1"})", {}, {{true, "cb1", "", 1}}},
      {R"({"service":"native_call","method":"getMsgList","args":["id7"]})", {}, {{false, "id7", "", 1}}},
      {R"({"service":"native_call","method":"echo","args":[5,"x"]})", {}, {{false, "", "", 1}}},
      {R"({"service":"native_call","method":"echo","args":"notarray"})", {}, {{false, "", "", 1}}},
      {R"({"action":"nothing","callback":"c"})", {"nothing"}, {{true, "c", std::nullopt, 3}}},
      {R"({"action":"echo","arguments":{}})", {"echo:{}"}, {{true, std::nullopt, "{}", 0}}},
      {R"({"service":"native_call","args":["id"]})", {}, {}},
      {R"({"callback":"c"})", {}, {}},
      {R"([1,2])", {}, {}},
      {R"("text")", {}, {}},
      {R"(not json)", {}, {}},
  };
  // An unknown handler is answered with status 1 and an empty result, while a message that names
  // no action or method, is no object or is not JSON gets no answer at all. A service call takes
  // its identifier from the first argument; when that is a number, or the arguments are no array,
  // the failure is reported with "". An action without a callback still answers, with no
  // identifier.
  for (const auto& c : cases) {
    // Both lists are cleared so that each message is compared alone, also those expected to leave
    // them empty.
    answers.clear();
    ran.clear();
    send(c.json);
    EXPECT_EQ(ran, c.ran) << c.json;
    EXPECT_EQ(answers, c.answers) << c.json;
  }
}

TEST_F(InvokerTest, ServiceArgumentsDropTheIdentifier) {
  struct Case {
    const char* json;
    Json arguments;
    std::optional<std::string> id;
  } cases[] = {
      {R"({"service":"native_call","method":"m","args":[5,"x"]})", Json::array({"x"}), std::nullopt},
      {R"({"service":"native_call","method":"m","args":["id",1,{"a":2}]})", Json::array({1, {{"a", 2}}}), "id"},
      {R"({"service":"native_call","method":"m","args":["id"]})", Json::array(), "id"},
  };
  // The first argument is always taken off, even when it cannot serve as identifier: [5,"x"]
  // leaves ["x"] and no identifier, and ["id"] leaves an empty array.
  for (const auto& c : cases) {
    auto command = KVBaseCommand::commandWithJson(c.json, {}, nullptr);
    EXPECT_FALSE(command->isZQWProtocol());
    EXPECT_EQ(command->arguments(), c.arguments) << c.json;
    EXPECT_EQ(command->callbackID(), c.id) << c.json;
    EXPECT_EQ(command->className(), "KVInterface");
    EXPECT_EQ(command->methodName(), "m");
  }
  // The action shape has a field of its own for the callback, so its arguments stay whole and need
  // not be an array.
  auto action = KVBaseCommand::commandWithJson(R"({"action":"a","arguments":"raw","callback":"k"})", {}, nullptr);
  EXPECT_TRUE(action->isZQWProtocol());
  EXPECT_EQ(action->arguments(), Json("raw"));
  EXPECT_EQ(action->callbackID(), "k");
  // JSON that is no object still yields a command, with empty class and method names, so the
  // result can be used without a null check.
  auto notObject = KVBaseCommand::commandWithJson("[1]", {}, nullptr);
  EXPECT_TRUE(notObject->className().empty());
  EXPECT_TRUE(notObject->methodName().empty());
}

TEST_F(InvokerTest, AHandlerThatSendsAnotherMessageWhileRunning) {
  KVInterface::addAction("outer", [this](KVInterface&, const Json&, const KVCommandCallback& cb) {
    ran.push_back("outer");
    // Sent before outer has answered: the inner message runs and is answered within this call,
    // which is why its answer comes first in the list.
    send(R"({"action":"inner","callback":"i"})");
    cb("o", 0);
  });
  KVInterface::addAction("inner", [this](KVInterface&, const Json&, const KVCommandCallback& cb) {
    ran.push_back("inner");
    cb("i", 0);
  });
  send(R"({"action":"outer","callback":"o"})");
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(answers, (std::vector<Answer>{{true, "i", "i", 0}, {true, "o", "o", 0}}));
  // Nested sending must not leave a command behind in the shared invoker.
  EXPECT_EQ(KVCommandInvoker::sharedInstance().pendingCount(), 0u);
}

TEST_F(InvokerTest, ServiceShapedOperationsGetTheWebView) {
  KVInterface::addService("svc", [this](KVInterface&, const Json& args, const std::shared_ptr<KVHybridWebView>& web,
                                        const KVCommandCallback& cb) {
    // The web view reaches the handler as a shared pointer that may be null, as it is here, so a
    // handler has to test it before use.
    ran.push_back(args.dump() + (web ? " web" : " noweb"));
    cb("r", 0);
  });
  send(R"({"service":"native_call","method":"svc","args":["s1","a"]})");
  send(R"({"action":"svc","callback":"c"})");  // the action shape of the same name is not defined
  EXPECT_EQ(ran, (std::vector<std::string>{"[\"a\"] noweb"}));
  // Service and action names are looked up separately: the same "svc" answers with status 0 in one
  // shape and counts as unknown, status 1, in the other.
  EXPECT_EQ(answers, (std::vector<Answer>{{false, "s1", "r", 0}, {true, "c", "", 1}}));
}

TEST_F(InvokerTest, ValidArgumentsComparesKinds) {
  struct Case {
    Json args, rule;
    bool valid;
  } cases[] = {
      {Json::array(), Json::array(), true},
      {Json::array({"a", 1, true}), Json::array({"", 0, 0}), true},
      {Json::array({"a"}), Json::array({0}), false},
      {Json::array({"a"}), Json::array({"", ""}), false},
      {Json::array({Json::object(), Json::array()}), Json::array({Json::object(), Json::array()}), true},
      {Json::array({Json::array()}), Json::array({Json::object()}), false},
  };
  // The rule gives one sample value per position and only its kind matters, so "a" fits "". A
  // boolean passes where the rule has a number, an array does not pass for an object, and one
  // argument against a rule of two fails.
  for (const auto& c : cases) EXPECT_EQ(KVInterface::validArguments(c.args, c.rule), c.valid) << c.args.dump();
  EXPECT_EQ(KVInterface::getSDKVerion(), "1.1.0");
}

TEST_F(InvokerTest, ResultScriptsEscapeTheirTexts) {
  struct Case {
    bool isAction;
    std::string id;
    std::optional<std::string> result;
    int status;
    std::string script;
  } cases[] = {
      {true, "cb1", "{}", 0, "javascript:adapter.callback('cb1',1, '{}')"},
      {true, "cb1", "", 1, "javascript:adapter.callback('cb1',0, '')"},
      {true, "cb1", std::nullopt, 3, "javascript:adapter.callback('cb1',0, null)"},
      {false, "id7", "", 1, "javascript:Tessarin._callback('id7', 1, '')"},
      {false, "id", std::nullopt, 0, "javascript:Tessarin._callback('id', 0, null)"},
      {true, "a'b", "it's\nline\r\\ \xE2\x80\xA8\xE2\x80\xA9", 0,
       "javascript:adapter.callback('a\\'b',1, 'it\\'s\\nline\\r\\\\ \\u2028\\u2029')"},
  };
  // Status 0 becomes flag 1 in the action script and any other status 0, while the service script
  // carries the status as it is. A missing result is written as a bare null, not as quoted text.
  // Quotes, backslashes, line breaks and U+2028 or U+2029 are escaped in identifier and result,
  // since a raw quote or line break would end the string literal early.
  for (const auto& c : cases)
    EXPECT_EQ(kv_script::resultScript(c.isAction, c.id, c.result, c.status), c.script);
}

}  // namespace
