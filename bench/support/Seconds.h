// The monotonic clock in seconds, for benchmarks that time two pieces of work alternately.
// (<chrono> cannot be compiled with the CP936 execution character set.)
#pragma once

#include <time.h>

namespace bench {

inline double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
