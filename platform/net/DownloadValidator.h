#pragma once
// The validator kept beside a partial download: the reply's strong ETag, else
// its Last-Modified, one line in `path` + ".validator". The HTTP client writes
// it when a download starts and sends it as If-Range when it continues the
// file; whoever hands a partial file on (resume data) reads and writes it here.
#include <string>

namespace platform::net::download {

std::string validatorPath(const std::string& downloadPath);
// The partial file's validator; empty when there is none (or it is unreadable).
std::string readValidator(const std::string& downloadPath);
// False (nothing written) for a validator with a line break or over 1024 bytes.
bool writeValidator(const std::string& downloadPath, const std::string& validator);
void removeValidator(const std::string& downloadPath);

}  // namespace platform::net::download
