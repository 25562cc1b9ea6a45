#include "dialogs/creader_dlgpdffonts.h"

#include <cstdlib>
#include <string>

#include "app/core/config/reader_language.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "dialogs/cmyframe.h"
#include "dialogs/reader_dialogsetup.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace creader_dlgpdffonts {

constexpr UINT kNoMark = 3u << 12;
constexpr UINT kUnchecked = 1u << 12;
constexpr UINT kChecked = 2u << 12;

CKL_ByteString WithoutSlash(const CKL_ByteString& text) {
  if (!text.IsEmpty() && text[0] == '/') return text.Mid(1);
  return text;
}

// Whether the number is already one of the comma-separated items.
bool HasPage(const CKL_ByteString& pages, const CKL_ByteString& number) {
  const std::string list = "," + std::string(static_cast<const char*>(pages)) + ",";
  return list.find("," + std::string(static_cast<const char*>(number)) + ",") != std::string::npos;
}

CKL_WideString Local(const CKL_ByteString& text) {
  return CKL_WideString::FromLocal(static_cast<const char*>(text), text.GetLength());
}

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

}  // namespace creader_dlgpdffonts

bool CReader_FontEntry::IsPreviewable() const {
  if (!descriptor) return false;
  if (descriptor->HasKey("FontFile2")) return true;
  if (!descriptor->HasKey("FontFile3")) return false;
  const CKL_ByteString subtype = descriptor->GetString("Subtype");
  return subtype.EqualNoCase("TrueType") || subtype.EqualNoCase("/TrueType");
}

bool CReader_FontEntry::IsEmbedded() const {
  return descriptor && (descriptor->HasKey("FontFile") || descriptor->HasKey("FontFile2") ||
                        descriptor->HasKey("FontFile3"));
}

CReader_DlgPDFFonts::CReader_DlgPDFFonts(CPDF_Document* document, CReader_PDFFontsTarget* target,
                                         FwWnd* parent)
    : FwDialog(kTemplateId, parent), document_(document), target_(target) {}

CReader_DlgPDFFonts::~CReader_DlgPDFFonts() = default;

std::vector<std::unique_ptr<CReader_FontEntry>> CReader_DlgPDFFonts::CollectFonts(
    CPDF_Document* document) {
  std::vector<std::unique_ptr<CReader_FontEntry>> entries;
  if (!document) return entries;
  for (KL_INT32 i = 0; i < document->PageCount(); ++i) {
    CPDF_Dictionary* page = document->PageDictAt(i);
    CPDF_Dictionary* resources = page ? page->GetDict("Resources") : nullptr;
    CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
    if (!fonts) continue;
    CKL_ByteString number;
    number.Format("%d", i + 1);
    KL_POSITION position = fonts->FirstPosition();
    while (position) {
      CKL_ByteString key;
      CPDF_Object* value = fonts->NextEntry(position, key);
      CPDF_Object* resolved = value ? value->Resolve() : nullptr;
      if (!resolved) break;
      CPDF_Dictionary* font = resolved->GetDict();
      CPDF_Dictionary* descriptor = font ? font->GetDict("FontDescriptor") : nullptr;
      if (!descriptor) continue;
      const CKL_ByteString name =
          creader_dlgpdffonts::WithoutSlash(descriptor->GetString("FontName"));
      CReader_FontEntry* found = nullptr;
      for (auto& entry : entries)
        if (entry->name == name) {
          found = entry.get();
          break;
        }
      if (found) {
        if (!creader_dlgpdffonts::HasPage(found->pages, number)) {
          if (!found->pages.IsEmpty()) found->pages += ",";
          found->pages += number;
        }
        continue;
      }
      auto entry = std::make_unique<CReader_FontEntry>();
      entry->name = name;
      entry->subtype = creader_dlgpdffonts::WithoutSlash(font->GetString("Subtype"));
      entry->base_font = creader_dlgpdffonts::WithoutSlash(font->GetString("BaseFont"));
      entry->encoding = creader_dlgpdffonts::WithoutSlash(font->GetString("Encoding"));
      entry->pages = number;
      entry->descriptor = descriptor;
      entry->font = font;
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<uint8_t> CReader_DlgPDFFonts::FontProgram(CPDF_Document* document,
                                                      const CReader_FontEntry& entry) {
  if (!entry.IsPreviewable()) return {};
  // Pages of a document may be parsed on several threads, and the one that
  // frees the last font of this program hands its memory body back to the
  // file. The document's table lock keeps the body while it is copied.
  KL_ScopedLock lock(document ? document->GetObjectTable()->GetLock() : nullptr);
  const CPDF_Stream* stream = entry.descriptor->GetStream("FontFile2");
  if (!stream) stream = entry.descriptor->GetStream("FontFile3");
  CPDF_StreamAccessor data;
  if (!stream || !data.LoadBriefly(stream, false) || !data.GetData()) return {};
  return std::vector<uint8_t>(data.GetData(), data.GetData() + data.GetSize());
}

HWND CReader_DlgPDFFonts::List() const { return ::GetDlgItem(m_hWnd, kList); }

bool CReader_DlgPDFFonts::IsChecked(int row) const {
  const UINT state = static_cast<UINT>(
      ::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  return (state & LVIS_STATEIMAGEMASK) == creader_dlgpdffonts::kChecked;
}

void CReader_DlgPDFFonts::SetChecked(int row, bool checked) {
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = checked ? creader_dlgpdffonts::kChecked : creader_dlgpdffonts::kUnchecked;
  setting_state_ = true;
  ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  setting_state_ = false;
}

BOOL CReader_DlgPDFFonts::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  const HWND list = List();
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  for (int column = 0; column < 5; ++column) {
    const CKL_WideString heading = creader_dlgpdffonts::LoadText(kHeadings[column]);
    LVCOLUMNW info = {};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    info.cx = kColumnWidth;
    info.iSubItem = column;
    info.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(heading));
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&info));
  }
  entries_ = CollectFonts(document_);
  const CKL_WideString yes = creader_dlgpdffonts::LoadText(kTrue);
  const CKL_WideString no = creader_dlgpdffonts::LoadText(kFalse);
  setting_state_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const CReader_FontEntry& entry = *entries_[i];
    const CKL_WideString texts[5] = {
        creader_dlgpdffonts::Local(entry.name), creader_dlgpdffonts::Local(entry.subtype),
        creader_dlgpdffonts::Local(entry.encoding), creader_dlgpdffonts::Local(entry.base_font),
        entry.IsEmbedded() ? yes : no};
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(texts[0]));
    const int row =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < 5; ++column) {
      LVITEMW cell = {};
      cell.iSubItem = column;
      cell.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(texts[column]));
      ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
    }
    LVITEMW state = {};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = creader_dlgpdffonts::kNoMark;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
  }
  setting_state_ = false;
  return TRUE;
}

void CReader_DlgPDFFonts::RunViewer(int row) {
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  CReader_FontEntry& entry = *entries_[static_cast<size_t>(row)];
  const std::vector<uint8_t> program = FontProgram(document_, entry);
  const int32_t confirmed = Reader_ShowTrueTypeGlyphs(m_hWnd, program.data(), program.size(),
                                                      &entry.labels, &entry.label_count);
  SetChecked(row, confirmed == 1);
}

void CReader_DlgPDFFonts::PreviewRow(int row) {
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  SetChecked(row, false);
  LVITEMW item = {};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = creader_dlgpdffonts::kChecked;
  ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void CReader_DlgPDFFonts::OnItemChanged(int row, UINT old_state, UINT new_state) {
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  const CReader_FontEntry& entry = *entries_[static_cast<size_t>(row)];
  const HWND preview = ::GetDlgItem(m_hWnd, kPreview);
  const bool checked_now = (new_state & LVIS_STATEIMAGEMASK) == creader_dlgpdffonts::kChecked &&
                           (old_state & LVIS_STATEIMAGEMASK) != creader_dlgpdffonts::kChecked;
  if (checked_now) {
    ::EnableWindow(preview, entry.IsPreviewable());
    if (entry.IsPreviewable())
      RunViewer(row);
    else
      SetChecked(row, false);
  } else {
    const int selected = static_cast<int>(
        ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const bool previewable = selected >= 0 && static_cast<size_t>(selected) < entries_.size() &&
                             entries_[static_cast<size_t>(selected)]->IsPreviewable();
    ::EnableWindow(preview, previewable);
  }
  ::SetDlgItemTextW(m_hWnd, kTarget, creader_dlgpdffonts::Local(entry.pages));
}

BOOL CReader_DlgPDFFonts::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kList)) {
    if (header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return TRUE;
      }
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
        if (row < entries_.size() && !entries_[row]->IsPreviewable()) draw->clrText = kGreyText;
        *result = CDRF_DODEFAULT;
        return TRUE;
      }
    } else if (header->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
      if (!setting_state_ && (change->uChanged & LVIF_STATE))
        OnItemChanged(change->iItem, change->uOldState, change->uNewState);
      *result = 0;
      return TRUE;
    } else if (header->code == static_cast<UINT>(NM_DBLCLK)) {
      const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      PreviewRow(activate->iItem);
      *result = 0;
      return TRUE;
    }
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}

BOOL CReader_DlgPDFFonts::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kPreview && HIWORD(wParam) == BN_CLICKED) {
    PreviewRow(static_cast<int>(
        ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_DlgPDFFonts::OnOK() {
  bool current_marked = false;
  const int32_t current = target_ ? target_->GetCurrentPage() : -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!IsChecked(static_cast<int>(i))) continue;
    CReader_FontEntry& entry = *entries_[i];
    // The font dictionary, not its descriptor: only a font dictionary loads
    // as a font.
    if (!document_ || !document_->GetFontForDict(entry.font) || entry.pages.IsEmpty()) continue;
    const std::string pages(static_cast<const char*>(entry.pages));
    size_t start = 0;
    while (start <= pages.size()) {
      size_t end = pages.find(',', start);
      if (end == std::string::npos) end = pages.size();
      const int number = std::atoi(pages.substr(start, end - start).c_str());
      if (number > 0 && target_) {
        target_->MarkPageForExtraction(number - 1);
        if (number - 1 == current) current_marked = true;
      }
      start = end + 1;
    }
  }
  if (current_marked && target_) target_->Refresh();
  EndDialog(IDOK);
}
