#include "scripting/docprocess/creader_docdescriptionpage.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/pdf_docinfo.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/page/cpdf_page.h"
#include "platform/shell/shell_api.h"
#include "platform/win/win.h"
#include "scripting/docprocess/docprocess_resources.h"

namespace description_page_detail {

constexpr FwCmdEntry kDescriptionCommands[] = {
    FwOnCommand<&CReader_DocDescriptionPage::OnMore>(kDescriptionMore),
};

constexpr uint32_t kDescriptionPermissionModify = 8;

CKL_WideString FromAscii(const char* text) {
  CKL_WideString out;
  for (const char* p = text; *p; ++p) {
    const char16_t c[2] = {static_cast<char16_t>(static_cast<unsigned char>(*p)), 0};
    out += c;
  }
  return out;
}

bool Valid(const CKL_FloatRect& r) { return r.left < r.right && r.bottom < r.top; }

CKL_FloatRect Scaled(CKL_FloatRect r, float unit) {
  r.left *= unit;
  r.right *= unit;
  r.bottom *= unit;
  r.top *= unit;
  return r;
}

bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t candidate : ids)
    if (candidate == id) return true;
  return false;
}

}  // namespace description_page_detail

using namespace description_page_detail;

const char* const CReader_DocInfoTexts::kKeys[kCount] = {"Author", "Creator", "Producer",
                                                         "Title",  "Subject", "Keywords"};
const int CReader_DocInfoTexts::kEdits[kCount] = {kDescriptionAuthor,   kDescriptionCreator,
                                                  kDescriptionProducer, kDescriptionTitle,
                                                  kDescriptionSubject,  kDescriptionKeywords};

const FwCmdMap CReader_DocDescriptionPage::kCommandMap{&FwDialog::kCommandMap,
                                                       kDescriptionCommands};

CReader_DocDescriptionPage::CReader_DocDescriptionPage(CReader_App* app)
    : CReader_DocPropertyPage(app, kDescriptionPage) {}

CReader_DocDescriptionPage::~CReader_DocDescriptionPage() {
  if (m_hWnd) DestroyWindow();
}

void CReader_DocDescriptionPage::ReadInfoTexts(CReader_Document* document,
                                               CReader_DocInfoTexts& out) {
  out = CReader_DocInfoTexts();
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* info = core ? core->GetInfo() : nullptr;
  if (!info) return;
  for (int i = 0; i < CReader_DocInfoTexts::kCount; ++i)
    out.texts[i] = info->GetWideText(CReader_DocInfoTexts::kKeys[i]);
}

void CReader_DocDescriptionPage::WriteInfoTexts(CReader_Document* document,
                                                const CReader_DocInfoTexts& texts) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* info = core ? core->GetInfo() : nullptr;
  if (!info) return;
  for (int i = 0; i < CReader_DocInfoTexts::kCount; ++i) {
    CKL_ByteString encoded;
    PDF_WideToTextString(encoded, static_cast<const char16_t*>(texts.texts[i]),
                         texts.texts[i].GetLength());
    info->PutString(CReader_DocInfoTexts::kKeys[i], encoded);
  }
}

CKL_FloatRect CReader_DocDescriptionPage::GetPageBox(CPDF_Dictionary* page_dict, int kind,
                                                     CPDF_Document* document) {
  if (!page_dict) return CKL_FloatRect();
  CPDF_Page page;
  page.Bind(document, page_dict, false);
  CPDF_Object* unit_value = page.GetInheritedValue("UserUnit");
  const float unit = unit_value ? unit_value->GetNumber() : 1.0f;
  CKL_FloatRect media = page_dict->GetRect("MediaBox");
  CKL_FloatRect crop = page_dict->GetRect("CropBox");
  if (!Valid(media))
    media = crop;
  else if (!Valid(crop))
    crop = media;
  if (!Valid(media)) {
    const float w = page.GetPageWidth();
    const float h = page.GetPageHeight();
    const int turns = page_dict->GetInteger("Rotate") / 90;
    const int r = turns % 4;
    if (r == 0 || r == 2)
      media = crop = CKL_FloatRect(0, w, 0, h);
    else if (r == 1 || r == 3)
      media = crop = CKL_FloatRect(0, h, 0, w);
    else
      media = crop = CKL_FloatRect();
  }
  media = Scaled(media, unit);
  crop = Scaled(crop, unit);
  if (kind == 4) return media;
  if (kind >= 1 && kind <= 3) {
    static constexpr const char* kBoxes[3] = {"ArtBox", "TrimBox", "BleedBox"};
    CKL_FloatRect box = Scaled(page_dict->GetRect(kBoxes[kind - 1]), unit);
    if (Valid(box)) return box;
  }
  return crop;
}

CKL_WideString CReader_DocDescriptionPage::FormatDate(const CKL_DateTime& date, int32_t active,
                                                      int32_t language, bool created) {
  SYSTEMTIME t{};
  date.ToSystemTime(t);
  char text[64];
  if (active && IsOneOf(language, {49007, 49008, 49019, 49033, 49037})) {
    const bool pm = t.wHour >= 12;
    std::snprintf(text, sizeof text,
                  pm ? "%04d-%02d-%02d %02d:%02d:%02d pm" : "%04d-%02d-%02d %02d:%02d:%02d am",
                  t.wYear, t.wMonth, t.wDay, pm ? t.wHour - 12 : t.wHour, t.wMinute, t.wSecond);
  } else if (active) {
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d ", t.wDay, t.wMonth, t.wYear,
                  t.wHour, t.wMinute, t.wSecond);
  } else {
    std::snprintf(text, sizeof text,
                  created ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02d %02d:%02d:%02d ",
                  t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  }
  return FromAscii(text);
}

CKL_WideString CReader_DocDescriptionPage::FormatPageSize(float width, float height) const {
  int32_t active = 0;
  int32_t language = 0;
  if (app_) app_->GetUILanguage(&active, &language);
  const bool metric = active && IsOneOf(language, {49007, 49014, 49016, 49019, 49033});
  // Points to inches, and inches to centimetres.
  const float scale = metric ? 2.54f / 72.0f : 1.0f / 72.0f;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", width * scale);
  CKL_WideString w = FromAscii(number);
  std::snprintf(number, sizeof number, "%.2f", height * scale);
  CKL_WideString h = FromAscii(number);
  if (app_) {
    app_->LocalizeDecimalSeparator(w, 0);
    app_->LocalizeDecimalSeparator(h, 0);
  }
  CKL_WideString text = u"[";
  text += w;
  text += u" * ";
  text += h;
  text += metric ? u" cm]" : u" inch]";
  return text;
}

BOOL CReader_DocDescriptionPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_ApplyDocProcessDialogTexts(app_, m_hWnd, kDescriptionPage);
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return TRUE;
  CKL_WideString path;
  document->GetFilePath(path, 0);
  SetDlgItemText(kDescriptionPath, static_cast<const char16_t*>(path));
  if (CPDF_Dictionary* info = core->GetInfo()) {
    for (int i = 0; i < CReader_DocInfoTexts::kCount; ++i)
      SetDlgItemText(
          CReader_DocInfoTexts::kEdits[i],
          static_cast<const char16_t*>(info->GetWideText(CReader_DocInfoTexts::kKeys[i])));
    int32_t active = 0;
    int32_t language = 0;
    app_->GetUILanguage(&active, &language);
    CKL_DateTime created(info->GetString("CreationDate"));
    CKL_DateTime modified(info->GetString("ModDate"));
    SetDlgItemText(kDescriptionCreated,
                   static_cast<const char16_t*>(FormatDate(created, active, language, true)));
    SetDlgItemText(kDescriptionModified,
                   static_cast<const char16_t*>(FormatDate(modified, active, language, false)));
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", document->GetPageCount());
  SetDlgItemText(kDescriptionPageCount, static_cast<const char16_t*>(FromAscii(number)));
  if (!path.IsEmpty()) {
    const CKL_ByteString native = path.UTF8Encode();
    if (FILE* file = std::fopen(static_cast<const char*>(native), "rb")) {
      char header[10] = {};
      const size_t read = std::fread(header, 1, 9, file);
      std::fclose(file);
      header[read] = 0;
      std::string text(header);
      if (!text.empty()) {
        if (text[0] == '%') text.erase(0, 1);
        SetDlgItemText(kDescriptionVersion,
                       static_cast<const char16_t*>(CKL_WideString::FromUTF8(text.c_str())));
      }
    }
  }
  int page_index = 0;
  if (CReader_DocView* view = document->GetCurrentView()) {
    if (CReader_PageView* page_view = view->GetCurrentPageView())
      page_index = page_view->GetPageIndex();
  }
  const CKL_FloatRect box = GetPageBox(core->PageDictAt(page_index), 0, core);
  SetDlgItemText(kDescriptionPageSize, static_cast<const char16_t*>(FormatPageSize(
                                           box.right - box.left, box.top - box.bottom)));
  ::EnableWindow(::GetDlgItem(m_hWnd, kDescriptionMore), path.IsEmpty() ? FALSE : TRUE);
  const bool editable =
      document->CheckPermission(kDescriptionPermissionModify) && document->GetXFAKind() != 1;
  for (int id : CReader_DocInfoTexts::kEdits)
    ::EnableWindow(::GetDlgItem(m_hWnd, id), editable ? TRUE : FALSE);
  Reader_ApplyDocProcessTheme(app_, m_hWnd);
  return TRUE;
}

void CReader_DocDescriptionPage::Apply() {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core || !m_hWnd) return;
  CReader_DocInfoTexts current;
  ReadInfoTexts(document, current);
  CReader_DocInfoTexts edited;
  for (int i = 0; i < CReader_DocInfoTexts::kCount; ++i)
    GetDlgItemText(CReader_DocInfoTexts::kEdits[i], edited.texts[i]);
  if (edited == current) return;
  // Texts typed for a document without Info get a new Info dictionary,
  // named by the trailer the save copies, so they are not dropped.
  if (!core->GetInfo()) {
    CPDF_Parser* parser = document->GetParser();
    if (!PDF_EnsureInfoDictionary(core, parser ? parser->GetTrailer() : nullptr)) return;
  }
  WriteInfoTexts(document, edited);
  document->SetChangeMark();
  auto* item = new CReader_DocDescriptionUndoItem(
      current, edited, document, Reader_LoadDocProcessString(app_, kDocTextDescriptionUndo));
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    undo->AddItem(document, item, 0);
  else
    item->Release();
}

void CReader_DocDescriptionPage::OnMore() {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  if (!document) return;
  CKL_WideString path;
  document->GetFilePath(path, 0);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = m_hWnd;
  info.lpVerb = u"properties";
  info.lpFile = static_cast<const char16_t*>(path);
  info.lpParameters = u"";
  info.nShow = SW_SHOWNORMAL;
  ::ShellExecuteExW(&info);
}
