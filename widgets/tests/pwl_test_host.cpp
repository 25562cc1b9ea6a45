#include "widgets/tests/pwl_test_host.h"

#include <algorithm>
#include <cstdint>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/graphics/kl_systemfaces.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "widgets/cpwl_timer.h"

namespace pwl_test {

namespace {

int MenuKey(PWL_MenuHandle menu) { return static_cast<int>(reinterpret_cast<intptr_t>(menu)); }

// Face names cross the interface as PDF text strings; fontconfig names
// are UTF-8.
std::string FaceFromTextString(const CKL_ByteString& text) {
  CKL_WideString wide;
  PDF_TextStringToWide(wide, text);
  return std::string(static_cast<const char*>(wide.UTF8Encode()));
}

}  // namespace

void TestHost::InvalidateRect(PWL_WindowHandle, KL_RECT rect) { invalidated.push_back(rect); }

CKL_WideString TestHost::GetClipboardText(PWL_WindowHandle) { return clipboard; }

bool TestHost::SetClipboardText(PWL_WindowHandle window, const CKL_WideString& text) {
  if (!window || clipboard_refuses) return false;
  clipboard = text;
  return true;
}

void TestHost::ClientToScreen(PWL_WindowHandle, KL_INT32& x, KL_INT32& y) {
  x += screen_offset_x;
  y += screen_offset_y;
}

void TestHost::ScreenToClient(PWL_WindowHandle, KL_INT32& x, KL_INT32& y) {
  x -= screen_offset_x;
  y -= screen_offset_y;
}

void TestHost::SetCursor(KL_INT32 kind) {
  if (kind < PWL_CURSOR_ARROW || kind > PWL_CURSOR_HAND) return;
  if (!cursors.empty() && cursors.back() == kind) return;
  cursors.push_back(kind);
}

PWL_MenuHandle TestHost::CreatePopupMenu() {
  const int key = next_menu_++;
  menus[key];
  return reinterpret_cast<PWL_MenuHandle>(static_cast<intptr_t>(key));
}

bool TestHost::AppendMenuItem(PWL_MenuHandle menu, KL_INT32 command_id,
                              const CKL_WideString& caption) {
  auto it = menus.find(MenuKey(menu));
  if (it == menus.end()) return false;
  MenuItem item;
  item.command_id = command_id;
  item.separator = command_id == 0;
  if (!item.separator) item.caption = caption;
  it->second.push_back(item);
  return true;
}

bool TestHost::EnableMenuItem(PWL_MenuHandle menu, KL_INT32 command_id, bool enabled) {
  auto it = menus.find(MenuKey(menu));
  if (it == menus.end()) return false;
  for (MenuItem& item : it->second) {
    if (!item.separator && item.command_id == command_id) {
      item.enabled = enabled;
      return true;
    }
  }
  return false;
}

KL_INT32 TestHost::TrackPopupMenu(PWL_MenuHandle menu, KL_INT32, KL_INT32, PWL_WindowHandle) {
  return menus.count(MenuKey(menu)) ? menu_choice : 0;
}

void TestHost::DestroyMenu(PWL_MenuHandle menu) { menus.erase(MenuKey(menu)); }

CKL_ByteString TestHost::GetNativeFaceName(KL_INT32 charset) {
  face_queries.push_back("first:" + std::to_string(charset));
  KL_LOGFONT found;
  if (!PDF_FindTrueTypeFaceByName(charset, 0, nullptr, found)) return CKL_ByteString();
  CKL_WideString wide = CKL_WideString::FromUTF8(found.face_name);
  CKL_ByteString text;
  PDF_WideToTextString(text, wide, wide.GetLength());
  return text;
}

bool TestHost::HasNativeFace(KL_BYTE charset, const CKL_ByteString& face_name) {
  const std::string face = FaceFromTextString(face_name);
  face_queries.push_back("has:" + face + ":" + std::to_string(charset));
  // Windows face names stand for the installed families that replace them.
  const CKL_ByteString family = KL_SystemFamilyForWindowsFace(CKL_ByteString(face.c_str()));
  // An empty family would match any face.
  if (family.IsEmpty()) return false;
  KL_LOGFONT found;
  return PDF_FindTrueTypeFaceByName(charset, 0, family, found);
}

CPDF_Font* TestHost::CreatePDFFont(CPDF_Document* document, const CKL_ByteString& face_name,
                                   KL_BYTE charset) {
  if (!document || face_name.IsEmpty()) return nullptr;
  created_fonts.push_back(std::string(static_cast<const char*>(face_name)) + ":" +
                          std::to_string(charset));
  // The name is in the system code page. Like the system's font mapper, a
  // face that is not installed falls back to fontconfig's match for it.
  CKL_WideString wide = CKL_WideString::FromLocal(face_name, face_name.GetLength());
  const CKL_ByteString family = KL_SystemFamilyForWindowsFace(CKL_ByteString(wide.UTF8Encode()));
  KL_LOGFONT found;
  if (!PDF_FindTrueTypeFaceByName(charset, 0, family, found)) {
    const CKL_ByteString match = KL_MatchSystemFamily(wide.UTF8Encode());
    if (match.IsEmpty()) return nullptr;
    wide = CKL_WideString::FromUTF8(match);
  }
  KL_LOGFONTW log_font;
  log_font.charset = charset;
  const KL_INT32 length = std::min<KL_INT32>(wide.GetLength(), KL_LOGFONTW::kMaxFaceName);
  for (KL_INT32 i = 0; i < length; ++i) log_font.face_name[i] = wide[i];
  return document->AddGdiFontW(log_font, false, true);
}

KL_INT32 TestHost::SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) {
  if (refuse_timers) return 0;
  const KL_INT32 id = next_timer_id_++;
  timers_[id] = Timer{interval_ms, proc};
  return id;
}

void TestHost::KillTimer(KL_INT32 timer_id) { timers_.erase(timer_id); }

void TestHost::Tick(KL_INT32 timer_id) {
  auto it = timers_.find(timer_id);
  if (it != timers_.end() && it->second.proc) it->second.proc(timer_id);
}

void TestHost::TickRaw(KL_INT32 timer_id) { PWL_TimerCallback(timer_id); }

}  // namespace pwl_test
