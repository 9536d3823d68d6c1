/*
 * Checks how an argument list becomes a CommandLine and what the usage text holds, without
 * starting the application. The cases go through parse, where an empty result means a refused
 * command line and the message says why. Whether a road of the given name exists is not settled
 * here: main compares the parsed name with the road list afterwards.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace app {
namespace {

std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string* error = nullptr) {
  std::string message;
  auto line = parseCommandLine(args, message);
  if (error) *error = message;
  return line;
}

TEST(CommandLine, ValuesTakenAsNextArgumentOrAfterEquals) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--road", "login", "--home", "/tmp/h", "--voice", "v.wav"},
           {"--road=login", "--home=/tmp/h", "--voice=v.wav"},
       }) {
    auto line = parse(args);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->road, "login");
    EXPECT_EQ(line->home, "/tmp/h");
    EXPECT_EQ(line->voice, "v.wav");
    EXPECT_FALSE(line->list || line->help || line->olderInstallation);
  }
  // A value may itself hold "=" or look like an option.
  auto line = parse({"--home=/tmp/a=b", "--voice", "--list"});
  ASSERT_TRUE(line);
  // The split is at the first "=", so the rest of the argument, "/tmp/a=b", stays whole.
  EXPECT_EQ(line->home, "/tmp/a=b");
  EXPECT_EQ(line->voice, "--list");
  // --voice has consumed "--list" as its value, so the flag must stay off.
  EXPECT_FALSE(line->list);
}

TEST(CommandLine, Flags) {
  EXPECT_TRUE(parse({"--help"})->help);
  EXPECT_TRUE(parse({"-h"})->help);
  EXPECT_TRUE(parse({"--list"})->list);
  auto verbose = parse({"--verbose", "--road=panel"});
  ASSERT_TRUE(verbose);
  EXPECT_TRUE(verbose->verbose);
  EXPECT_EQ(verbose->road, "panel");
  auto older = parse({"--older-installation", "--home", "/tmp/o"});
  ASSERT_TRUE(older);
  EXPECT_TRUE(older->olderInstallation);
  EXPECT_EQ(older->home, "/tmp/o");
  // No arguments is a valid call: with an empty road name, main runs every road.
  auto none = parse({});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->road.empty() && none->home.empty() && !none->help && !none->list && !none->verbose);
}

TEST(CommandLine, BadArgumentsNamed) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"login"}, "unknown argument \"login\""},
      {{"--road=login", "-x"}, "unknown argument \"-x\""},
      {{"--help=yes"}, "unknown argument \"--help=yes\""},
      {{"--roads=login"}, "unknown argument \"--roads=login\""},
      {{"--road"}, "--road needs a value"},
      {{"--home="}, "--home needs a value"},
      {{"--list", "--voice"}, "--voice needs a value"},
  };
  // One bad argument refuses the whole line, even after a good one, and an empty value ("--home=")
  // counts as a missing one.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.args, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, UsageNamesTheRoadsAndTheDefaultHome) {
  const std::string usage = usageText({"login", "plugin"}, "/home/a/.agent-app/home");
  // Searching backwards from position 0 can only match at the very start, so this means "begins
  // with".
  EXPECT_EQ(usage.rfind("Usage: agent-app", 0), 0u);
  EXPECT_NE(usage.find("login, plugin"), std::string::npos);
  EXPECT_NE(usage.find("(default /home/a/.agent-app/home)"), std::string::npos);
  for (const char* option : {"--road=NAME", "--list", "--home DIR", "--voice", "--older-installation", "--verbose", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace app
