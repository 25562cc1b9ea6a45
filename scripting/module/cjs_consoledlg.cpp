#include "scripting/module/cjs_consoledlg.h"

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/jsmodule_resources.h"
#include "platform/gdi/gdi_image.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win.h"
#include "scripting/module/cjs_module.h"
#include "scripting/module/cjs_readerhost.h"

namespace console_dlg_detail {

constexpr uint32_t kDialogResourceType = 5;
constexpr int kPopupBelowCaret = 13;

constexpr FwCmdEntry kConsoleCommands[] = {
    FwOnCommand<&CJS_ConsoleDlg::OnRun>(kJSConsoleRun),
    FwOnCommand<&CJS_ConsoleDlg::OnClear>(kJSConsoleClear),
    FwOnControl<&CJS_ConsoleDlg::OnTipsClicked>(BN_CLICKED, kJSConsoleTips),
};

bool IsWordCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'.';
}

bool StartsWith(const CKL_WideString& text, const CKL_WideString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

// The wait cursor for the life of a command.
class WaitCursor {
 public:
  WaitCursor() : old_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(old_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR old_;
};

}  // namespace console_dlg_detail

using namespace console_dlg_detail;

const FwCmdMap CJS_ConsoleDlg::kCommandMap{&CReader_ResizableDialog::kCommandMap, kConsoleCommands};

CJS_ConsoleDlg::CJS_ConsoleDlg(CReader_App* app, HWND parent)
    : CReader_ResizableDialog(kJSConsoleDialog, nullptr), app_(app), owner_(parent) {}

CJS_ConsoleDlg::~CJS_ConsoleDlg() {
  if (m_hWnd) DestroyWindow();
}

CJS_ScriptRuntime* CJS_ConsoleDlg::GetRuntime(CReader_App* app) {
  if (!app) return nullptr;
  if (IReader_Document* active = app->GetActiveDocument()) {
    CJS_ScriptRuntime* runtime = active->GetScriptRuntime();
    // Only a run takes a this class back: a lookup that gave one would
    // leave it on the engine's stack for good.
    if (runtime) runtime->SelectDocument(CJS_ReaderHost::Handle(active));
    return runtime;
  }
  return app->GetScriptRuntime();
}

bool CJS_ConsoleDlg::RunScript(CReader_App* app, const CKL_WideString& script,
                               CKL_WideString& result) {
  CJS_ScriptRuntime* runtime = GetRuntime(app);
  if (!runtime) return false;
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return false;
  context->OnConsole_Exec();
  runtime->SetCurrentDocument(
      app->GetDocumentCount() > 0 ? CJS_ReaderHost::Handle(app->GetActiveDocument()) : nullptr);
  result.Empty();
  context->RunScript(script, result);
  runtime->ReleaseContext(context);
  return true;
}

bool CJS_ConsoleDlg::CreateModeless() {
  const std::span<const uint8_t>* bytes =
      JSModuleResources().Unpack(kJSConsoleDialog, kDialogResourceType);
  if (!bytes || bytes->empty()) return false;
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes->data()),
                      owner_.m_hWnd ? &owner_ : nullptr))
    return false;
  ::ShowWindow(m_hWnd, SW_HIDE);
  if (CJS_Module* module = CJS_Module::FromApp(app_)) module->GetHost().ApplyTheme(m_hWnd);
  return true;
}

void CJS_ConsoleDlg::ApplyLanguage() {
  if (CJS_Module* module = CJS_Module::FromApp(app_))
    module->GetHost().ApplyDialogTexts(m_hWnd, kJSConsoleDialog);
}

BOOL CJS_ConsoleDlg::OnInitDialog() {
  ApplyLanguage();
  CReader_ResizableDialog::OnInitDialog();
  AddAnchor(kJSConsoleInput, kAnchorStretch, kAnchorStretch, kAnchorStretch, kAnchorStretch);
  AddAnchor(kJSConsoleOutput, kAnchorStretch, kAnchorStretch, kAnchorMove, kAnchorMove);
  AddAnchor(kJSConsoleTips, kAnchorStay, kAnchorStay, kAnchorMove, kAnchorMove);
  for (UINT button : {static_cast<UINT>(kJSConsoleRun), static_cast<UINT>(kJSConsoleClear),
                      static_cast<UINT>(IDCANCEL)})
    AddAnchor(button, kAnchorMove, kAnchorMove, kAnchorMove, kAnchorMove);
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  tips_ = settings ? static_cast<int32_t>(settings->ReadInt(kSettingsSection, kTipsValue, 1)) : 1;
  CheckDlgButton(kJSConsoleTips, tips_ ? BST_CHECKED : BST_UNCHECKED);
  input_.SubclassDlgItem(kJSConsoleInput, this);
  SendDlgItemMessage(kJSConsoleInput, EM_SETLIMITTEXT, kInputLimit, 0);
  popup_.Create(this);
  return TRUE;
}

CKL_WideString CJS_ConsoleDlg::GetInputText() const {
  CKL_WideString text;
  GetDlgItemText(kJSConsoleInput, text);
  return text;
}

CKL_WideString CJS_ConsoleDlg::GetOutputText() const {
  CKL_WideString text;
  if (m_hWnd) GetDlgItemText(kJSConsoleOutput, text);
  return text;
}

void CJS_ConsoleDlg::SetOutputText(const CKL_WideString& text) {
  if (!m_hWnd) return;
  SetDlgItemText(kJSConsoleOutput, static_cast<const char16_t*>(text));
  const LRESULT lines = SendDlgItemMessage(kJSConsoleOutput, EM_GETLINECOUNT);
  SendDlgItemMessage(kJSConsoleOutput, EM_LINESCROLL, 0, lines);
}

void CJS_ConsoleDlg::AppendOutput(const CKL_WideString& text) {
  CKL_WideString output = GetOutputText();
  if (!output.IsEmpty()) output += u"\r\n";
  output += text;
  SetOutputText(output);
}

void CJS_ConsoleDlg::OnRun() {
  WaitCursor wait;
  DWORD start = 0;
  DWORD end = 0;
  SendDlgItemMessage(kJSConsoleInput, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
  const CKL_WideString text = GetInputText();
  const CKL_WideString script =
      end > start ? text.Mid(static_cast<int>(start), static_cast<int>(end - start)) : text;
  CKL_WideString result;
  if (RunScript(app_, script, result)) AppendOutput(result);
}

void CJS_ConsoleDlg::OnClear() { SetOutputText(CKL_WideString()); }

void CJS_ConsoleDlg::OnTipsClicked() {
  popup_.Show(SW_HIDE);
  tips_ = IsDlgButtonChecked(kJSConsoleTips) == BST_CHECKED ? 1 : 0;
}

void CJS_ConsoleDlg::OnCancel() {
  ::ShowWindow(m_hWnd, SW_HIDE);
  popup_.Show(SW_HIDE);
  if (CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr)
    settings->WriteInt(kSettingsSection, kTipsValue, static_cast<uint32_t>(tips_));
}

BOOL CJS_ConsoleDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == CReader_LineNumberEdit::kChangedMessage) {
    OnInputChanged();
    if (result) *result = 0;
    return TRUE;
  }
  return CReader_ResizableDialog::OnMessage(message, wParam, lParam, result);
}

CKL_WideString CJS_ConsoleDlg::WordBefore(const CKL_WideString& text) {
  int start = text.GetLength();
  while (start > 0 && IsWordCharacter(text[start - 1])) --start;
  return text.Mid(start);
}

void CJS_ConsoleDlg::OnInputChanged() {
  if (!tips_) return;
  SendDlgItemMessage(kJSConsoleInput, EM_SETMODIFY, FALSE);
  DWORD caret = 0;
  SendDlgItemMessage(kJSConsoleInput, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  const CKL_WideString word = WordBefore(GetInputText().Left(static_cast<int>(caret)));
  if (word.IsEmpty() || !FillCompletionList(word)) {
    popup_.Show(SW_HIDE);
    return;
  }
  PlacePopup();
  popup_.Show(SW_SHOWNA);
  ::SetFocus(::GetDlgItem(m_hWnd, kJSConsoleInput));
}

void CJS_ConsoleDlg::PlacePopup() {
  HWND input = ::GetDlgItem(m_hWnd, kJSConsoleInput);
  if (!input || !popup_.m_hWnd) return;
  POINT caret{};
  if (::GetFocus() != input || !::GetCaretPos(&caret)) {
    DWORD position = 0;
    ::SendMessageW(input, EM_GETSEL, reinterpret_cast<WPARAM>(&position), 0);
    const LRESULT at = ::SendMessageW(input, EM_POSFROMCHAR, position, 0);
    if (at != -1) caret = {static_cast<int16_t>(LOWORD(at)), static_cast<int16_t>(HIWORD(at))};
  }
  ::ClientToScreen(input, &caret);
  const int items = popup_.GetItemsHeight();
  const int height =
      items >= CJS_CompletionPopup::kHeight ? CJS_CompletionPopup::kHeight : items + 3;
  ::SetWindowPos(popup_.m_hWnd, nullptr, caret.x, caret.y + kPopupBelowCaret,
                 CJS_CompletionPopup::kWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CJS_ConsoleDlg::FillCompletionList(const CKL_WideString& word) {
  CJS_ScriptRuntime* runtime = GetRuntime(app_);
  if (!runtime) return false;
  CJS_CompletionList& list = popup_.List();
  list.ResetContent();
  if (word.IsEmpty()) return false;
  std::vector<CKL_WideString> objects;
  runtime->ListPredefinedObjectNames(objects);
  bool added = false;
  const int typed = word.GetLength();
  for (const CKL_WideString& object : objects) {
    const int length = object.GetLength();
    if (length > typed) {
      if (StartsWith(object, word)) added |= list.AddItem(object, kJSCompletionObject) >= 0;
      continue;
    }
    if (length == typed) continue;
    // A member's full name is offered while it is longer than the word; a
    // method also at its full length, so its call can still be picked.
    auto offer = [&](const std::vector<CKL_WideString>& names, int32_t kind, bool full_length) {
      for (const CKL_WideString& name : names) {
        CKL_WideString full = object;
        full += u".";
        full += name;
        const bool long_enough = full_length ? full.GetLength() >= typed : full.GetLength() > typed;
        if (long_enough && StartsWith(full, word)) added |= list.AddItem(name, kind) >= 0;
      }
    };
    std::vector<CKL_WideString> constants;
    std::vector<CKL_WideString> properties;
    std::vector<CKL_WideString> methods;
    runtime->GetConstantNames(object, constants);
    runtime->GetPropertyNames(object, properties);
    runtime->GetMethodNames(object, methods);
    offer(constants, kJSCompletionConstant, false);
    offer(properties, kJSCompletionProperty, false);
    offer(methods, kJSCompletionMethod, true);
  }
  return added;
}

void CJS_ConsoleDlg::AcceptCompletion() {
  CKL_WideString chosen;
  if (!popup_.GetSelectedText(chosen)) return;
  DWORD caret = 0;
  SendDlgItemMessage(kJSConsoleInput, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  const CKL_WideString text = GetInputText();
  const CKL_WideString left = text.Left(static_cast<int>(caret));
  const CKL_WideString right = text.Mid(static_cast<int>(caret));
  bool overlapped = false;
  for (int i = 1; i <= left.GetLength() && i <= chosen.GetLength(); ++i) {
    if (left.Right(i) == chosen.Left(i)) {
      chosen = chosen.Mid(i);
      overlapped = true;
      break;
    }
  }
  if (!overlapped && (left.IsEmpty() || left[left.GetLength() - 1] != u'.')) {
    CKL_WideString dotted(u".");
    dotted += chosen;
    chosen = dotted;
  }
  CKL_WideString joined = left;
  joined += chosen;
  const int caret_after = joined.GetLength();
  joined += right;
  SetDlgItemText(kJSConsoleInput, static_cast<const char16_t*>(joined));
  SendDlgItemMessage(kJSConsoleInput, EM_SETSEL, caret_after, caret_after);
  SendDlgItemMessage(kJSConsoleInput, EM_SCROLLCARET);
  popup_.Show(SW_HIDE);
}

BOOL CJS_ConsoleDlg::PreTranslateMessage(MSG* msg) {
  HWND input = m_hWnd ? ::GetDlgItem(m_hWnd, kJSConsoleInput) : nullptr;
  if (tips_ && msg && input && msg->hwnd == input) {
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool navigation = key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END ||
                            key == VK_PRIOR || key == VK_NEXT;
    if (msg->message == WM_KEYDOWN) {
      if (navigation) {
        bool moved = false;
        switch (key) {
          case VK_UP:
            moved = popup_.SelectPrevious();
            break;
          case VK_DOWN:
            moved = popup_.SelectNext();
            break;
          case VK_HOME:
            moved = popup_.SelectFirst();
            break;
          case VK_END:
            moved = popup_.SelectLast();
            break;
          case VK_PRIOR:
            moved = popup_.PageUp();
            break;
          default:
            moved = popup_.PageDown();
            break;
        }
        if (moved) return TRUE;
        popup_.Show(SW_HIDE);
      } else if (key == VK_RETURN) {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(input, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        CKL_WideString selected;
        if (popup_.IsShown() && start == end && popup_.GetSelectedText(selected)) {
          AcceptCompletion();
          return TRUE;
        }
      } else if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ||
                   (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) || key == VK_OEM_PERIOD)) {
        popup_.Show(SW_HIDE);
      }
    } else if (msg->message == WM_KEYUP && navigation && popup_.IsShown()) {
      return TRUE;
    } else if (msg->message == WM_LBUTTONDOWN) {
      popup_.Show(SW_HIDE);
    }
  }
  return CReader_ResizableDialog::PreTranslateMessage(msg);
}

void CJS_ConsoleDlg::OnMove(int x, int y) {
  CReader_ResizableDialog::OnMove(x, y);
  if (popup_.IsShown()) PlacePopup();
}

void CJS_ConsoleDlg::OnLButtonDown(UINT flags, POINT point) {
  popup_.Show(SW_HIDE);
  CReader_ResizableDialog::OnLButtonDown(flags, point);
}

void CJS_ConsoleDlg::OnShowWindow(BOOL show, UINT status) {
  // Hidden minimised, so that the next show of the module restores it.
  if (!show && !minimising_ && m_hWnd && !::IsIconic(m_hWnd)) {
    minimising_ = true;
    ::ShowWindow(m_hWnd, SW_MINIMIZE);
    minimising_ = false;
  }
  CReader_ResizableDialog::OnShowWindow(show, status);
}
