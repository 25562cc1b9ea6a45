#include "markup/comments/summary/creader_dlgsummarysettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/summary/reader_summarizecomments.h"
#include "markupannot_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_page.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace dlgsummarysettings_detail {

struct SummaryPaper {
  const char16_t* name;
  float width_cm;
  float height_cm;
};
constexpr SummaryPaper kSummaryPapers[] = {
    {u"A3", 29.7f, 42.0f},      {u"A4", 21.0f, 29.7f},      {u"A5", 14.8f, 21.0f},
    {u"B4(JIS)", 25.7f, 36.4f}, {u"B5(JIS)", 18.2f, 25.7f}, {u"Letter", 21.59f, 27.94f},
};

std::string SummaryAscii(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t unit = text[i];
    out += unit < 0x80 ? static_cast<char>(unit) : '\x7f';
  }
  return out;
}

enum : uint32_t {
  kSummaryTextPage = 22608,
  kSummaryTextDate = 22609,
  kSummaryTextAuthor = 22610,
  kSummaryTextType = 22611,
  kSummaryTextInch = 22616,
  kSummaryTextCm = 22617,
  kSummaryTextDefaultPaper = 22623,
};
constexpr char16_t kSummarySection[] = u"CommentTools";
constexpr char16_t kPaperSetting[] = u"DefPaperType";
constexpr char16_t kFontSizeSetting[] = u"DefFontDefSize";
// The save dialog's buffer, in characters.
constexpr DWORD kSummaryPathChars = 520;
// The system's error texts are cut at this many characters.
constexpr int kSummaryErrorChars = 512;

constexpr const char16_t* kSummaryFontSizes[] = {u"8",  u"9",  u"10", u"11", u"12",
                                                 u"14", u"16", u"20", u"22", u"24",
                                                 u"26", u"28", u"36", u"48", u"72"};

// The six number fields with their up-down controls; page sizes never
// step below 1.
struct SummaryField {
  int edit;
  int spin;
  bool page_size;
};
constexpr SummaryField kSummaryFields[] = {
    {CReader_DlgSummarySettings::kWidthEdit, CReader_DlgSummarySettings::kWidthSpin, true},
    {CReader_DlgSummarySettings::kHeightEdit, CReader_DlgSummarySettings::kHeightSpin, true},
    {CReader_DlgSummarySettings::kLeftEdit, CReader_DlgSummarySettings::kLeftSpin, false},
    {CReader_DlgSummarySettings::kRightEdit, CReader_DlgSummarySettings::kRightSpin, false},
    {CReader_DlgSummarySettings::kTopEdit, CReader_DlgSummarySettings::kTopSpin, false},
    {CReader_DlgSummarySettings::kBottomEdit, CReader_DlgSummarySettings::kBottomSpin, false},
};
// The unit labels beside the six fields.
constexpr int kSummaryUnitLabels[] = {22669, 22670, 22676, 22678, 22677, 22679};

LRESULT SummaryAddEntry(HWND combo, const CKL_WideString& text) {
  return SendMessageW(combo, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

// Selects the first entry beginning with text (case-insensitive); false
// when there is none.
bool SummarySelectPrefix(HWND combo, const CKL_WideString& text) {
  const LRESULT index = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  if (index == CB_ERR) return false;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

void SummarySelectText(HWND combo, const CKL_WideString& text) {
  const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  if (index != CB_ERR) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The save dialog for the summary's file; empty when cancelled.
CKL_WideString SummaryChooseFile(HWND owner, const CKL_WideString& initial_name) {
  static constexpr char16_t kFilter[] = u"PDF file(*.pdf)\0*.pdf\0";
  std::u16string buffer(kSummaryPathChars, u'\0');
  for (int i = 0; i < initial_name.GetLength() && i < static_cast<int>(kSummaryPathChars) - 1; ++i)
    buffer[static_cast<size_t>(i)] = initial_name[i];
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kSummaryPathChars;
  ofn.lpstrDefExt = u"pdf";
  ofn.Flags = OFN_OVERWRITEPROMPT;
  if (!GetSaveFileNameW(&ofn)) return CKL_WideString();
  return CKL_WideString(buffer.c_str());
}

// The error code of opening an existing file for reading and writing; 0
// when it can be written.
DWORD SummaryOpenError(const CKL_WideString& path) {
  SetLastError(0);
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) {
    const DWORD error = GetLastError();
    return error ? error : ERROR_ACCESS_DENIED;
  }
  CloseHandle(file);
  return 0;
}

// The pages of the first and the last page view that show a part of their
// page in the view's window, in the view's order; every laid-out page view
// when none does. Unchanged without page views.
void SummaryVisibleRange(CReader_DocView* view, int32_t* first, int32_t* last) {
  if (!view) return;
  std::vector<CReader_PageView*> shown;
  const std::vector<CReader_PageView*> laid_out = view->GetVisiblePageViews();
  for (CReader_PageView* page_view : laid_out) {
    CKL_FloatRect visible;
    page_view->GetVisiblePageRect(&visible);
    if (visible.right > visible.left && visible.top > visible.bottom) shown.push_back(page_view);
  }
  const std::vector<CReader_PageView*>& pick = shown.empty() ? laid_out : shown;
  if (pick.empty()) return;
  *first = pick.front()->GetPageIndex();
  *last = pick.back()->GetPageIndex();
}

}  // namespace dlgsummarysettings_detail

using namespace dlgsummarysettings_detail;

bool CReader_DlgSummarySettings::UsesDecimalComma(bool translation_active, int32_t ui_language) {
  return translation_active && (ui_language == kLanguageFrench || ui_language == kLanguageGerman);
}

CKL_WideString CReader_DlgSummarySettings::FormatNumber(float value, bool comma) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
  std::u16string text;
  for (const char* p = buffer; *p; ++p) text += (comma && *p == '.') ? u',' : char16_t(*p);
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

float CReader_DlgSummarySettings::ParseNumber(const CKL_WideString& text, bool comma) {
  const char other = comma ? '.' : ',';
  std::string bytes;
  for (char c : SummaryAscii(text)) {
    if (c == other) continue;
    bytes += (comma && c == ',') ? '.' : c;
  }
  return bytes.empty() ? 0.0f : std::strtof(bytes.c_str(), nullptr);
}

bool CReader_DlgSummarySettings::IsValidNumber(const CKL_WideString& text, bool comma) {
  if (text.IsEmpty()) return false;
  const char16_t separator = comma ? u',' : u'.';
  int separators = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-' && i == 0) continue;
    if (c == separator && ++separators == 1) continue;
    return false;
  }
  return true;
}

bool CReader_DlgSummarySettings::IsValidInteger(const CKL_WideString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if ((c >= u'0' && c <= u'9') || (c == u'-' && i == 0)) continue;
    return false;
  }
  return true;
}

bool CReader_DlgSummarySettings::LookupPaper(const CKL_WideString& name, float& width_cm,
                                             float& height_cm) {
  for (const SummaryPaper& paper : kSummaryPapers) {
    if (name == CKL_WideString(paper.name)) {
      width_cm = paper.width_cm;
      height_cm = paper.height_cm;
      return true;
    }
  }
  return false;
}

float CReader_DlgSummarySettings::ConvertUnit(float value, float old_factor, float new_factor) {
  return new_factor != 0 ? value * old_factor / new_factor : value;
}

float CReader_DlgSummarySettings::StepValue(float value, bool up, bool page_size) {
  value += up ? 0.1f : -0.1f;
  if (page_size && value < 1.0f) value = 1.0f;
  return value;
}

int32_t CReader_DlgSummarySettings::SortKindForText(const CKL_WideString& text) {
  if (text == CKL_WideString(u"Date")) return 3;
  if (text == CKL_WideString(u"Author")) return 1;
  if (text == CKL_WideString(u"Type")) return 2;
  return 0;
}

CKL_WideString CReader_DlgSummarySettings::DefaultOutputName(const CKL_WideString& document_path) {
  std::u16string text(static_cast<const char16_t*>(document_path),
                      static_cast<size_t>(document_path.GetLength()));
  const size_t slash = text.find_last_of(u"/\\");
  if (slash != std::u16string::npos) text.erase(0, slash + 1);
  const size_t dot = text.find_last_of(u'.');
  if (dot != std::u16string::npos) text.resize(dot);
  text += u"_summary";
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

CReader_DlgSummarySettings::Failure CReader_DlgSummarySettings::ValidateTexts(const Texts& texts,
                                                                              bool comma) {
  struct Field {
    const CKL_WideString* text;
    uint32_t illegal;
    uint32_t range;
    bool page_size;  // must be above 0; margins at least 0
    int control;
  };
  const Field fields[] = {
      {&texts.width, 22638, 22626, true, kWidthEdit},
      {&texts.height, 22639, 22627, true, kHeightEdit},
      {&texts.left, 22640, 22628, false, kLeftEdit},
      {&texts.top, 22641, 22629, false, kTopEdit},
      {&texts.right, 22642, 22630, false, kRightEdit},
      {&texts.bottom, 22643, 22631, false, kBottomEdit},
  };
  for (const Field& field : fields) {
    if (!IsValidNumber(*field.text, comma)) return {field.illegal, field.control};
    const float value = ParseNumber(*field.text, comma);
    if (field.page_size ? !(value > 0) : !(value >= 0)) return {field.range, field.control};
  }
  const float width = ParseNumber(texts.width, comma);
  const float height = ParseNumber(texts.height, comma);
  if (!(ParseNumber(texts.left, comma) + ParseNumber(texts.right, comma) < width))
    return {22632, 0};
  if (!(ParseNumber(texts.top, comma) + ParseNumber(texts.bottom, comma) < height))
    return {22633, 0};
  if (!texts.from_checked) return {};
  if (!IsValidInteger(texts.start)) return {22644, kStartList};
  const long start = std::strtol(SummaryAscii(texts.start).c_str(), nullptr, 10);
  if (start <= 0) return {22634, kStartList};
  if (start > texts.page_count) return {22636, kStartList};
  if (!IsValidInteger(texts.end)) return {22645, kEndList};
  const long end = std::strtol(SummaryAscii(texts.end).c_str(), nullptr, 10);
  if (end <= 0) return {22635, kEndList};
  if (end > texts.page_count) return {22637, kEndList};
  if (end < start) return {22625, kEndList};
  return {};
}

CReader_DlgSummarySettings::CReader_DlgSummarySettings(FwWnd* parent) { m_pParentWnd = parent; }

CReader_DlgSummarySettings::~CReader_DlgSummarySettings() = default;

void CReader_DlgSummarySettings::SetApp(IReader_App* app) {
  app_ = app;
  document_ = app ? app->GetActiveDocument() : nullptr;
}

INT_PTR CReader_DlgSummarySettings::DoModal() {
  CReader_CompiledResData res_data(markupannot_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&res_data);
  if (!pack) return -1;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  HGLOBAL loaded = found ? pack->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(loaded ? pack->LockResource(loaded) : nullptr);
  const DWORD size = found ? pack->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  // Each load hands out a buffer of its own.
  if (loaded) pack->FreeResource(loaded);
  pack->Release();
  if (template_.empty() ||
      !InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), m_pParentWnd)) {
    return -1;
  }
  SetTemplateSource(GetModuleHandleW(nullptr), kTemplateId);
  return FwDialog::DoModal();
}

CKL_FloatRect CReader_DlgSummarySettings::GetPageRect() const {
  return CKL_FloatRect(0, width_ * factor_, 0, height_ * factor_);
}

bool CReader_DlgSummarySettings::Comma() const {
  int32_t active = 0, language = 0;
  if (app_) app_->GetUILanguage(&active, &language);
  return UsesDecimalComma(active != 0, language);
}

CKL_WideString CReader_DlgSummarySettings::Text(int id) const {
  CKL_WideString text;
  GetDlgItemText(id, text);
  return text;
}

CKL_WideString CReader_DlgSummarySettings::SelectedText(int id) const {
  HWND combo = ::GetDlgItem(m_hWnd, id);
  const LRESULT index = combo ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (index == CB_ERR) return CKL_WideString();
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return CKL_WideString();
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  return CKL_WideString(text.c_str());
}

void CReader_DlgSummarySettings::WriteNumber(int id, float value) {
  SetDlgItemText(id, FormatNumber(value, Comma()));
}

void CReader_DlgSummarySettings::WriteSetting(const char16_t* name, const CKL_WideString& value) {
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    store->WriteString(kSummarySection, name, value);
}

BOOL CReader_DlgSummarySettings::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_CompiledResData res_data(markupannot_pack());
  if (CReader_ResourcePack* pack = app_ ? CReader_ResourcePack::Create(&res_data) : nullptr) {
    app_->TranslateWindow(pack, m_hWnd, kTemplateId);
    pack->Release();
  }
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);

  if (HWND units = ::GetDlgItem(m_hWnd, kUnitList)) {
    SummaryAddEntry(units, Reader_LoadCommentString(app_, kSummaryTextInch));
    SummaryAddEntry(units, Reader_LoadCommentString(app_, kSummaryTextCm));
    const bool inch = app_ && app_->GetMeasurementUnits() == 1;
    SendMessageW(units, CB_SETCURSEL, inch ? 0 : 1, 0);
  }
  OnUnitChange();

  CPDF_Document* pdf = document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_Dictionary* first = pdf && pdf->PageCount() > 0 ? pdf->PageDictAt(0) : nullptr;
  // The first page's media size: writers often give it once, on the page
  // tree above the pages, and a page without a usable one is US Letter.
  if (first) {
    const CKL_FloatRect box = PDF_PageMediaBox(first);
    const float width = (box.right - box.left) / factor_;
    const float height = (box.top - box.bottom) / factor_;
    WriteNumber(kWidthEdit, width);
    WriteNumber(kHeightEdit, height);
    for (int id : {kLeftEdit, kRightEdit, kTopEdit, kBottomEdit}) WriteNumber(id, width * 0.1f);
  }

  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (HWND sizes = ::GetDlgItem(m_hWnd, kFontSizeList)) {
    for (const char16_t* size : kSummaryFontSizes) SummaryAddEntry(sizes, size);
    const CKL_WideString stored =
        store ? store->ReadString(kSummarySection, kFontSizeSetting, u"10") : CKL_WideString();
    if (!stored.IsEmpty() && SummarySelectPrefix(sizes, stored)) {
      font_size_ = ParseNumber(stored, false);
    } else {
      SummarySelectText(sizes, u"10");
      font_size_ = 10;
    }
  }

  const CKL_WideString default_paper = Reader_LoadCommentString(app_, kSummaryTextDefaultPaper);
  if (HWND papers = ::GetDlgItem(m_hWnd, kPaperList)) {
    for (const SummaryPaper& paper : kSummaryPapers) SummaryAddEntry(papers, paper.name);
    SummaryAddEntry(papers, default_paper);
    const CKL_WideString stored =
        store ? store->ReadString(kSummarySection, kPaperSetting, default_paper) : CKL_WideString();
    if (!stored.IsEmpty() && SummarySelectPrefix(papers, stored)) {
      OnPaperChange();
    } else {
      SummarySelectText(papers, default_paper);
      for (int id : {kWidthEdit, kHeightEdit})
        if (HWND edit = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(edit, TRUE);
    }
  }

  if (HWND sort = ::GetDlgItem(m_hWnd, kSortList)) {
    for (uint32_t id : {kSummaryTextPage, kSummaryTextAuthor, kSummaryTextDate, kSummaryTextType})
      SummaryAddEntry(sort, Reader_LoadCommentString(app_, id));
    SendMessageW(sort, CB_SETCURSEL, 0, 0);
  }

  page_count_ = document_ ? document_->GetPageCount() : 0;
  if (page_count_ <= 0 && pdf) page_count_ = pdf->PageCount();
  CheckRadioButton(kAllPagesRadio, kFromRadio, kAllPagesRadio);
  for (int id : {kStartList, kEndList}) {
    HWND list = ::GetDlgItem(m_hWnd, id);
    if (!list) continue;
    for (int32_t page = 1; page <= page_count_; ++page)
      SummaryAddEntry(list, CKL_WideString::FromUTF8(std::to_string(page).c_str()));
    SendMessageW(list, CB_SETCURSEL, id == kStartList ? 0 : static_cast<WPARAM>(page_count_ - 1),
                 0);
    ::EnableWindow(list, FALSE);
  }
  return TRUE;
}

void CReader_DlgSummarySettings::OnPaperChange() {
  const CKL_WideString paper = SelectedText(kPaperList);
  float width_cm = 0, height_cm = 0;
  if (LookupPaper(paper, width_cm, height_cm)) {
    WriteNumber(kWidthEdit, width_cm * kPointsPerCm / factor_);
    WriteNumber(kHeightEdit, height_cm * kPointsPerCm / factor_);
  }
  WriteSetting(kPaperSetting, paper);
  const BOOL editable = paper == Reader_LoadCommentString(app_, kSummaryTextDefaultPaper);
  for (int id : {kWidthEdit, kHeightEdit})
    if (HWND edit = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(edit, editable);
  for (int id : {kWidthSpin, kHeightSpin})
    if (HWND spin = ::GetDlgItem(m_hWnd, id)) ::InvalidateRect(spin, nullptr, TRUE);
}

void CReader_DlgSummarySettings::OnFontSizeChange() {
  const CKL_WideString size = SelectedText(kFontSizeList);
  font_size_ = ParseNumber(size, false);
  WriteSetting(kFontSizeSetting, size);
}

void CReader_DlgSummarySettings::OnUnitChange() {
  const CKL_WideString unit = SelectedText(kUnitList);
  for (int id : kSummaryUnitLabels) SetDlgItemText(id, unit);
  const float old_factor = factor_;
  factor_ =
      unit == Reader_LoadCommentString(app_, kSummaryTextInch) ? kPointsPerInch : kPointsPerCm;
  const bool comma = Comma();
  for (const SummaryField& field : kSummaryFields)
    WriteNumber(field.edit, ConvertUnit(ParseNumber(Text(field.edit), comma), old_factor, factor_));
}

void CReader_DlgSummarySettings::OnSpin(int spin_id, int delta) {
  for (const SummaryField& field : kSummaryFields) {
    if (field.spin != spin_id) continue;
    const float value =
        StepValue(ParseNumber(Text(field.edit), Comma()), delta < 0, field.page_size);
    WriteNumber(field.edit, value);
    return;
  }
}

void CReader_DlgSummarySettings::OnRangeRadio(int id) {
  for (int radio : {kAllPagesRadio, kVisiblePagesRadio, kFromRadio})
    CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
  for (int list : {kStartList, kEndList})
    if (HWND window = ::GetDlgItem(m_hWnd, list)) ::EnableWindow(window, id == kFromRadio);
}

BOOL CReader_DlgSummarySettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE) {
    if (id == kPaperList) return OnPaperChange(), TRUE;
    if (id == kFontSizeList) return OnFontSizeChange(), TRUE;
    if (id == kUnitList) return OnUnitChange(), TRUE;
  }
  if (code == BN_CLICKED && (id == kAllPagesRadio || id == kVisiblePagesRadio || id == kFromRadio))
    return OnRangeRadio(id), TRUE;
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgSummarySettings::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    for (const SummaryField& field : kSummaryFields) {
      if (header->idFrom != static_cast<UINT_PTR>(field.spin)) continue;
      OnSpin(field.spin, change->iDelta);
      if (result) *result = 0;
      return TRUE;
    }
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}

bool CReader_DlgSummarySettings::Validate() {
  const bool comma = Comma();
  Texts texts;
  texts.width = Text(kWidthEdit);
  texts.height = Text(kHeightEdit);
  texts.left = Text(kLeftEdit);
  texts.top = Text(kTopEdit);
  texts.right = Text(kRightEdit);
  texts.bottom = Text(kBottomEdit);
  texts.from_checked = IsDlgButtonChecked(kFromRadio) == BST_CHECKED;
  texts.start = Text(kStartList);
  texts.end = Text(kEndList);
  texts.page_count = page_count_;
  const Failure failure = ValidateTexts(texts, comma);
  if (failure.message_id) {
    if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr) {
      ui->MessageBox(Reader_LoadCommentString(app_, failure.message_id), MB_OK | MB_ICONEXCLAMATION,
                     CKL_WideString(), nullptr, 0, m_hWnd);
    }
    if (HWND control = failure.control_id ? ::GetDlgItem(m_hWnd, failure.control_id) : nullptr) {
      ::SetFocus(control);
      if (failure.control_id != kStartList && failure.control_id != kEndList)
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    return false;
  }
  width_ = ParseNumber(texts.width, comma);
  height_ = ParseNumber(texts.height, comma);
  left_ = ParseNumber(texts.left, comma);
  top_ = ParseNumber(texts.top, comma);
  right_ = ParseNumber(texts.right, comma);
  bottom_ = ParseNumber(texts.bottom, comma);
  return true;
}

CKL_WideString CReader_DlgSummarySettings::ChooseOutput() {
  CKL_WideString document_path;
  if (document_) document_->GetFilePath(document_path, 1);
  const CKL_WideString initial = DefaultOutputName(document_path);
  for (;;) {
    CKL_WideString path = SummaryChooseFile(m_hWnd, initial);
    if (path.IsEmpty()) return path;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return path;
    const DWORD error = SummaryOpenError(path);
    if (!error) return path;
    CKL_WideString text = Reader_SystemErrorText(error);
    if (text.GetLength() > kSummaryErrorChars) text = text.Left(kSummaryErrorChars);
    if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
      ui->MessageBox(text, MB_OK, CKL_WideString(), nullptr, 0, m_hWnd);
  }
}

void CReader_DlgSummarySettings::OnOK() {
  if (!Validate()) return;
  const CKL_WideString sort = SelectedText(kSortList);
  sort_kind_ = 0;
  if (sort == Reader_LoadCommentString(app_, kSummaryTextDate)) sort_kind_ = 3;
  if (sort == Reader_LoadCommentString(app_, kSummaryTextAuthor)) sort_kind_ = 1;
  if (sort == Reader_LoadCommentString(app_, kSummaryTextType)) sort_kind_ = 2;

  first_page_ = last_page_ = -1;
  if (IsDlgButtonChecked(kVisiblePagesRadio) == BST_CHECKED) {
    SummaryVisibleRange(document_ ? document_->GetCurrentView() : nullptr, &first_page_,
                        &last_page_);
  } else if (IsDlgButtonChecked(kFromRadio) == BST_CHECKED) {
    first_page_ =
        static_cast<int32_t>(std::strtol(SummaryAscii(Text(kStartList)).c_str(), nullptr, 10)) - 1;
    last_page_ =
        static_cast<int32_t>(std::strtol(SummaryAscii(Text(kEndList)).c_str(), nullptr, 10)) - 1;
  }
  font_size_ = ParseNumber(SelectedText(kFontSizeList), false);

  CKL_WideString path = ChooseOutput();
  if (path.IsEmpty()) return;
  output_path_ = path;
  EndDialog(IDOK);
}
