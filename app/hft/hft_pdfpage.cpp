// Categories 73 to 75: pages, parse options and form XObjects. A page or
// form handle is the core's object list itself; the entries of the same
// index of both categories run one routine over the list they share, so a
// page and a form behave alike wherever their lists do.
#include <new>

#include "app/hft/hft_table_pdfpage.h"
#include "app/hft/internal/hft_pdf.h"
#include "base/ckl_objectarray.h"
#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_allstates.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::Doc;
using hft_pdf::Key;
using hft_pdf::MatrixOut;
using hft_pdf::RectOut;

namespace hft_pdfpage {

CPDF_Page* PageOf(HFT_PDFPage page) { return Host<CPDF_Page>(page); }
CPDF_FormXObject* FormOf(HFT_PDFFormXObject form) { return Host<CPDF_FormXObject>(form); }
CPDF_ContentParseFlags* Flags(HFT_PDFParseOptions options) {
  return Host<CPDF_ContentParseFlags>(options);
}
CPDF_PageObject* PageObj(HFT_PDFPageObject object) { return Host<CPDF_PageObject>(object); }
HFT_PDFPageObject PageObjOut(CPDF_PageObject* object) {
  return ToHandle<HFT_PDFPageObject>(object);
}

// The operations a page and a form share, over their common list.
struct ListOps {
  static void ContinueParse(CPDF_PageObjectList& list, HFT_PauseHandler pause) {
    if (list.GetParseState() != CPDF_PageObjectList::kParsing) return;
    list.ResumeParse(Host<IKL_PauseCheck>(pause));
  }
  static HFT_PDFPageObject Next(CPDF_PageObjectList& list, HFT_Position* position) {
    KL_POSITION pos = *position;
    CPDF_PageObject* object = list.GetNextObject(pos);
    *position = pos;
    return PageObjOut(object);
  }
  static HFT_PDFPageObject Prev(CPDF_PageObjectList& list, HFT_Position* position) {
    KL_POSITION pos = *position;
    CPDF_PageObject* object = static_cast<CPDF_PageObject*>(list.objects_.GetPrev(pos));
    *position = pos;
    return PageObjOut(object);
  }
  // After position, or first when position is null.
  static void Insert(CPDF_PageObjectList& list, HFT_Position position, HFT_PDFPageObject object) {
    KL_POSITION before = list.GetFirstObjectPosition();
    if (position) {
      before = position;
      list.objects_.GetNext(before);
    }
    list.InsertBefore(before, PageObj(object));
  }
  // Behind target, or first when target is null.
  static void Move(CPDF_PageObjectList& list, HFT_Position position, HFT_Position target) {
    if (!position || position == target) return;
    KL_POSITION before = list.GetFirstObjectPosition();
    if (target) {
      before = target;
      list.objects_.GetNext(before);
    }
    if (before == position) return;
    list.MoveBefore(position, before);
  }
  static void AddResource(CPDF_PageObjectList& list, HFT_PDFObject object, HFT_PDFDocument source,
                          const char* category, HFT_PDFObject* stored, HFT_ByteString* name) {
    CPDF_Object* held = nullptr;
    CKL_ByteString key =
        list.RealizeResource(hft_pdf::Obj(object), Doc(source), Key(category), &held);
    if (stored) *stored = hft_pdf::ObjOut(held);
    if (name) BytesOut(name) = key;
  }
  static HFT_FloatRect ObjectsBBox(const CPDF_PageObjectList& list) {
    return RectOut(list.CalcBoundingBox());
  }
};

// 73/18 and 75/18 answer 0 also when the file cannot be made: the caller
// of a debugging aid learns nothing from a code there.
int32_t Dump(const CPDF_PageObjectList& list, const char* path) {
  if (path) (void)list.DumpToFile(path);
  return 0;
}

}  // namespace hft_pdfpage

namespace hpg = hft_pdfpage;
using hpg::FormOf;
using hpg::ListOps;
using hpg::PageOf;

// Category 73.
HFT_PDFPage HFT_PDFPage_New(void) { return ToHandle<HFT_PDFPage>(new (std::nothrow) CPDF_Page()); }
void HFT_PDFPage_Destroy(HFT_PDFPage page) { delete PageOf(page); }
void HFT_PDFPage_ContinueParse(HFT_PDFPage page, HFT_PauseHandler pause) {
  ListOps::ContinueParse(*PageOf(page), pause);
}
int32_t HFT_PDFPage_GetParseState(HFT_PDFPage page) { return PageOf(page)->GetParseState(); }
KL_BOOL HFT_PDFPage_IsParsed(HFT_PDFPage page) { return PageOf(page)->IsParsed() ? 1 : 0; }
int32_t HFT_PDFPage_EstimateParseProgress(HFT_PDFPage page) {
  return PageOf(page)->EstimateParseProgress();
}
HFT_Position HFT_PDFPage_GetFirstObjectPosition(HFT_PDFPage page) {
  return PageOf(page)->GetFirstObjectPosition();
}
HFT_Position HFT_PDFPage_GetLastObjectPosition(HFT_PDFPage page) {
  return PageOf(page)->GetLastObjectPosition();
}
HFT_PDFPageObject HFT_PDFPage_GetNextObject(HFT_PDFPage page, HFT_Position* position) {
  return ListOps::Next(*PageOf(page), position);
}
HFT_PDFPageObject HFT_PDFPage_GetPrevObject(HFT_PDFPage page, HFT_Position* position) {
  return ListOps::Prev(*PageOf(page), position);
}
HFT_PDFPageObject HFT_PDFPage_GetObjectAtPosition(HFT_PDFPage page, HFT_Position position) {
  return hpg::PageObjOut(PageOf(page)->GetObjectAt(position));
}
int32_t HFT_PDFPage_CountObjects(HFT_PDFPage page) { return PageOf(page)->CountObjects(); }
int32_t HFT_PDFPage_GetObjectIndex(HFT_PDFPage page, HFT_PDFPageObject object) {
  return PageOf(page)->IndexOf(hpg::PageObj(object));
}
HFT_PDFPageObject HFT_PDFPage_GetObjectByIndex(HFT_PDFPage page, int32_t index) {
  return hpg::PageObjOut(PageOf(page)->ObjectAt(index));
}
void HFT_PDFPage_ReplaceObject(HFT_PDFPage page, HFT_Position position, HFT_PDFPageObject object) {
  PageOf(page)->ReplaceAt(position, hpg::PageObj(object));
}
void HFT_PDFPage_InsertObject(HFT_PDFPage page, HFT_Position position, HFT_PDFPageObject object) {
  ListOps::Insert(*PageOf(page), position, object);
}
void HFT_PDFPage_RemoveObject(HFT_PDFPage page, HFT_Position position) {
  PageOf(page)->EraseAt(position);
}
void HFT_PDFPage_MoveObject(HFT_PDFPage page, HFT_Position position, HFT_Position target) {
  ListOps::Move(*PageOf(page), position, target);
}
int32_t HFT_PDFPage_DumpObjects(HFT_PDFPage page, const char* path) {
  return hpg::Dump(*PageOf(page), path);
}
void HFT_PDFPage_Transform(HFT_PDFPage page, HFT_Matrix matrix) {
  PageOf(page)->TransformAll(hft_pdf::MatrixIn(matrix));
}
KL_BOOL HFT_PDFPage_NeedsAlpha(HFT_PDFPage page) { return PageOf(page)->backdrop_needed_ ? 1 : 0; }
HFT_FloatRect HFT_PDFPage_CalcObjectsBBox(HFT_PDFPage page) {
  return ListOps::ObjectsBBox(*PageOf(page));
}
HFT_PDFDictionary HFT_PDFPage_GetDict(HFT_PDFPage page) {
  return hft_pdf::DictOut(PageOf(page)->form_dict_);
}
HFT_PDFDocument HFT_PDFPage_GetDocument(HFT_PDFPage page) {
  return ToHandle<HFT_PDFDocument>(PageOf(page)->document_);
}
void HFT_PDFPage_AddResource(HFT_PDFPage page, HFT_PDFObject object, HFT_PDFDocument source,
                             const char* category, HFT_PDFObject* stored, HFT_ByteString* name) {
  ListOps::AddResource(*PageOf(page), object, source, category, stored, name);
}
void HFT_PDFPage_GetColorSpaceResourceName(HFT_PDFPage page, HFT_PDFColorSpace space,
                                           HFT_ByteString* name) {
  BytesOut(name) = PageOf(page)->ColorSpaceName(Host<CPDF_ColorSpace>(space));
}
void HFT_PDFPage_GetFontResourceName(HFT_PDFPage page, HFT_PDFFont font, HFT_ByteString* name) {
  BytesOut(name) = PageOf(page)->FontName(Host<CPDF_Font>(font));
}
void HFT_PDFPage_Load(HFT_PDFPage page, HFT_PDFDocument document, HFT_PDFDictionary pageDict,
                      KL_BOOL renderCache) {
  PageOf(page)->Bind(Doc(document), hft_pdf::Dict(pageDict), renderCache != 0);
}
void HFT_PDFPage_StartParse(HFT_PDFPage page, HFT_PDFParseOptions options) {
  PageOf(page)->BeginParse(hpg::Flags(options));
}
void HFT_PDFPage_ParseContent(HFT_PDFPage page, HFT_PDFParseOptions options) {
  PageOf(page)->ParseAll(hpg::Flags(options));
}
HFT_Matrix HFT_PDFPage_GetDisplayMatrix(HFT_PDFPage page, int32_t x, int32_t y, int32_t width,
                                        int32_t height, int32_t rotate) {
  CKL_Matrix matrix;
  PageOf(page)->PageToDeviceMatrix(matrix, x, y, width, height, rotate);
  return MatrixOut(matrix);
}
float HFT_PDFPage_GetWidth(HFT_PDFPage page) { return PageOf(page)->GetPageWidth(); }
float HFT_PDFPage_GetHeight(HFT_PDFPage page) { return PageOf(page)->GetPageHeight(); }
HFT_FloatRect HFT_PDFPage_GetBBox(HFT_PDFPage page) { return RectOut(PageOf(page)->GetPageBox()); }
HFT_Matrix HFT_PDFPage_GetPageMatrix(HFT_PDFPage page) {
  return MatrixOut(PageOf(page)->GetPageMatrix());
}
HFT_PDFObject HFT_PDFPage_GetInheritableAttribute(HFT_PDFPage page, const char* key) {
  return hft_pdf::ObjOut(PageOf(page)->GetInheritedValue(Key(key)));
}
HFT_PDFPageRenderCache HFT_PDFPage_GetRenderCache(HFT_PDFPage page) {
  return ToHandle<HFT_PDFPageRenderCache>(PageOf(page)->GetRenderCache());
}
void HFT_PDFPage_ClearRenderCache(HFT_PDFPage page) { PageOf(page)->DropCachedImages(); }
void HFT_PDFPage_GenerateContent(HFT_PDFPage page) {
  CPDF_ContentWriter writer(PageOf(page));
  writer.WriteContent();
}
void HFT_PDFPage_ExtractTextBytes(HFT_ByteStringArray* lines, HFT_PDFDocument document,
                                  HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags) {
  CKL_ByteStringArray& out = *Host<CKL_ByteStringArray>(*lines);
  out.RemoveAll();
  if (!pageDict) return;
  PDF_ExtractPageTextBytes(out, Doc(document), hft_pdf::Dict(pageDict), lineWidth,
                           static_cast<KL_DWORD>(flags));
}
void HFT_PDFPage_ExtractText(HFT_WideStringArray* lines, HFT_PDFDocument document,
                             HFT_PDFDictionary pageDict, int32_t lineWidth, int32_t flags) {
  CKL_WideStringArray& out = *Host<CKL_WideStringArray>(*lines);
  out.RemoveAll();
  if (!pageDict) return;
  PDF_ExtractPageText(out, Doc(document), hft_pdf::Dict(pageDict), lineWidth,
                      static_cast<KL_DWORD>(flags));
}

// Category 74.
HFT_PDFParseOptions HFT_ParseOptions_New(int32_t textOnly, int32_t markedContent, int32_t keepForms,
                                         int32_t fourth) {
  CPDF_ContentParseFlags* flags = hft_objects::New<CPDF_ContentParseFlags>();
  if (!flags) return nullptr;
  flags->text_only = textOnly;
  flags->keep_marked_content = markedContent;
  flags->forms_as_objects = keepForms;
  flags->decode_inline_images = fourth;
  return ToHandle<HFT_PDFParseOptions>(flags);
}
void HFT_ParseOptions_Destroy(HFT_PDFParseOptions options) {
  hft_objects::Delete(hpg::Flags(options));
}
void HFT_ParseOptions_SetTextOnly(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->text_only = value;
}
void HFT_ParseOptions_SetMarkedContent(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->keep_marked_content = value;
}
void HFT_ParseOptions_SetKeepForms(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->forms_as_objects = value;
}
void HFT_ParseOptions_SetFourth(HFT_PDFParseOptions options, int32_t value) {
  hpg::Flags(options)->decode_inline_images = value;
}

// Category 75.
HFT_PDFFormXObject HFT_FormXObject_New(HFT_PDFDocument document, HFT_PDFDictionary pageResources,
                                       HFT_PDFStream stream) {
  return ToHandle<HFT_PDFFormXObject>(new (std::nothrow) CPDF_FormXObject(
      Doc(document), hft_pdf::Dict(pageResources), hft_pdf::Strm(stream)));
}
void HFT_FormXObject_Destroy(HFT_PDFFormXObject form) { delete FormOf(form); }
void HFT_FormXObject_ContinueParse(HFT_PDFFormXObject form, HFT_PauseHandler pause) {
  ListOps::ContinueParse(*FormOf(form), pause);
}
int32_t HFT_FormXObject_GetParseState(HFT_PDFFormXObject form) {
  return FormOf(form)->GetParseState();
}
KL_BOOL HFT_FormXObject_IsParsed(HFT_PDFFormXObject form) {
  return FormOf(form)->IsParsed() ? 1 : 0;
}
int32_t HFT_FormXObject_EstimateParseProgress(HFT_PDFFormXObject form) {
  return FormOf(form)->EstimateParseProgress();
}
HFT_Position HFT_FormXObject_GetFirstObjectPosition(HFT_PDFFormXObject form) {
  return FormOf(form)->GetFirstObjectPosition();
}
HFT_Position HFT_FormXObject_GetLastObjectPosition(HFT_PDFFormXObject form) {
  return FormOf(form)->GetLastObjectPosition();
}
HFT_PDFPageObject HFT_FormXObject_GetNextObject(HFT_PDFFormXObject form, HFT_Position* position) {
  return ListOps::Next(*FormOf(form), position);
}
HFT_PDFPageObject HFT_FormXObject_GetPrevObject(HFT_PDFFormXObject form, HFT_Position* position) {
  return ListOps::Prev(*FormOf(form), position);
}
HFT_PDFPageObject HFT_FormXObject_GetObjectAtPosition(HFT_PDFFormXObject form,
                                                      HFT_Position position) {
  return hpg::PageObjOut(FormOf(form)->GetObjectAt(position));
}
int32_t HFT_FormXObject_CountObjects(HFT_PDFFormXObject form) {
  return FormOf(form)->CountObjects();
}
int32_t HFT_FormXObject_GetObjectIndex(HFT_PDFFormXObject form, HFT_PDFPageObject object) {
  return FormOf(form)->IndexOf(hpg::PageObj(object));
}
HFT_PDFPageObject HFT_FormXObject_GetObjectByIndex(HFT_PDFFormXObject form, int32_t index) {
  return hpg::PageObjOut(FormOf(form)->ObjectAt(index));
}
void HFT_FormXObject_ReplaceObject(HFT_PDFFormXObject form, HFT_Position position,
                                   HFT_PDFPageObject object) {
  FormOf(form)->ReplaceAt(position, hpg::PageObj(object));
}
void HFT_FormXObject_InsertObject(HFT_PDFFormXObject form, HFT_Position position,
                                  HFT_PDFPageObject object) {
  ListOps::Insert(*FormOf(form), position, object);
}
void HFT_FormXObject_RemoveObject(HFT_PDFFormXObject form, HFT_Position position) {
  FormOf(form)->EraseAt(position);
}
void HFT_FormXObject_MoveObject(HFT_PDFFormXObject form, HFT_Position position,
                                HFT_Position target) {
  ListOps::Move(*FormOf(form), position, target);
}
int32_t HFT_FormXObject_DumpObjects(HFT_PDFFormXObject form, const char* path) {
  return hpg::Dump(*FormOf(form), path);
}
void HFT_FormXObject_Transform(HFT_PDFFormXObject form, HFT_Matrix matrix) {
  FormOf(form)->TransformAll(hft_pdf::MatrixIn(matrix));
}
KL_BOOL HFT_FormXObject_NeedsAlpha(HFT_PDFFormXObject form) {
  return FormOf(form)->backdrop_needed_ ? 1 : 0;
}
HFT_FloatRect HFT_FormXObject_CalcObjectsBBox(HFT_PDFFormXObject form) {
  return ListOps::ObjectsBBox(*FormOf(form));
}
HFT_PDFDictionary HFT_FormXObject_GetDict(HFT_PDFFormXObject form) {
  return hft_pdf::DictOut(FormOf(form)->form_dict_);
}
HFT_PDFDocument HFT_FormXObject_GetDocument(HFT_PDFFormXObject form) {
  return ToHandle<HFT_PDFDocument>(FormOf(form)->document_);
}
void HFT_FormXObject_AddResource(HFT_PDFFormXObject form, HFT_PDFObject object,
                                 HFT_PDFDocument source, const char* category,
                                 HFT_PDFObject* stored, HFT_ByteString* name) {
  ListOps::AddResource(*FormOf(form), object, source, category, stored, name);
}
void HFT_FormXObject_GetColorSpaceResourceName(HFT_PDFFormXObject form, HFT_PDFColorSpace space,
                                               HFT_ByteString* name) {
  BytesOut(name) = FormOf(form)->ColorSpaceName(Host<CPDF_ColorSpace>(space));
}
void HFT_FormXObject_GetFontResourceName(HFT_PDFFormXObject form, HFT_PDFFont font,
                                         HFT_ByteString* name) {
  BytesOut(name) = FormOf(form)->FontName(Host<CPDF_Font>(font));
}
HFT_PDFStream HFT_FormXObject_GetStream(HFT_PDFFormXObject form) {
  return hft_pdf::StrmOut(FormOf(form)->form_stream_);
}
void HFT_FormXObject_StartParse(HFT_PDFFormXObject form, HFT_PDFAllStates states,
                                const HFT_Matrix* matrix, HFT_PDFType3Char type3Char,
                                HFT_PDFParseOptions options) {
  const CKL_Matrix parent = matrix ? hft_pdf::MatrixIn(*matrix) : CKL_Matrix();
  FormOf(form)->BeginParse(Host<CPDF_AllStates>(states), matrix ? &parent : nullptr,
                           Host<CPDF_Type3Char>(type3Char), hpg::Flags(options), 0);
}
void HFT_FormXObject_ParseContent(HFT_PDFFormXObject form, HFT_PDFAllStates states,
                                  const HFT_Matrix* matrix, HFT_PDFType3Char type3Char,
                                  HFT_PDFParseOptions options) {
  const CKL_Matrix parent = matrix ? hft_pdf::MatrixIn(*matrix) : CKL_Matrix();
  FormOf(form)->ParseAll(Host<CPDF_AllStates>(states), matrix ? &parent : nullptr,
                         Host<CPDF_Type3Char>(type3Char), hpg::Flags(options), 0);
}
HFT_PDFFormXObject HFT_FormXObject_Clone(HFT_PDFFormXObject form) {
  return ToHandle<HFT_PDFFormXObject>(FormOf(form)->Clone().release());
}
void HFT_FormXObject_GenerateContent(HFT_PDFFormXObject form) {
  CPDF_ContentWriter writer(FormOf(form));
  writer.WriteContent();
}
