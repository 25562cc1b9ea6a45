// Clips over GStreamer's playbin. GStreamer's threads (bus messages, new
// samples) only store what they learnt, under the clip's mutex, and post a
// wake-up to the clip's message-only window; everything the owner hears is
// said from that window's procedure on the thread that opened the clip.
// Built as a module of its own, which the media layer opens when the driver
// is first made (gst_media_module.cpp).
#include "platform/media/gst_media_module.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

// GLib's TRUE and FALSE macros shadow the layer's constants from here on,
// with the same values; this file stays out of the unity batches for that.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace plat {
namespace gst_driver {

constexpr UINT kWakeMessage = WM_APP + 0x311;
constexpr char16_t kEventWindowClass[] = u"PagoryMediaClipEvents";

// What the streaming threads tell the clip's thread.
enum class Note { kAsyncDone, kPlaying, kPaused, kEos, kError, kFrame, kStopped };

LRESULT EventWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterEventWindowClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = EventWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kEventWindowClass;
    RegisterClassW(&wc);
  });
}

// Whether a sound device reaches the paused state; asked once per process.
bool AudioDeviceWorks() {
  static const bool works = [] {
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (!sink) return false;
    gst_object_ref_sink(sink);
    // The device is opened on the way to the paused state; alone, the sink
    // then waits for data to preroll (an asynchronous answer), which is
    // not waited for.
    const bool ok = gst_element_set_state(sink, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return ok;
  }();
  return works;
}

class GstClip final : public MediaClip {
 public:
  GstClip(const GstMediaOptions& options, MediaClipEvents* events)
      : options_(options), events_(events), alive_(std::make_shared<bool>(true)) {}

  ~GstClip() override {
    alive_.reset();
    if (pipeline_) {
      // Joins the streaming threads: nothing calls back after this.
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      if (GstBus* bus = gst_element_get_bus(pipeline_)) {
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
      }
      gst_object_unref(pipeline_);
    }
    if (window_) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
  }

  bool Start(const std::string& uri) {
    RegisterEventWindowClass();
    window_ = CreateWindowExW(0, kEventWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) return false;
    gst_object_ref_sink(pipeline_);
    if (!BuildSinks()) return false;
    g_object_set(pipeline_, "uri", uri.c_str(), nullptr);
    // No subtitles: a media clip shows its picture only.
    gint flags = 0;
    g_object_get(pipeline_, "flags", &flags, nullptr);
    g_object_set(pipeline_, "flags", flags & ~0x4, nullptr);  // GST_PLAY_FLAG_TEXT

    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, &GstClip::OnBusMessage, this, nullptr);
    gst_object_unref(bus);
    // Preroll: the first frame, the duration and the size become known.
    return gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
  }

  bool Play() override {
    if (failed_ || !pipeline_) return false;
    if (ended_) {
      ended_ = false;
      pending_seek_ = 0;
      if (ready_) ApplyPendingSeek();
    }
    want_play_ = true;
    return gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
  }

  bool Pause() override {
    if (failed_ || !pipeline_) return false;
    want_play_ = false;
    return gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
  }

  bool Stop() override {
    if (failed_ || !pipeline_) return false;
    want_play_ = false;
    // The pause that follows is the stop: reported once, as stopped.
    reported_ = MediaClipEvent::kStopped;
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    Push(Note::kStopped);
    return true;
  }

  bool Seek(int64_t ms) override {
    if (failed_ || ms < 0) return false;
    ended_ = false;
    pending_seek_ = ms;
    if (ready_) ApplyPendingSeek();
    return true;
  }

  bool SetEnd(int64_t ms) override {
    if (failed_ || ms < 0) return false;
    end_ms_ = ms;
    if (ready_ && pending_seek_ < 0) {
      pending_seek_ = std::max<int64_t>(0, QueryPosition());
      ApplyPendingSeek();
    }
    return true;
  }

  bool SetVolume(double volume) override {
    if (!pipeline_) return false;
    g_object_set(pipeline_, "volume", std::clamp(volume, 0.0, 10.0), nullptr);
    return true;
  }

  int64_t GetPosition() override {
    if (ended_ || failed_) return EndPosition();
    if (pending_seek_ >= 0) return pending_seek_;
    return QueryPosition();
  }

  int64_t GetDuration() override {
    if (duration_ms_ < 0 && pipeline_) {
      gint64 d = 0;
      if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &d) && d >= 0)
        duration_ms_ = d / GST_MSECOND;
    }
    return duration_ms_;
  }

  bool GetNaturalSize(int* width, int* height) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (video_width_ <= 0 || video_height_ <= 0) return false;
    if (width) *width = video_width_;
    if (height) *height = video_height_;
    return true;
  }

  bool IsReady() override {
    if (ready_) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_flag_;
  }

  bool HasVideo() override {
    if (!pipeline_) return false;
    gint n = 0;
    g_object_get(pipeline_, "n-video", &n, nullptr);
    return n > 0;
  }

  std::shared_ptr<const MediaFrame> LatestFrame() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return frame_;
  }

  std::string GetError() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

  bool WaitUntilReady(int real_ms) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_cv_.wait_for(lock, std::chrono::milliseconds(std::max(0, real_ms)),
                       [this] { return ready_flag_ || failed_flag_; });
    return ready_flag_ && !failed_flag_;
  }

  // On the clip's thread, from its event window.
  void Drain() {
    std::vector<Note> notes;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      notes.swap(queue_);
      wake_posted_ = false;
    }
    std::weak_ptr<bool> alive = alive_;
    for (Note note : notes) {
      if (!HandleNote(note)) continue;
      if (alive.expired()) return;  // deleted by its owner
    }
  }

 private:
  bool BuildSinks() {
    // Video: converted and scaled to BGRx in an appsink that keeps only the
    // newest frame.
    GstElement* bin = gst_bin_new("video-out");
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!bin || !convert || !scale || !sink) {
      for (GstElement* e : {bin, convert, scale, sink})
        if (e) gst_object_unref(gst_object_ref_sink(e));
      return false;
    }
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    g_object_set(sink, "caps", caps, "max-buffers", 1, "drop", TRUE, "sync",
                 options_.sync ? TRUE : FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &GstClip::OnNewPreroll;
    callbacks.new_sample = &GstClip::OnNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    gst_bin_add_many(GST_BIN(bin), convert, scale, sink, nullptr);
    gst_element_link_many(convert, scale, sink, nullptr);
    GstPad* pad = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    g_object_set(pipeline_, "video-sink", bin, nullptr);

    // Audio: the device, else a sink that plays silently at the right speed.
    GstElement* audio = nullptr;
    if (!options_.fake_audio && AudioDeviceWorks())
      audio = gst_element_factory_make("autoaudiosink", nullptr);
    if (!audio) {
      audio = gst_element_factory_make("fakesink", nullptr);
      if (!audio) return false;
      g_object_set(audio, "sync", options_.sync ? TRUE : FALSE, nullptr);
    }
    g_object_set(pipeline_, "audio-sink", audio, nullptr);
    return true;
  }

  // Any thread.
  void Push(Note note) {
    bool post = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (note == Note::kFrame) {
        if (frame_note_queued_) return;
        frame_note_queued_ = true;
      }
      queue_.push_back(note);
      if (!wake_posted_) post = wake_posted_ = true;
    }
    if (post) PostMessageW(window_, kWakeMessage, 0, 0);
  }

  static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* clip = static_cast<GstClip*>(data);
    const bool from_pipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(clip->pipeline_);
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        clip->Fail(error && error->message ? error->message : "error");
        if (error) g_error_free(error);
        break;
      }
      case GST_MESSAGE_EOS:
        clip->Push(Note::kEos);
        break;
      case GST_MESSAGE_ASYNC_DONE:
        if (from_pipeline) {
          {
            std::lock_guard<std::mutex> lock(clip->mutex_);
            clip->ready_flag_ = true;
          }
          clip->ready_cv_.notify_all();
          clip->Push(Note::kAsyncDone);
        }
        break;
      case GST_MESSAGE_STATE_CHANGED:
        if (from_pipeline) {
          GstState old_state, new_state;
          gst_message_parse_state_changed(message, &old_state, &new_state, nullptr);
          if (new_state == GST_STATE_PLAYING) clip->Push(Note::kPlaying);
          if (new_state == GST_STATE_PAUSED && old_state == GST_STATE_PLAYING)
            clip->Push(Note::kPaused);
        }
        break;
      default:
        break;
    }
    return GST_BUS_DROP;
  }

  // Any thread: the clip fails with the message (the first one kept).
  void Fail(const char* message) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (error_.empty()) error_ = message;
      failed_flag_ = true;
    }
    ready_cv_.notify_all();
    Push(Note::kError);
  }

  static GstFlowReturn OnNewPreroll(GstAppSink* sink, gpointer data) {
    GstSample* sample = gst_app_sink_pull_preroll(sink);
    if (!sample) return GST_FLOW_OK;
    return static_cast<GstClip*>(data)->TakeSample(sample) ? GST_FLOW_OK : GST_FLOW_ERROR;
  }
  static GstFlowReturn OnNewSample(GstAppSink* sink, gpointer data) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    return static_cast<GstClip*>(data)->TakeSample(sample) ? GST_FLOW_OK : GST_FLOW_ERROR;
  }

  // A streaming thread: the sample becomes the latest frame. False when the
  // frame is too large to keep; the clip has then failed. Nothing may throw
  // here: an exception on GStreamer's thread would end the program.
  bool TakeSample(GstSample* sample) {
    bool kept = true;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    if (buffer && caps && gst_video_info_from_caps(&info, caps)) {
      GstVideoFrame video;
      if (gst_video_frame_map(&video, &info, buffer, GST_MAP_READ)) {
        kept = CopyFrame(video);
        gst_video_frame_unmap(&video);
        if (kept) Push(Note::kFrame);
      }
    }
    gst_sample_unref(sample);
    if (!kept) Fail("The video frame is too large to show");
    return kept;
  }

  bool CopyFrame(const GstVideoFrame& video) {
    const int width = GST_VIDEO_FRAME_WIDTH(&video);
    const int height = GST_VIDEO_FRAME_HEIGHT(&video);
    if (width <= 0 || height <= 0) return true;  // nothing to keep
    const uint64_t stride = static_cast<uint64_t>(width) * 4;
    if (stride * static_cast<uint64_t>(height) > options_.max_frame_bytes) return false;
    std::shared_ptr<MediaFrame> frame;
    try {
      frame = std::make_shared<MediaFrame>();
      frame->pixels.resize(stride * height);
    } catch (const std::bad_alloc&) {
      return false;
    }
    frame->width = width;
    frame->height = height;
    frame->stride = static_cast<int>(stride);
    const auto* src = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0));
    const int src_stride = GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0);
    for (int y = 0; y < height; ++y)
      std::memcpy(&frame->pixels[static_cast<size_t>(y) * stride],
                  src + static_cast<ptrdiff_t>(y) * src_stride, stride);
    std::lock_guard<std::mutex> lock(mutex_);
    frame->serial = ++serial_;
    video_width_ = width;
    video_height_ = height;
    frame_ = std::move(frame);
    return true;
  }

  int64_t QueryPosition() {
    gint64 p = 0;
    if (pipeline_ && gst_element_query_position(pipeline_, GST_FORMAT_TIME, &p) && p >= 0)
      return p / GST_MSECOND;
    return -1;
  }

  int64_t EndPosition() {
    if (end_ms_ > 0) return end_ms_;
    const int64_t d = GetDuration();
    return d >= 0 ? d : 0;
  }

  void ApplyPendingSeek() {
    const int64_t start = pending_seek_;
    pending_seek_ = -1;
    if (start < 0 || !pipeline_) return;
    const gint64 stop = end_ms_ > 0 ? end_ms_ * GST_MSECOND : -1;
    gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, start * GST_MSECOND, GST_SEEK_TYPE_SET, stop);
  }

  // Reports at most one event; true when it did (the owner may then have
  // deleted the clip).
  bool HandleNote(Note note) {
    switch (note) {
      case Note::kAsyncDone:
        if (ready_) return false;
        ready_ = true;
        if (end_ms_ > 0 && pending_seek_ < 0) pending_seek_ = 0;
        ApplyPendingSeek();
        return Report(MediaClipEvent::kReady);
      case Note::kPlaying:
        if (failed_ || ended_ || !want_play_ || reported_ == MediaClipEvent::kPlaying) return false;
        return Report(MediaClipEvent::kPlaying);
      case Note::kPaused:
        if (failed_ || ended_ || reported_ != MediaClipEvent::kPlaying) return false;
        return Report(MediaClipEvent::kPaused);
      case Note::kStopped:
        if (failed_) return false;
        return Report(MediaClipEvent::kStopped, /*force=*/true);
      case Note::kEos:
        if (failed_ || ended_) return false;
        ended_ = true;
        want_play_ = false;
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        return Report(MediaClipEvent::kEnded, true);
      case Note::kError:
        if (failed_) return false;
        failed_ = true;
        want_play_ = false;
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        return Report(MediaClipEvent::kError, true);
      case Note::kFrame: {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          frame_note_queued_ = false;
        }
        events_->OnClipEvent(this, MediaClipEvent::kFrame);
        return true;
      }
    }
    return false;
  }

  bool Report(MediaClipEvent event, bool force = false) {
    if (!force && reported_ == event) return false;
    reported_ = event;
    events_->OnClipEvent(this, event);
    return true;
  }

  const GstMediaOptions options_;
  MediaClipEvents* const events_;
  GstElement* pipeline_ = nullptr;
  HWND window_ = nullptr;
  std::shared_ptr<bool> alive_;

  // Shared with the streaming threads.
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  std::vector<Note> queue_;
  bool wake_posted_ = false;
  bool frame_note_queued_ = false;
  bool ready_flag_ = false;
  bool failed_flag_ = false;
  std::string error_;
  std::shared_ptr<const MediaFrame> frame_;
  uint64_t serial_ = 0;
  int video_width_ = 0;
  int video_height_ = 0;

  // The clip's thread only.
  bool ready_ = false;
  bool failed_ = false;
  bool ended_ = false;
  bool want_play_ = false;
  int64_t pending_seek_ = -1;
  int64_t end_ms_ = 0;
  int64_t duration_ms_ = -1;
  // The last state reported; none before the clip is ready.
  std::optional<MediaClipEvent> reported_;
};

LRESULT EventWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kWakeMessage) {
    if (auto* clip = reinterpret_cast<GstClip*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      clip->Drain();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The schemes of the resources a clip may be read from besides files.
// Addresses come from documents and their scripts, and GStreamer has
// elements for many more: the program's own descriptors ("fd"), devices
// ("v4l2", "dvb", "cdda"), sockets that wait for a sender ("udp", "srt")
// and sources fed by the program ("appsrc").
constexpr std::string_view kNetworkSchemes[] = {"http",  "https", "ftp",   "mms",  "mmsh", "rtsp",
                                                "rtsps", "rtspt", "rtspu", "rtmp", "rtmps"};

// The scheme of a valid URI, in lower case.
std::string SchemeOf(const std::string& uri) {
  std::string scheme = uri.substr(0, uri.find(':'));
  for (char& c : scheme) c = g_ascii_tolower(c);
  return scheme;
}

bool IsNetworkScheme(std::string_view scheme) {
  return std::find(std::begin(kNetworkSchemes), std::end(kNetworkSchemes), scheme) !=
         std::end(kNetworkSchemes);
}

class GstDriver final : public MediaDriver {
 public:
  explicit GstDriver(const GstMediaOptions& options) : options_(options) {
    if (options.fail_init) return;
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    GstElementFactory* playbin = started ? gst_element_factory_find("playbin") : nullptr;
    available_ = playbin != nullptr;
    if (playbin) gst_object_unref(playbin);
  }

  bool IsAvailable() override { return available_; }

  std::unique_ptr<MediaClip> Open(std::u16string_view path_or_url,
                                  MediaClipEvents* events) override {
    if (!available_ || !events || path_or_url.empty()) return nullptr;
    // A file's name is its bytes: those that are not UTF-8 are carried.
    std::string text = FileNameFromUtf16(path_or_url);
    std::string uri;
    if (gst_uri_is_valid(text.c_str())) {
      const std::string scheme = SchemeOf(text);
      if (scheme == "file") {
        // Checked below as the path it names.
        gchar* name = g_filename_from_uri(text.c_str(), nullptr, nullptr);
        if (!name) return nullptr;
        text = name;
        g_free(name);
      } else if (IsNetworkScheme(scheme)) {
        uri = text;  // a URL is given as it stands
      }
      // Any other scheme is no address to read from: the text can only be
      // a file's name.
    }
    if (uri.empty()) {
      std::error_code ec;
      std::filesystem::path path(text);
      if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
      path = std::filesystem::absolute(path, ec);
      gchar* made = gst_filename_to_uri(path.c_str(), nullptr);
      if (!made) return nullptr;
      uri = made;
      g_free(made);
    }
    auto clip = std::make_unique<GstClip>(options_, events);
    if (!clip->Start(uri)) return nullptr;
    return clip;
  }

 private:
  GstMediaOptions options_;
  bool available_ = false;
};

}  // namespace gst_driver

}  // namespace plat

extern "C" plat::MediaDriver* PlatMedia_CreateGstDriver(const plat::GstMediaOptions* options) {
  return new plat::gst_driver::GstDriver(*options);
}
