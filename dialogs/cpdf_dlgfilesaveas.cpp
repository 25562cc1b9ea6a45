#include "dialogs/cpdf_dlgfilesaveas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "dialogs/reader_dialogsetup.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CPDF_DlgFileSaveAs::kClass =
    FwRuntimeClassOf<CPDF_DlgFileSaveAs, FwFileDialog>("CPDF_DlgFileSaveAs");

namespace dlgfilesaveas {

// The content-extraction permission.
constexpr uint32_t kExtractPermission = 0x10;

CKL_WideString WindowText(HWND window) {
  const int length = window ? GetWindowTextLengthW(window) : 0;
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(window, text.data(), length + 1);
  return CKL_WideString(text.c_str());
}

// The text as a decimal number, as the C library reads it ("12abc" is 12,
// "abc" is 0).
long ParseNumber(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::strtol(static_cast<const char*>(bytes), nullptr, 10);
}

// The page index of a typed page number, held within 32 bits so that a
// number far outside the document stays outside it rather than wrapping
// into it.
int32_t ParsePageIndex(const CKL_WideString& text) {
  return static_cast<int32_t>(std::clamp<long>(ParseNumber(text), INT32_MIN + 1L, INT32_MAX) - 1);
}

}  // namespace dlgfilesaveas

CPDF_DlgFileSaveAs::CPDF_DlgFileSaveAs(const CPDF_TextSaveOptions* defaults,
                                       const CPDF_TextSaveOptionsTable* table,
                                       int32_t /*save_flag*/, CPDF_Document* document,
                                       int32_t page_count, int32_t current_page,
                                       LPCWSTR default_ext, LPCWSTR file_name, DWORD flags,
                                       LPCWSTR filter, FwWnd* owner)
    : FwFileDialog(FALSE, default_ext, file_name, flags, filter, owner),
      caller_defaults_(defaults),
      table_(table),
      document_(document),
      page_count_(page_count),
      current_page_(current_page),
      first_page_(0),
      last_page_(page_count - 1) {
  m_ofn.Flags |= OFN_ENABLETEMPLATE;
  m_ofn.hInstance = FwGetResourceHandle();
  m_ofn.lpTemplateName = MAKEINTRESOURCEW(kTemplateId);
}

void CPDF_DlgFileSaveAs::SetHandlerSettings(std::function<bool(DWORD)> has_settings,
                                            std::function<void(DWORD, HWND)> show_settings) {
  has_settings_ = std::move(has_settings);
  show_settings_ = std::move(show_settings);
}

void CPDF_DlgFileSaveAs::Message(const CKL_WideString& text) {
  Reader_DialogMessage(m_hWnd ? ::GetParent(m_hWnd) : nullptr, text, MB_ICONINFORMATION);
}

void CPDF_DlgFileSaveAs::EnableForOutput(bool text) {
  const bool range = text && Reader_GetPreferences().nTextSaveMode == 2;
  for (int id : {kWholeRadio, kCurrentRadio, kRangeRadio})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), text);
  ::EnableWindow(::GetDlgItem(m_hWnd, kFromCombo), range);
  ::EnableWindow(::GetDlgItem(m_hWnd, kToCombo), range);
  ::EnableWindow(::GetDlgItem(m_hWnd, kWhatCombo), !text);
}

void CPDF_DlgFileSaveAs::DoDataExchange(FwDataExchange* dx) {
  FwFileDialog::DoDataExchange(dx);
  DDX_Control(dx, kPictureButton, picture_);
}

BOOL CPDF_DlgFileSaveAs::OnInitDialog() {
  UpdateData(FALSE);
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  CReader_Preferences& preferences = Reader_GetPreferences();
  static constexpr int kModeRadios[] = {kWholeRadio, kCurrentRadio, kRangeRadio};
  const int32_t mode = preferences.nTextSaveMode >= 0 && preferences.nTextSaveMode <= 2
                           ? preferences.nTextSaveMode
                           : 0;
  ::CheckRadioButton(m_hWnd, kWholeRadio, kRangeRadio, kModeRadios[mode]);
  OnCommand(MAKEWPARAM(kModeRadios[mode], BN_CLICKED), 0);

  for (int id : {kFromCombo, kToCombo}) {
    HWND combo = ::GetDlgItem(m_hWnd, id);
    for (int32_t page = 1; page <= page_count_; ++page) {
      CKL_WideString number;
      number.Format(u"%ld", static_cast<long>(page));
      ::SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(number)));
    }
  }
  ::SendDlgItemMessageW(m_hWnd, kFromCombo, CB_SETCURSEL, 0, 0);
  ::SendDlgItemMessageW(m_hWnd, kToCombo, CB_SETCURSEL, page_count_ > 0 ? page_count_ - 1 : 0, 0);
  EnableForOutput(m_ofn.nFilterIndex == kTextFilter);

  preferences.nFileSaveWhat = 0;
  HWND what = ::GetDlgItem(m_hWnd, kWhatCombo);
  for (UINT id : {kWithChangesString, kWithoutChangesString}) {
    CKL_WideString text;
    Reader_LoadString(text, id);
    ::SendMessageW(what, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
  }
  ::SendMessageW(what, CB_SETCURSEL, static_cast<WPARAM>(preferences.nFileSaveWhat), 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kSettingButton), FALSE);
  return TRUE;
}

BOOL CPDF_DlgFileSaveAs::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  CReader_Preferences& preferences = Reader_GetPreferences();
  if (code == BN_CLICKED && (id == kWholeRadio || id == kCurrentRadio || id == kRangeRadio)) {
    preferences.nTextSaveMode = id - kWholeRadio;
    const BOOL range = id == kRangeRadio;
    ::EnableWindow(::GetDlgItem(m_hWnd, kFromCombo), range);
    ::EnableWindow(::GetDlgItem(m_hWnd, kToCombo), range);
    return TRUE;
  }
  if (code == CBN_EDITCHANGE && (id == kFromCombo || id == kToCombo)) {
    CheckRangeBox(id);
    return TRUE;
  }
  if (code == BN_CLICKED && id == kSettingButton) {
    if (show_settings_) show_settings_(m_ofn.nFilterIndex, m_hWnd);
    return TRUE;
  }
  return FwFileDialog::OnCommand(wParam, lParam);
}

void CPDF_DlgFileSaveAs::CheckRangeBox(int id) {
  const long value =
      dlgfilesaveas::ParseNumber(dlgfilesaveas::WindowText(::GetDlgItem(m_hWnd, id)));
  if (value >= 1 && value <= page_count_) return;
  // The text stays as typed: the user corrects it.
  CKL_WideString format;
  Reader_LoadString(format, kRangeString);
  CKL_WideString text;
  text.Format(static_cast<const char16_t*>(format), 1, page_count_);
  Message(text);
}

CKL_WideString CPDF_DlgFileSaveAs::FilterExtension(DWORD index) const {
  const char16_t* entry = m_ofn.lpstrFilter;
  if (!entry || index < 1) return {};
  // Pairs of description and pattern, each ended by a zero.
  for (DWORD pair = 1; *entry; ++pair) {
    const char16_t* pattern = entry + std::char_traits<char16_t>::length(entry) + 1;
    if (!*pattern) return {};
    if (pair == index) {
      const CKL_WideString text(pattern);
      int32_t dot = -1;
      for (int32_t i = 0; i < text.GetLength() && text[i] != u';'; ++i)
        if (text[i] == u'.') dot = i;
      if (dot < 0) return {};
      int32_t end = dot + 1;
      while (end < text.GetLength() && text[end] != u';' && text[end] != u'*' && text[end] != u'?')
        ++end;
      return end > dot + 1 ? text.Mid(dot, end - dot) : CKL_WideString();
    }
    entry = pattern + std::char_traits<char16_t>::length(pattern) + 1;
  }
  return {};
}

void CPDF_DlgFileSaveAs::ReplaceExtension(const CKL_WideString& extension) {
  HWND dialog = ::GetParent(m_hWnd);
  CKL_WideString name = dlgfilesaveas::WindowText(::GetDlgItem(dialog, cmb13));
  if (name.IsEmpty()) return;
  for (int32_t i = name.GetLength() - 1; i >= 0; --i) {
    if (name[i] == u'/' || name[i] == u'\\') break;
    if (name[i] == u'.') {
      name = name.Left(i);
      break;
    }
  }
  name += extension;
  SetControlText(cmb13, name);
}

void CPDF_DlgFileSaveAs::OnTypeChange() {
  CReader_Preferences& preferences = Reader_GetPreferences();
  const DWORD index = m_ofn.nFilterIndex;
  ::EnableWindow(::GetDlgItem(m_hWnd, kSettingButton), FALSE);
  if (index == kPDFFilter) {
    EnableForOutput(false);
    ReplaceExtension(u".pdf");
    preferences.nFileSaveType = 0;
  } else if (index == kTextFilter) {
    EnableForOutput(true);
    ReplaceExtension(u".txt");
    preferences.nFileSaveType = 1;
  } else {
    EnableForOutput(false);
    preferences.nFileSaveType = 3;
    const CKL_WideString extension = FilterExtension(index);
    preferences.csFileSavePLGEXT = extension;
    if (!extension.IsEmpty()) ReplaceExtension(extension);
    if (has_settings_ && has_settings_(index))
      ::EnableWindow(::GetDlgItem(m_hWnd, kSettingButton), TRUE);
  }
}

BOOL CPDF_DlgFileSaveAs::OnFileNameOK() {
  first_page_ =
      dlgfilesaveas::ParsePageIndex(dlgfilesaveas::WindowText(::GetDlgItem(m_hWnd, kFromCombo)));
  last_page_ =
      dlgfilesaveas::ParsePageIndex(dlgfilesaveas::WindowText(::GetDlgItem(m_hWnd, kToCombo)));
  const LRESULT what = ::SendDlgItemMessageW(m_hWnd, kWhatCombo, CB_GETCURSEL, 0, 0);
  if (what == 0 || what == 1) Reader_GetPreferences().nFileSaveWhat = static_cast<int32_t>(what);
  return FALSE;
}

CKL_WideString CPDF_DlgFileSaveAs::PageSeparator(int32_t index) {
  CKL_WideString text;
  text.Format(u"%s----------------------- Page %d-----------------------\n\n",
              index > 0 ? u"\n" : u"", index + 1);
  return text;
}

CKL_WideString CPDF_DlgFileSaveAs::GetPageText(int32_t index) {
  if (!document_ || index < 0 || index >= document_->PageCount()) return {};
  CPDF_Dictionary* page = document_->PageDictAt(index);
  if (!page) return {};
  const CPDF_TextSaveOptions* own =
      table_ && table_->pages && index < table_->count ? table_->pages[index] : nullptr;
  defaults_ = own ? *own : caller_defaults_ ? *caller_defaults_ : CPDF_TextSaveOptions();
  KL_DWORD flags = 8;
  if (defaults_.auto_width) flags += 2;
  if (defaults_.rotate) flags += 1;
  if (defaults_.keep_columns) flags += 4;
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, document_, page, defaults_.line_width, flags);
  CKL_WideString text = PageSeparator(index);
  for (int32_t i = 0; i < lines.GetSize(); ++i) {
    text += lines[i];
    if (lines[i].Find(u"\r\n") < 0) text += u"\r\n";
  }
  return text;
}

CKL_WideString CPDF_DlgFileSaveAs::GetRangeText() {
  switch (Reader_GetPreferences().nTextSaveMode) {
    case 0:
      first_page_ = 0;
      last_page_ = page_count_ - 1;
      break;
    case 1:
      first_page_ = last_page_ = current_page_;
      break;
    default:
      break;
  }
  // Pages outside the document give nothing: a typed number far outside
  // must not walk billions of them.
  const int32_t first = std::clamp(first_page_, -1, page_count_);
  const int32_t last = std::clamp(last_page_, -1, page_count_);
  CKL_WideString text;
  const int32_t step = first <= last ? 1 : -1;
  for (int32_t page = first;; page += step) {
    text += GetPageText(page);
    if (page == last) break;
  }
  return text;
}

bool CPDF_DlgFileSaveAs::SaveAsText() {
  if (!document_ || !(document_->PermissionBits() & dlgfilesaveas::kExtractPermission)) {
    CKL_WideString text;
    Reader_LoadString(text, kPermissionString);
    Reader_DialogMessage(m_ofn.hwndOwner, text, MB_ICONINFORMATION);
    return false;
  }
  const CKL_WideString path = GetPathName();
  if (path.IsEmpty()) return false;
  const CKL_ByteString utf8 = GetRangeText().UTF8Encode();
  std::string bytes = "\xEF\xBB\xBF";
  const char* data = static_cast<const char*>(utf8);
  const int32_t length = utf8.GetLength();
  bytes.reserve(static_cast<size_t>(length) + static_cast<size_t>(length) / 16 + 3);
  for (int32_t i = 0; i < length; ++i) {
    if (data[i] == '\r' && i + 1 < length && data[i + 1] == '\n') continue;
    if (data[i] == '\n') bytes += '\r';
    bytes += data[i];
  }
  FwFile file;
  if (!file.Open(path, FwFile::modeCreate | FwFile::modeWrite)) return false;
  const bool written = file.Write(bytes.data(), static_cast<UINT>(bytes.size())) != FALSE;
  file.Close();
  return written;
}
