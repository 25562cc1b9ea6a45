#include "platform/framework/fw_dialog.h"

#include <string_view>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/utf8_text.h"

const FwRuntimeClass FwDialog::kClass = FwRuntimeClassOf<FwDialog, FwWnd>("FwDialog");

namespace {
constexpr FwCmdEntry kDialogCommands[] = {
    FwOnCommand<&FwDialog::OnOK>(IDOK),
    FwOnCommand<&FwDialog::OnCancel>(IDCANCEL),
};

// Initialisation data handed over in memory carries no length; the parser
// stops at its closing zero word, so this bound only stops a runaway read.
constexpr size_t kDialogInitBound = 1 << 20;

// The 16-bit message numbers older tools wrote for the two string kinds.
constexpr uint16_t kListAddString16 = 0x0401, kComboAddString16 = 0x0403;

void ApplyDialogInitEntries(HWND dialog, const std::vector<plat::DialogInitEntry>& entries) {
  for (const plat::DialogInitEntry& e : entries) {
    UINT message;
    if (e.message == kListAddString16 || e.message == LB_ADDSTRING) {
      message = LB_ADDSTRING;
    } else if (e.message == kComboAddString16 || e.message == CB_ADDSTRING) {
      message = CB_ADDSTRING;
    } else {
      continue;
    }
    HWND control = GetDlgItem(dialog, e.control);
    if (!control) continue;
    size_t length = 0;
    while (length < e.data.size() && e.data[length]) ++length;
    const std::u16string text =
        plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(e.data.data()), length));
    SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

HWND MainWindow() {
  if (FwThread* thread = FwGetThread()) {
    if (FwWnd* main = thread->GetMainWnd(); main && IsWindow(main->m_hWnd)) return main->m_hWnd;
  }
  if (FwApp* app = FwGetApp()) {
    if (app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) return app->m_pMainWnd->m_hWnd;
  }
  return nullptr;
}

}  // namespace

const FwCmdMap FwDialog::kCommandMap{&FwWnd::kCommandMap, kDialogCommands};

INT_PTR FwDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// ---------------------------------------------------------------------------
// Owners.

HWND FwWnd::GetSafeOwnerHwnd(HWND parent, HWND* top_to_reenable) {
  HWND owner = parent && IsWindow(parent) ? parent : MainWindow();
  while (owner && (GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  HWND top = owner;
  if (owner) owner = GetLastActivePopup(owner);
  if (top_to_reenable) {
    *top_to_reenable = nullptr;
    if (top && top != owner && ::IsWindowEnabled(top)) {
      ::EnableWindow(top, FALSE);
      *top_to_reenable = top;
    }
  }
  return owner;
}

FwWnd* FwWnd::GetSafeOwner(FwWnd* parent, HWND* top_to_reenable) {
  return FromHandle(GetSafeOwnerHwnd(parent ? parent->m_hWnd : nullptr, top_to_reenable));
}

// ---------------------------------------------------------------------------
// Construction and templates.

FwDialog::FwDialog() = default;

FwDialog::FwDialog(UINT template_id, FwWnd* parent)
    : m_nIDTemplate(template_id), m_pParentWnd(parent) {}

FwDialog::~FwDialog() = default;

BOOL FwDialog::InitModalIndirect(LPCDLGTEMPLATEW dialog_template, FwWnd* parent,
                                 const void* dialog_init) {
  if (!dialog_template) return FALSE;
  m_lpDialogTemplate = dialog_template;
  m_lpDialogInit = dialog_init;
  m_nIDTemplate = 0;
  if (!m_pParentWnd) m_pParentWnd = parent;
  return TRUE;
}

void FwDialog::SetTemplateSource(HMODULE module, UINT id) {
  source_module_ = module;
  source_id_ = id;
}

LPCDLGTEMPLATEW FwDialog::LoadTemplate(UINT id, DWORD* size) const {
  HMODULE module = FwGetResourceHandle();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  if (size) *size = loaded ? SizeofResource(module, found) : 0;
  return loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
}

BOOL FwDialog::CreateFromTemplate(LPCDLGTEMPLATEW dialog_template, HWND parent,
                                  HMODULE source_module, UINT source_id, const void* dialog_init) {
  if (m_hWnd || !dialog_template) return FALSE;
  init_data_ = dialog_init;
  // The template's own initialisation data lives beside a template made by
  // id; one bound in memory brings its own, if any.
  init_module_ = m_nIDTemplate ? source_module : nullptr;
  init_id_ = m_nIDTemplate;
  // We apply the initialisation data ourselves, after PreInitDialog.
  if (source_id) plat::SetDialogTemplateSource(source_module, source_id, false);
  plat::SetCreationHook([this](HWND hwnd) {
    if (!Attach(hwnd)) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
    if (old != &FwWndProc) m_pfnSuper = old;
  });
  creating_ = true;
  HINSTANCE instance = source_module ? source_module : FwGetResourceHandle();
  HWND hwnd = CreateDialogIndirectParamW(instance, dialog_template, parent, &FwDialogProc, 0);
  creating_ = false;
  plat::SetCreationHook(nullptr);
  init_data_ = nullptr;
  return hwnd != nullptr;
}

// ---------------------------------------------------------------------------
// Modal runs.

INT_PTR FwDialog::DoModal() {
  LPCDLGTEMPLATEW dialog_template = m_lpDialogTemplate;
  HMODULE module = source_module_;
  UINT id = source_id_;
  if (m_nIDTemplate) {
    dialog_template = LoadTemplate(m_nIDTemplate);
    module = FwGetResourceHandle();
    id = m_nIDTemplate;
  }
  if (!dialog_template || m_hWnd) return -1;

  HWND top = nullptr;
  HWND owner = GetSafeOwnerHwnd(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &top);
  FwApp* app = FwGetApp();
  if (app) app->EnableModeless(FALSE);
  const bool enable_owner = owner && ::IsWindowEnabled(owner);
  if (enable_owner) ::EnableWindow(owner, FALSE);

  modal_ = true;
  ended_ = false;
  result_ = -1;
  INT_PTR result = -1;
  if (CreateFromTemplate(dialog_template, owner, module, id, m_lpDialogInit)) {
    plat::SetDialogModal(m_hWnd, true);
    if (ended_) {
      result = result_;
    } else {
      if (!IsWindowVisible()) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
      }
      const int r = RunModalLoop(0);
      result = ended_ ? result_ : r;
    }
  }
  // The owner is enabled and active again before the dialog goes, so the
  // activation returns to it rather than to some other window.
  if (enable_owner) ::EnableWindow(owner, TRUE);
  if (m_hWnd) {
    const bool was_active = GetActiveWindow() == m_hWnd;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (owner && (was_active || !GetActiveWindow())) ::SetActiveWindow(owner);
    DestroyWindow();
  }
  if (top) ::EnableWindow(top, TRUE);
  if (app) app->EnableModeless(TRUE);
  modal_ = false;
  return result;
}

void FwDialog::EndDialog(int result) {
  if (modal_) {
    ended_ = true;
    result_ = result;
    // Before the loop runs (during OnInitDialog) there is no loop to end;
    // DoModal sees the flag instead.
    if (m_hWnd) EndModalLoop(result);
    return;
  }
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

// ---------------------------------------------------------------------------
// Modeless dialogs.

BOOL FwDialog::Create(UINT template_id, FwWnd* parent) {
  m_nIDTemplate = template_id;
  if (parent) m_pParentWnd = parent;
  LPCDLGTEMPLATEW dialog_template = LoadTemplate(template_id);
  if (!dialog_template) return FALSE;
  HWND parent_hwnd = m_pParentWnd ? m_pParentWnd->m_hWnd : MainWindow();
  return CreateFromTemplate(dialog_template, parent_hwnd, FwGetResourceHandle(), template_id,
                            nullptr);
}

BOOL FwDialog::CreateIndirect(LPCDLGTEMPLATEW dialog_template, FwWnd* parent,
                              const void* dialog_init) {
  m_nIDTemplate = 0;
  if (parent) m_pParentWnd = parent;
  HWND parent_hwnd = m_pParentWnd ? m_pParentWnd->m_hWnd : MainWindow();
  return CreateFromTemplate(dialog_template, parent_hwnd, source_module_, source_id_, dialog_init);
}

// ---------------------------------------------------------------------------
// Initialisation and handlers.

BOOL FwDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    *result = HandleInitDialog();
    return TRUE;
  }
  return FwWnd::OnMessage(message, wParam, lParam, result);
}

BOOL FwExecuteDialogInit(HWND dialog, HMODULE module, UINT id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_DLGINIT);
  if (!found) return TRUE;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  std::vector<plat::DialogInitEntry> entries;
  if (!bytes || !plat::ParseDialogInit(plat::ResourceBytes(static_cast<const uint8_t*>(bytes),
                                                           SizeofResource(module, found)),
                                       &entries))
    return FALSE;
  ApplyDialogInitEntries(dialog, entries);
  return TRUE;
}

LRESULT FwDialog::HandleInitDialog() {
  const HWND self = m_hWnd;
  PreInitDialog();
  if (!IsWindow(self)) return FALSE;
  std::vector<plat::DialogInitEntry> entries;
  bool parsed = false;
  if (init_data_) {
    parsed = plat::ParseDialogInit(
        plat::ResourceBytes(static_cast<const uint8_t*>(init_data_), kDialogInitBound), &entries);
  } else if (init_module_ && init_id_) {
    HRSRC found = FindResourceW(init_module_, MAKEINTRESOURCEW(init_id_), RT_DLGINIT);
    HGLOBAL loaded = found ? LoadResource(init_module_, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    parsed =
        bytes && plat::ParseDialogInit(plat::ResourceBytes(static_cast<const uint8_t*>(bytes),
                                                           SizeofResource(init_module_, found)),
                                       &entries);
  }
  if (parsed) ApplyDialogInitEntries(self, entries);
  const BOOL focus_first = OnInitDialog();
  // A dialog that ended itself is not focused (which would activate it).
  return IsWindow(self) && !ended_ ? focus_first : FALSE;
}

BOOL FwDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void FwDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void FwDialog::OnCancel() { EndDialog(IDCANCEL); }

void FwDialog::OnWindowPosChanging(WINDOWPOS* pos) {
  // The dialog manager shows a visible template once it is made; a dialog
  // that ended itself while being made must never show.
  if (pos && creating_ && ended_) {
    pos->flags &= ~SWP_SHOWWINDOW;
    pos->flags |= SWP_NOACTIVATE;
  }
  FwWnd::OnWindowPosChanging(pos);
}

BOOL FwDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd) return FALSE;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  // A child page that takes part in its parent's navigation (DS_CONTROL)
  // leaves the keys to the parent dialog, whose tab order includes it.
  if ((GetStyle() & WS_CHILD) && (GetExStyle() & WS_EX_CONTROLPARENT)) return FALSE;
  return IsDialogMessageW(m_hWnd, msg);
}

BOOL FwDialog::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  return FwRouteDialogCommand(this, id, code, extra, info);
}

// ---------------------------------------------------------------------------
// Thin members.

DWORD FwDialog::GetDefID() const {
  return static_cast<DWORD>(SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}

void FwDialog::GotoDlgCtrl(FwWnd* control) {
  if (control && control->m_hWnd) {
    SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
  }
}

int FwDialog::GetCheckedRadioButton(int first_id, int last_id) const {
  for (int id = first_id; id <= last_id; ++id) {
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  }
  return 0;
}

int FwDialog::GetDlgItemText(int id, CKL_WideString& text) const {
  text.Empty();
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return 0;
  const int length = GetWindowTextLengthW(item);
  if (length <= 0) return 0;
  char16_t* buffer = text.GetBuffer(length);
  const int n = GetWindowTextW(item, buffer, length + 1);
  text.ReleaseBuffer(n > 0 ? n : 0);
  return text.GetLength();
}
