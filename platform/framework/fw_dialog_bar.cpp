#include "platform/framework/fw_dialog_bar.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_module_state.h"
#include "platform/resources/resource_templates.h"

const FwRuntimeClass FwDialogBar::kClass =
    FwRuntimeClassOf<FwDialogBar, FwControlBar>("FwDialogBar");

namespace {

// The dialog's own procedure: the bar object handles everything through
// the framework's procedure in front of it.
INT_PTR DialogBarProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

BOOL FwDialogBar::Create(FwWnd* parent, UINT template_id, UINT style, UINT id) {
  return Create(parent, MAKEINTRESOURCEW(template_id), style, id);
}

BOOL FwDialogBar::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.lpszClass = kFwControlBarClass;
  cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
  return TRUE;
}

namespace fw_dialog_bar_detail {

HWND MakeFromName(const CREATESTRUCTW& cs, const void* name) {
  return CreateDialogParamW(cs.hInstance, static_cast<LPCWSTR>(name), cs.hwndParent, DialogBarProc,
                            0);
}

// The template with its class field naming the control-bar class. The
// field is replaced in place; the rest moves by a multiple of four bytes so
// that the items keep their alignment (a title padded by one unit where
// needed would change the text, so such a template is refused instead).
bool WithBarClass(const uint8_t* bytes, size_t size, std::vector<uint8_t>* out) {
  plat::DialogTemplate parsed;
  if (!plat::ParseDialogTemplate(plat::ResourceBytes(bytes, size), &parsed)) return false;
  size_t at = parsed.extended ? 26 : 18;
  auto skip_field = [&](size_t* pos) {
    if (*pos + 2 > size) return false;
    uint16_t unit = 0;
    std::memcpy(&unit, bytes + *pos, 2);
    if (unit == 0xFFFF) {
      *pos += 4;
      return *pos <= size;
    }
    while (*pos + 2 <= size) {
      std::memcpy(&unit, bytes + *pos, 2);
      *pos += 2;
      if (!unit) return true;
    }
    return false;
  };
  if (!skip_field(&at)) return false;  // the menu
  const size_t class_start = at;
  if (!skip_field(&at)) return false;
  const std::u16string name(kFwControlBarClass);
  const size_t field = (name.size() + 1) * 2;
  const size_t old_field = at - class_start;
  if ((field > old_field ? field - old_field : old_field - field) % 4 != 0) return false;
  out->assign(bytes, bytes + class_start);
  const auto* units = reinterpret_cast<const uint8_t*>(name.c_str());
  out->insert(out->end(), units, units + field);
  out->insert(out->end(), bytes + at, bytes + size);
  return true;
}

HWND MakeFromTemplate(const CREATESTRUCTW& cs, const void* dialog_template) {
  return CreateDialogIndirectParamW(cs.hInstance, static_cast<LPCDLGTEMPLATEW>(dialog_template),
                                    cs.hwndParent, DialogBarProc, 0);
}

}  // namespace fw_dialog_bar_detail

BOOL FwDialogBar::Create(FwWnd* parent, LPCWSTR template_name, UINT style, UINT id) {
  return CreateWith(parent, style, id, fw_dialog_bar_detail::MakeFromName, template_name, 0);
}

BOOL FwDialogBar::CreateIndirect(FwWnd* parent, LPCDLGTEMPLATEW dialog_template,
                                 size_t template_size, UINT template_id, UINT style, UINT id) {
  if (!dialog_template) return FALSE;
  std::vector<uint8_t> bar_template;
  if (!fw_dialog_bar_detail::WithBarClass(reinterpret_cast<const uint8_t*>(dialog_template),
                                          template_size, &bar_template))
    return FALSE;
  return CreateWith(parent, style, id, fw_dialog_bar_detail::MakeFromTemplate, bar_template.data(),
                    template_id);
}

BOOL FwDialogBar::CreateWith(FwWnd* parent, UINT style, UINT id,
                             HWND (*make)(const CREATESTRUCTW& cs, const void* context),
                             const void* context, UINT init_id) {
  if (m_hWnd || !parent || !parent->m_hWnd || !FwRegisterControlBarClass()) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  CREATESTRUCTW cs{};
  cs.hInstance = FwGetResourceHandle();
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
  cs.hwndParent = parent->m_hWnd;
  cs.style = static_cast<LONG>(style & ~CBRS_ALL);
  if (!PreCreateWindow(cs)) return FALSE;
  plat::SetCreationHook([this](HWND hwnd) {
    if (!Attach(hwnd)) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
    if (old != &FwWndProc) m_pfnSuper = old;
    // A bar of the control-bar class is still a dialog underneath: the
    // dialog manager's procedure keeps its navigation and its clean-up.
    if (m_pfnSuper == &DefWindowProcW) m_pfnSuper = &DefDlgProcW;
  });
  const HWND hwnd = make(cs, context);
  plat::SetCreationHook(nullptr);
  if (!hwnd) return FALSE;
  SetWindowLongPtrW(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
  const DWORD keep = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & ~WS_VISIBLE;
  SetWindowLongPtrW(hwnd, GWL_STYLE,
                    static_cast<LONG_PTR>(keep | (static_cast<DWORD>(cs.style) & ~WS_VISIBLE) |
                                          WS_CHILD | WS_CLIPSIBLINGS));
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  m_sizeDefault = SIZE{r.right - r.left, r.bottom - r.top};
  if (init_id && !FwExecuteDialogInit(hwnd, cs.hInstance, init_id)) {
    DestroyWindow();
    return FALSE;
  }
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

SIZE FwDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  // Stretched across its edge, the bar keeps its thickness.
  if (!stretch) return m_sizeDefault;
  return horizontal ? SIZE{32767, m_sizeDefault.cy} : SIZE{m_sizeDefault.cx, 32767};
}

void FwDialogBar::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  for (HWND child = GetTopWindow(m_hWnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    if (id <= 0 || id > 0xFFFF) continue;
    FwCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    state.m_pOther = FwWnd::FromHandle(child);
    state.DoUpdate(target, disable_if_no_handler);
  }
}
