// A static control that shows one picture: a still picture of any format
// the picture loader reads, or an animated GIF whose frames a worker thread
// of its own plays. Everything is drawn into an off-screen buffer of the
// picture's size that painting copies to the screen. The buffer, the
// frames and the saved area live in a state the control and its worker
// share, under one lock that painting takes too, so a worker that outlives
// Stop's wait still touches only that state and reaches the window by its
// handle. Load, Draw, Stop and Unload are for the UI thread.
#ifndef APP_CHROME_CONTROLS_CPICTUREEX_H_
#define APP_CHROME_CONTROLS_CPICTUREEX_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/fw_controls.h"

struct IPicture;
class FwThread;

// What the GIF reader finds in a file: its logical screen, the size of its
// global colour table, and each graphic block (extensions, then an image
// or plain-text block) that lies wholly inside the data.
struct CPictureEx_GifLayout {
  struct Block {
    size_t start = 0;  // first byte of the graphic block
    size_t end = 0;    // one past its image (or plain-text) block
    int left = 0, top = 0, width = 0, height = 0;
    int delay = -1;  // hundredths of a second; -1 without a control extension
    int disposal = 0;
  };
  int width = 0, height = 0;
  size_t global_table = 0;
  std::vector<Block> blocks;
};

// Reads the layout of GIF data (which must begin with "GIF"); false when
// the data is shorter than its header and global table. Reads no byte
// outside data.
bool CPictureEx_ReadGifLayout(const uint8_t* data, size_t size, CPictureEx_GifLayout* layout);
// The one-frame GIF of a block: header, screen descriptor and global table
// of data, the block's bytes, then the trailer.
std::vector<uint8_t> CPictureEx_MakeFrameGif(const uint8_t* data,
                                             const CPictureEx_GifLayout& layout,
                                             const CPictureEx_GifLayout::Block& block);

class CPictureEx : public FwStatic {
 public:
  struct GifFrame {
    IPicture* picture = nullptr;  // owned
    SIZE size{};
    POINT offset{};
    int delay = -1;
    int disposal = 0;
  };
  // How the worker waits between frames: it is given the wake event and
  // the milliseconds it asks for, and answers as WaitForSingleObject.
  using WaitFunction = std::function<DWORD(HANDLE event, DWORD ms)>;

  CPictureEx();
  ~CPictureEx() override;
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // block: a movable block the caller keeps owning. Each frame of an
  // animated GIF costs a picture of its whole screen: frames are loaded in
  // order while they cost 2^26 pixels together, those after are left out
  // (false when not one fits); a GIF left with one frame is a still picture.
  bool Load(HGLOBAL block, DWORD size);
  // A resource of the program ("GIF" is a resource type of its own).
  bool LoadFromResource(LPCWSTR name, LPCWSTR type, HMODULE module = nullptr);
  bool LoadFromFile(LPCWSTR path);
  // Starts an animated GIF (false) or renders a still picture (true).
  bool Draw();
  void Stop();
  void Unload();

  void SetBackgroundColor(COLORREF colour);
  COLORREF GetBackgroundColor() const;
  SIZE GetPictureSize() const;
  bool IsGif() const { return is_gif_; }
  bool IsAnimated() const;
  bool IsPlaying() const;
  int GetFrameCount() const;
  // A copy of the frame list's timing and placement (pictures not owned).
  std::vector<GifFrame> GetFrames() const;
  int GetCurrentFrame() const;
  void SetPaintRect(const RECT& rect) { paint_rect_ = rect; }
  const RECT& GetPaintRect() const { return paint_rect_; }
  // The buffer's pixel (test use; under the lock).
  COLORREF BufferPixel(int x, int y) const;
  // Replaces the worker's wait (null: the real one).
  void SetWaitFunction(WaitFunction wait);

 protected:
  void OnPaint() override;
  void OnDestroy() override;

 private:
  struct Shared;
  static UINT AnimationWorker(LPVOID param);
  bool LoadPicture(HGLOBAL block, IPicture** picture) const;
  bool LoadBytes(const std::vector<uint8_t>& bytes, IPicture** picture) const;
  bool PrepareBuffer(int width, int height);

  std::shared_ptr<Shared> shared_;
  FwThread* worker_ = nullptr;
  RECT paint_rect_{};
  bool is_gif_ = false;
  IPicture* still_ = nullptr;
};

#endif  // APP_CHROME_CONTROLS_CPICTUREEX_H_
