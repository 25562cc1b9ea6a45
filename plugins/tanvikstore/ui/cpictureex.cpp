#include "plugins/tanvikstore/ui/cpictureex.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace store {

namespace cpictureex {

constexpr size_t kHeader = 13;
constexpr DWORD kStopWaitMs = 5000;

int Word(const uint8_t* at) { return at[0] | (at[1] << 8); }

size_t TableSize(uint8_t packed) { return (packed & 0x80) ? 3u * (1u << ((packed & 7) + 1)) : 0; }

// The end of the data sub-blocks starting at position, past the zero
// length byte; 0 when they run past the data.
size_t SubBlocksEnd(const uint8_t* data, size_t size, size_t position) {
  while (position < size) {
    const size_t length = data[position];
    position += 1 + length;
    if (length == 0) return position <= size ? position : 0;
  }
  return 0;
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

int Read(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const size_t count =
      std::min(static_cast<size_t>(std::max(wanted, 0)), reader->size - reader->at);
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
  return static_cast<int>(count);
}

uint32_t Opaque(COLORREF colour) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

}  // namespace cpictureex

bool Store_SplitGif(const uint8_t* data, size_t size, int* screen_width, int* screen_height,
                    std::vector<Store_GifFrameBytes>* frames) {
  using namespace cpictureex;
  frames->clear();
  if (!data || size < kHeader || std::memcmp(data, "GIF", 3) != 0 ||
      (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0))
    return false;
  *screen_width = Word(data + 6);
  *screen_height = Word(data + 8);
  const size_t head = kHeader + TableSize(data[10]);
  if (head > size) return true;
  size_t at = head;
  size_t control = 0;  // where the graphic control block of the next image starts
  int delay = -1, disposal = 0;
  while (at < size) {
    const uint8_t kind = data[at];
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      if (at + 1 >= size) break;
      const uint8_t label = data[at + 1];
      size_t end = 0;
      if (label == 0xF9) {
        if (at + 8 > size) break;
        control = at;
        delay = Word(data + at + 4);
        disposal = (data[at + 3] >> 2) & 7;
        end = at + 8;
      } else if (label == 0xFF && at + 14 <= size) {
        end = SubBlocksEnd(data, size, at + 14);
      } else if (label == 0xFE) {
        end = SubBlocksEnd(data, size, at + 2);
      } else if (label == 0x01 && at + 15 <= size) {
        end = SubBlocksEnd(data, size, at + 15);
      }
      if (!end) break;
      at = end;
      continue;
    }
    if (kind != 0x2C || at + 10 > size) break;
    const size_t code_size = at + 10 + TableSize(data[at + 9]);
    if (code_size >= size) break;
    const size_t end = SubBlocksEnd(data, size, code_size + 1);
    if (!end) break;
    Store_GifFrameBytes frame;
    frame.left = Word(data + at + 1);
    frame.top = Word(data + at + 3);
    frame.width = Word(data + at + 5);
    frame.height = Word(data + at + 7);
    frame.delay = control ? delay : -1;
    frame.disposal = control ? disposal : 0;
    const size_t start = control ? control : at;
    frame.gif.reserve(head + (end - start) + 1);
    frame.gif.assign(data, data + head);
    frame.gif.insert(frame.gif.end(), data + start, data + end);
    frame.gif.push_back(0x3B);
    frames->push_back(std::move(frame));
    control = 0;
    delay = -1;
    disposal = 0;
    at = end;
  }
  return true;
}

std::unique_ptr<CStorePicture> Store_DecodeGif(const uint8_t* data, size_t size) {
  using namespace cpictureex;
  Reader reader{data, size};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, &Read, &error);
  if (!gif) return nullptr;
  std::unique_ptr<CStorePicture> picture;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& image = gif->SavedImages[0];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    picture = map && image.RasterBits ? CStorePicture::Create(desc.Width, desc.Height) : nullptr;
    if (picture) {
      uint32_t* pixels = picture->Pixels();
      const size_t count = static_cast<size_t>(desc.Width) * static_cast<size_t>(desc.Height);
      for (size_t i = 0; i < count; ++i) {
        const int index = image.RasterBits[i];
        if (index == control.TransparentColor || index >= map->ColorCount) {
          pixels[i] = 0;
          continue;
        }
        const GifColorType& c = map->Colors[index];
        pixels[i] = 0xFF000000u | (static_cast<uint32_t>(c.Red) << 16) |
                    (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return picture;
}

CPictureEx::CPictureEx() : stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CPictureEx::~CPictureEx() {
  Clear();
  if (stop_event_) CloseHandle(stop_event_);
}

bool CPictureEx::LoadFromMemory(HGLOBAL block, DWORD size) {
  Clear();
  const void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) return false;
  const bool loaded = LoadFromBytes(static_cast<const uint8_t*>(bytes), size);
  GlobalUnlock(block);
  return loaded;
}

bool CPictureEx::LoadFromBytes(const uint8_t* data, size_t size) {
  Clear();
  int screen_width = 0, screen_height = 0;
  std::vector<Store_GifFrameBytes> parts;
  if (!Store_SplitGif(data, size, &screen_width, &screen_height, &parts)) {
    still_ = CStorePicture::Decode(data, size);
    return still_ && PrepareCanvas(still_->Width(), still_->Height());
  }
  if (parts.empty()) return false;
  if (parts.size() == 1) {
    still_ = Store_DecodeGif(data, size);
    return still_ && PrepareCanvas(screen_width, screen_height);
  }
  for (Store_GifFrameBytes& part : parts) {
    Frame frame;
    frame.picture = Store_DecodeGif(part.gif.data(), part.gif.size());
    if (!frame.picture) continue;
    frame.width = part.width;
    frame.height = part.height;
    frame.left = part.left;
    frame.top = part.top;
    frame.delay = part.delay;
    frame.disposal = part.disposal;
    frames_.push_back(std::move(frame));
  }
  if (frames_.empty()) return false;
  return PrepareCanvas(screen_width, screen_height);
}

bool CPictureEx::LoadFromResource(int number, const char16_t* type) {
  HMODULE module = Store_GetModuleHandle();
  HRSRC resource =
      module ? FindResourceW(module, MAKEINTRESOURCEW(number), reinterpret_cast<LPCWSTR>(type))
             : nullptr;
  const DWORD size = resource ? SizeofResource(module, resource) : 0;
  HGLOBAL data = size ? LoadResource(module, resource) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return false;
  std::memcpy(GlobalLock(copy), bytes, size);
  GlobalUnlock(copy);
  const bool loaded = LoadFromMemory(copy, size);
  GlobalFree(copy);
  return loaded;
}

bool CPictureEx::PrepareCanvas(int width, int height) {
  std::lock_guard<std::mutex> lock(canvas_mutex_);
  canvas_ = CStorePicture::Create(width, height);
  if (!canvas_) return false;
  width_ = width;
  height_ = height;
  const uint32_t menu = cpictureex::Opaque(GetSysColor(COLOR_MENU));
  std::fill(canvas_->Pixels(), canvas_->Pixels() + static_cast<size_t>(width) * height, menu);
  if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  loaded_ = true;
  return true;
}

void CPictureEx::FillCanvas(const RECT& area, COLORREF colour) {
  if (!canvas_) return;
  const uint32_t pixel = cpictureex::Opaque(colour);
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height_); ++y)
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width_); ++x)
      canvas_->Pixels()[static_cast<size_t>(y) * width_ + x] = pixel;
}

void CPictureEx::DrawFrame(const CStorePicture& picture, int left, int top) {
  if (!canvas_) return;
  for (int y = 0; y < picture.Height(); ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= height_) continue;
    for (int x = 0; x < picture.Width(); ++x) {
      const int cx = left + x;
      if (cx < 0 || cx >= width_) continue;
      const uint32_t source = picture.Pixels()[static_cast<size_t>(y) * picture.Width() + x];
      const uint32_t alpha = source >> 24;
      uint32_t& target = canvas_->Pixels()[static_cast<size_t>(cy) * width_ + cx];
      if (alpha == 255) {
        target = source;
      } else if (alpha) {
        uint32_t mixed = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t s = (source >> shift) & 0xFF;
          const uint32_t d = (target >> shift) & 0xFF;
          mixed |= std::min<uint32_t>(255, s + d * (255 - alpha) / 255) << shift;
        }
        target = mixed;
      }
    }
  }
}

uint32_t CPictureEx::CanvasPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(canvas_mutex_);
  if (!canvas_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return canvas_->Pixels()[static_cast<size_t>(y) * width_ + x];
}

void CPictureEx::SetBackgroundColour(COLORREF colour) {
  if (!loaded_) return;
  background_ = colour;
  std::lock_guard<std::mutex> lock(canvas_mutex_);
  FillCanvas(RECT{0, 0, width_, height_}, colour);
}

void CPictureEx::Invalidate() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CPictureEx::StartAnimation() {
  if (!loaded_) return false;
  if (IsAnimated()) {
    if (thread_) return false;
    stop_ = false;
    ResetEvent(stop_event_);
    thread_ = CreateThread(nullptr, 0, &CPictureEx::ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (thread_) ResumeThread(thread_);
    return false;
  }
  if (!still_) return false;
  {
    std::lock_guard<std::mutex> lock(canvas_mutex_);
    DrawFrame(*still_, 0, 0);
  }
  Invalidate();
  return true;
}

DWORD CPictureEx::ThreadProc(LPVOID self) {
  static_cast<CPictureEx*>(self)->Animate();
  return 0;
}

void CPictureEx::Animate() {
  running_ = true;
  current_ = 0;
  while (!stop_.load()) {
    const Frame& frame = frames_[current_];
    {
      std::lock_guard<std::mutex> lock(canvas_mutex_);
      if (frame.disposal == 3)
        saved_ = canvas_->Crop(frame.left, frame.top, frame.width, frame.height);
      DrawFrame(*frame.picture, frame.left, frame.top);
    }
    Invalidate();
    if (stop_.load()) break;
    const DWORD wait = static_cast<unsigned>(frame.delay) > 4
                           ? (frame.delay < 0 ? INFINITE : static_cast<DWORD>(frame.delay) * 10)
                           : 100;
    WaitForSingleObject(stop_event_, wait);
    if (stop_.load()) break;
    {
      std::lock_guard<std::mutex> lock(canvas_mutex_);
      const RECT area{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
      if (frame.disposal == 2) FillCanvas(area, background_);
      if (frame.disposal == 3 && saved_) {
        DrawFrame(*saved_, frame.left, frame.top);
        saved_.reset();
      }
      if (++current_ == frames_.size()) {
        current_ = 0;
        FillCanvas(RECT{0, 0, width_, height_}, background_);
      }
    }
  }
  running_ = false;
}

void CPictureEx::StopAnimation() {
  if (!thread_) return;
  stop_ = true;
  SetEvent(stop_event_);
  // The thread may be invalidating this window while it is told to stop.
  plat::WaitDeliveringSends(1, &thread_, FALSE, cpictureex::kStopWaitMs);
  CloseHandle(thread_);
  thread_ = nullptr;
  ResetEvent(stop_event_);
  stop_ = false;
}

void CPictureEx::Clear() {
  StopAnimation();
  std::lock_guard<std::mutex> lock(canvas_mutex_);
  still_.reset();
  frames_.clear();
  current_ = 0;
  canvas_.reset();
  saved_.reset();
  width_ = height_ = 0;
  loaded_ = false;
  background_ = RGB(255, 255, 255);
}

void CPictureEx::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  {
    std::lock_guard<std::mutex> lock(canvas_mutex_);
    if (canvas_) canvas_->Draw(dc, 0, 0);
  }
  EndPaint(m_hWnd, &ps);
}

void CPictureEx::OnDestroy() {
  StopAnimation();
  FwStatic::OnDestroy();
}

}  // namespace store
