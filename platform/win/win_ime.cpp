// The input method: one composition context, composition events from the
// backend turned into WM_IME_* messages for the focus window, and the
// composition spot and font handed to the backend.
#include <cstring>

#include "platform/gdi/gdi_text.h"
#include "platform/win/internal/input_state.h"

namespace plat {
namespace win_detail {
namespace ime_detail {

struct ImeContext {
  std::u16string composition;
  std::u16string result;
  COMPOSITIONFORM form{};
  std::u16string font_face;
  int font_height = 0;
  std::vector<std::pair<HWND, HIMC>> associations;  // windows with another context
};

ImeContext& Ctx() {
  static auto* c = new ImeContext();
  return *c;
}

// The one context's handle.
HIMC DefaultContext() { return reinterpret_cast<HIMC>(static_cast<uintptr_t>(0x1C0)); }

HWND CompositionTarget() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  InputState& is = IS();
  if (is.focus && FindLocked(is.focus)) return is.focus;
  if (is.active && FindLocked(is.active)) return is.active;
  return nullptr;
}

void SendSpot(HWND hwnd) {
  POINT spot;
  std::u16string face;
  int height;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    spot = Ctx().form.ptCurrentPos;
    face = Ctx().font_face;
    height = Ctx().font_height;
  }
  CurrentBackend().SetImeSpot(reinterpret_cast<uintptr_t>(hwnd), spot, face, height);
}

}  // namespace ime_detail

using namespace ime_detail;

// The composition event of the backend: the preedit and the committed
// text become messages posted to the focus window.
void PostComposition(const std::u16string& preedit, const std::u16string& commit) {
  HWND hwnd = CompositionTarget();
  if (!hwnd) return;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Ctx().composition = preedit;
    Ctx().result = commit;
  }
  PostMessageW(hwnd, WM_IME_STARTCOMPOSITION, 0, 0);
  if (!preedit.empty()) {
    PostMessageW(hwnd, WM_IME_COMPOSITION, preedit.back(), GCS_COMPSTR);
  }
  if (!commit.empty()) PostMessageW(hwnd, WM_IME_COMPOSITION, commit.back(), GCS_RESULTSTR);
  PostMessageW(hwnd, WM_IME_ENDCOMPOSITION, 0, 0);
}

// DefWindowProcW's input-method messages.
LRESULT DefImeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_IME_COMPOSITION:
      if (lParam & GCS_RESULTSTR) {
        std::u16string result;
        {
          std::lock_guard<std::mutex> lock(LayerMutex());
          result = Ctx().result;
        }
        for (char16_t unit : result) PostMessageW(hwnd, WM_IME_CHAR, unit, 1);
      }
      return 0;
    case WM_IME_CHAR:
      PostMessageW(hwnd, WM_CHAR, wParam, lParam);
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
      return 0;
  }
  *handled = false;
  return 0;
}

}  // namespace win_detail

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::ime_detail;

extern "C" {

HKL GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04090409)); }

HIMC ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (auto& [w, c] : Ctx().associations) {
    if (w == hwnd) return c;
  }
  return DefaultContext();
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
  if (!IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto& a = Ctx().associations;
  HIMC old = DefaultContext();
  for (auto it = a.begin(); it != a.end(); ++it) {
    if (it->first == hwnd) {
      old = it->second;
      a.erase(it);
      break;
    }
  }
  if (context != DefaultContext()) a.emplace_back(hwnd, context);
  return old;
}

DWORD ImmGetProperty(HKL, DWORD index) {
  return index == IGP_PROPERTY ? IME_PROP_UNICODE | IME_PROP_AT_CARET : 0;
}

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
  if (context != DefaultContext() || !form) return FALSE;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Ctx().form = *form;
    if (form->dwStyle & CFS_RECT && !(form->dwStyle & CFS_POINT)) {
      Ctx().form.ptCurrentPos = POINT{form->rcArea.left, form->rcArea.top};
    }
  }
  if (HWND hwnd = CompositionTarget()) SendSpot(hwnd);
  return TRUE;
}

BOOL ImmSetCompositionFontW(HIMC context, LOGFONTW* font) {
  if (context != DefaultContext() || !font) return FALSE;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Ctx().font_face = font->lfFaceName;
    Ctx().font_height = font->lfHeight;
  }
  if (HWND hwnd = CompositionTarget()) SendSpot(hwnd);
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD size) {
  if (context != DefaultContext()) return IMM_ERROR_GENERAL;
  std::u16string s;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (index == GCS_COMPSTR) {
      s = Ctx().composition;
    } else if (index == GCS_RESULTSTR) {
      s = Ctx().result;
    } else {
      return IMM_ERROR_NODATA;
    }
  }
  const DWORD bytes = static_cast<DWORD>(s.size() * sizeof(char16_t));
  if (!buffer || size == 0) return static_cast<LONG>(bytes);
  const DWORD n = std::min(bytes, size) & ~1u;
  std::memcpy(buffer, s.data(), n);
  return static_cast<LONG>(n);
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
  if (context != DefaultContext() || action != NI_COMPOSITIONSTR) return FALSE;
  HWND hwnd = CompositionTarget();
  std::u16string composition;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    composition = Ctx().composition;
    Ctx().composition.clear();
    if (index == CPS_COMPLETE) Ctx().result = composition;
  }
  if (!hwnd || composition.empty()) return TRUE;
  if (index == CPS_COMPLETE) {
    PostMessageW(hwnd, WM_IME_COMPOSITION, composition.back(), GCS_RESULTSTR);
  }
  if (index == CPS_COMPLETE || index == CPS_CANCEL) {
    PostMessageW(hwnd, WM_IME_ENDCOMPOSITION, 0, 0);
  }
  return TRUE;
}

}  // extern "C"
