#include "app/objects/ui/creader_messagebar.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "objects_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_mdi.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_ole.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace {

// One counter for every message bar: button ids and control ids both
// depend on it, so bars made in different frames never share an id.
std::atomic<int32_t> g_button_count{0};

// The bars that exist, so that a frame can tell its own bars from any
// other value a message names without reading through the value.
std::vector<CReader_KitMessageBar*>& LiveBars() {
  static std::vector<CReader_KitMessageBar*> bars;
  return bars;
}

KitCaptionBar::BarElementAlignment Alignment(int32_t alignment) {
  switch (alignment) {
    case 1:
      return KitCaptionBar::ALIGN_RIGHT;
    case 2:
      return KitCaptionBar::ALIGN_CENTER;
    default:
      return KitCaptionBar::ALIGN_LEFT;
  }
}

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// Frames that hide a timed bar themselves: document frames (MDI
// children) and OLE container frames.
bool HidesTimedBars(HWND frame) {
  FwWnd* wnd = FwWnd::FromHandlePermanent(frame);
  return FwDynamicDowncast<FwMDIChildWnd>(wnd) || FwDynamicDowncast<KitOleCntrFrameWnd>(wnd);
}

void RecalcFrame(HWND frame) {
  if (auto* f = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(frame))) {
    f->RecalcLayout();
  }
}

// A shown bar whose content changed its height: the frame lays it and
// the windows under it out again. A bar placed in a frame not shown yet (a
// document frame being opened) counts too, as no later layout need come
// before the frame appears; one not placed yet gets its height when it is.
void RecalcFrameIfResized(KitCaptionBar* bar, HWND frame) {
  if (!bar || !bar->m_hWnd) return;
  RECT rect{};
  ::GetWindowRect(bar->m_hWnd, &rect);
  const bool placed =
      (::GetWindowLongPtrW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0 && rect.bottom > rect.top;
  if (!::IsWindowVisible(bar->m_hWnd) && !placed) return;
  if (bar->CalcFixedLayout(TRUE, TRUE).cy != rect.bottom - rect.top) RecalcFrame(frame);
}

bool IsMessageBarImage(uint32_t id) {
  return id == IDB_MESSAGE_BAR_CLOSE || id == IDB_MESSAGE_BAR_WARNING ||
         id == IDB_MESSAGE_BAR_STOP || id == IDB_MESSAGE_BAR_INFO;
}

}  // namespace

HBITMAP Reader_LoadMessageBarImage(uint32_t id) {
  if (!IsMessageBarImage(id)) return nullptr;
  // The pictures are the program's built-in ones.
  CReader_BuiltinResData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  std::unique_ptr<CKL_Bitmap> image = Reader_LoadPngPackage(pack, id);
  if (pack) pack->Release();
  HBITMAP bitmap = image ? Reader_CreateDIBSection(image.get()) : nullptr;
  if (bitmap) Reader_PremultiplyAlpha(bitmap, false);
  return bitmap;
}

void Reader_DecodeMessageBarImageAhead(uint32_t id) {
  if (!IsMessageBarImage(id)) return;
  CReader_BuiltinResData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  Reader_DecodePackPngsAhead(pack, {id});
  if (pack) pack->Release();
}

int32_t Reader_GetMessageBarButtonCount() { return g_button_count.load(); }
void Reader_ResetMessageBarButtonCount() { g_button_count = 0; }

CReader_KitMessageBar* Reader_FindMessageBarOf(HWND frame, const void* value) {
  for (CReader_KitMessageBar* bar : LiveBars())
    if (bar == value && bar->GetFrame() == frame) return bar;
  return nullptr;
}

CReader_KitMessageBar::~CReader_KitMessageBar() {
  std::erase(LiveBars(), this);
  Close();
}

KitCaptionBar* CReader_KitMessageBar::GetKitBar() const {
  // The kit bar deletes itself with its window; the handle tells whether
  // it is still there.
  if (!bar_ || !IsWindow(bar_hwnd_) || FwWnd::FromHandlePermanent(bar_hwnd_) != bar_) {
    return nullptr;
  }
  return bar_;
}

bool CReader_KitMessageBar::Create(HWND frame, int32_t kind, intptr_t value,
                                   int32_t toolbar_count) {
  FwWnd* parent = FwWnd::FromHandle(frame);
  if (!parent) return false;
  auto* bar = new KitCaptionBar;
  bar->m_bAutoDelete = TRUE;
  const UINT id =
      static_cast<UINT>(kReaderBarControlIdBase - g_button_count.load() - toolbar_count);
  // The creation value is the kit's message-bar mode (the close button).
  if (!bar->Create(0x54000000, parent, id, -1, value != 0 ? TRUE : FALSE)) {
    delete bar;
    return false;
  }
  bar_ = bar;
  bar_hwnd_ = bar->m_hWnd;
  frame_ = frame;
  if (std::find(LiveBars().begin(), LiveBars().end(), this) == LiveBars().end())
    LiveBars().push_back(this);
  CKL_WideString tip;
  Reader_LoadString(tip, kReaderMessageBarCloseTip);
  bar->SetCloseButtonToolTip(Text(tip));
  bar->SetCloseButtonImage(Reader_LoadMessageBarImage(kReaderMessageBarCloseImage));
  SetKind(kind);
  return true;
}

void CReader_KitMessageBar::AttachToFrame(HWND frame) {
  KitCaptionBar* bar = GetKitBar();
  if (!bar || !IsWindow(frame) || frame == frame_) return;
  const HWND old = frame_;
  SetParent(bar_hwnd_, frame);
  frame_ = frame;
  // Every kind of frame lays out its bars through the same top strip, so
  // laying both frames out again is all a move needs.
  RecalcFrame(old);
  RecalcFrame(frame);
}

void CReader_KitMessageBar::Close() {
  if (callback_command_) {
    if (CReader_App* app = Reader_GetApp())
      app->GetPluginTimers().RemoveCommands(callback_command_);
    callback_command_ = 0;
  }
  if (GetKitBar()) DestroyWindow(bar_hwnd_);
  bar_ = nullptr;
  bar_hwnd_ = nullptr;
}

void CReader_KitMessageBar::Show(int32_t show, int32_t delay, int32_t seconds) {
  KitCaptionBar* bar = GetKitBar();
  if (!bar) return;
  bar->ShowControlBar(show ? TRUE : FALSE, delay ? TRUE : FALSE, FALSE);
  if (!delay) RecalcFrame(frame_);
  if (show && seconds != 0 && HidesTimedBars(frame_)) {
    PostMessageW(frame_, kReaderHideMessageBarMessage, reinterpret_cast<WPARAM>(this),
                 static_cast<LPARAM>(seconds) * 1000);
  }
}

int32_t CReader_KitMessageBar::IsVisible() {
  KitCaptionBar* bar = GetKitBar();
  return bar && IsWindowVisible(bar_hwnd_) ? 1 : 0;
}

void CReader_KitMessageBar::SetText(const CKL_WideString& text, int32_t alignment,
                                    int32_t /*flag*/) {
  if (KitCaptionBar* bar = GetKitBar()) bar->SetText(Text(text), Alignment(alignment));
}

void CReader_KitMessageBar::SetBitmap(const CKL_DIBSource* bitmap, COLORREF transparent,
                                      int32_t stretch, int32_t alignment, int32_t /*flag*/) {
  KitCaptionBar* bar = GetKitBar();
  if (!bar) return;
  HBITMAP section = Reader_CreateDIBSection(bitmap);
  if (section) Reader_PremultiplyAlpha(section, false);
  bar->SetBitmap(section, transparent == 0 ? COLORREF(-1) : transparent, stretch ? TRUE : FALSE,
                 Alignment(alignment));
  RecalcFrameIfResized(bar, frame_);
}

void CReader_KitMessageBar::SetKind(int32_t kind) {
  KitCaptionBar* bar = GetKitBar();
  if (!bar) return;
  bar->SetKind(kind);
  const bool has_icon = kind >= 1 && kind <= 3;
  bar->SetBitmap(
      has_icon ? Reader_LoadMessageBarImage(kReaderMessageBarKindImages[kind - 1]) : nullptr,
      COLORREF(-1));
  RecalcFrameIfResized(bar, frame_);
}

void CReader_KitMessageBar::AddButton(const CKL_WideString& label, int32_t /*value*/,
                                      int32_t alignment, int32_t /*flag*/) {
  KitCaptionBar* bar = GetKitBar();
  if (!bar) return;
  last_command_ = kReaderFirstMessageBarCommand + g_button_count.fetch_add(1);
  bar->SetButton(Text(label), static_cast<UINT>(last_command_), Alignment(alignment));
}

void CReader_KitMessageBar::SetButtonCallback(void (*callback)(void*), void* data) {
  CReader_App* app = Reader_GetApp();
  if (!app) return;
  if (callback_command_) app->GetPluginTimers().RemoveCommands(callback_command_);
  callback_command_ = 0;
  if (!callback || !last_command_) return;
  callback_command_ = last_command_;
  app->GetPluginTimers().AddCommand({callback_command_, callback, data});
}

void CReader_KitMessageBar::SetButtonTooltip(const CKL_WideString& text) {
  if (KitCaptionBar* bar = GetKitBar()) bar->SetButtonToolTip(Text(text));
}

void CReader_KitMessageBar::SetLayoutOption(int32_t value) {
  if (KitCaptionBar* bar = GetKitBar()) bar->SetLayoutOption(value);
}

void CReader_KitMessageBar::SetDrawOption(int32_t value) {
  if (KitCaptionBar* bar = GetKitBar()) bar->SetDrawOption(value);
}
