/*
 * Answers message pulls from memory, so a client can be run against chosen users, messages and
 * failures. The setters fill a shared State under its mutex, and the handler registered in the
 * constructor passes each pull to answer, which holds the same mutex until the reply is built.
 * There a queued failure goes first; otherwise the ticket selects the user, the model selects the
 * streams, and page cuts each stream to its window and page. The received forms are kept by the
 * LocalServer, not in State.
 */
#include "standin/servers/MessageCenterServer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/Value.h"

namespace standin {
using namespace ::platform;
namespace {

// "msgDate" wins when both fields are strings, and a field of another type is passed over. A
// message without a time gives "", which sorts after the dated ones.
std::string timeOf(const Json& message) {
  for (const char* key : {"msgDate", "msgTime"}) {
    auto it = message.find(key);
    if (it != message.end() && it->is_string()) return it->get<std::string>();
  }
  return {};
}

bool isProtected(const Json& message) { return message.value("isProtected", std::string()) == "1"; }

// One page of the messages inside the window, newest first.
Json page(std::vector<Json> messages, const std::string& start, const std::string& end, const std::string& pageNum,
          int pageSize) {
  // Times are compared as text, so bounds and messages need the same fixed-width form. With start
  // "20260115100000" and end "20260114100000", a message at exactly the start stays and one at
  // exactly the end goes. A message without a time fails a set end bound but passes a start bound.
  std::erase_if(messages, [&](const Json& m) {
    const std::string t = timeOf(m);
    return (!start.empty() && t > start) || (!end.empty() && t <= end);
  });
  // Stable, so messages with equal times keep the order they were added in and don't move between
  // pages from one pull to the next.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const Json& a, const Json& b) { return timeOf(a) > timeOf(b); });
  Json list = Json::array();
  // atol gives 0 for an empty or non-numeric page number, which ends in an empty list like any
  // page below 1.
  const long number = std::atol(pageNum.c_str());
  if (number < 1 || pageSize < 1) return list;
  // Page 2 of size 5 starts at index 5 and stops before 10; a start past the last message leaves
  // the list empty.
  const std::size_t from = static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = from; i < messages.size() && i < from + static_cast<std::size_t>(pageSize); ++i)
    list.push_back(messages[i]);
  return list;
}

void putIfSet(Json& body, const char* key, const std::string& value) {
  if (!value.empty()) body[key] = value;
}

}  // namespace

MessageCenterServer::MessageCenterServer(LocalServer& server, const std::string& path)
    : server_(server), path_(path), state_(std::make_shared<State>()) {
  // The handler can outlive this object on the server, so it holds State weakly: once the object
  // is gone a pull gets a 503, and while a pull runs the locked pointer keeps State alive.
  std::weak_ptr<State> weak = state_;
  server.handle("POST", path, [weak](const RecordedRequest& request) {
    auto state = weak.lock();
    return state ? answer(*state, request) : Reply::statusOnly(503);
  });
}

std::string MessageCenterServer::url() const { return server_.url(path_); }

void MessageCenterServer::addUser(const std::string& ssoTicket, MessageCenterUser user) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->users[ssoTicket] = std::move(user);
}

void MessageCenterServer::addPublic(Json message) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->publicMessages.push_back(std::move(message));
}

void MessageCenterServer::addPrivate(const std::string& ssoTicket, Json message) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->privateMessages[ssoTicket].push_back(std::move(message));
}

void MessageCenterServer::clearMessages() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->publicMessages.clear();
  state_->privateMessages.clear();
}

void MessageCenterServer::setPageSizes(int priPageSize, int pubPageSize) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->priPageSize = priPageSize;
  state_->pubPageSize = pubPageSize;
}

void MessageCenterServer::failNext(Failure failure) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->failures.push_back(failure);
}

// Reads the LocalServer's records without the State mutex; clearMessages has no effect on them.
std::vector<Fields> MessageCenterServer::pulls() const {
  std::vector<Fields> forms;
  for (const auto& request : server_.requestsTo(path_)) forms.push_back(request.form);
  return forms;
}

Reply MessageCenterServer::answer(State& state, const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.failures.empty()) {
    Failure failure = state.failures.front();
    state.failures.pop_front();
    switch (failure) {
      case Failure::ErrorCode:
        // Identity values sit beside the non-zero code, so a client that takes the body without
        // checking the code ends up with "intruder" as its client number.
        return Reply::json(R"({"code":"1001","body":{"clientNo":"intruder","mcSecret":"other"}})");
      case Failure::EmptyReply:
        return Reply::json("");
      case Failure::ServerError:
        return Reply::statusOnly(500);
      case Failure::NoBody:
        return Reply::json(R"({"code":"0","clientNo":"C-none"})");
    }
  }
  const std::string model = request.formValue("model");
  const std::string ticket = request.formValue("ssoTicket");
  Json body = Json::object();
  auto user = state.users.find(ticket);
  // An unknown ticket is no error: the reply still has code "0" and any public messages asked for,
  // but no identity fields and no private messages.
  if (!ticket.empty() && user != state.users.end()) {
    putIfSet(body, "clientNo", user->second.clientNo);
    putIfSet(body, "memberId", user->second.memberId);
    putIfSet(body, "accessTicket", user->second.accessTicket);
    putIfSet(body, "mcSecret", user->second.mcSecret);
    putIfSet(body, "selfProtectedMsgSize", user->second.selfProtectedMsgSize);
    putIfSet(body, "otherProtectedMsgSize", user->second.otherProtectedMsgSize);
  }
  body["timestamp"] = request.formValue("timestamp");
  body["priPageSize"] = std::to_string(state.priPageSize);
  body["pubPageSize"] = std::to_string(state.pubPageSize);

  std::vector<Json> mine;
  if (user != state.users.end() && (model == "2" || model == "3" || model == "4")) {
    for (const Json& m : state.privateMessages[ticket])
      if (model != "4" || isProtected(m)) mine.push_back(m);
  }
  // Both lists are present in the body even when the model leaves one out, as an empty array. The
  // page size is the one set on the server; the form chooses just the page number.
  body["privateMsgList"] = page(mine, request.formValue("privateStartTime"), request.formValue("privateEndTime"),
                                request.formValue("privatePageNum"), state.priPageSize);
  std::vector<Json> everyone;
  if (model == "1" || model == "3") everyone = state.publicMessages;
  body["publicMsgList"] = page(everyone, request.formValue("publicStartTime"), request.formValue("publicEndTime"),
                               request.formValue("publicPageNum"), state.pubPageSize);
  Json reply = {{"code", "0"}, {"body", body}};
  return Reply::json(value::toJsonString(reply));
}

}  // namespace standin
