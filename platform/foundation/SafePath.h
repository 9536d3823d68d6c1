#pragma once
// The check that names from outside (a folder name a server or a caller
// chooses, file names of a list a server sends, paths taken from request
// URLs) pass before they become file-system paths: each must be one plain
// component, and a joined path must stay inside its folder.
#include <optional>
#include <string>
#include <string_view>

namespace platform::safepath {

// One path component: not empty, not "." or "..", without "/", "\" or NUL.
bool isSafeName(std::string_view name);
// A relative path of safe components separated by "/" (one leading "/" is
// allowed; empty components, as in "a//b" or a trailing "/", are not).
bool isSafeRelativePath(std::string_view path);
// folder + "/" + relative when the relative path is safe and the joined path
// stays under the folder; nothing otherwise (also for an empty folder).
std::optional<std::string> join(const std::string& folder, std::string_view relative);
// Whether `path`, lexically normalised, lies inside `folder` (or is it).
bool isWithin(const std::string& folder, const std::string& path);

}  // namespace platform::safepath
