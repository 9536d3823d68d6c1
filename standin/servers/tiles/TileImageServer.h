#pragma once
// The panel's tile pictures on a LocalServer, as the image service answers
// them: GET /tiles/<name>.<type> gives a picture of 160 x 160 pixels, or of
// the size the query asks for in the image service's form
// ("imageView2/2/w/<w>/h/<h>"). Types "png", "jpg" and "jpeg" (JPEG), "gif"
// (a one-frame GIF) and "webp" (answered with PNG bytes, as a service that
// cannot make the asked format does); the name "broken" gives bytes that are
// no picture. Each name has its own colour, so pictures can be told apart.
//
// Replies may be held at a gate of the LocalServer (setGate). Requests are
// recorded by the LocalServer. Safe to change while the server runs; the
// routes stay after the object is gone, answering as it last did.
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class TileImageServer {
 public:
  static constexpr int kDefaultSize = 160;
  static constexpr const char* kPrefix = "/tiles/";

  explicit TileImageServer(LocalServer& server);
  TileImageServer(const TileImageServer&) = delete;
  TileImageServer& operator=(const TileImageServer&) = delete;

  // The address of a picture ("http://127.0.0.1:PORT/tiles/<name>.<type>").
  std::string tileUrl(const std::string& name, const std::string& type) const;
  // Every reply waits at this gate until the LocalServer opens it ("" none).
  void setGate(std::string gate);
  // Requests received for one picture (any size).
  std::size_t requestsFor(const std::string& name, const std::string& type) const;

  // The bytes the server answers for a name, a type and a size.
  static std::string tileBytes(const std::string& name, const std::string& type, int width, int height);
  // The colour of a name's pictures (opaque), as 0xRRGGBB.
  static std::uint32_t tileColour(const std::string& name);

 private:
  struct State {
    std::mutex mutex;
    std::string gate;
  };
  LocalServer& server_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace standin
