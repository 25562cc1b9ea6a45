// The object table entries PDF documents (category 34) and FDF documents
// (category 60) share, each at its category's own index. A row of
// hft_entries.txt that ends in "= hft_pdfdocuments::ObjectTable<Handle>::Op"
// is that operation on the document's table; scripts/gen-hft-tables.py
// writes its definition into the builders. The system font entries of
// either text width are "= hft_pdfdocuments::AddLogFont<LogFont,
// &CPDF_Document::Member>".
#ifndef APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_
#define APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_

#include <cstring>

#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_records.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/graphics/kl_logfont.h"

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

// The plug-in's font record as the system's description of a font; the
// face name is cut at its last place.
template <typename Record, typename LogFont>
LogFont LogFontIn(const Record* record) {
  const Record copy = hft_records::CopyRecord(record);
  LogFont font;
  font.weight = copy.weight;
  font.italic = copy.italic;
  font.charset = copy.charset;
  font.pitch_family = copy.pitchFamily;
  static_assert(sizeof(font.face_name) == sizeof(copy.faceName));
  std::memcpy(font.face_name, copy.faceName, sizeof(font.face_name));
  font.face_name[LogFont::kMaxFaceName] = 0;
  return font;
}

// The system font the record describes, added to the document by Add.
template <typename LogFont, auto Add, typename Record>
HFT_PDFFont AddLogFont(HFT_PDFDocument document, const Record* logFont, KL_BOOL vertical,
                       KL_BOOL fontName) {
  const LogFont font = LogFontIn<Record, LogFont>(logFont);
  return reinterpret_cast<HFT_PDFFont>(
      (hft_pdf::Doc(document)->*Add)(font, vertical != 0, fontName != 0));
}

}  // namespace hft_pdfdocuments

#endif  // APP_HFT_INTERNAL_HFT_PDFDOCUMENTS_H_
