// What the tests that play real clips share: GStreamer's plugin registry
// kept in the test's own temporary folder, clips made with sox and ffmpeg
// at test time, and the reason to skip when a tool or a plugin is missing.
// Header only: the media players' tests use it too.
#ifndef PLATFORM_MEDIA_TESTS_GST_TEST_SUPPORT_H_
#define PLATFORM_MEDIA_TESTS_GST_TEST_SUPPORT_H_

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gst_test {

// The test program's folder under TMPDIR, made once and removed with the
// program.
inline const std::string& Folder() {
  struct Made {
    std::string path;
    Made() {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gstclips-XXXXXX";
      std::vector<char> buffer(pattern.begin(), pattern.end());
      buffer.push_back('\0');
      if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~Made() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Made made;
  return made.path;
}

// Runs a shell command, its output to `out` (discarded when empty); true
// on exit status 0.
inline bool Run(const std::string& command, const std::string& out = "") {
  const std::string to = out.empty() ? "/dev/null" : out;
  return std::system((command + " >" + to + " 2>/dev/null").c_str()) == 0;
}

inline bool HaveTool(const char* tool) { return Run(std::string("command -v ") + tool); }

// Points GStreamer at a registry of its own in the test's folder; must run
// before anything starts GStreamer in this process.
inline void UsePrivateRegistry() {
  static const bool done = [] {
    setenv("GST_REGISTRY", (Folder() + "/registry.bin").c_str(), 1);
    return true;
  }();
  (void)done;
}

// The GStreamer elements installed, listed once through gst-inspect-1.0
// (which builds the private registry the driver then reads).
inline const std::set<std::string>& InstalledElements() {
  static const std::set<std::string> elements = [] {
    std::set<std::string> names;
    UsePrivateRegistry();
    const std::string list = Folder() + "/elements.txt";
    if (!Run("gst-inspect-1.0", list)) return names;
    std::ifstream in(list);
    std::string line;
    // "plugin:  element: description"
    while (std::getline(in, line)) {
      const size_t first = line.find(": ");
      if (first == std::string::npos) continue;
      const size_t second = line.find(": ", first + 2);
      if (second == std::string::npos) continue;
      std::string name = line.substr(first + 2, second - first - 2);
      while (!name.empty() && name.front() == ' ') name.erase(name.begin());
      names.insert(name);
    }
    return names;
  }();
  return elements;
}

// Empty when every element is installed; else the reason to skip.
inline std::string Missing(std::initializer_list<const char*> elements) {
  if (!HaveTool("gst-inspect-1.0")) return "gst-inspect-1.0 is missing (gstreamer1.0-tools)";
  std::string missing;
  for (const char* e : elements)
    if (!InstalledElements().count(e)) missing += std::string(missing.empty() ? "" : ", ") + e;
  return missing.empty() ? "" : "GStreamer elements missing: " + missing;
}

enum class Clip { kWav, kAviMjpeg, kMp3, kMp4, kMov };

// The elements a clip needs to play.
inline std::string MissingFor(Clip clip) {
  switch (clip) {
    case Clip::kWav:
      return Missing({"playbin", "appsink", "fakesink", "wavparse"});
    case Clip::kAviMjpeg:
      return Missing({"playbin", "appsink", "fakesink", "avidemux", "jpegdec", "videoconvert"});
    case Clip::kMp3:
      return Missing({"playbin", "fakesink", "mpegaudioparse", "mpg123audiodec"});
    case Clip::kMp4:
    case Clip::kMov:
      return Missing({"playbin", "appsink", "fakesink", "qtdemux", "avdec_h264", "avdec_aac"});
  }
  return "";
}

// Makes the clip (half a second, 320 x 240 with colour bars where it has a
// picture) in the test's folder once; its path, or empty with `why` set.
inline std::string Make(Clip clip, std::string* why) {
  const char* names[] = {"clip.wav", "clip.avi", "clip.mp3", "clip.mp4", "clip.mov"};
  const std::string path = Folder() + "/" + names[static_cast<int>(clip)];
  std::ifstream exists(path);
  if (exists) return path;
  const std::string video = "-f lavfi -i smptebars=size=320x240:rate=10:duration=0.5 ";
  const std::string audio = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 ";
  std::string command;
  const char* tool = "ffmpeg";
  switch (clip) {
    case Clip::kWav:
      tool = "sox";
      command = "sox -n -r 22050 -c 1 -b 16 " + path + " synth 0.5 sine 440";
      break;
    case Clip::kAviMjpeg:
      command = "ffmpeg -y -v error " + video + audio + "-c:v mjpeg -q:v 2 -c:a pcm_s16le " + path;
      break;
    case Clip::kMp3:
      command = "ffmpeg -y -v error " + audio + "-c:a libmp3lame -b:a 64k " + path;
      break;
    case Clip::kMp4:
    case Clip::kMov:
      command = "ffmpeg -y -v error " + video + audio +
                "-c:v libx264 -pix_fmt yuv420p -preset ultrafast -c:a aac -b:a 64k " + path;
      break;
  }
  if (!HaveTool(tool)) {
    *why = std::string(tool) + " is missing";
    return "";
  }
  if (!Run(command)) {
    *why = "could not make " + path + " (" + command + ")";
    return "";
  }
  return path;
}

// The first frame as ffmpeg decodes it, BGRA rows top first; empty on
// failure.
inline std::vector<unsigned char> FirstFrame(const std::string& clip) {
  const std::string raw = clip + ".first.bgra";
  if (!Run("ffmpeg -y -v error -i " + clip + " -vframes 1 -f rawvideo -pix_fmt bgra " + raw))
    return {};
  std::ifstream in(raw, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file of random-looking bytes named ".mp4".
inline std::string MakeNoise() {
  const std::string path = Folder() + "/noise.mp4";
  std::ofstream out(path, std::ios::binary);
  unsigned state = 0x3110u;
  for (int i = 0; i < 64 * 1024; ++i) {
    state = state * 1103515245u + 12345u;
    out.put(static_cast<char>(state >> 16));
  }
  return path;
}

}  // namespace gst_test

#define GST_TEST_CLIP_OR_SKIP(var, clip)                                     \
  std::string var;                                                           \
  {                                                                          \
    std::string gst_skip_why_ = ::gst_test::MissingFor(clip);                \
    if (gst_skip_why_.empty()) var = ::gst_test::Make(clip, &gst_skip_why_); \
    if (var.empty()) GTEST_SKIP() << gst_skip_why_;                          \
  }

#endif  // PLATFORM_MEDIA_TESTS_GST_TEST_SUPPORT_H_
