#include "tools/text/find/creader_searchdialogs.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace searchdialogs {

// The product's display name among the program's texts.
constexpr UINT kDisplayNameString = 62011;

constexpr char16_t kSkippedText[] =
    u"Search has skipped %1!d! files because either these files are corrupt or you don't have "
    u"permissions to open them.";

// Whether every insert of the text is "%1" or "%1!d!": the one argument
// given is then all that formatting reads.
bool OnlyFirstInsert(const CKL_WideString& text) {
  const int32_t length = text.GetLength();
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] != u'%') continue;
    if (i + 1 >= length) return false;
    const char16_t next = text[i + 1];
    if (next < u'1' || next > u'9') {
      ++i;  // an escape such as "%%" or "%n"
      continue;
    }
    if (next != u'1' || (i + 2 < length && text[i + 2] >= u'0' && text[i + 2] <= u'9'))
      return false;
    i += 1;
    if (i + 1 < length && text[i + 1] == u'!') {
      const CKL_WideString rest = text.Mid(i + 1, 3);
      if (rest != CKL_WideString(u"!d!")) return false;
      i += 3;
    }
  }
  return true;
}

}  // namespace searchdialogs

CKL_WideString Reader_SkippedFilesMessage(CReader_App* app, CReader_ResourcePack* pack,
                                          int32_t count) {
  CKL_WideString text;
  if (app && pack) text = app->LoadStringFrom(pack, 32790);
  if (text.IsEmpty() || !searchdialogs::OnlyFirstInsert(text))
    text = CKL_WideString(searchdialogs::kSkippedText);
  DWORD_PTR args[1] = {static_cast<DWORD_PTR>(count)};
  char16_t buffer[1024];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                      static_cast<const char16_t*>(text), 0, 0, buffer, 1024,
                                      reinterpret_cast<va_list*>(args));
  return length ? CKL_WideString(buffer, static_cast<int32_t>(length)) : text;
}

CReader_SearchQuestionDlg::CReader_SearchQuestionDlg(CReader_App* app, CReader_ResourcePack* pack,
                                                     uint32_t template_id, uint32_t check_id,
                                                     HWND parent)
    : app_(app), pack_(pack), template_id_(template_id), check_id_(check_id), parent_(parent) {}

CReader_SearchQuestionDlg::~CReader_SearchQuestionDlg() {
  if (icon_) DestroyIcon(icon_);
}

INT_PTR CReader_SearchQuestionDlg::DoModal() {
  if (!pack_) return -1;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(template_id_), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack_->LockResource(loaded));
  const DWORD size = found ? pack_->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  if (loaded) pack_->FreeResource(loaded);
  if (template_.empty()) return -1;
  if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                         parent_ ? FwWnd::FromHandle(parent_) : nullptr))
    return -1;
  SetTemplateSource(GetModuleHandleW(nullptr), template_id_);
  return FwDialog::DoModal();
}

BOOL CReader_SearchQuestionDlg::OnInitDialog() {
  if (app_) app_->TranslateWindow(pack_, m_hWnd, template_id_);
  FwDialog::OnInitDialog();
  icon_ = pack_ ? pack_->LoadIcon(static_cast<UINT>(kIconId)) : nullptr;
  if (HWND control = ::GetDlgItem(m_hWnd, kIconControl); control && icon_)
    SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  CKL_WideString name;
  Reader_LoadString(name, searchdialogs::kDisplayNameString);
  if (!name.IsEmpty()) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(name));
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  return TRUE;
}

LRESULT CReader_SearchQuestionDlg::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
    const UINT id = LOWORD(wparam);
    if (id == IDOK || id == CReader_ModifiedDocDlg::kNo || id == IDCANCEL) {
      checked_ = ::IsDlgButtonChecked(m_hWnd, static_cast<int>(check_id_)) == BST_CHECKED;
      // "Yes" and "Ok" answer 1, "No" and the close box 0.
      EndDialog(id == IDOK ? 1 : 0);
      return 0;
    }
  }
  return FwDialog::WindowProc(message, wparam, lparam);
}

BOOL CReader_SkippedFilesDlg::OnInitDialog() {
  CReader_SearchQuestionDlg::OnInitDialog();
  ::SetDlgItemTextW(m_hWnd, kMessageId, static_cast<const char16_t*>(message_));
  return TRUE;
}
