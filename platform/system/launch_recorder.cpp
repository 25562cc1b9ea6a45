#include "platform/system/launch_recorder.h"

#include <mutex>

namespace plat {
namespace launch_detail {

std::mutex& RecorderMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

LaunchRecorder& Recorder() {
  static LaunchRecorder* recorder = new LaunchRecorder();
  return *recorder;
}

}  // namespace launch_detail

void SetLaunchRecorder(LaunchRecorder recorder) {
  std::lock_guard<std::mutex> lock(launch_detail::RecorderMutex());
  launch_detail::Recorder() = std::move(recorder);
}

LaunchDecision ReportLaunch(const LaunchRecord& record) {
  LaunchRecorder recorder;
  {
    std::lock_guard<std::mutex> lock(launch_detail::RecorderMutex());
    recorder = launch_detail::Recorder();
  }
  // Called outside the lock: a recorder may itself look at the layer.
  return recorder ? recorder(record) : LaunchDecision{};
}

}  // namespace plat
