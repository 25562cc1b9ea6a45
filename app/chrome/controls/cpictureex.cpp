#include "app/chrome/controls/cpictureex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/com/com_base.h"
#include "platform/com/ole_api.h"
#include "platform/com/ole_picture.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace picture_ex {

constexpr size_t kHeader = 13;  // signature, version, screen descriptor
constexpr DWORD kStopWaitMs = 5000;
constexpr COLORREF kWhite = 0xFFFFFF;
// The most pixels the frames of one GIF may cost together. Every frame is
// decoded and kept as a picture of the whole logical screen, however small
// its image, so a file of many tiny frames on a big screen asks for the
// screen's size again for each of them. One frame of this size is as much
// as the decoder makes of one picture.
constexpr int64_t kMaxFramePixels = int64_t{1} << 26;

int Word(const uint8_t* p) { return p[0] | (p[1] << 8); }

// The length of a sub-block chain starting at pos, its terminator
// counted; 0 when it runs past the data.
size_t SubBlocks(const uint8_t* data, size_t size, size_t pos) {
  size_t total = 0;
  while (pos < size) {
    const size_t n = data[pos];
    total += n + 1;
    if (n == 0) return total;
    pos += n + 1;
  }
  return 0;
}

enum class Kind { kNone, kApplication, kComment, kControl, kPlainText, kImage, kTrailer };

Kind KindAt(const uint8_t* data, size_t size, size_t pos) {
  if (pos >= size) return Kind::kNone;
  if (data[pos] == 0x2C) return Kind::kImage;
  if (data[pos] == 0x3B) return Kind::kTrailer;
  if (data[pos] != 0x21 || pos + 1 >= size) return Kind::kNone;
  switch (data[pos + 1]) {
    case 0xFF:
      return Kind::kApplication;
    case 0xFE:
      return Kind::kComment;
    case 0xF9:
      return Kind::kControl;
    case 0x01:
      return Kind::kPlainText;
    default:
      return Kind::kNone;
  }
}

// The whole length of the block at pos, 0 when it cannot be skipped.
size_t BlockLength(const uint8_t* data, size_t size, size_t pos) {
  size_t fixed = 0, chain = 0;
  switch (KindAt(data, size, pos)) {
    case Kind::kApplication:
      fixed = 14;
      break;
    case Kind::kComment:
      fixed = 2;
      break;
    case Kind::kControl:
      return pos + 8 <= size ? 8 : 0;
    case Kind::kPlainText:
      fixed = 15;
      break;
    case Kind::kImage:
      if (pos + 10 > size) return 0;
      fixed = 11 + ((data[pos + 9] & 0x80) ? 3u << ((data[pos + 9] & 7) + 1) : 0u);
      break;
    case Kind::kTrailer:
      return 1;
    case Kind::kNone:
      return 0;
  }
  if (pos + fixed > size) return 0;
  chain = SubBlocks(data, size, pos + fixed);
  if (chain == 0) return 0;
  const size_t length = fixed + chain;
  return pos + length <= size ? length : 0;
}

// One graphic block from pos: extensions (a control extension among
// them gives the timing), then an image or plain-text block.
bool ReadGraphicBlock(const uint8_t* data, size_t size, size_t pos,
                      CPictureEx_GifLayout::Block* block) {
  block->start = pos;
  for (;;) {
    const Kind kind = KindAt(data, size, pos);
    const size_t length = BlockLength(data, size, pos);
    if (length == 0) return false;
    switch (kind) {
      case Kind::kControl:
        block->delay = Word(data + pos + 4);
        block->disposal = (data[pos + 3] >> 2) & 7;
        break;
      case Kind::kApplication:
      case Kind::kComment:
        break;
      case Kind::kImage:
      case Kind::kPlainText: {
        // The place and size follow an image's separator, and a plain-text
        // block's label and block size (there they are its text grid's).
        const uint8_t* box = data + pos + (kind == Kind::kImage ? 1 : 3);
        block->left = Word(box);
        block->top = Word(box + 2);
        block->width = Word(box + 4);
        block->height = Word(box + 6);
        block->end = pos + length;
        return true;
      }
      default:
        return false;
    }
    pos += length;
  }
}

}  // namespace picture_ex

bool CPictureEx_ReadGifLayout(const uint8_t* data, size_t size, CPictureEx_GifLayout* layout) {
  using namespace picture_ex;
  if (!data || !layout || size < kHeader || std::memcmp(data, "GIF", 3) != 0) return false;
  *layout = CPictureEx_GifLayout{};
  layout->width = Word(data + 6);
  layout->height = Word(data + 8);
  if (data[10] & 0x80) layout->global_table = 3u << ((data[10] & 7) + 1);
  size_t pos = kHeader + layout->global_table;
  if (pos > size) return false;
  CPictureEx_GifLayout::Block block;
  while (ReadGraphicBlock(data, size, pos, &block)) {
    layout->blocks.push_back(block);
    pos = block.end;
    block = CPictureEx_GifLayout::Block{};
  }
  return true;
}

std::vector<uint8_t> CPictureEx_MakeFrameGif(const uint8_t* data,
                                             const CPictureEx_GifLayout& layout,
                                             const CPictureEx_GifLayout::Block& block) {
  const size_t head = picture_ex::kHeader + layout.global_table;
  std::vector<uint8_t> out;
  out.reserve(head + (block.end - block.start) + 1);
  out.insert(out.end(), data, data + head);
  out.insert(out.end(), data + block.start, data + block.end);
  out.push_back(0x3B);
  return out;
}

// ---- The state control and worker share --------------------------------------

struct CPictureEx::Shared {
  Shared() { event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Shared() {
    FreeFrames();
    FreeSaved();
    FreeBuffer();
    if (event) ::CloseHandle(event);
  }
  void FreeFrames() {
    for (GifFrame& frame : frames)
      if (frame.picture) frame.picture->Release();
    frames.clear();
  }
  void FreeSaved() {
    if (saved_dc) ::DeleteDC(saved_dc);
    if (saved_bitmap) ::DeleteObject(saved_bitmap);
    saved_dc = nullptr;
    saved_bitmap = nullptr;
  }
  void FreeBuffer() {
    if (buffer_dc) ::DeleteDC(buffer_dc);
    if (buffer_bitmap) ::DeleteObject(buffer_bitmap);
    buffer_dc = nullptr;
    buffer_bitmap = nullptr;
  }
  void Fill(const RECT& rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(buffer_dc, &rect, brush);
    ::DeleteObject(brush);
  }
  static bool Render(IPicture* picture, HDC dc, int x, int y, int cx, int cy) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    return SUCCEEDED(picture->Render(dc, x, y, cx, cy, 0, h, w, -h, nullptr));
  }
  void Dispose(int index) {
    if (index < 0 || index >= static_cast<int>(frames.size())) return;
    const GifFrame& frame = frames[static_cast<size_t>(index)];
    std::lock_guard<std::mutex> hold(lock);
    if (!buffer_dc) return;
    const RECT area{frame.offset.x, frame.offset.y, frame.offset.x + frame.size.cx,
                    frame.offset.y + frame.size.cy};
    if (frame.disposal == 2) {
      Fill(area, background);
    } else if (frame.disposal == 3 && saved_dc) {
      ::BitBlt(buffer_dc, area.left, area.top, frame.size.cx, frame.size.cy, saved_dc, 0, 0,
               SRCCOPY);
      FreeSaved();
    }
  }

  std::mutex lock;
  HWND window = nullptr;
  HDC buffer_dc = nullptr;
  HBITMAP buffer_bitmap = nullptr;
  HDC saved_dc = nullptr;
  HBITMAP saved_bitmap = nullptr;
  int width = 0, height = 0;
  COLORREF background = picture_ex::kWhite;
  std::vector<GifFrame> frames;
  std::atomic<int> current{0};
  std::atomic<bool> playing{false};
  std::atomic<bool> exit{false};
  HANDLE event = nullptr;
  WaitFunction wait;
};

CPictureEx::CPictureEx() : shared_(std::make_shared<Shared>()) {}

CPictureEx::~CPictureEx() { Unload(); }

void CPictureEx::SetWaitFunction(WaitFunction wait) { shared_->wait = std::move(wait); }

bool CPictureEx::LoadPicture(HGLOBAL block, IPicture** picture) const {
  // The caller keeps the block; the stream leaves it alone.
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(block, FALSE, &stream)) || !stream) return false;
  void* out = nullptr;
  const HRESULT hr = ::OleLoadPicture(stream, 0, TRUE, IID_IPicture, &out);
  stream->Release();
  if (FAILED(hr) || !out) return false;
  *picture = static_cast<IPicture*>(out);
  return true;
}

bool CPictureEx::LoadBytes(const std::vector<uint8_t>& bytes, IPicture** picture) const {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* to = block ? ::GlobalLock(block) : nullptr;
  if (!to) {
    if (block) ::GlobalFree(block);
    return false;
  }
  std::memcpy(to, bytes.data(), bytes.size());
  ::GlobalUnlock(block);
  const bool loaded = LoadPicture(block, picture);
  ::GlobalFree(block);
  return loaded;
}

bool CPictureEx::PrepareBuffer(int width, int height) {
  if (!m_hWnd || width <= 0 || height <= 0) return false;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HDC window_dc = ::GetDC(m_hWnd);
  HDC dc = ::CreateCompatibleDC(window_dc);
  HBITMAP bitmap = dc ? ::CreateCompatibleBitmap(window_dc, width, height) : nullptr;
  ::ReleaseDC(m_hWnd, window_dc);
  if (!dc || !bitmap) {
    if (dc) ::DeleteDC(dc);
    if (bitmap) ::DeleteObject(bitmap);
    return false;
  }
  ::SelectObject(dc, bitmap);
  const RECT all{0, 0, width, height};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_MENU));
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->buffer_dc = dc;
  shared_->buffer_bitmap = bitmap;
  shared_->width = width;
  shared_->height = height;
  shared_->window = m_hWnd;
  return true;
}

bool CPictureEx::Load(HGLOBAL block, DWORD size) {
  Unload();
  const auto* data = static_cast<const uint8_t*>(block ? ::GlobalLock(block) : nullptr);
  if (!data) return false;
  if (size > ::GlobalSize(block)) size = static_cast<DWORD>(::GlobalSize(block));
  is_gif_ = size >= 3 && std::memcmp(data, "GIF", 3) == 0;
  if (!is_gif_) {
    ::GlobalUnlock(block);
    if (!LoadPicture(block, &still_)) return false;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    still_->get_Width(&w);
    still_->get_Height(&h);
    HDC dc = ::GetDC(m_hWnd);
    const int width =
        static_cast<int>(static_cast<int64_t>(w) * ::GetDeviceCaps(dc, LOGPIXELSX) / 2540);
    const int height =
        static_cast<int>(static_cast<int64_t>(h) * ::GetDeviceCaps(dc, LOGPIXELSY) / 2540);
    ::ReleaseDC(m_hWnd, dc);
    return PrepareBuffer(width, height);
  }
  CPictureEx_GifLayout layout;
  if (!CPictureEx_ReadGifLayout(data, size, &layout) || layout.blocks.empty()) {
    ::GlobalUnlock(block);
    return false;
  }
  if (layout.blocks.size() == 1) {
    // Data cut short after its one whole frame does not decode whole; the
    // frame alone still does.
    const std::vector<uint8_t> gif = CPictureEx_MakeFrameGif(data, layout, layout.blocks[0]);
    ::GlobalUnlock(block);
    if (!LoadPicture(block, &still_) && !LoadBytes(gif, &still_)) return false;
    return PrepareBuffer(layout.width, layout.height);
  }
  // Frames past the budget are not decoded; the animation plays the ones
  // before. A frame that fails to decode has cost as much, so it counts.
  const int64_t screen = std::max<int64_t>(int64_t{layout.width} * layout.height, 1);
  const size_t decodable = static_cast<size_t>(
      std::min(picture_ex::kMaxFramePixels / screen, static_cast<int64_t>(layout.blocks.size())));
  std::vector<GifFrame> frames;
  for (size_t i = 0; i < decodable; ++i) {
    const CPictureEx_GifLayout::Block& b = layout.blocks[i];
    GifFrame frame;
    if (!LoadBytes(CPictureEx_MakeFrameGif(data, layout, b), &frame.picture)) continue;
    frame.size = SIZE{b.width, b.height};
    frame.offset = POINT{b.left, b.top};
    frame.delay = b.delay;
    frame.disposal = b.disposal;
    frames.push_back(frame);
  }
  ::GlobalUnlock(block);
  if (frames.empty()) return false;
  if (frames.size() == 1) {
    // The budget or the data left one frame, a picture of the whole screen
    // like a one-frame GIF's: it is shown as that still picture, since no
    // animation plays a single frame.
    still_ = frames[0].picture;
    return PrepareBuffer(layout.width, layout.height);
  }
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->frames = std::move(frames);
  }
  if (!PrepareBuffer(layout.width, layout.height)) {
    Unload();
    return false;
  }
  return true;
}

bool CPictureEx::LoadFromResource(LPCWSTR name, LPCWSTR type, HMODULE module) {
  HRSRC found = ::FindResourceW(module, name, type);
  HGLOBAL resource = found ? ::LoadResource(module, found) : nullptr;
  const void* bytes = resource ? ::LockResource(resource) : nullptr;
  const DWORD size = found ? ::SizeofResource(module, found) : 0;
  if (!bytes || size == 0) return false;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  void* to = block ? ::GlobalLock(block) : nullptr;
  if (!to) {
    if (block) ::GlobalFree(block);
    return false;
  }
  std::memcpy(to, bytes, size);
  ::GlobalUnlock(block);
  const bool loaded = Load(block, size);
  ::GlobalFree(block);
  return loaded;
}

bool CPictureEx::LoadFromFile(LPCWSTR path) {
  HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER length{};
  const bool sized =
      ::GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart < 0x7FFFFFFF;
  const DWORD size = sized ? static_cast<DWORD>(length.QuadPart) : 0;
  HGLOBAL block = sized ? ::GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
  void* to = block ? ::GlobalLock(block) : nullptr;
  DWORD read = 0;
  const bool ok = to && ::ReadFile(file, to, size, &read, nullptr) && read == size;
  if (to) ::GlobalUnlock(block);
  ::CloseHandle(file);
  if (!ok) {
    if (block) ::GlobalFree(block);
    return false;
  }
  const bool loaded = Load(block, size);
  ::GlobalFree(block);
  return loaded;
}

bool CPictureEx::Draw() {
  if (!shared_->buffer_dc) return false;
  if (IsAnimated()) {
    if (!IsPlaying() && !worker_) {
      auto* param = new std::shared_ptr<Shared>(shared_);
      shared_->playing = true;
      worker_ = FwBeginThread(&AnimationWorker, param, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
      if (!worker_) {
        shared_->playing = false;
        delete param;
        return false;
      }
      worker_->m_bAutoDelete = FALSE;
      worker_->ResumeThread();
    }
    return false;
  }
  if (!still_) return false;
  bool drawn;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    drawn = Shared::Render(still_, shared_->buffer_dc, 0, 0, shared_->width, shared_->height);
  }
  if (drawn) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return drawn;
}

UINT CPictureEx::AnimationWorker(LPVOID param) {
  std::shared_ptr<Shared> s = *static_cast<std::shared_ptr<Shared>*>(param);
  delete static_cast<std::shared_ptr<Shared>*>(param);
  s->playing = true;
  const int count = static_cast<int>(s->frames.size());
  s->Dispose(s->current);
  while (!s->exit && count > 0) {
    const int index = s->current;
    const GifFrame& frame = s->frames[static_cast<size_t>(index)];
    if (frame.picture) {
      bool drawn = false;
      {
        std::lock_guard<std::mutex> hold(s->lock);
        if (frame.disposal == 3 && !s->saved_dc && s->buffer_dc) {
          s->saved_dc = ::CreateCompatibleDC(s->buffer_dc);
          s->saved_bitmap = ::CreateCompatibleBitmap(s->buffer_dc, frame.size.cx, frame.size.cy);
          ::SelectObject(s->saved_dc, s->saved_bitmap);
          ::BitBlt(s->saved_dc, 0, 0, frame.size.cx, frame.size.cy, s->buffer_dc, frame.offset.x,
                   frame.offset.y, SRCCOPY);
        }
        if (s->buffer_dc)
          drawn = Shared::Render(frame.picture, s->buffer_dc, frame.offset.x, frame.offset.y,
                                 frame.size.cx, frame.size.cy);
      }
      if (drawn && s->window) ::InvalidateRect(s->window, nullptr, FALSE);
      if (s->exit) break;
      const DWORD ms = frame.delay >= 5 ? static_cast<DWORD>(frame.delay) * 10 : 100;
      if (s->wait)
        s->wait(s->event, ms);
      else
        ::WaitForSingleObject(s->event, ms);
      if (s->exit) break;
      s->Dispose(index);
    }
    int next = index + 1;
    if (next >= count) {
      next = 0;
      std::lock_guard<std::mutex> hold(s->lock);
      if (s->buffer_dc) s->Fill(RECT{0, 0, s->width, s->height}, s->background);
    }
    s->current = next;
  }
  s->playing = false;
  return 0;
}

void CPictureEx::Stop() {
  shared_->playing = false;
  shared_->exit = true;
  ::SetEvent(shared_->event);
  if (worker_) {
    if (::WaitForSingleObject(worker_->m_hThread, picture_ex::kStopWaitMs) == WAIT_OBJECT_0) {
      delete worker_;
    } else {
      // Still running: it holds its own reference to the shared state and
      // reaches the window only by handle; a fresh state serves from here.
      shared_->window = nullptr;
      auto fresh = std::make_shared<Shared>();
      shared_ = fresh;
    }
    worker_ = nullptr;
  }
  ::ResetEvent(shared_->event);
  shared_->exit = false;
}

void CPictureEx::Unload() {
  Stop();
  if (still_) still_->Release();
  still_ = nullptr;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->FreeFrames();
    shared_->FreeSaved();
    shared_->FreeBuffer();
    shared_->width = shared_->height = 0;
    shared_->background = picture_ex::kWhite;
    shared_->current = 0;
  }
  paint_rect_ = RECT{};
  is_gif_ = false;
}

void CPictureEx::SetBackgroundColor(COLORREF colour) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  if (!shared_->buffer_dc) return;
  shared_->background = colour;
  shared_->Fill(RECT{0, 0, shared_->width, shared_->height}, colour);
}

COLORREF CPictureEx::GetBackgroundColor() const { return shared_->background; }

SIZE CPictureEx::GetPictureSize() const { return SIZE{shared_->width, shared_->height}; }

bool CPictureEx::IsAnimated() const { return is_gif_ && shared_->frames.size() > 1; }

bool CPictureEx::IsPlaying() const { return shared_->playing; }

int CPictureEx::GetFrameCount() const {
  return IsAnimated() ? static_cast<int>(shared_->frames.size()) : 0;
}

std::vector<CPictureEx::GifFrame> CPictureEx::GetFrames() const { return shared_->frames; }

int CPictureEx::GetCurrentFrame() const { return shared_->current; }

COLORREF CPictureEx::BufferPixel(int x, int y) const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->buffer_dc ? ::GetPixel(shared_->buffer_dc, x, y) : CLR_INVALID;
}

void CPictureEx::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (shared_->buffer_dc) {
      if (paint_rect_.right - paint_rect_.left > 0)
        ::BitBlt(dc, 0, 0, paint_rect_.right - paint_rect_.left,
                 paint_rect_.bottom - paint_rect_.top, shared_->buffer_dc, paint_rect_.left,
                 paint_rect_.top, SRCCOPY);
      else
        ::BitBlt(dc, 0, 0, shared_->width, shared_->height, shared_->buffer_dc, 0, 0, SRCCOPY);
    }
  }
  ::EndPaint(m_hWnd, &paint);
}

void CPictureEx::OnDestroy() {
  // The worker stops before the window goes.
  Stop();
  shared_->window = nullptr;
  FwStatic::OnDestroy();
}
