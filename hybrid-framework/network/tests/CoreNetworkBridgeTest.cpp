#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hybrid-framework/network/KVNetwork.h"
#include "hybrid-framework/network/KVNetworkBridge.h"
#include "hybrid-framework/network/tests/NetworkTestSupport.h"
#include "platform/foundation/RunLoop.h"

namespace _jq_kv {
namespace {

using standin::Reply;

// The callback is a plain function: what it hears goes here.
struct Heard {
  int calls = 0;
  std::string data;
  std::string header;
  KVInt32 status = 12345;
  bool onMain = false;
};
Heard gHeard;

void record(KVString data, KVString header, KVInt32 status) {
  ++gHeard.calls;
  gHeard.data = data.ToUtf8();
  gHeard.header = header.ToUtf8();
  gHeard.status = status;
  gHeard.onMain = platform::RunLoop::isMainThread();
}

class CoreNetworkBridgeTest : public kvnet_testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    gHeard = Heard();
  }

  static KVNetworkParams params(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    KVNetworkParams map;
    for (const auto& [k, v] : pairs) map.Put(KVString::FromUtf8(k), KVString::FromUtf8(v));
    return map;
  }
  KVString url(const std::string& path) const { return KVString::FromUtf8(server->url(path)); }
};

TEST_F(CoreNetworkBridgeTest, PostsTheMapAsFormFieldsAndAnswersOnTheMainThread) {
  server->route("POST", "/pullMsg", Reply::json("{\"code\":\"0\",\"body\":\"消息\"}"));
  KVNetwork network;
  EXPECT_TRUE(network.GetUrl().IsEmpty());
  EXPECT_EQ(network.GetTimeout(), 0);
  ASSERT_EQ(network.PostRequest(url("/pullMsg"), params({{"userId", "u'1"}, {"title", "保单"}, {"empty", ""}}), 10,
                                record),
            1);
  EXPECT_EQ(network.GetUrl(), url("/pullMsg"));
  EXPECT_EQ(network.GetTimeout(), 10);
  ASSERT_TRUE(waitUntil([] { return gHeard.calls > 0; }));
  EXPECT_EQ(gHeard.calls, 1);
  EXPECT_TRUE(gHeard.onMain);
  EXPECT_EQ(gHeard.status, 0);
  EXPECT_EQ(gHeard.data, "{\"code\":\"0\",\"body\":\"消息\"}");
  EXPECT_EQ(gHeard.header, "{\n    error = error;\n}");
  auto request = server->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->formValue("userId"), "u'1");
  EXPECT_EQ(request->formValue("title"), "保单");
  EXPECT_TRUE(request->hasHeader("Content-Type"));
  EXPECT_EQ(request->form.size(), 3u);
}

TEST_F(CoreNetworkBridgeTest, RefusedRequestsSendNothing) {
  server->route("/pullMsg", Reply::text("ok"));
  KVNetwork network;
  const char16_t lone[] = {u'h', 0xD800, 0};  // a lone surrogate has no UTF-8 form
  EXPECT_EQ(network.PostRequest(url("/pullMsg"), KVNetworkParams(), 10, record), 0);
  EXPECT_EQ(network.PostRequest(KVString(), params({{"a", "1"}}), 10, record), 0);
  EXPECT_EQ(network.PostRequest(KVString(lone), params({{"a", "1"}}), 10, record), 0);
  KVNetworkParams unconvertible;
  unconvertible.Put(KVString(lone), KVString("v"));
  EXPECT_EQ(network.PostRequest(url("/pullMsg"), unconvertible, 10, record), 0);
  EXPECT_TRUE(network.GetUrl().IsEmpty());

  // A request that does go out is the only one the server sees.
  unconvertible.Put(KVString("kept"), KVString("yes"));
  ASSERT_EQ(network.PostRequest(url("/pullMsg"), unconvertible, 10, record), 1);
  ASSERT_TRUE(waitUntil([] { return gHeard.calls > 0; }));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(gHeard.calls, 1);
  EXPECT_EQ(server->requestCount(), 1u);
  EXPECT_EQ(server->lastRequest()->form.size(), 1u);
  EXPECT_EQ(server->lastRequest()->formValue("kept"), "yes");
}

TEST_F(CoreNetworkBridgeTest, FailuresGiveEmptyTextsAndTheSignedCode) {
  server->route("/slow", neverAnswers());
  server->route("/empty", Reply::text(""));
  server->route("/error", Reply::text("server body", 502));
  struct Case {
    const char* path;
    KVInt32 timeout;
    KVInt32 status;
    const char* header;
  };
  // The shortest time-out the core can ask for is one second.
  for (const Case& c : {Case{"/slow", 1, -1001, ""}, Case{"/empty", 10, 0, "{\n    error = error;\n}"},
                       Case{"/error", 10, -1011, ""}}) {
    SCOPED_TRACE(c.path);
    gHeard = Heard();
    KVNetwork network;
    ASSERT_EQ(network.PostRequest(url(c.path), params({{"k", "v"}}), c.timeout, record), 1);
    ASSERT_TRUE(waitUntil([] { return gHeard.calls > 0; }));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(gHeard.calls, 1);
    EXPECT_EQ(gHeard.status, c.status);
    EXPECT_EQ(gHeard.data, "");  // no body: empty, or a failure's, which is not delivered
    EXPECT_EQ(gHeard.header, c.header);
  }
  EXPECT_EQ(server->requestsTo("/slow").size(), 1u);  // no retry
}

TEST_F(CoreNetworkBridgeTest, OneBridgeWithAnUnboundedQueue) {
  auto bridge = KVNetworkBridge::sharedInstance();
  EXPECT_EQ(bridge.get(), KVNetworkBridge::sharedInstance().get());
  EXPECT_EQ(bridge->networkInterface(), bridge->network());
  EXPECT_EQ(bridge->networkInterface()->maxQueue(), -1);
}

}  // namespace
}  // namespace _jq_kv
