#pragma once
// The application's command line: what a run is asked to do, read from its
// arguments, and the usage text that describes it.
// Pure functions; a bad argument is reported as an error text, never thrown.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  std::string home;   // --home DIR: the run's home; empty for the default
  std::string voice;  // --voice FILE.wav: what the signer's recording plays
  std::string road;   // --road NAME: only this road; empty for all
  bool list = false;  // --list: name the roads and exit
  bool help = false;  // --help, -h: print the usage and exit
  bool verbose = false;  // --verbose: the steps' measurements and every component's log line
  bool olderInstallation = false;  // --older-installation: the messages road's second process
};

// The arguments after the program's name (argv[1..]). Options with a value
// take it as the next argument or after "=" (--road=login). Nothing when an
// argument is unknown or a value is missing; `error` then says which.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

// The usage text: every option, the roads by name and the default home.
std::string usageText(const std::vector<std::string>& roads, const std::string& defaultHome);

}  // namespace app
