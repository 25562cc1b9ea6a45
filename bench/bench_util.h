// Helpers shared by the benchmarks.
#ifndef BENCH_BENCH_UTIL_H_
#define BENCH_BENCH_UTIL_H_

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench_util {

// A folder for generated inputs, made on first use and removed at exit.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("pagory_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Ends a generated PDF: a classic cross-reference table over offsets (index
// 0 unused, object i at offsets[i]), a trailer whose Root is object 1, and
// the startxref section.
inline void AppendClassicXref(std::string& data, const std::vector<size_t>& offsets) {
  const size_t xref = data.size();
  data += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f\r\n";
  char line[32];
  for (size_t i = 1; i < offsets.size(); ++i) {
    std::snprintf(line, sizeof(line), "%010zu 00000 n\r\n", offsets[i]);
    data += line;
  }
  data += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
}

// A generated PDF: the header, then objects numbered from 1 in the order
// they are added; Finish ends it with AppendClassicXref.
class GeneratedPdf {
 public:
  void Add(const std::string& body) {
    offsets_.push_back(data_.size());
    data_ += std::to_string(offsets_.size() - 1) + " 0 obj\n" + body + "\nendobj\n";
  }
  std::string Finish() {
    AppendClassicXref(data_, offsets_);
    return data_;
  }

 private:
  std::string data_ = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets_ = std::vector<size_t>(1, 0);
};

// Wall seconds since start.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Least wall time of a command over three runs, in seconds; negative when
// a run fails.
inline double BestWallSeconds(const std::string& command) {
  double best = -1;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    const double seconds = SecondsSince(start);
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// Runs first, then second, once per benchmark iteration and sets the
// "ratio" counter to first's total wall time over second's: timing both in
// the same iterations keeps their cache and scheduling alike.
template <typename State, typename First, typename Second>
void CountWallRatio(State& state, First first, Second second) {
  double first_s = 0, second_s = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    first();
    auto t1 = std::chrono::steady_clock::now();
    second();
    auto t2 = std::chrono::steady_clock::now();
    first_s += std::chrono::duration<double>(t1 - t0).count();
    second_s += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = second_s > 0 ? first_s / second_s : 0;
}

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// User-mode processor time of this thread so far, in seconds.
inline double ThreadUserSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return Seconds(usage.ru_utime);
}

// Least user-mode processor time a command took over a few runs, in
// seconds; negative when it fails.
inline double BestRunSeconds(const std::string& command, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    if (std::system(command.c_str()) != 0) return -1;
    getrusage(RUSAGE_CHILDREN, &after);
    const double seconds = Seconds(after.ru_utime) - Seconds(before.ru_utime);
    if (best < 0 || seconds < best) best = seconds;
  }
  return best;
}

}  // namespace bench_util

#endif  // BENCH_BENCH_UTIL_H_
