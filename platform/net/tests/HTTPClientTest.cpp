/*
 * Runs the HTTP client against local servers and checks both sides of each exchange: the result
 * the caller gets and the request the server recorded. It covers replies and error codes, body
 * encodings, queueing and cancellation, completion queues, certificates, redirects, local files
 * and headers. Tests on timing hold replies at named gates, wait until the server reports them
 * there, act, and then open the gate, so they do not depend on how fast a request runs. Settings
 * such as the concurrency limit or status validation must be made before the requests they are to
 * affect.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/Reachability.h"
#include "platform/net/tests/NetTestSupport.h"

namespace platform::net::testing {
namespace {

using standin::RecordedRequest;
using standin::Reply;

// A port on 127.0.0.1 where nothing listens. The socket stays bound (never
// listening) for the whole process, so connections are refused and no other
// test's server can be given the port meanwhile.
int closedPort() {
  static const int port = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one when binding; getsockname then
    // tells which, in network byte order.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    return static_cast<int>(ntohs(addr.sin_port));
  }();
  return port;
}

class HTTPClientTest : public NetTest {};

TEST_F(HTTPClientTest, GetReturnsStatusHeadersAndBody) {
  server->route("/hello", Reply::text("hi there").withHeader("X-Thing", "1").withHeader("X-Thing", "2"));
  HTTPResult result = get("/hello?a=1&b=%20");
  ASSERT_TRUE(result.ok()) << result.error->description;
  EXPECT_EQ(result.statusCode(), 200);
  EXPECT_EQ(result.text(), "hi there");
  EXPECT_EQ(result.response->url, server->url("/hello?a=1&b=%20"));
  EXPECT_EQ(result.response->mimeType, "text/plain");
  EXPECT_EQ(result.response->textEncodingName, "utf-8");
  // Two header lines of the same name are joined with a comma, and the lookup ignores case.
  EXPECT_EQ(result.response->valueForHTTPHeaderField("x-THING"), "1, 2");
  // "hi there" is 8 bytes long.
  EXPECT_EQ(result.response->expectedContentLength, 8);

  auto seen = server->lastRequest();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->method, "GET");
  // The address goes out with %20 as written, and the server decodes it to one space.
  EXPECT_EQ(seen->queryValue("b"), " ");
  EXPECT_EQ(seen->header("User-Agent"), settings::defaultUserAgent());
}

// By default a reply with any status is a success, as the 500 here shows. With validation on, the
// same reply becomes an error, yet its status and body stay available so the caller can still read
// the server's message.
TEST_F(HTTPClientTest, StatusCodesReachTheCallerUnlessValidationIsAsked) {
  server->route("/broken", Reply::text("{\"code\":\"9\"}", 500));
  HTTPResult plain = get("/broken");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.statusCode(), 500);
  EXPECT_EQ(plain.text(), "{\"code\":\"9\"}");

  client->setValidatesStatusCode(true);
  HTTPResult validated = get("/broken");
  ASSERT_FALSE(validated.ok());
  EXPECT_EQ(validated.errorCode(), errc::kBadServerResponse);
  EXPECT_EQ(validated.statusCode(), 500);
  EXPECT_EQ(validated.text(), "{\"code\":\"9\"}");
}

// Each row builds a request that must fail with one particular code. Building a bad body raises
// nothing by itself; the error comes with the result of loading it, just like a network failure.
TEST_F(HTTPClientTest, FailuresCarryThePlatformCodes) {
  // The reply takes 2 seconds against a limit of 0.3, so the time-out comes first.
  server->route("/slow", Reply::text("late").withDelay(2));
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
  struct Case {
    const char* name;
    std::function<URLRequest()> request;
    int code;
  };
  std::vector<Case> cases = {
      {"time-out", [&] { return URLRequest(server->url("/slow"), 0.3); }, errc::kTimedOut},
      {"refused port", [&] { return URLRequest(refused); }, errc::kCannotConnectToHost},
      {"unknown host", [] { return URLRequest("http://no-such-host.invalid/"); }, errc::kCannotFindHost},
      {"invalid URL", [] { return URLRequest("http://exa mple.com/"); }, errc::kUnsupportedURL},
      {"unsupported scheme", [] { return URLRequest("ftp://127.0.0.1/file"); }, errc::kUnsupportedURL},
      {"no host", [] { return URLRequest("http:///path"); }, errc::kBadURL},
      {"JSON scalar body",
       [&] {
         URLRequest r(server->url("/post"));
         r.setJsonBody(Json("just text"));
         return r;
       },
       errc::kRequestBodyInvalid},
      {"form body that is no dictionary",
       [&] {
         URLRequest r(server->url("/post"));
         r.setFormBody(Json::array({1, 2}));
         return r;
       },
       errc::kRequestBodyInvalid},
      {"JSON with invalid UTF-8",
       [&] {
         URLRequest r(server->url("/post"));
         // The bytes ff and fe cannot occur in UTF-8, so the value cannot be written as JSON.
         r.setJsonBody(Json{{"a", std::string("\xff\xfe")}});
         return r;
       },
       errc::kRequestBodyInvalid},
      {"multipart file that is missing",
       [&] {
         URLRequest r(server->url("/post"));
         MultipartFormData form;
         // The part has no data of its own, only a path, and nothing exists at that path.
         form.files.push_back({"file", "a.bin", "application/octet-stream", {}, sandboxRoot() + "/missing.bin"});
         r.setMultipartBody(form);
         return r;
       },
       errc::kRequestBodyInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    URLRequest request = c.request();
    HTTPResult result = load(request);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errorCode(), c.code);
    EXPECT_FALSE(result.error->description.empty());
    // The failing address is the request's own text, even where it could not be parsed.
    EXPECT_EQ(result.error->failingUrl, request.url);
  }
  // Only the time-out reached the server; bad input never left the machine.
  EXPECT_EQ(server->requestCount(), 1u);
  EXPECT_EQ(server->requests()[0].path, "/slow");
}

// The server is up and would answer, so the zero request count shows that the client stopped at
// the configured status.
TEST_F(HTTPClientTest, NoNetworkInTheDeviceProfileFailsWithoutTouchingTheNetwork) {
  server->route("/ping", Reply::text("pong"));
  Reachability::setStatus(NetworkStatus::NotReachable);
  HTTPResult result = get("/ping");
  EXPECT_EQ(result.errorCode(), errc::kNotConnectedToInternet);
  EXPECT_EQ(server->requestCount(), 0u);

  // A slow mobile connection still counts as connected, and the same request now succeeds.
  Reachability::setStatus(NetworkStatus::ReachableViaWWAN, platform::radio::kEdge);
  EXPECT_TRUE(get("/ping").ok());
}

TEST_F(HTTPClientTest, CompressedRepliesAreDecoded) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of a compressible reply\n";
  for (const char* encoding : {"gzip", "deflate"}) {
    SCOPED_TRACE(encoding);
    Reply reply = Reply::text(text);
    reply.contentEncoding = encoding;
    server->route("/z", reply);
    HTTPResult result = get("/z");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.text(), text);
    // The header still names the encoding although the body has been decoded.
    EXPECT_EQ(result.response->valueForHTTPHeaderField("Content-Encoding"), encoding);
    // A length sent with the reply would be that of the compressed bytes, not of the text handed
    // over, so it is reported as unknown.
    EXPECT_EQ(result.response->expectedContentLength, -1);
    // The client must also have offered the encoding in its request.
    EXPECT_NE(server->lastRequest()->header("Accept-Encoding").find(encoding), std::string::npos);
  }
}

TEST_F(HTTPClientTest, FormBodyIsEncodedAndDecodesBack) {
  server->route("POST", "/form", Reply::text("ok"));
  URLRequest request(server->url("/form"));
  // The values hold a space, an ampersand, a fraction and non-ASCII text, the last as a key as
  // well.
  request.setFormBody(Json{{"a", "x y&z"}, {"n", 1.5}, {"中", "文"}});
  HTTPResult result = load(request);
  ASSERT_TRUE(result.ok());
  auto seen = server->lastRequest();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->method, "POST");
  // Both "+" and "%20" are accepted for the space, but "&" must be escaped: sent plain, it would
  // end the value at "x y" and begin a new field "z".
  EXPECT_TRUE(seen->body.rfind("a=x+y%26z", 0) == 0 || seen->body.rfind("a=x%20y%26z", 0) == 0) << seen->body;
  EXPECT_EQ(seen->formValue("a"), "x y&z");
  EXPECT_EQ(seen->formValue("n"), "1.5");
  EXPECT_EQ(seen->formValue("中"), "文");
  // Only the beginning is compared, which leaves room for a charset parameter.
  EXPECT_EQ(seen->header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
}

TEST_F(HTTPClientTest, JsonAndRawBodiesArriveAsWritten) {
  server->route("/echo", Reply::text("ok"));
  URLRequest json(server->url("/echo"));
  json.setJsonBody(Json{{"code", "0"}, {"list", {1, 2}}});
  ASSERT_TRUE(load(json).ok());
  // Compared as exact text, so key order and the absence of spaces count as well.
  EXPECT_EQ(server->lastRequest()->body, "{\"code\":\"0\",\"list\":[1,2]}");
  EXPECT_EQ(server->lastRequest()->header("Content-Type"), "application/json");

  URLRequest raw(server->url("/echo"));
  raw.httpMethod = "PUT";
  raw.setBody(Data{0, 1, 2, 255}, "application/x-thing");
  ASSERT_TRUE(load(raw).ok());
  EXPECT_EQ(server->lastRequest()->method, "PUT");
  // The length 4 is given explicitly because the data begins with a zero byte, at which a plain C
  // string would end.
  EXPECT_EQ(server->lastRequest()->body, std::string("\0\1\2\xff", 4));
  EXPECT_EQ(server->lastRequest()->header("Content-Type"), "application/x-thing");
}

TEST_F(HTTPClientTest, MultipartFieldsAndFilePartsArriveIntact) {
  server->route("POST", "/upload", Reply::text("ok"));
  // The 22 bytes include a zero, line breaks and a line that starts with dashes like a multipart
  // delimiter; a parser or encoder that treats the content as text would cut it short. The
  // explicit length keeps the leading zero.
  std::string binary("\0\r\n--not-a-boundary\r\n\xff", 22);
  std::string onDisk = sandboxRoot() + "/photo.jpg";
  {
    // Closing the file flushes it, so all 8 bytes are on disk before the upload reads them.
    std::FILE* f = std::fopen(onDisk.c_str(), "wb");
    std::fwrite("JPEGDATA", 1, 8, f);
    std::fclose(f);
  }
  MultipartFormData form;
  form.fields = {{"name", "张三"}, {"empty", ""}};
  // A file part takes its content either from memory, with an empty path, or from disk, with empty
  // data; both kinds are sent in one form.
  form.files.push_back({"file", "a.bin", "application/octet-stream", dataFromString(binary), ""});
  form.files.push_back({"photo", "photo.jpg", "image/jpeg", {}, onDisk});
  URLRequest request(server->url("/upload"));
  request.setMultipartBody(form);
  ASSERT_TRUE(load(request).ok());

  auto seen = server->lastRequest();
  ASSERT_TRUE(seen);
  // Two fields and two files make four parts, fields first; the empty field still gets a part of
  // its own.
  ASSERT_EQ(seen->parts.size(), 4u);
  EXPECT_EQ(seen->parts[0].name, "name");
  EXPECT_EQ(seen->parts[0].content, "张三");
  EXPECT_EQ(seen->parts[1].content, "");
  const auto* file = seen->part("file");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->fileName, "a.bin");
  EXPECT_EQ(file->contentType, "application/octet-stream");
  EXPECT_EQ(file->content, binary);
  ASSERT_NE(seen->part("photo"), nullptr);
  EXPECT_EQ(seen->part("photo")->content, "JPEGDATA");
  EXPECT_EQ(seen->part("photo")->contentType, "image/jpeg");
}

// Requests 1 and 2 are held at separate gates and request 3 has none, so the test chooses which
// slot is freed and can tell that this alone lets the third run.
TEST_F(HTTPClientTest, ABoundOfTwoStartsTheThirdOnlyWhenOneEnds) {
  server->handle("/held", [](const RecordedRequest& r) {
    Reply reply = Reply::text("done " + r.queryValue("n"));
    if (r.queryValue("n") != "3") reply.gate = "gate" + r.queryValue("n");
    return reply;
  });
  client->setMaxConcurrentOperationCount(2);
  std::vector<std::string> finished;
  std::vector<std::shared_ptr<HTTPOperation>> ops;
  for (int n = 1; n <= 3; ++n) {
    ops.push_back(client->dataTask(URLRequest(server->url("/held?n=" + std::to_string(n))), [&, n](const HTTPResult& r) {
      EXPECT_EQ(r.text(), "done " + std::to_string(n));
      finished.push_back(std::to_string(n));
    }));
    // The queue decides at once: a request without a free slot waits.
    EXPECT_EQ(ops.back()->isPending(), n == 3);
  }
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("gate1") == 1 && server->waitingAt("gate2") == 1; }));
  EXPECT_EQ(server->requestCount(), 2u);
  EXPECT_TRUE(ops[2]->isPending());
  // The count includes the waiting request as well as the two that run.
  EXPECT_EQ(client->operationCount(), 3u);

  server->openGate("gate1");
  // Opening the first gate ends request 1, and request 3 then runs through unhindered; request 2
  // is still held, so exactly two have finished.
  ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
  // The freed slot starts the third at once, so its answer may reach the main
  // queue before the first one's.
  std::sort(finished.begin(), finished.end());
  EXPECT_EQ(finished, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(server->requests().back().queryValue("n"), "3");
  EXPECT_TRUE(ops[1]->isExecuting());

  server->openGate("gate2");
  ASSERT_TRUE(waitUntil([&] { return finished.size() == 3; }));
  EXPECT_EQ(client->operationCount(), 0u);
}

// Four requests under a bound of three give the pattern both running and queued ones to match.
// Each address keeps a list of its outcomes, so a list of exactly one entry proves both how a
// request ended and that it ended once.
TEST_F(HTTPClientTest, PatternCancellationEndsOnlyTheMatchingRequestsOnce) {
  Reply held = Reply::text("ok");
  held.gate = "hold";
  for (const char* path : {"/api/a", "/API/b", "/other", "/api/c"}) server->route(path, held);
  client->setMaxConcurrentOperationCount(3);  // "/api/c" waits in the queue
  std::map<std::string, std::vector<int>> outcomes;
  for (const char* path : {"/api/a?x=1", "/API/b", "/other", "/api/c"}) {
    // The copy gives each callback a key of its own, query included.
    std::string key = path;
    client->dataTask(URLRequest(server->url(path)), [&outcomes, key](const HTTPResult& r) {
      // One number stands for either outcome: the status on success, the error code otherwise.
      outcomes[key].push_back(r.ok() ? r.statusCode() : r.errorCode());
    });
  }
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("hold") == 3; }));

  EXPECT_EQ(client->cancelOperationsMatching("("), 0);  // not an expression: nothing happens
  // Matches "/api/a?x=1", "/API/b" because case is ignored, and the queued "/api/c"; "/other" does
  // not match.
  EXPECT_EQ(client->cancelOperationsMatching("/api/[a-c]"), 3);
  EXPECT_EQ(client->cancelOperationsMatching("/api/"), 0);  // already ended
  server->openGate("hold");
  ASSERT_TRUE(waitUntil([&] { return outcomes["/other"].size() == 1; }));
  // Runs whatever is still posted to the main loop, so that a second completion would show up in
  // the lists.
  RunLoop::main().runUntilIdle();

  EXPECT_EQ(outcomes["/api/a?x=1"], std::vector<int>{errc::kCancelled});
  EXPECT_EQ(outcomes["/API/b"], std::vector<int>{errc::kCancelled});
  EXPECT_EQ(outcomes["/api/c"], std::vector<int>{errc::kCancelled});
  EXPECT_EQ(outcomes["/other"], std::vector<int>{200});
  EXPECT_EQ(server->requestsTo("/api/c").size(), 0u);  // cancelled before it started
}

TEST_F(HTTPClientTest, CancelAndCancelAllEndEachRequestOnce) {
  Reply held = Reply::text("ok");
  held.gate = "hold";
  server->route("/held", held);
  int cancelled = 0, other = 0;
  // Every completion raises one of the two counters, so a request that ends twice or ends by other
  // means is noticed.
  auto count = [&](const HTTPResult& r) { (r.errorCode() == errc::kCancelled ? cancelled : other)++; };
  auto one = client->dataTask(URLRequest(server->url("/held")), count);
  client->dataTask(URLRequest(server->url("/held")), count);
  client->dataTask(URLRequest(server->url("/held")), count);
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("hold") == 3; }));
  one->cancel();
  // The second cancel() must not produce a second completion.
  one->cancel();
  ASSERT_TRUE(waitUntil([&] { return cancelled == 1; }));
  EXPECT_TRUE(one->isCancelled());
  EXPECT_TRUE(one->isFinished());
  // Only two requests are left to end, which brings the count from 1 to 3; the one already
  // cancelled must not be counted again.
  client->cancelAllOperations();
  ASSERT_TRUE(waitUntil([&] { return cancelled == 3; }));
  // Released replies now belong to cancelled requests and must not reach the callbacks.
  server->openGate("hold");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(other, 0);
}

TEST_F(HTTPClientTest, CompletionsRunOnTheNamedQueueAndSynchronousFetchesWait) {
  server->route("/q", Reply::text("queued"));
  auto queue = DispatchQueue::createSerial("test.completions");
  // Atomic because the completion writes them on the queue while the main thread reads them; done
  // is set last, so onQueue is final once the wait ends.
  std::atomic<bool> onQueue{false}, done{false};
  client->dataTask(
      URLRequest(server->url("/q")),
      [&](const HTTPResult& r) {
        onQueue = queue->isCurrent() && r.text() == "queued";
        done = true;
      },
      queue);
  ASSERT_TRUE(waitUntil([&] { return done.load(); }));
  EXPECT_TRUE(onQueue);

  // On the main thread and on a queue of its own.
  HTTPResult direct = client->sendSynchronousRequest(URLRequest(server->url("/q")));
  EXPECT_EQ(direct.text(), "queued");
  std::string fromQueue;
  // The main thread is blocked inside sync() and the queue is busy with this block, so the fetch
  // must complete without needing either of them to deliver its result.
  queue->sync([&] { fromQueue = client->sendSynchronousRequest(URLRequest(server->url("/q"))).text(); });
  EXPECT_EQ(fromQueue, "queued");
}

// Two servers offer the same page under different certificates, which leaves the certificate as
// the difference that decides the outcome.
TEST_F(HTTPClientTest, HttpsVerifiesTheServerCertificate) {
  const auto& certificates = standin::TestCertificates::shared();
  auto trusted = standin::LocalServer::startHttps(certificates.trustedServer());
  auto untrusted = standin::LocalServer::startHttps(certificates.untrustedServer());
  ASSERT_TRUE(trusted && untrusted);
  trusted->route("/s", Reply::text("secure"));
  untrusted->route("/s", Reply::text("secure"));

  // Not trusted until the test's authority is.
  EXPECT_EQ(load(URLRequest(trusted->url("/s"))).errorCode(), errc::kServerCertificateUntrusted);
  // Adding the authority makes the first server acceptable while the second stays refused, so the
  // setting does not simply turn checking off.
  settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  EXPECT_EQ(load(URLRequest(trusted->url("/s"))).text(), "secure");
  EXPECT_EQ(load(URLRequest(untrusted->url("/s"))).errorCode(), errc::kServerCertificateUntrusted);
  // The refusal comes during the handshake, before any HTTP request is sent.
  EXPECT_EQ(untrusted->requestCount(), 0u);
}

// The target echoes method and body, which makes the rules visible: after a 303 the POST arrives
// as a GET with no body, "GET:", and after a 307 it is repeated unchanged, "POST:k=v". The two
// redirects also cover a relative and an absolute address.
TEST_F(HTTPClientTest, RedirectsAreFollowedWithThePlatformsMethodRules) {
  server->route("/see-other", Reply::redirect("/target", 303));
  server->route("/temporary", Reply::redirect(server->url("/target"), 307));
  server->route("/loop", Reply::redirect("/loop", 302));
  server->handle("/target", [](const RecordedRequest& r) { return Reply::text(r.method + ":" + r.body); });

  URLRequest post(server->url("/see-other"));
  post.setFormBody(Json{{"k", "v"}});
  HTTPResult seeOther = load(post);
  EXPECT_EQ(seeOther.text(), "GET:");
  // The response carries the address finally reached, not the one requested.
  EXPECT_EQ(seeOther.response->url, server->url("/target"));

  URLRequest keep(server->url("/temporary"));
  keep.setFormBody(Json{{"k", "v"}});
  EXPECT_EQ(load(keep).text(), "POST:k=v");

  // A redirect to itself would go on forever, so the client must give up with an error.
  EXPECT_EQ(get("/loop").errorCode(), errc::kHTTPTooManyRedirects);
}

TEST_F(HTTPClientTest, FileUrlsAreReadFromDiskForCallersThatAskForThem) {
  std::string path = sandboxRoot() + "/page.html";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("<p>local</p>", f);
    std::fclose(f);
  }
  URLRequest request("file://" + path);
  // Local files have to be allowed on each request.
  request.allowsLocalFile = true;
  HTTPResult page = load(request);
  ASSERT_TRUE(page.ok());
  // No server is involved, yet the result has the form of an HTTP reply, with status 200 and a
  // content type, so callers can handle both alike.
  EXPECT_EQ(page.statusCode(), 200);
  EXPECT_EQ(page.text(), "<p>local</p>");
  EXPECT_EQ(page.response->mimeType, "text/html");
  request.url = "file://" + sandboxRoot() + "/missing.html";
  // A missing file is reported as an error of its own, not as a 404 reply.
  EXPECT_EQ(load(request).errorCode(), errc::kFileDoesNotExist);
}

TEST_F(HTTPClientTest, UserAgentAndHeadersGoAsSet) {
  server->route("/h", Reply::text("ok"));
  URLRequest request(server->url("/h"));
  // The value comes first and the field name second.
  request.setValueForHTTPHeaderField("abc", "X-Custom");
  request.userAgent = "Agent/2 velMora";
  ASSERT_TRUE(load(request).ok());
  EXPECT_EQ(server->lastRequest()->header("x-custom"), "abc");
  // The agent set on the request wins over the default.
  EXPECT_EQ(server->lastRequest()->header("User-Agent"), "Agent/2 velMora");

  // The new default applies to requests that set no agent, without making a new client.
  settings::setDefaultUserAgent("Default/1");
  ASSERT_TRUE(get("/h").ok());
  EXPECT_EQ(server->lastRequest()->header("User-Agent"), "Default/1");
}

}  // namespace
}  // namespace platform::net::testing
