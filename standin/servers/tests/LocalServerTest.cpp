#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace standin {

using platform::testing::PlatformTest;
using namespace ::platform;
namespace {

class LocalServerTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server = LocalServer::start();
    ASSERT_TRUE(server);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
  }
  void TearDown() override {
    client.reset();
    server.reset();
    PlatformTest::TearDown();
  }

  std::unique_ptr<LocalServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(LocalServerTest, RecordsWhatEachRequestCarried) {
  server->handle("POST", "/api/form", [](const RecordedRequest& r) { return Reply::text("got " + r.formValue("a")); });
  auto reply = client->Post("/api/form?x=%E4%B8%AD&y", {{"X-Trace", "t1"}}, "a=x+y%26z&b=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "got x y&z");
  EXPECT_EQ(client->Get("/nowhere")->status, 404);

  auto all = server->requests();
  ASSERT_EQ(all.size(), 2u);
  const RecordedRequest& r = all[0];
  EXPECT_EQ(r.sequence, 1);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/api/form");
  EXPECT_EQ(r.query, "x=%E4%B8%AD&y");
  EXPECT_EQ(r.queryValue("x"), "中");
  EXPECT_EQ(r.header("x-trace"), "t1");
  EXPECT_EQ(r.body, "a=x+y%26z&b=");
  EXPECT_EQ(r.form, (Fields{{"a", "x y&z"}, {"b", ""}}));
  EXPECT_EQ(all[1].path, "/nowhere");
  server->clearRequests();
  EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(LocalServerTest, AnswersSingleByteRangesOfBodiesAndFiles) {
  std::string path = sandboxRoot() + "/digits.bin";
  std::ofstream(path, std::ios::binary) << "0123456789";
  server->route("/body", Reply::bytes("0123456789"));
  server->route("/file", Reply::file(path));
  Reply whole = Reply::bytes("0123456789");
  whole.supportsRange = false;
  server->route("/whole", whole);

  struct Case {
    const char* path;
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
  };
  for (Case c : {Case{"/body", "bytes=2-5", 206, "2345", "bytes 2-5/10"},
                 Case{"/file", "bytes=7-", 206, "789", "bytes 7-9/10"},
                 Case{"/body", "bytes=-3", 206, "789", "bytes 7-9/10"},
                 Case{"/body", "bytes=10-", 416, "", "bytes */10"},
                 Case{"/whole", "bytes=2-5", 200, "0123456789", ""},
                 Case{"/body", "bytes=0-1,4-5", 200, "0123456789", ""}}) {
    SCOPED_TRACE(std::string(c.path) + " " + c.range);
    auto reply = client->Get(c.path, {{"Range", c.range}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    EXPECT_EQ(reply->body, c.body);
    EXPECT_EQ(reply->get_header_value("Content-Range"), c.contentRange);
  }
  EXPECT_EQ(client->Get("/file")->body, "0123456789");
}

TEST_F(LocalServerTest, WaitingRepliesHoldNeitherOtherConnectionsNorStop) {
  server->route("/slow", Reply::text("late").withDelay(30));
  Reply gated = Reply::text("through");
  gated.gate = "g";
  server->route("/gated", gated);
  server->route("/fast", Reply::text("now"));

  httplib::Client slowClient("127.0.0.1", server->port());
  std::thread slow([&] { slowClient.Get("/slow"); });
  httplib::Client gatedClient("127.0.0.1", server->port());
  std::string gatedBody;
  std::thread waiting([&] {
    auto reply = gatedClient.Get("/gated");
    if (reply) gatedBody = reply->body;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->requestCount() == 2 && server->waitingAt("g") == 1; }));
  EXPECT_EQ(client->Get("/fast")->body, "now");

  server->openGate("g");
  waiting.join();
  EXPECT_EQ(gatedBody, "through");
  EXPECT_EQ(server->waitingAt("g"), 0);

  auto before = std::chrono::steady_clock::now();
  server->stop();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  slow.join();
  EXPECT_LT(seconds, 5.0);  // far less than the 30-second delay
  EXPECT_FALSE(server->isRunning());
}

TEST_F(LocalServerTest, TheHttpsVariantIsTrustedThroughTheTestAuthorityOnly) {
  const auto& certificates = TestCertificates::shared();
  std::string authority = certificates.writeAuthorityFile(sandboxRoot());
  ASSERT_FALSE(authority.empty());
  for (bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "trusted" : "untrusted");
    auto https = LocalServer::startHttps(trusted ? certificates.trustedServer() : certificates.untrustedServer());
    ASSERT_TRUE(https);
    EXPECT_EQ(https->baseUrl(), "https://127.0.0.1:" + std::to_string(https->port()));
    https->route("/s", Reply::text("secure"));
    httplib::SSLClient tls("127.0.0.1", https->port());
    tls.set_ca_cert_path(authority.c_str());
    tls.enable_server_certificate_verification(true);
    auto reply = tls.Get("/s");
    EXPECT_EQ(static_cast<bool>(reply), trusted);
    if (reply) {
      EXPECT_EQ(reply->body, "secure");
    }
  }
}

// A client on a busy machine may take a while between connecting (or, over
// TLS, finishing the handshake) and sending its request: the server still
// answers it, and stop() still ends a connection left open without a wait.
TEST_F(LocalServerTest, AClientSlowToSendItsFirstRequestIsStillAnswered) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "https" : "http");
    auto slow = tls ? LocalServer::startHttps(TestCertificates::shared().trustedServer()) : LocalServer::start();
    ASSERT_TRUE(slow);
    slow->route("/late", Reply::text("answered"));
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(slow->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    SSL_CTX* context = tls ? SSL_CTX_new(TLS_client_method()) : nullptr;
    SSL* ssl = nullptr;
    if (tls) {
      ssl = SSL_new(context);
      SSL_set_fd(ssl, sock);
      ASSERT_EQ(SSL_connect(ssl), 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the slow client, in real time
    const std::string request = "GET /late HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    if (tls)
      ASSERT_EQ(SSL_write(ssl, request.data(), static_cast<int>(request.size())), static_cast<int>(request.size()));
    else
      ASSERT_EQ(::send(sock, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string reply;
    char buffer[1024];
    while (!text::hasSuffix(reply, "answered")) {
      const int n = tls ? SSL_read(ssl, buffer, sizeof buffer)
                        : static_cast<int>(::recv(sock, buffer, sizeof buffer, 0));
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(text::hasPrefix(reply, "HTTP/1.1 200")) << reply;
    EXPECT_TRUE(text::hasSuffix(reply, "answered"));

    // The connection stays open (kept alive): stopping does not wait for it.
    auto before = std::chrono::steady_clock::now();
    slow->stop();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count(), 0.5);
    if (ssl) SSL_free(ssl);
    if (context) SSL_CTX_free(context);
    ::close(sock);
  }
}

}  // namespace
}  // namespace standin
