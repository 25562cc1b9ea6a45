// The object table entries PDF documents (category 34) and FDF documents
// (category 60) share, each at its category's own index. A row of
// hft_entries.txt that ends in "= hft_pdfdocuments::ObjectTable<Handle>::Op"
// is that operation on the document's table; scripts/gen-hft-tables.py
// writes its definition into the builders.
#ifndef APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_
#define APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_

#include "app/hft/internal/hft_pdf.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_indirectobjecttable.h"

namespace hft_pdfdocuments {

CPDF_IndirectObjectTable* TableOfFdf(HFT_FDFDocument document);
// -1 (start) when the table holds objects, else 0.
HFT_Position StartOf(const CPDF_IndirectObjectTable* table);
// The object at *position and the position after it (0 after the last).
void NextOf(const CPDF_IndirectObjectTable* table, HFT_Position* position, uint32_t* objNum,
            HFT_PDFObject* object);
CKL_MapPtrToPtr& NumberMap(HFT_PtrMap map);

inline CPDF_IndirectObjectTable* TableFor(HFT_PDFDocument document) {
  return hft_pdf::TableOf(document);
}
inline CPDF_IndirectObjectTable* TableFor(HFT_FDFDocument document) { return TableOfFdf(document); }

template <typename Document>
struct ObjectTable {
  static HFT_PDFObject GetIndirectObject(Document document, uint32_t objNum) {
    return hft_pdf::ObjOut(TableFor(document)->GetObject(objNum));
  }
  static int32_t GetIndirectType(Document document, uint32_t objNum) {
    return TableFor(document)->GetObjectType(objNum);
  }
  static uint32_t AddIndirectObject(Document document, HFT_PDFObject object) {
    return TableFor(document)->AddObject(hft_pdf::Obj(object));
  }
  static void ReleaseIndirectObject(Document document, uint32_t objNum) {
    TableFor(document)->FreeObject(objNum);
  }
  static void DeleteIndirectObject(Document document, uint32_t objNum) {
    TableFor(document)->DeleteObject(objNum);
  }
  static HFT_PDFObject ImportIndirectObject(Document document, const void* buffer, uint32_t size) {
    if (!buffer) return nullptr;
    return hft_pdf::ObjOut(
        TableFor(document)->ParseObjectFromBuffer(static_cast<const KL_BYTE*>(buffer), size));
  }
  static HFT_PDFObject ImportExternalObject(Document document, HFT_PDFObject object,
                                            HFT_PtrMap numberMap) {
    return hft_pdf::ObjOut(
        TableFor(document)->CopyFromOtherDocument(hft_pdf::Obj(object), NumberMap(numberMap)));
  }
  static void InsertIndirectObject(Document document, uint32_t objNum, HFT_PDFObject object) {
    (void)TableFor(document)->PutObjectAt(objNum, hft_pdf::Obj(object));
  }
  static uint32_t GetLastObjNum(Document document) { return TableFor(document)->GetLastObjNum(); }
  static void ReloadFileStreams(Document document) { TableFor(document)->RefreshFileStreams(); }
  static HFT_Position GetStartPosition(Document document) { return StartOf(TableFor(document)); }
  static void GetNextAssoc(Document document, HFT_Position* position, uint32_t* objNum,
                           HFT_PDFObject* object) {
    NextOf(TableFor(document), position, objNum, object);
  }
  static KL_BOOL IsModified(Document document) { return TableFor(document)->AnyModified() ? 1 : 0; }
  static void ClearModified(Document document) { TableFor(document)->ResetModified(); }
};

}  // namespace hft_pdfdocuments

#endif  // APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_
