#pragma once
// The process's resident memory now (not its peak), from /proc/self/statm.
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace bench {

// Bytes resident now; 0 when it cannot be read.
inline std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace bench
