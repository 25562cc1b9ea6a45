// A static control that shows a picture from memory or from the plug-in's
// resources: PNG and JPEG stills, and GIF pictures, whose frames it splits
// out and plays on a thread of its own. It draws into an off-screen canvas
// that the paint handler copies to the window. The purchased-books grid
// shows its busy animation (GIF 1110) in one.
#ifndef PLUGINS_TANVIKSTORE_UI_CPICTUREEX_H_
#define PLUGINS_TANVIKSTORE_UI_CPICTUREEX_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/framework/fw_controls.h"
#include "plugins/tanvikstore/entry/store_picture.h"

namespace store {

class CPictureEx : public FwStatic {
 public:
  struct Frame {
    std::unique_ptr<CStorePicture> picture;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int delay = -1;  // hundredths of a second; -1 without a control block
    int disposal = 0;
  };

  CPictureEx();
  ~CPictureEx() override;

  // The block's first size bytes (the block stays the caller's).
  bool LoadFromMemory(HGLOBAL block, DWORD size);
  bool LoadFromBytes(const uint8_t* data, size_t size);
  // The plug-in's resource of that number and type ("GIF").
  bool LoadFromResource(int number, const char16_t* type);
  void SetBackgroundColour(COLORREF colour);
  // A still picture is drawn at once (true); an animated GIF starts its
  // thread (false).
  bool StartAnimation();
  // Stops the thread, waiting at most 5 seconds for it.
  void StopAnimation();
  void Clear();

  bool Loaded() const { return loaded_; }
  bool IsAnimated() const { return frames_.size() > 1; }
  bool ThreadRunning() const { return running_.load(); }
  size_t FrameCount() const { return frames_.size(); }
  const Frame& FrameAt(size_t index) const { return frames_[index]; }
  SIZE CanvasSize() const { return SIZE{width_, height_}; }
  // A copy of the canvas's pixel (BGRA), for tests.
  uint32_t CanvasPixel(int x, int y);

 protected:
  void OnPaint() override;
  void OnDestroy() override;

 private:
  static DWORD ThreadProc(LPVOID self);
  void Animate();
  bool PrepareCanvas(int width, int height);
  void FillCanvas(const RECT& area, COLORREF colour);
  void DrawFrame(const CStorePicture& picture, int left, int top);
  void Invalidate();

  COLORREF background_ = RGB(255, 255, 255);
  std::unique_ptr<CStorePicture> still_;
  std::vector<Frame> frames_;
  size_t current_ = 0;
  // The canvas and the saved area: the thread draws into them and the
  // paint handler copies the canvas, each under the lock.
  std::mutex canvas_mutex_;
  std::unique_ptr<CStorePicture> canvas_;
  std::unique_ptr<CStorePicture> saved_;
  int width_ = 0;
  int height_ = 0;
  bool loaded_ = false;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  HANDLE thread_ = nullptr;
  HANDLE stop_event_ = nullptr;
};

// The frames of a GIF as the control splits them: each frame's own
// one-frame GIF (header, global table, its blocks, trailer) with its
// descriptor's place, delay and disposal. Every read stays inside the
// data; a block that would end past it ends the walk.
struct Store_GifFrameBytes {
  std::vector<uint8_t> gif;
  int width = 0, height = 0, left = 0, top = 0;
  int delay = -1;
  int disposal = 0;
};
// False when the data is no GIF. Frames found before a broken block stay.
bool Store_SplitGif(const uint8_t* data, size_t size, int* screen_width, int* screen_height,
                    std::vector<Store_GifFrameBytes>* frames);
// The first image of GIF bytes as a picture (transparency kept); null for
// anything giflib cannot read.
std::unique_ptr<CStorePicture> Store_DecodeGif(const uint8_t* data, size_t size);

}  // namespace store

#endif  // PLUGINS_TANVIKSTORE_UI_CPICTUREEX_H_
