#include "platform/x11/internal/x11_cursor_phase.h"

#include <numeric>

namespace plat::x11 {

std::vector<CursorStep> CursorStepsFrom(const std::vector<unsigned long>& delays,
                                        unsigned long elapsed) {
  const int n = static_cast<int>(delays.size());
  std::vector<CursorStep> steps;
  const unsigned long cycle = std::accumulate(delays.begin(), delays.end(), 0ul);
  if (cycle == 0) {
    for (int i = 0; i < n; ++i) steps.push_back({i, delays[i]});
    return steps;
  }
  unsigned long into = elapsed % cycle;
  int due = 0;
  while (into >= delays[due]) into -= delays[due++];
  steps.push_back({due, delays[due] - into});
  for (int k = 1; k < n; ++k) {
    const int i = (due + k) % n;
    steps.push_back({i, delays[i]});
  }
  if (into > 0) steps.push_back({due, into});
  return steps;
}

}  // namespace plat::x11
