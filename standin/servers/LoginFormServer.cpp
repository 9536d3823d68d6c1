#include "standin/servers/LoginFormServer.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"

namespace standin {
using namespace ::platform;

LoginFormServer::LoginFormServer(LocalServer& server, std::string path, std::string pageHtml)
    : base_(server.baseUrl()), path_(std::move(path)), state_(std::make_shared<State>()) {
  std::weak_ptr<State> weak = state_;
  server.handle(path_, [weak, pageHtml](const RecordedRequest& request) {
    if (auto state = weak.lock()) {
      Received received;
      received.method = request.method;
      received.contentLength = request.header("Content-Length");
      received.contentType = request.header("Content-Type");
      received.body = request.body;
      for (const auto& pair : text::split(request.body, "&")) {
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        received.fieldNames.push_back(url::percentDecode(name).value_or(name));
        received.fields.emplace_back(received.fieldNames.back(), url::percentDecode(value).value_or(value));
      }
      std::lock_guard<std::mutex> lock(state->mutex);
      state->received.push_back(std::move(received));
    }
    Reply reply = Reply::text(pageHtml);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
  });
}

std::vector<LoginFormServer::Received> LoginFormServer::received() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->received;
}

}  // namespace standin
