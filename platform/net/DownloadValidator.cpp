/*
 * Keeps a download's validator as one line of text in a file beside it, through three functions
 * that share validatorPath for its name.
 */
#include "platform/net/DownloadValidator.h"

#include <cstdio>
#include <fstream>

#include "platform/foundation/Text.h"

namespace platform::net::download {

std::string validatorPath(const std::string& downloadPath) { return downloadPath + ".validator"; }

std::string readValidator(const std::string& downloadPath) {
  std::ifstream in(validatorPath(downloadPath), std::ios::binary);
  std::string line;
  // A missing file, an empty one and a line over 1024 bytes all read as no validator, matching the
  // limit that writeValidator sets.
  if (!in || !std::getline(in, line) || line.size() > 1024) return std::string();
  return text::trim(line);
}

bool writeValidator(const std::string& downloadPath, const std::string& validator) {
  if (validator.find_first_of("\r\n") != std::string::npos || validator.size() > 1024) return false;
  // Truncating replaces an earlier validator instead of adding a second line.
  std::ofstream out(validatorPath(downloadPath), std::ios::binary | std::ios::trunc);
  out << validator << "\n";
  return static_cast<bool>(out);
}

void removeValidator(const std::string& downloadPath) { std::remove(validatorPath(downloadPath).c_str()); }

}  // namespace platform::net::download
