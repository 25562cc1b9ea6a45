// The seam through which every process the layer starts on the program's
// behalf (documents and addresses handed to the desktop, mail, programs
// started by command line) is reported before it starts. Off by default;
// the test session installs a recorder that lists the launches and decides
// which of them run, so no test opens a real browser or mail program.
#ifndef PLATFORM_SYSTEM_LAUNCH_RECORDER_H_
#define PLATFORM_SYSTEM_LAUNCH_RECORDER_H_

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

enum class LaunchKind : uint8_t { kShellExecute, kCreateProcess, kMail };

// One launch, described as a line of text ("shell open <target> ...",
// "process <argv...> in <folder>", "mail to ... subject ...").
struct LaunchRecord {
  LaunchKind kind;
  std::string line;
};

// What the recorder decides: whether the launch runs, and the answer the
// call gives when it does not run (or overrides a run's answer) when
// `answered` is set. The meaning of `result` is the call's own (the
// ShellExecuteW value, a Win32 error for CreateProcessW, a mail status).
struct LaunchDecision {
  bool run = true;
  bool answered = false;
  int64_t result = 0;
};

using LaunchRecorder = std::function<LaunchDecision(const LaunchRecord&)>;

// Installs the recorder (empty: off). Not for concurrent use with launches.
void SetLaunchRecorder(LaunchRecorder recorder);

// Reports a launch; without a recorder the launch runs. Never fails.
LaunchDecision ReportLaunch(const LaunchRecord& record);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_LAUNCH_RECORDER_H_
