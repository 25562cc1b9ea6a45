#include "annot/modules/creader_systemhandle.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/modules/reader_truetypefamily.h"
#include "app/objects/application/creader_app.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/graphics/kl_logfont.h"
#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace system_handle_detail {

// Timer id -> callback, for every widget timer of the process. It outlives
// the module, so a tick dispatched during shutdown still finds a table.
std::unordered_map<UINT_PTR, PWL_TimerProc>& TimerTable() {
  static auto* table = new std::unordered_map<UINT_PTR, PWL_TimerProc>;
  return *table;
}

void OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto& table = TimerTable();
  const auto found = table.find(id);
  // A tick already queued when its timer stopped finds no entry.
  if (found == table.end() || !found->second) return;
  found->second(static_cast<KL_INT32>(id));
}

HWND Window(PWL_WindowHandle window) { return static_cast<HWND>(window); }
HMENU Menu(PWL_MenuHandle menu) { return static_cast<HMENU>(menu); }

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace system_handle_detail

using namespace system_handle_detail;

void CReader_SystemHandle::InvalidateRect(PWL_WindowHandle window, KL_RECT rect) {
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  ::InvalidateRect(Window(window), &area, FALSE);
}

CKL_WideString CReader_SystemHandle::GetClipboardText(PWL_WindowHandle window) {
  CKL_WideString text;
  if (!window || !OpenClipboard(Window(window))) return text;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
      const auto* units = static_cast<const char16_t*>(GlobalLock(data));
      if (units) {
        // Up to the terminating zero, and never past the block.
        const size_t limit = GlobalSize(data) / sizeof(char16_t);
        size_t length = 0;
        while (length < limit && units[length]) ++length;
        text = CKL_WideString(units, static_cast<int>(length));
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  return text;
}

bool CReader_SystemHandle::SetClipboardText(PWL_WindowHandle window, const CKL_WideString& text) {
  if (!window || !OpenClipboard(Window(window))) return false;
  EmptyClipboard();
  const size_t length = static_cast<size_t>(text.GetLength());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (length + 1) * sizeof(char16_t));
  if (memory) {
    void* bytes = GlobalLock(memory);
    if (bytes) {
      std::memcpy(bytes, static_cast<const char16_t*>(text), length * sizeof(char16_t));
      GlobalUnlock(memory);
    }
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
  return memory != nullptr;
}

void CReader_SystemHandle::ClientToScreen(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) {
  POINT point{x, y};
  ::ClientToScreen(Window(window), &point);
  x = point.x;
  y = point.y;
}

void CReader_SystemHandle::ScreenToClient(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) {
  POINT point{x, y};
  ::ScreenToClient(Window(window), &point);
  x = point.x;
  y = point.y;
}

void CReader_SystemHandle::SetCursor(KL_INT32 kind) {
  HCURSOR cursor = nullptr;
  int32_t manager_cursor = -1;
  switch (kind) {
    case 0:
      cursor = LoadCursorW(nullptr, IDC_ARROW);
      break;
    case 3:
      cursor = LoadCursorW(nullptr, IDC_IBEAM);
      break;
    case 1:
      manager_cursor = 5;
      break;
    case 2:
      manager_cursor = 7;
      break;
    case 4:
      manager_cursor = 3;
      break;
    case 5:
      manager_cursor = 0;
      break;
    default:
      return;
  }
  if (manager_cursor >= 0) {
    CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
    if (manager) cursor = manager->GetCursor(manager_cursor);
  }
  if (cursor && ::GetCursor() != cursor) ::SetCursor(cursor);
}

PWL_MenuHandle CReader_SystemHandle::CreatePopupMenu() { return ::CreatePopupMenu(); }

bool CReader_SystemHandle::AppendMenuItem(PWL_MenuHandle menu, KL_INT32 command_id,
                                          const CKL_WideString& caption) {
  if (command_id == 0) return AppendMenuW(Menu(menu), MF_SEPARATOR, 0, nullptr);
  return AppendMenuW(Menu(menu), MF_STRING, static_cast<UINT_PTR>(command_id), caption);
}

bool CReader_SystemHandle::EnableMenuItem(PWL_MenuHandle menu, KL_INT32 command_id, bool enabled) {
  return ::EnableMenuItem(Menu(menu), static_cast<UINT>(command_id),
                          MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED)) != 0;
}

KL_INT32 CReader_SystemHandle::TrackPopupMenu(PWL_MenuHandle menu, KL_INT32 x, KL_INT32 y,
                                              PWL_WindowHandle owner) {
  if (!app_) return 0;
  return static_cast<KL_INT32>(app_->TrackPopupMenu(Menu(menu), x, y, 1, Window(owner), 0));
}

void CReader_SystemHandle::DestroyMenu(PWL_MenuHandle menu) { ::DestroyMenu(Menu(menu)); }

namespace system_handle_detail {

// Native-face answers of the whole process, found and not found, by
// character set and requested family: each answer enumerates every
// installed font, and every widget's font resolver asks the same questions.
struct NativeFaceCache {
  std::mutex mutex;
  // The found family's name; empty when none was found.
  std::map<std::pair<BYTE, std::u16string>, std::u16string> answers;
};

NativeFaceCache& NativeFaces() {
  static auto* cache = new NativeFaceCache;
  return *cache;
}

// FindTrueTypeFamily for the charset and family, through the cache. The
// found family's name goes to found (may be null).
bool FindFamilyCached(BYTE charset, const std::u16string& family, std::u16string* found) {
  NativeFaceCache& cache = NativeFaces();
  const std::pair<BYTE, std::u16string> key(charset, family);
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.answers.find(key);
    if (it != cache.answers.end()) {
      if (found) *found = it->second;
      return !it->second.empty();
    }
  }
  LOGFONTW font{};
  font.lfCharSet = charset;
  for (size_t i = 0; i < family.size() && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = family[i];
  std::u16string name;
  if (FindTrueTypeFamily(&font)) name = font.lfFaceName;
  // A found family always has a name: the empty answer means none.
  try {
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.answers.emplace(key, name);
  } catch (const std::bad_alloc&) {
    // Unremembered, the next question enumerates again.
  }
  if (found) *found = name;
  return !name.empty();
}

}  // namespace system_handle_detail

CKL_ByteString CReader_SystemHandle::GetNativeFaceName(KL_INT32 charset) {
  std::u16string found;
  CKL_ByteString name;
  if (system_handle_detail::FindFamilyCached(static_cast<BYTE>(charset), std::u16string(), &found))
    PDF_WideToTextString(name, found.c_str(), -1);
  return name;
}

bool CReader_SystemHandle::HasNativeFace(KL_BYTE charset, const CKL_ByteString& face_name) {
  CKL_WideString face;
  PDF_TextStringToWide(face, face_name);
  std::u16string family;
  for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1 && face[i]; ++i)
    family += static_cast<char16_t>(face[i]);
  return system_handle_detail::FindFamilyCached(charset, family, nullptr);
}

void CReader_SystemHandle::ForgetNativeFaces() {
  system_handle_detail::NativeFaceCache& cache = system_handle_detail::NativeFaces();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.answers.clear();
}

CPDF_Font* CReader_SystemHandle::CreatePDFFont(CPDF_Document* document,
                                               const CKL_ByteString& face_name, KL_BYTE charset) {
  if (!document) return nullptr;
  const CKL_WideString face = CKL_WideString::FromLocal(face_name, face_name.GetLength());
  HFONT font = CreateFontW(0, 0, 0, 0, 0, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  if (!font) return nullptr;
  LOGFONTW resolved{};
  const int read = GetObjectW(font, sizeof resolved, &resolved);
  DeleteObject(font);
  if (!read || !resolved.lfFaceName[0]) return nullptr;
  KL_LOGFONTW log_font;
  log_font.weight = resolved.lfWeight;
  log_font.italic = resolved.lfItalic;
  log_font.charset = resolved.lfCharSet;
  log_font.pitch_family = resolved.lfPitchAndFamily;
  // The document embeds installed faces: a Windows face name ("Arial")
  // becomes the family the window system draws it with.
  CKL_WideString family(resolved.lfFaceName);
  if (const char* alias = plat::FontMapper::AliasFamily(resolved.lfFaceName))
    family = CKL_WideString::FromUTF8(alias);
  for (int i = 0; i < KL_LOGFONTW::kMaxFaceName && i < family.GetLength(); ++i)
    log_font.face_name[i] = family[i];
  return document->AddGdiFontW(log_font, false, true);
}

KL_INT32 CReader_SystemHandle::SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) {
  const UINT_PTR id = ::SetTimer(nullptr, 0, static_cast<UINT>(interval_ms), OnTimer);
  if (id) TimerTable()[id] = proc;
  return static_cast<KL_INT32>(id);
}

void CReader_SystemHandle::KillTimer(KL_INT32 timer_id) {
  const auto id = static_cast<UINT_PTR>(static_cast<KL_UINT32>(timer_id));
  ::KillTimer(nullptr, id);
  TimerTable().erase(id);
}

bool CReader_SystemHandle::IsShiftKeyDown() { return KeyDown(VK_SHIFT); }
bool CReader_SystemHandle::IsCtrlKeyDown() { return KeyDown(VK_CONTROL); }
bool CReader_SystemHandle::IsAltKeyDown() { return KeyDown(VK_MENU); }
bool CReader_SystemHandle::IsInsertKeyToggled() { return (::GetKeyState(VK_INSERT) & 1) != 0; }

SYSTEMTIME CReader_SystemHandle::GetLocalTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return now;
}

CReader_SystemHandleModule::CReader_SystemHandleModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), handle_(std::make_unique<CReader_SystemHandle>(app)) {}

CReader_Module* Reader_CreateSystemHandleModule(HINSTANCE instance, CReader_App* app) {
  return new CReader_SystemHandleModule(instance, app);
}

CReader_SystemHandle* Reader_GetSystemHandle(IReader_App* app) {
  auto* module = Reader_FindModuleAs<CReader_SystemHandleModule>(app, "SystemHandle");
  return module ? module->GetSystemHandle() : nullptr;
}
