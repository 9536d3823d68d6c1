#include "app/CommandLine.h"

#include <algorithm>

namespace app {

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  const struct {
    const char* name;
    std::string CommandLine::*field;
  } valued[] = {{"--home", &CommandLine::home}, {"--voice", &CommandLine::voice}, {"--road", &CommandLine::road}};
  const struct {
    const char* name;
    bool CommandLine::*field;
  } flags[] = {{"--list", &CommandLine::list},
               {"--help", &CommandLine::help},
               {"-h", &CommandLine::help},
               {"--verbose", &CommandLine::verbose},
               {"--older-installation", &CommandLine::olderInstallation}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool known = false;
    for (const auto& flag : flags) {
      if (arg != flag.name) continue;
      line.*flag.field = true;
      known = true;
    }
    for (const auto& option : valued) {
      const std::string name = option.name;
      std::optional<std::string> value;
      if (arg == name && i + 1 < args.size()) value = args[++i];
      else if (arg == name || arg.rfind(name + "=", 0) == 0) value = arg.substr(std::min(arg.size(), name.size() + 1));
      if (!value) continue;
      if (value->empty()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      line.*option.field = *value;
      known = true;
    }
    if (!known) {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return line;
}

std::string usageText(const std::vector<std::string>& roads, const std::string& defaultHome) {
  std::string names;
  for (const auto& road : roads) names += (names.empty() ? "" : ", ") + road;
  return "Usage: agent-app [--road NAME] [--home DIR] [--voice FILE.wav] [--verbose]\n"
         "       agent-app --list | --help\n"
         "Starts the application on the stand-in platform and runs its roads one after\n"
         "another (or only the one named), printing what each step does and writing its\n"
         "screens to <home>/screens. Standard error shows the components' warnings\n"
         "and errors.\n"
         "  --road NAME, --road=NAME  run only this road: " + names + "\n"
         "  --list                    name each road and what it shows, then exit\n"
         "  --home DIR                the application's home (default " + defaultHome + ")\n"
         "  --voice FILE.wav          the recording the signer's voice plays (signing road)\n"
         "  --verbose                 also print the steps' measurements (frames, sizes,\n"
         "                            coordinates) and every component's log line\n"
         "  --older-installation      with --home: the messages road's second process, the\n"
         "                            SDK's start-up in an older installation's home\n"
         "  -h, --help                print this text and exit\n";
}

}  // namespace app
