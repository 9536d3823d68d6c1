#pragma once
// A plug-in start page that takes the SDK's login form, registered on a
// LocalServer: it records each request it receives (method, the
// "Content-Length" and "Content-Type" it was sent with, the raw body and the
// form's field names in order) and answers with a page of HTML, whichever
// way it was asked. Safe to read while the server runs.
//
//   LoginFormServer login(*server, "/plugin/start.html", "<html>...</html>");
//   ... open a plug-in whose url is login.url() ...
//   EXPECT_EQ(login.received().back().fieldNames[0], "SSOTicket");
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "standin/servers/LocalServer.h"

namespace standin {

class LoginFormServer {
 public:
  struct Received {
    std::string method;
    std::string contentLength;  // as sent, "" when absent
    std::string contentType;
    std::string body;           // as sent (a secret in real use: never printed)
    std::vector<std::string> fieldNames;
    Fields fields;              // decoded
  };

  LoginFormServer(LocalServer& server, std::string path, std::string pageHtml);

  std::string url() const { return base_ + path_; }
  std::vector<Received> received() const;

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<Received> received;
  };
  std::string base_;
  std::string path_;
  std::shared_ptr<State> state_;
};

}  // namespace standin
