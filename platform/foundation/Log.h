#pragma once
// Logging with a switch per component. A line reads
//   "<tag>:<function> [Line <n>] <message>"
// for example "velmora:requestData [Line 42] no network".
// Lines never carry secrets, tickets, keys, parameter values or reply bodies.
#include <functional>
#include <string>
#include <vector>

namespace platform::log {

void setEnabled(const std::string& component, bool enabled);
bool enabled(const std::string& component);

// Writes one line when the component's switch is on.
void write(const std::string& component, const char* function, int line, const std::string& message);

// The formatted line, without writing it.
std::string formatLine(const std::string& component, const char* function, int line, const std::string& message);

// Replaces where lines go (standard error by default); an empty sink restores it.
using Sink = std::function<void(const std::string& component, const std::string& line)>;
void setSink(Sink sink);

// The one masking of identifiers (device ids, member ids) wherever they are
// shown: the first four and the last two characters, the rest as "*"; six
// characters or fewer all as "*".
std::string maskIdentifier(const std::string& id);
// From now on every written line shows `id` masked wherever it stands (in a
// URL's path, a parameter list, a message). For the device's and the
// member's ids, as they become known; ids shorter than 8 characters are left
// alone (they would mask ordinary words).
void maskInEveryLine(const std::string& id);

// Captures every written line while alive; for tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& text) const;

 private:
  friend void write(const std::string&, const char*, int, const std::string&);
  std::vector<std::string> lines_;
};

}  // namespace platform::log

// APP_LOG("velmora", "message " + detail): the message is built only when the switch is on.
#define APP_LOG(component, message)                                  \
  do {                                                               \
    if (::platform::log::enabled(component))                         \
      ::platform::log::write(component, __func__, __LINE__, message); \
  } while (0)
