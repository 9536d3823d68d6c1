#pragma once
// The pocket-insurance server's stand-in, registered on a LocalServer (HTTPS
// with the test authority, as the shell reaches it only over https): the
// claim lookup, GET "/pocket/claim/lookup.do" answered with {"token": value},
// and small pages for the claim screen ("/pocket/claim/report.html", and
// "/pocket/claim/progress.html" showing the token it was opened with), the
// pocket-insurance screen ("/pocket/insurance/index.html",
// "/pocket/insurance/policies.html") and the subscription screen
// ("/lanshe/index.html"). The lookup can answer badly on purpose. Safe to
// change from any thread.
#include <mutex>
#include <string>
#include <vector>

#include "standin/servers/LocalServer.h"

namespace standin {

class PocketServer {
 public:
  static constexpr const char* kLookupPath = "/pocket/claim/lookup.do";
  static constexpr const char* kClaimPagePath = "/pocket/claim/progress.html";
  enum class Answer { Value, ErrorStatus, NoJson, NotAnObject, NumberValue, RedirectElsewhere };

  explicit PocketServer(LocalServer& server);

  std::string baseUrl() const { return server_.baseUrl(); }
  void setValue(const std::string& value);
  void setAnswer(Answer answer);
  // Where RedirectElsewhere sends the lookup.
  void setRedirectTarget(const std::string& url);
  std::vector<RecordedRequest> lookups() const { return server_.requestsTo(kLookupPath); }
  std::vector<RecordedRequest> claimPages() const { return server_.requestsTo(kClaimPagePath); }

 private:
  Reply lookup() const;

  LocalServer& server_;
  mutable std::mutex mutex_;
  std::string value_ = "CLM-2026-0001";
  Answer answer_ = Answer::Value;
  std::string redirectTarget_;
};

}  // namespace standin
