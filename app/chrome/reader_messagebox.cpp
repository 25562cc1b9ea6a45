#include "app/chrome/reader_messagebox.h"

#include <atomic>
#include <string>
#include <vector>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "app/chrome/controls/creader_messagebox.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace {

constexpr UINT kProgramNameString = 62011;

}  // namespace

int32_t Reader_KitMessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                             uint32_t style, Reader_MessageBoxCheck* check) {
  CReader_MessageBoxParams params;
  params.hwndOwner = owner;
  params.hInstance = GetModuleHandleW(nullptr);
  params.lpszText = reinterpret_cast<uintptr_t>(static_cast<const char16_t*>(text));
  params.lpszCaption = reinterpret_cast<uintptr_t>(static_cast<const char16_t*>(caption));
  params.dwStyle = style;
  int32_t ticked = 0;
  if (check) {
    params.bShowCheckBox = 1;
    params.bCheckBoxChecked = check->state ? 1 : 0;
    params.lpszCheckBoxText =
        reinterpret_cast<uintptr_t>(static_cast<const char16_t*>(check->text));
    params.pCheckBoxResult = &ticked;
  }
  CReader_MessageBox box(params);
  const INT_PTR result = box.DoModal();
  // The record's result is the closing id while ticked.
  if (check) check->state = ticked != 0 ? 1 : 0;
  return result < 0 ? IDCANCEL : static_cast<int32_t>(result);
}

namespace reader_messagebox {

std::atomic<int> g_store_boxes{0};

}  // namespace reader_messagebox

void Reader_SetStoreMessageBoxes(int on) { reader_messagebox::g_store_boxes = on ? 1 : 0; }

int Reader_GetStoreMessageBoxes() { return reader_messagebox::g_store_boxes; }

int32_t Reader_OwnMessageBox(HWND owner, const CKL_WideString& text, uint32_t style) {
  CKL_WideString name;
  Reader_LoadString(name, kProgramNameString);
  if (reader_messagebox::g_store_boxes && (style & 0x0F) <= 5) {
    CReader_StoreMessageBox box(text, static_cast<int>(style));
    box.SetCaption(name);
    return static_cast<int32_t>(box.DoModal(owner));
  }
  return MessageBoxW(owner, static_cast<const char16_t*>(text), static_cast<const char16_t*>(name),
                     style);
}

HWND Reader_MessageBoxOwnerFromActive(HWND main_frame) {
  HWND active = GetActiveWindow();
  if (!active) return nullptr;
  // Kit popups register their class once the menu kit is linked.
  if (const FwRuntimeClass* popup_class = FwRuntimeClass::FromName("KitPopupMenu")) {
    FwWnd* window = FwWnd::FromHandlePermanent(active);
    if (window && window->GetRuntimeClass()->IsDerivedFrom(popup_class)) return main_frame;
  }
  return active;
}
