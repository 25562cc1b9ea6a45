#include "dialogs/cpdf_dlgdocdescription.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <iterator>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "base/ckl_datetime.h"
#include "dialogs/reader_dialogsetup.h"
#include "dialogs/reader_infotext.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace cpdf_dlgdocdescription {

// The names of the units 0 points, 1 inch, 2 cm, 3 pc.
constexpr UINT kUnitNames[] = {61983, 61495, 61982, 61984};

}  // namespace cpdf_dlgdocdescription

CPDF_DlgDocDescription::CPDF_DlgDocDescription(const CKL_WideString& path, CReader_PDFDoc* document,
                                               int32_t current_page, FwWnd* parent)
    : FwDialog(kTemplateId, parent),
      path_(path),
      document_(document),
      current_page_(current_page) {}

CKL_WideString CPDF_DlgDocDescription::FormatDate(const CKL_WideString& pdf_date) {
  // The time is shown as the document wrote it, in its own offset, as the
  // other description page shows it: turned into this machine's zone the
  // same date read 16:39 on one page and 23:39 on the other.
  const CKL_DateTime date(pdf_date.UTF8Encode());
  SYSTEMTIME shown{};
  date.ToSystemTime(shown);
  CKL_WideString text;
  text.Format(u"%04d-%02d-%02d %02d:%02d:%02d ", shown.wYear, shown.wMonth, shown.wDay, shown.wHour,
              shown.wMinute, shown.wSecond);
  return text;
}

bool CPDF_DlgDocDescription::ReadVersion(const CKL_WideString& path, CKL_WideString& version) {
  std::FILE* file = std::fopen(static_cast<const char*>(path.UTF8Encode()), "rb");
  if (!file) return false;
  char head[10] = {};
  const size_t read = std::fread(head, 1, 9, file);
  std::fclose(file);
  head[read] = 0;
  CKL_ByteString bytes(head);
  if (!bytes.IsEmpty()) {
    if (bytes.GetLength() >= 2 && head[0] == 'P' && head[1] == 'K')
      bytes = CKL_ByteString("NONE");
    else if (head[0] == '%')
      bytes = CKL_ByteString(head + 1);
  }
  // Raw bytes taken as text: each byte one character.
  version.Empty();
  for (int i = 0; i < bytes.GetLength(); ++i)
    version += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  return true;
}

CKL_WideString CPDF_DlgDocDescription::FormatPageSize(float width, float height, int32_t unit) {
  using cpdf_dlgdocdescription::kUnitNames;
  const auto convert = [unit](float points) -> float {
    const double inches = points / 72.0;
    switch (unit) {
      case 0:
        return points;
      case 2:
        return static_cast<float>(inches * 2.54);
      case 3:
        return static_cast<float>(inches * 6.0);
      default:
        return static_cast<float>(inches);
    }
  };
  CKL_WideString name;
  if (unit >= 0 && unit < static_cast<int32_t>(std::size(kUnitNames)))
    Reader_LoadString(name, kUnitNames[unit]);
  CKL_WideString text;
  text.Format(u"[%.2f * %.2f %s]", static_cast<double>(convert(width)),
              static_cast<double>(convert(height)), static_cast<const char16_t*>(name));
  return text;
}

bool CPDF_DlgDocDescription::HasNoFileOnDisk() const {
  if (path_.IsEmpty()) return true;
  if (document_ && document_->GetMemoryData()) return true;
  struct stat info {};
  return ::stat(static_cast<const char*>(path_.UTF8Encode()), &info) != 0 || !S_ISREG(info.st_mode);
}

BOOL CPDF_DlgDocDescription::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  if (path_.IsEmpty()) return TRUE;
  SetDlgItemText(kPathEdit, path_);

  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_Metadata metadata;
  bool has_metadata = false;
  const CPDF_Dictionary* info = nullptr;
  if (core) {
    if (CPDF_Dictionary* root = core->GetRoot(); root && root->GetStream("Metadata")) {
      metadata.LoadDoc(core);
      has_metadata = true;
    }
    info = core->GetInfo();
  }
  const CPDF_Metadata* reader = has_metadata ? &metadata : nullptr;
  const struct {
    int control;
    const char* key;
  } texts[] = {{kAuthorEdit, "Author"}, {kCreatorEdit, "Creator"}, {kProducerEdit, "Producer"},
               {kTitleEdit, "Title"},   {kSubjectEdit, "Subject"}, {kKeywordsEdit, "Keywords"}};
  for (const auto& entry : texts)
    SetDlgItemText(entry.control, Reader_GetInfoText(reader, info, entry.key));
  SetDlgItemText(kCreatedText, FormatDate(Reader_GetInfoText(reader, info, "CreationDate")));
  SetDlgItemText(kModifiedText, FormatDate(Reader_GetInfoText(reader, info, "ModDate")));

  if (document_) {
    CKL_WideString count;
    count.Format(u"%d", document_->GetPageCount());
    SetDlgItemText(kPageCountText, count);
  }
  CKL_WideString version;
  if (ReadVersion(path_, version) && !version.IsEmpty()) SetDlgItemText(kVersionText, version);
  if (document_) {
    SetDlgItemText(kPageSizeText, FormatPageSize(document_->GetPageWidth(current_page_),
                                                 document_->GetPageHeight(current_page_),
                                                 Reader_GetPreferences().nUnit));
  }
  if (HasNoFileOnDisk()) ::EnableWindow(::GetDlgItem(m_hWnd, kMoreButton), FALSE);
  return TRUE;
}

BOOL CPDF_DlgDocDescription::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kMoreButton && HIWORD(wParam) == BN_CLICKED) {
    if (!path_.IsEmpty()) {
      SHELLEXECUTEINFOW execute{};
      execute.cbSize = sizeof(execute);
      execute.fMask = SEE_MASK_INVOKEIDLIST;
      execute.hwnd = m_hWnd;
      execute.lpVerb = u"properties";
      execute.lpFile = static_cast<const char16_t*>(path_);
      execute.nShow = SW_SHOWNORMAL;
      // The shell may have no properties sheet to show: nothing happens.
      (void)ShellExecuteExW(&execute);
    }
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}
