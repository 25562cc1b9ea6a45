#include "platform/framework/fw_common_dialogs.h"

#include <algorithm>

#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"

const FwRuntimeClass FwCommonDialog::kClass = {"FwCommonDialog", &FwWnd::kClass,
                                               sizeof(FwCommonDialog), nullptr};
const FwRuntimeClass FwFileDialog::kClass =
    FwRuntimeClassOf<FwFileDialog, FwCommonDialog>("FwFileDialog");
const FwRuntimeClass FwColorDialog::kClass =
    FwRuntimeClassOf<FwColorDialog, FwCommonDialog>("FwColorDialog");
const FwRuntimeClass FwFontDialog::kClass =
    FwRuntimeClassOf<FwFontDialog, FwCommonDialog>("FwFontDialog");
const FwRuntimeClass FwFindReplaceDialog::kClass =
    FwRuntimeClassOf<FwFindReplaceDialog, FwCommonDialog>("FwFindReplaceDialog");

namespace {

// Room for the chosen names: one path, or a folder and many names.
constexpr size_t kOneName = 4096, kManyNames = 32768, kTitleRoom = 1024;

void CopyInto(std::vector<char16_t>& buffer, const char16_t* text) {
  if (!text) return;
  const size_t n = std::min(std::char_traits<char16_t>::length(text), buffer.size() - 1);
  std::copy(text, text + n, buffer.begin());
  buffer[n] = 0;
}

bool IsAbsolute(const char16_t* name) { return name[0] == u'/' || name[0] == u'\\'; }

}  // namespace

FwCommonDialog::ModalScope::ModalScope(FwCommonDialog& dialog) : app_(FwGetApp()) {
  owner = FwWnd::GetSafeOwnerHwnd(dialog.parent_ ? dialog.parent_->m_hWnd : nullptr, &top_);
  // The application's modeless windows wait while the dialog runs, as
  // they do for the framework's own dialogs.
  if (app_) app_->EnableModeless(FALSE);
}

FwCommonDialog::ModalScope::~ModalScope() {
  if (top_) ::EnableWindow(top_, TRUE);
  if (app_) app_->EnableModeless(TRUE);
}

// ---------------------------------------------------------------------------
// Files.

// The hook of every framework file dialog: binds the object to the child
// dialog and turns the dialog's notifications into the object's virtuals.
INT_PTR FwFileDialogHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lParam);
    auto* dialog = ofn ? reinterpret_cast<FwFileDialog*>(ofn->lCustData) : nullptr;
    if (!dialog || !dialog->SubclassWindow(hwnd)) return TRUE;
    return dialog->OnInitDialog();
  }
  if (message != WM_NOTIFY) return FALSE;
  auto* dialog = FwDynamicDowncast<FwFileDialog>(FwWnd::FromHandlePermanent(hwnd));
  auto* notify = reinterpret_cast<OFNOTIFYW*>(lParam);
  if (!dialog || !notify) return FALSE;
  switch (notify->hdr.code) {
    case CDN_FILEOK: {
      const BOOL refuse = dialog->OnFileNameOK();
      SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, refuse ? 1 : 0);
      return TRUE;
    }
    case CDN_TYPECHANGE:
      dialog->OnTypeChange();
      return FALSE;
    case CDN_INITDONE:
      dialog->OnInitDone();
      return FALSE;
    case CDN_SELCHANGE:
      dialog->OnFileNameChange();
      return FALSE;
    case CDN_FOLDERCHANGE:
      dialog->OnFolderChange();
      return FALSE;
    default:
      return FALSE;
  }
}

namespace {
UINT_PTR FileDialogHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return static_cast<UINT_PTR>(FwFileDialogHook(hwnd, message, wParam, lParam));
}
}  // namespace

FwFileDialog::FwFileDialog(BOOL open, LPCWSTR default_ext, LPCWSTR file_name, DWORD flags,
                           LPCWSTR filter, FwWnd* parent)
    : FwCommonDialog(parent), m_bOpenFileDialog(open) {
  if (filter) {
    // "a|*.x|b|*.y||" becomes "a\0*.x\0b\0*.y\0\0": each bar a terminator,
    // and the list ends in two whatever the caller wrote last.
    filter_ = filter;
    std::replace(filter_.begin(), filter_.end(), u'|', u'\0');
    filter_.append(2, u'\0');
  }
  if (default_ext) default_ext_ = default_ext;
  file_.assign((flags & OFN_ALLOWMULTISELECT) ? kManyNames : kOneName, 0);
  title_.assign(kTitleRoom, 0);
  CopyInto(file_, file_name);
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.lpstrFilter = filter ? filter_.c_str() : nullptr;
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = file_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
  m_ofn.lpstrFileTitle = title_.data();
  m_ofn.nMaxFileTitle = static_cast<DWORD>(title_.size());
  m_ofn.lpstrDefExt = default_ext ? default_ext_.c_str() : nullptr;
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
}

INT_PTR FwFileDialog::DoModal() {
  ModalScope scope(*this);
  if (!m_ofn.hwndOwner) m_ofn.hwndOwner = scope.owner;
  // The hook is ours whatever the caller set: the virtuals stand for it.
  m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
  m_ofn.lpfnHook = &FileDialogHookProc;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  if (m_ofn.lpstrFile && m_ofn.nMaxFile) m_ofn.lpstrFile[m_ofn.nMaxFile - 1] = 0;
  const BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  // The child went with the dialog; an object still bound (a failure
  // before its end) lets go.
  if (m_hWnd) UnsubclassWindow();
  return ok ? IDOK : IDCANCEL;
}

CKL_WideString FwFileDialog::AskDialog(UINT message) const {
  HWND dialog = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!dialog) return {};
  const LRESULT needed = SendMessageW(dialog, message, 0, 0);
  if (needed <= 0 || needed > (1 << 20)) return {};
  std::vector<char16_t> text(static_cast<size_t>(needed) + 1, 0);
  SendMessageW(dialog, message, static_cast<WPARAM>(needed), reinterpret_cast<LPARAM>(text.data()));
  text.back() = 0;
  return CKL_WideString(text.data());
}

CKL_WideString FwFileDialog::GetPathName() const {
  if (m_hWnd) return AskDialog(CDM_GETFILEPATH);
  if (!m_ofn.lpstrFile) return {};
  // With several names the buffer holds the folder first: the first full
  // path stands for them all.
  KL_POSITION pos = GetStartPosition();
  return GetNextPathName(pos);
}

CKL_WideString FwFileDialog::GetFileName() const {
  if (m_hWnd) return AskDialog(CDM_GETSPEC);
  const CKL_WideString path = GetPathName();
  int slash = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\') slash = i;
  }
  return path.Mid(slash + 1);
}

CKL_WideString FwFileDialog::GetFileExt() const {
  const CKL_WideString name = GetFileName();
  for (int i = name.GetLength() - 1; i >= 0; --i) {
    if (name[i] == u'.') return name.Mid(i + 1);
  }
  return {};
}

CKL_WideString FwFileDialog::GetFileTitle() const {
  const CKL_WideString name = GetFileName();
  for (int i = name.GetLength() - 1; i > 0; --i) {
    if (name[i] == u'.') return name.Left(i);
  }
  return name;
}

CKL_WideString FwFileDialog::GetFolderPath() const { return AskDialog(CDM_GETFOLDERPATH); }

namespace {

// The string at `at` when it ends within the buffer, else null: a name
// the dialog did not terminate is never read past the buffer's end.
const char16_t* TerminatedAt(const char16_t* at, const char16_t* end) {
  if (!at || at >= end || !*at) return nullptr;
  for (const char16_t* s = at; s < end; ++s) {
    if (!*s) return at;
  }
  return nullptr;
}

// The name after the one at `at`, or null after the last.
const char16_t* NextName(const char16_t* at, const char16_t* end) {
  const char16_t* s = at;
  while (s < end && *s) ++s;
  return s < end ? TerminatedAt(s + 1, end) : nullptr;
}

}  // namespace

KL_POSITION FwFileDialog::GetStartPosition() const {
  const char16_t* buffer = m_ofn.lpstrFile;
  if (!buffer || !TerminatedAt(buffer, buffer + m_ofn.nMaxFile)) return nullptr;
  return m_ofn.lpstrFile;
}

CKL_WideString FwFileDialog::GetNextPathName(KL_POSITION& pos) const {
  auto* at = static_cast<const char16_t*>(pos);
  const char16_t* buffer = m_ofn.lpstrFile;
  const char16_t* end = buffer ? buffer + m_ofn.nMaxFile : nullptr;
  if (!buffer || at < buffer || !TerminatedAt(at, end) || !TerminatedAt(buffer, end)) {
    pos = nullptr;
    return {};
  }
  // One name: the whole text is its path. Without multiple selection
  // whatever follows the terminator is an older, longer name's tail, never
  // a second name.
  const char16_t* first_name =
      (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? NextName(buffer, end) : nullptr;
  if (!first_name) {
    pos = nullptr;
    return CKL_WideString(buffer);
  }
  // Several: the folder, then the names, each relative to it unless the
  // user typed a full path.
  if (at == buffer) at = first_name;
  const char16_t* following = NextName(at, end);
  pos = const_cast<char16_t*>(following);
  if (IsAbsolute(at)) return CKL_WideString(at);
  CKL_WideString path(buffer);
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/') path += u'/';
  path += at;
  return path;
}

void FwFileDialog::SetControlText(int id, LPCWSTR text) {
  if (m_hWnd) {
    SendMessageW(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(id),
                 reinterpret_cast<LPARAM>(text));
  }
}

void FwFileDialog::HideControl(int id) {
  if (m_hWnd) SendMessageW(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
}

void FwFileDialog::SetDefExt(LPCWSTR ext) {
  if (m_hWnd) {
    SendMessageW(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(ext));
  }
}

BOOL FwFileDialog::OnFileNameOK() { return FALSE; }
void FwFileDialog::OnTypeChange() {}
void FwFileDialog::OnInitDone() {}
void FwFileDialog::OnFileNameChange() {}
void FwFileDialog::OnFolderChange() {}
BOOL FwFileDialog::OnInitDialog() { return TRUE; }

// ---------------------------------------------------------------------------
// Colours and fonts.

COLORREF* FwColorDialog::GetSavedCustomColors() {
  static COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}

FwColorDialog::FwColorDialog(COLORREF initial, DWORD flags, FwWnd* parent)
    : FwCommonDialog(parent) {
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.rgbResult = initial;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = flags | (initial != 0 ? CC_RGBINIT : 0);
}

INT_PTR FwColorDialog::DoModal() {
  ModalScope scope(*this);
  if (!m_cc.hwndOwner) m_cc.hwndOwner = scope.owner;
  if (!m_cc.lpCustColors) m_cc.lpCustColors = GetSavedCustomColors();
  return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

FwFontDialog::FwFontDialog(const LOGFONTW* initial, DWORD flags, HDC printer, FwWnd* parent)
    : FwCommonDialog(parent) {
  m_cf.lStructSize = sizeof(m_cf);
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags;
  if (initial) {
    m_lf = *initial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  if (printer) {
    m_cf.hDC = printer;
    m_cf.Flags |= CF_PRINTERFONTS;
  }
}

INT_PTR FwFontDialog::DoModal() {
  ModalScope scope(*this);
  if (!m_cf.hwndOwner) m_cf.hwndOwner = scope.owner;
  m_cf.lpLogFont = &m_lf;
  return ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

void FwFontDialog::GetCurrentFont(LOGFONTW* font) const {
  if (font) *font = m_lf;
}

// ---------------------------------------------------------------------------
// Find and replace.

// Binds the object to the find dialog as it starts; the rest of the
// dialog's messages reach the object through the framework's procedure.
INT_PTR FwFindReplaceHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* record = reinterpret_cast<FINDREPLACEW*>(lParam);
  auto* dialog = record ? reinterpret_cast<FwFindReplaceDialog*>(record->lCustData) : nullptr;
  if (dialog) dialog->SubclassWindow(hwnd);
  return TRUE;
}

namespace {
UINT_PTR FindReplaceHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return static_cast<UINT_PTR>(FwFindReplaceHook(hwnd, message, wParam, lParam));
}
}  // namespace

FwFindReplaceDialog::FwFindReplaceDialog() : FwCommonDialog(nullptr) {
  m_fr.lStructSize = sizeof(m_fr);
  m_fr.lpstrFindWhat = find_what_;
  m_fr.wFindWhatLen = kTextRoom;
  m_fr.lpstrReplaceWith = replace_with_;
  m_fr.wReplaceWithLen = kTextRoom;
}

UINT FwFindReplaceDialog::GetFindReplaceMessage() {
  static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

BOOL FwFindReplaceDialog::Create(BOOL find_only, LPCWSTR find_what, LPCWSTR replace_with,
                                 DWORD flags, FwWnd* parent) {
  if (m_hWnd) return FALSE;
  parent_ = parent;
  GetFindReplaceMessage();
  auto copy = [](char16_t* to, LPCWSTR from) {
    size_t n = 0;
    for (; from && from[n] && n + 1 < static_cast<size_t>(kTextRoom); ++n) to[n] = from[n];
    to[n] = 0;
  };
  copy(find_what_, find_what);
  copy(replace_with_, replace_with);
  // The owner gets the notifications: the window given (a view, say),
  // else the main window.
  if (parent && parent->m_hWnd) {
    m_fr.hwndOwner = parent->m_hWnd;
  } else {
    FwApp* app = FwGetApp();
    m_fr.hwndOwner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
  }
  m_fr.Flags = flags | FR_ENABLEHOOK;
  m_fr.lpfnHook = &FindReplaceHookProc;
  m_fr.lCustData = reinterpret_cast<LPARAM>(this);
  HWND made = find_only ? FindTextW(&m_fr) : ReplaceTextW(&m_fr);
  if (!made) {
    if (m_hWnd) UnsubclassWindow();
    return FALSE;
  }
  return m_hWnd == made;
}

FwFindReplaceDialog* FwFindReplaceDialog::GetNotifier(LPARAM lParam) {
  auto* record = reinterpret_cast<FINDREPLACEW*>(lParam);
  return record ? reinterpret_cast<FwFindReplaceDialog*>(record->lCustData) : nullptr;
}

BOOL FwFindReplaceDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd) return FALSE;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  if (msg->hwnd != m_hWnd && !IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return IsDialogMessageW(m_hWnd, msg);
}

void FwFindReplaceDialog::PostNcDestroy() { delete this; }
