#pragma once
// Logging with a switch per component and a level per line. A line reads
//   "<tag>:<function> [Line <n>] <message>"
// for example "velmora:requestData [Line 42] no network".
// Lines never carry secrets, tickets, keys, parameter values or reply bodies.
// A component's switch decides whether it writes at all; the level of a
// written line decides only whether it reaches standard error (see
// setStandardErrorLevel). A sink and captures see every written line.
// Any thread.
#include <functional>
#include <string>
#include <vector>

namespace platform::log {

// What a line is: detail for whoever follows the component's work, or
// something that went wrong.
enum class Level { Debug, Info, Warning, Error };

void setEnabled(const std::string& component, bool enabled);
bool enabled(const std::string& component);

// Writes one line (the caller checked the component's switch, see APP_LOG).
void write(const std::string& component, const char* function, int line, const std::string& message,
           Level level = Level::Info);

// The lowest level written to standard error when no sink is set; lower
// lines are dropped there. Default Level::Debug: every line.
void setStandardErrorLevel(Level lowest);
Level standardErrorLevel();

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
  // The level of each line, in the order of lines().
  const std::vector<Level>& levels() const { return levels_; }
  bool contains(const std::string& text) const;

 private:
  friend void write(const std::string&, const char*, int, const std::string&, Level);
  std::vector<std::string> lines_;
  std::vector<Level> levels_;
};

}  // namespace platform::log

// APP_LOG("velmora", "message " + detail): an information line, the message
// built only when the switch is on. APP_LOG_WARNING and APP_LOG_ERROR mark a
// line that says something went wrong (shown on standard error by default).
#define APP_LOG_AT(level, component, message)                                 \
  do {                                                                        \
    if (::platform::log::enabled(component))                                  \
      ::platform::log::write(component, __func__, __LINE__, message, level);  \
  } while (0)
#define APP_LOG(component, message) APP_LOG_AT(::platform::log::Level::Info, component, message)
#define APP_LOG_WARNING(component, message) APP_LOG_AT(::platform::log::Level::Warning, component, message)
#define APP_LOG_ERROR(component, message) APP_LOG_AT(::platform::log::Level::Error, component, message)
