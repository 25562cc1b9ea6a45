// The entries pages (category 73) and form XObjects (category 75) share at
// the same index of both: one routine over the object list a page or a
// form is, so that both behave alike wherever their lists do. A row of
// hft_entries.txt that ends in "= hft_pdfpage::ObjectList<Handle>::Op" is
// that routine; scripts/gen-hft-tables.py writes its definition into the
// builders. Both ways of parsing a form XObject from a plug-in's states,
// matrix and Type 3 record are "= hft_pdfpage::ParseForm<&CPDF_FormXObject::
// Member>".
#ifndef APP_HFT_INTERNAL_HFT_PDFPAGE_H_
#define APP_HFT_INTERNAL_HFT_PDFPAGE_H_

#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"

namespace hft_pdfpage {

using hft_lookups::FormOf;
using hft_lookups::PageObj;
using hft_lookups::PageObjOut;
using hft_lookups::PageOf;

inline CPDF_PageObjectList& ListOf(HFT_PDFPage page) { return *PageOf(page); }
inline CPDF_PageObjectList& ListOf(HFT_PDFFormXObject form) { return *FormOf(form); }

template <typename Handle>
struct ObjectList {
  static void ContinueParse(Handle owner, HFT_PauseHandler pause) {
    CPDF_PageObjectList& list = ListOf(owner);
    if (list.GetParseState() != CPDF_PageObjectList::kParsing) return;
    list.ResumeParse(hft_objects::Host<IKL_PauseCheck>(pause));
  }
  static int32_t GetParseState(Handle owner) { return ListOf(owner).GetParseState(); }
  static KL_BOOL IsParsed(Handle owner) { return ListOf(owner).IsParsed() ? 1 : 0; }
  static int32_t EstimateParseProgress(Handle owner) {
    return ListOf(owner).EstimateParseProgress();
  }
  static HFT_Position GetFirstObjectPosition(Handle owner) {
    return ListOf(owner).GetFirstObjectPosition();
  }
  static HFT_Position GetLastObjectPosition(Handle owner) {
    return ListOf(owner).GetLastObjectPosition();
  }
  static HFT_PDFPageObject GetNextObject(Handle owner, HFT_Position* position) {
    KL_POSITION pos = *position;
    CPDF_PageObject* object = ListOf(owner).GetNextObject(pos);
    *position = pos;
    return PageObjOut(object);
  }
  static HFT_PDFPageObject GetPrevObject(Handle owner, HFT_Position* position) {
    KL_POSITION pos = *position;
    CPDF_PageObject* object = static_cast<CPDF_PageObject*>(ListOf(owner).objects_.GetPrev(pos));
    *position = pos;
    return PageObjOut(object);
  }
  static HFT_PDFPageObject GetObjectAtPosition(Handle owner, HFT_Position position) {
    return PageObjOut(ListOf(owner).GetObjectAt(position));
  }
  static int32_t CountObjects(Handle owner) { return ListOf(owner).CountObjects(); }
  static int32_t GetObjectIndex(Handle owner, HFT_PDFPageObject object) {
    return ListOf(owner).IndexOf(PageObj(object));
  }
  static HFT_PDFPageObject GetObjectByIndex(Handle owner, int32_t index) {
    return PageObjOut(ListOf(owner).ObjectAt(index));
  }
  static void ReplaceObject(Handle owner, HFT_Position position, HFT_PDFPageObject object) {
    ListOf(owner).ReplaceAt(position, PageObj(object));
  }
  // After position, or first when position is null.
  static void InsertObject(Handle owner, HFT_Position position, HFT_PDFPageObject object) {
    CPDF_PageObjectList& list = ListOf(owner);
    KL_POSITION before = list.GetFirstObjectPosition();
    if (position) {
      before = position;
      list.objects_.GetNext(before);
    }
    list.InsertBefore(before, PageObj(object));
  }
  static void RemoveObject(Handle owner, HFT_Position position) { ListOf(owner).EraseAt(position); }
  // Behind target, or first when target is null.
  static void MoveObject(Handle owner, HFT_Position position, HFT_Position target) {
    if (!position || position == target) return;
    CPDF_PageObjectList& list = ListOf(owner);
    KL_POSITION before = list.GetFirstObjectPosition();
    if (target) {
      before = target;
      list.objects_.GetNext(before);
    }
    if (before == position) return;
    list.MoveBefore(position, before);
  }
  // 0 also when the file cannot be made: the caller of a debugging aid
  // learns nothing from a code there.
  static int32_t DumpObjects(Handle owner, const char* path) {
    if (path) (void)ListOf(owner).DumpToFile(path);
    return 0;
  }
  static void Transform(Handle owner, HFT_Matrix matrix) {
    ListOf(owner).TransformAll(hft_pdf::MatrixIn(matrix));
  }
  static KL_BOOL NeedsAlpha(Handle owner) { return ListOf(owner).backdrop_needed_ ? 1 : 0; }
  static HFT_FloatRect CalcObjectsBBox(Handle owner) {
    return hft_pdf::RectOut(ListOf(owner).CalcBoundingBox());
  }
  static HFT_PDFDictionary GetDict(Handle owner) {
    return hft_pdf::DictOut(ListOf(owner).form_dict_);
  }
  static HFT_PDFDocument GetDocument(Handle owner) {
    return hft_objects::ToHandle<HFT_PDFDocument>(ListOf(owner).document_);
  }
  static void AddResource(Handle owner, HFT_PDFObject object, HFT_PDFDocument source,
                          const char* category, HFT_PDFObject* stored, HFT_ByteString* name) {
    CPDF_Object* held = nullptr;
    CKL_ByteString key = ListOf(owner).RealizeResource(hft_pdf::Obj(object), hft_pdf::Doc(source),
                                                       hft_pdf::Key(category), &held);
    if (stored) *stored = hft_pdf::ObjOut(held);
    if (name) hft_objects::BytesOut(name) = key;
  }
  static void GetColorSpaceResourceName(Handle owner, HFT_PDFColorSpace space,
                                        HFT_ByteString* name) {
    hft_objects::BytesOut(name) =
        ListOf(owner).ColorSpaceName(hft_objects::Host<CPDF_ColorSpace>(space));
  }
  static void GetFontResourceName(Handle owner, HFT_PDFFont font, HFT_ByteString* name) {
    hft_objects::BytesOut(name) = ListOf(owner).FontName(hft_objects::Host<CPDF_Font>(font));
  }
};

// Parses the form from the top level with the plug-in's states, parent
// matrix and Type 3 record, each of which may be null.
template <auto Parse>
void ParseForm(HFT_PDFFormXObject form, HFT_PDFAllStates states, const HFT_Matrix* matrix,
               HFT_PDFType3Char type3Char, HFT_PDFParseOptions options) {
  const CKL_Matrix parent = matrix ? hft_pdf::MatrixIn(*matrix) : CKL_Matrix();
  (FormOf(form)->*Parse)(hft_objects::Host<CPDF_AllStates>(states), matrix ? &parent : nullptr,
                         hft_objects::Host<CPDF_Type3Char>(type3Char),
                         hft_objects::Host<CPDF_ContentParseFlags>(options), 0);
}

}  // namespace hft_pdfpage

#endif  // APP_HFT_INTERNAL_HFT_PDFPAGE_H_
