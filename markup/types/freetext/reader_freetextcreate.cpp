#include "markup/types/freetext/reader_freetextcreate.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/reader_docstamps.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace freetext_create {

constexpr int32_t kPrintFlag = 4;
constexpr int32_t kFullOpacity = 100;

CKL_FloatRect Shrunk(const CKL_FloatRect& box, float by) {
  return CKL_FloatRect(box.left + by, box.right - by, box.bottom + by, box.top - by);
}

uint32_t SubjectId(int32_t intent) {
  switch (intent) {
    case kFreeTextTypewriter:
      return kFtTextTypewriter;
    case kFreeTextCallout:
      return kFtTextCallout;
    default:
      return kFtTextTextbox;
  }
}

// The dictionary of the new annotation appended to the page.
CReader_FreeTextAnnot* Insert(CReader_Page* page, int32_t intent) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutName("Type", "Annot");
  dict->PutName("Subtype", "FreeText");
  if (intent == kFreeTextTypewriter) dict->PutName("IT", "FreeTextTypewriter");
  if (intent == kFreeTextCallout) dict->PutName("IT", "FreeTextCallout");
  CReader_Document* document = page->GetDocument();
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* page_dict = page->GetPageDict();
  if (core && page_dict && page_dict->GetObjNum())
    dict->PutReference("P", core->GetObjectTable(), page_dict->GetObjNum());
  CReader_Annot* annot = page->InsertAnnotDict("FreeText", dict, -1);
  // A dictionary the page did not take is still direct, and ours.
  dict->Release();
  return dynamic_cast<CReader_FreeTextAnnot*>(annot);
}

CKL_FloatRect TypewriterRect(const CKL_PointF& p, int32_t rotate, float h) {
  if (rotate == 90 || rotate == 270)
    return CKL_FloatRect(p.x - h / 2, p.x + h / 2, p.y - 1, p.y + 1);
  return CKL_FloatRect(p.x - 1, p.x + 1, p.y - h / 2, p.y + h / 2);
}

// The text box of a plain click: the default length along the writing
// direction from one unit before the point, one line across it.
CKL_FloatRect DefaultTextBox(const CKL_PointF& p, int32_t rotate, float h) {
  const float length = kFreeTextDefaultBoxLength;
  switch (rotate) {
    case 90:
      return CKL_FloatRect(p.x - h / 2, p.x + h / 2, p.y - 1, p.y + 1 + length);
    case 180:
      return CKL_FloatRect(p.x - 1 - length, p.x + 1, p.y - h / 2, p.y + h / 2);
    case 270:
      return CKL_FloatRect(p.x - h / 2, p.x + h / 2, p.y - 1 - length, p.y + 1);
    default:
      return CKL_FloatRect(p.x - 1, p.x + 1 + length, p.y - h / 2, p.y + h / 2);
  }
}

CKL_FloatRect DeviceToPageRect(CReader_PageView* page_view, const KL_RECT& rect) {
  CKL_FloatRect out(0, 0, 0, 0);
  page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &out);
  out.Normalize();
  return out;
}

void SetFrame(CReader_FreeTextAnnot* annot, const CReader_FreeTextFormat& format) {
  annot->SetBorderWidth(1);
  if (!format.no_background) annot->SetFillColor(format.background_color);
  annot->SetBorderColor(format.border_color);
}

}  // namespace freetext_create

using namespace freetext_create;

CKL_ByteString Reader_GetFreeTextFormatFont(CReader_App* app,
                                            const CReader_FreeTextFormat& format) {
  CKL_ByteString family;
  CKL_ByteString name = format.font_name;
  if (Reader_GetStandardFontFamily(name, family))
    name = family;
  else
    name = Reader_MatchToolbarFontName(app, name);
  return Reader_ComposeStandardFontName(name, format.bold != 0, format.italic != 0);
}

int32_t Reader_GetFreeTextViewRotate(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  const int64_t turns = view ? view->GetRotation() : 0;
  const int64_t degrees = static_cast<int64_t>(Reader_GetPageRotate(page)) + turns * 90;
  return static_cast<int32_t>(((degrees % 360) + 360) % 360);
}

CReader_FreeTextAnnot* Reader_CreateFreeTextAnnot(CReader_PageView* page_view, const POINT& point,
                                                  int32_t intent,
                                                  const CReader_FreeTextFormat& format,
                                                  const KL_RECT& rect) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return nullptr;
  CKL_PointF p;
  page_view->DeviceToPage(point.x, point.y, &p.x, &p.y);
  CReader_FreeTextAnnot* annot = Insert(page, intent);
  if (!annot) return nullptr;
  IReader_App* app = document->GetApp();

  annot->SetCreationDate(CKL_DateTime());
  const int32_t rotate = Reader_GetFreeTextViewRotate(page_view);
  annot->SetRotate(rotate);
  annot->SetFlags(kPrintFlag);
  annot->SetTitle(Reader_LoginName());
  annot->SetSubject(Reader_LoadFreeTextString(app, SubjectId(intent)));
  annot->SetOpacity(kFullOpacity);

  const CKL_ByteString composed =
      Reader_GetFreeTextFormatFont(dynamic_cast<CReader_App*>(app), format);
  CKL_ByteString resource_name;
  CPDF_Font* font = Reader_ResolveFreeTextFont(document, composed, resource_name);
  if (resource_name.IsEmpty()) resource_name = composed;
  const float h =
      font ? Reader_GetFontLineHeight(font, format.font_size) : kFreeTextDefaultLineHeight;

  const CKL_FloatRect page_box = Reader_GetPageBBox(page);
  if (intent == kFreeTextTypewriter) {
    annot->SetRect(Reader_FitRectInBox(TypewriterRect(p, rotate, h), page_box, 0));
  } else if (intent == kFreeTextCallout) {
    SetFrame(annot, format);
    if (CPDF_Dictionary* dict = annot->GetAnnotDict())
      dict->PutName("LE", Reader_LineEndingName(kLineEndOpenArrow));
    const CKL_FloatRect inner = Shrunk(page_box, 1);
    const CKL_FloatRect box = Reader_FitRectInBox(DeviceToPageRect(page_view, rect), inner, 0);
    const CKL_PointF start = Reader_ClampPointToRect(p, inner);
    CKL_PointF knee, end;
    Reader_AttachCalloutLine(start, box, annot->GetCalloutMargin(), knee, end);
    annot->SetCalloutLine(start, knee, end);
    const CKL_FloatRect full = annot->EnforceMinimumSize(annot->GetFullRect(box, 0));
    annot->SetRD(Reader_GetFreeTextMargins(full, box));
  } else {
    const bool empty = rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0;
    const CKL_FloatRect box =
        empty ? DefaultTextBox(p, rotate, h) : DeviceToPageRect(page_view, rect);
    SetFrame(annot, format);
    annot->SetRect(Reader_FitRectInBox(annot->GetFullRect(box, 0), page_box, 0));
  }

  annot->SetFont(resource_name, format.font_size);
  annot->SetTextColor(format.text_color);
  annot->SetCharSpace(format.char_space);
  annot->SetHorzScale(format.horz_scale);
  annot->SetLineLeading(format.line_leading);
  annot->SetQuadding(format.align);
  // Empty, not absent: the annotation starts with no text.
  if (CPDF_Dictionary* dict = annot->GetAnnotDict()) dict->PutString("Contents", CKL_ByteString());
  annot->RegenerateAppearance(0);

  if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
    popup->UpdateWnd(nullptr);
    popup->SetOpen(false);
    popup->PlaceDefault();
    CPDF_Dictionary* popup_dict = popup->GetPopupDict();
    if (popup_dict && !page->FindAnnotByDict(popup_dict)) page->AddAnnotFromDict(popup_dict, -1);
  }
  document->SetChangeMark();
  return annot;
}
