// A program state that a fuzz target builds once and lends to a few inputs
// in turn, for targets whose inputs are steps run against a fixture (a
// document and its script runtime) that costs more to build and tear down
// than an input costs to run. The state serves at most `inputs_per_state`
// inputs and is then torn down at once, so that what one input left behind
// reaches no more than the next few and never the whole run; with one input
// per state every input starts fresh, as the seed tests run them.
//
// A fault an input finds may then need the inputs that ran before it on the
// same state. Those inputs are kept in a file while the state lives (its
// name is printed once at start; `KL_FUZZ_KEPT_LOG` names another), each as
// a 4-byte little-endian length and the bytes, the current input last. The
// file is removed when the run ends normally; a crash leaves it beside the
// crash input. To replay it, run the target on any input with
// `KL_FUZZ_KEPT_REPLAY=<file>`: the recorded inputs run first, in order, on
// one state (or `KL_FUZZ_INPUTS_PER_STATE` of them a state, when set).
// `KL_FUZZ_INPUTS_PER_STATE=1` gives every input a fresh state.
//
//   kl_fuzz::KeptState<Setup> kept(8, [] { return std::make_unique<Setup>(); });
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     return kept.Run(data, size, [](Setup& setup, const uint8_t* d, size_t n) { ... });
//   }
#ifndef BASE_FUZZ_KEPT_STATE_H_
#define BASE_FUZZ_KEPT_STATE_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kl_fuzz {

// Where the inputs of a living state are kept; one per process.
class KeptInputLog {
 public:
  static KeptInputLog& Get() {
    static KeptInputLog* log = new KeptInputLog;
    return *log;
  }
  // Forgets the inputs of the state that ended.
  void Restart() {
    offset_ = 0;
    if (fd_ >= 0 && ftruncate(fd_, 0) != 0) Close();
  }
  void Add(const uint8_t* data, size_t size) {
    if (fd_ < 0) return;
    const uint32_t length = static_cast<uint32_t>(size);
    const uint8_t prefix[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 24)};
    if (!Write(prefix, 4) || !Write(data, length)) Close();
  }
  // The file's name; null when it could not be made.
  const char* Path() const { return fd_ >= 0 ? path_.c_str() : nullptr; }
  // Removes the file: the run ended without a fault.
  void Remove() {
    if (fd_ < 0) return;
    Close();
    unlink(path_.c_str());
  }

  // The inputs a kept log holds, in order; empty when it cannot be read.
  static std::vector<std::vector<uint8_t>> Read(const char* path) {
    std::vector<std::vector<uint8_t>> inputs;
    FILE* file = std::fopen(path, "rb");
    if (!file) return inputs;
    uint8_t prefix[4];
    while (std::fread(prefix, 1, 4, file) == 4) {
      const size_t length =
          prefix[0] | size_t{prefix[1]} << 8 | size_t{prefix[2]} << 16 | size_t{prefix[3]} << 24;
      std::vector<uint8_t> input(length);
      if (std::fread(input.data(), 1, length, file) != length) break;
      inputs.push_back(std::move(input));
    }
    std::fclose(file);
    return inputs;
  }

 private:
  KeptInputLog() {
    const char* named = std::getenv("KL_FUZZ_KEPT_LOG");
    path_ = named && *named ? named
                            : "/tmp/kl-fuzz-kept-" + std::to_string(static_cast<long>(getpid()));
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    std::fprintf(stderr,
                 "kept state: the inputs of the living state are in %s "
                 "(replay with KL_FUZZ_KEPT_REPLAY=%s)\n",
                 path_.c_str(), path_.c_str());
    std::atexit([] { Get().Remove(); });
  }
  bool Write(const uint8_t* data, size_t size) {
    while (size) {
      const ssize_t written = pwrite(fd_, data, size, static_cast<off_t>(offset_));
      if (written <= 0) return false;
      data += written;
      size -= static_cast<size_t>(written);
      offset_ += static_cast<size_t>(written);
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::string path_;
  int fd_ = -1;
  size_t offset_ = 0;
};

template <typename State>
class KeptState {
 public:
  using Make = std::function<std::unique_ptr<State>()>;
  using Body = std::function<int(State&, const uint8_t*, size_t)>;
  using AfterEnd = std::function<void()>;

  // make returns null when the state cannot be built; the input is then
  // passed over. after_end, when given, runs after each teardown (a
  // collection that frees what only the state's runtime still held).
  // KL_FUZZ_INPUTS_PER_STATE, when set, overrides the count.
  KeptState(int inputs_per_state, Make make, AfterEnd after_end = nullptr)
      : make_(std::move(make)), after_end_(std::move(after_end)) {
    const char* given = std::getenv("KL_FUZZ_INPUTS_PER_STATE");
    per_state_ = given && std::atoi(given) > 0 ? std::atoi(given) : inputs_per_state;
    if (per_state_ < 1) per_state_ = 1;
  }
  // A state still living when the process exits is torn down by a handler
  // at exit, so that the leak check at exit sees what it held freed or
  // leaked. The statics its teardown touches (registries its scripts
  // filled) are destroyed at exit too, in the reverse order of their
  // making, and most are made while a state serves its first input: the
  // handler is registered again after each state's first input, so that it
  // runs before them. A handler whose state is gone does nothing.
  ~KeptState() {
    if (living_ == this) living_ = nullptr;
    End();
  }

  int InputsPerState() const { return per_state_; }

  // Runs body on the state for this input: a new state when the last one
  // has served its inputs (or was never made).
  int Run(const uint8_t* data, size_t size, const Body& body) {
    if (!replayed_) Replay(body);
    return RunOne(data, size, body);
  }

  // Tears the living state down now.
  void End() {
    if (!state_) return;
    state_.reset();
    served_ = 0;
    if (after_end_) after_end_();
  }

 private:
  int RunOne(const uint8_t* data, size_t size, const Body& body) {
    if (!state_) {
      state_ = make_();
      if (!state_) {
        // Nothing an input holds decides this (the fixture is the target's
        // own), so a run that builds no state reaches nothing: say so.
        if (!told_unmade_) {
          told_unmade_ = true;
          std::fprintf(stderr,
                       "kept state: the state could not be built; inputs are passed over\n");
        }
        return 0;
      }
      if (per_state_ > 1) KeptInputLog::Get().Restart();
    }
    if (per_state_ > 1) KeptInputLog::Get().Add(data, size);
    const int result = body(*state_, data, size);
    if (++served_ == 1 && per_state_ > 1) EndAtExit();
    if (served_ >= per_state_) End();
    return result;
  }
  void Replay(const Body& body) {
    replayed_ = true;
    const char* path = std::getenv("KL_FUZZ_KEPT_REPLAY");
    if (!path || !*path) return;
    const std::vector<std::vector<uint8_t>> inputs = KeptInputLog::Read(path);
    // The recorded inputs share one state, however many there are, unless
    // KL_FUZZ_INPUTS_PER_STATE gives the count.
    const int per_state = per_state_;
    const char* given = std::getenv("KL_FUZZ_INPUTS_PER_STATE");
    if (!given || std::atoi(given) < 1) per_state_ = static_cast<int>(inputs.size()) + 1;
    std::fprintf(stderr, "kept state: replaying %zu inputs of %s, %d a state\n", inputs.size(),
                 path, per_state_);
    for (const std::vector<uint8_t>& input : inputs) RunOne(input.data(), input.size(), body);
    per_state_ = per_state;
    End();
  }

  void EndAtExit() {
    living_ = this;
    std::atexit([] {
      if (living_) living_->End();
    });
  }

  // The state the handlers at exit tear down; cleared when it goes first.
  static inline KeptState* living_ = nullptr;

  Make make_;
  AfterEnd after_end_;
  int per_state_ = 1;
  std::unique_ptr<State> state_;
  int served_ = 0;
  bool replayed_ = false;
  bool told_unmade_ = false;
};

}  // namespace kl_fuzz

#endif  // BASE_FUZZ_KEPT_STATE_H_
