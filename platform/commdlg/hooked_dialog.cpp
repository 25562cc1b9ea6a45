#include "platform/commdlg/hooked_dialog.h"

#include <cstdlib>

#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/commdlg_init.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace plat::commdlg {

namespace hooked_dialog_detail {
// The dialog object lives in a property, not in DWLP_USER, which hooks
// commonly use for themselves.
constexpr char16_t kSelfProp[] = u"plat.commdlg.self";
}  // namespace hooked_dialog_detail

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(c);
  return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

INT_PTR HookedDialog::Run(const DialogSetup& setup, DWORD* error) {
  InitCommonDialogs();
  *error = 0;
  if (setup.use_hook && !setup.hook) {
    *error = CDERR_NOHOOK;
    return -1;
  }
  hook_ = setup.use_hook ? setup.hook : nullptr;
  hook_param_ = setup.hook_param;
  const auto self = reinterpret_cast<LPARAM>(this);
  INT_PTR result;
  if (setup.use_template_handle) {
    if (!setup.instance) {
      *error = CDERR_NOHINSTANCE;
      return -1;
    }
    // A block of the layer's global memory has a known size: a template that
    // does not fit it (an empty block too) is refused here, before anything
    // reads past its end. A bare address (no block) is taken as the caller
    // vouches for it.
    const bool in_block = GlobalFlags(setup.instance) != GMEM_INVALID_HANDLE;
    const SIZE_T size = in_block ? GlobalSize(setup.instance) : 0;
    const auto* memory = static_cast<const DLGTEMPLATE*>(GlobalLock(setup.instance));
    if (!memory) {
      *error = CDERR_LOCKRESFAILURE;
      return -1;
    }
    if (in_block) {
      DialogTemplate parsed;
      if (!ParseDialogTemplate(ResourceBytes(reinterpret_cast<const uint8_t*>(memory), size),
                               &parsed)) {
        GlobalUnlock(setup.instance);
        *error = CDERR_LOADRESFAILURE;
        return -1;
      }
    }
    result =
        DialogBoxIndirectParamW(GetModuleHandleW(u"user32.dll"), memory, setup.owner, Proc, self);
    GlobalUnlock(setup.instance);
  } else if (setup.use_template) {
    if (!setup.instance) {
      *error = CDERR_NOHINSTANCE;
      return -1;
    }
    if (!setup.template_name) {
      *error = CDERR_NOTEMPLATE;
      return -1;
    }
    if (!FindResourceW(setup.instance, setup.template_name, RT_DIALOG)) {
      *error = CDERR_FINDRESFAILURE;
      return -1;
    }
    result = DialogBoxParamW(setup.instance, setup.template_name, setup.owner, Proc, self);
  } else {
    result = DialogBoxParamW(GetModuleHandleW(u"user32.dll"),
                             MAKEINTRESOURCEW(static_cast<WORD>(setup.standard_id)), setup.owner,
                             Proc, self);
  }
  if (result == -1) *error = CDERR_DIALOGFAILURE;
  return result;
}

INT_PTR HookedDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using hooked_dialog_detail::kSelfProp;
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<HookedDialog*>(lParam);
    SetPropW(dialog, kSelfProp, self);
    self->dialog_ = dialog;
    INT_PTR r = self->OnMessage(dialog, message, wParam, lParam);
    // The hook initialises after the dialog, with the caller's record; its
    // answer decides the focus as a dialog procedure's would.
    if (self->hook_)
      r = static_cast<INT_PTR>(self->hook_(dialog, message, wParam, self->hook_param_));
    return r;
  }
  auto* self = static_cast<HookedDialog*>(GetPropW(dialog, kSelfProp));
  if (!self) return FALSE;
  if (message == WM_NCDESTROY) {
    RemovePropW(dialog, kSelfProp);
    self->dialog_ = nullptr;
    return FALSE;
  }
  if (self->hook_) {
    const UINT_PTR handled = self->hook_(dialog, message, wParam, lParam);
    if (handled) return static_cast<INT_PTR>(handled);
  }
  return self->OnMessage(dialog, message, wParam, lParam);
}

}  // namespace plat::commdlg
