// Categories 34 and 60: PDF documents opened through a parser (which owns
// them; 34/6 closes it) or built in memory (34/0, released with 34/1), and
// FDF documents, which are their own object tables. The table operations
// both share are rows of hft_entries.txt calling
// internal/hft_pdfdocuments.h's ObjectTable.
#include <memory>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_pdfdocuments.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_pdfdocuments.h"
#include "app/hft/internal/hft_records.h"
#include "base/ckl_binarybuf.h"
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"

using hft_objects::BytesOut;
using hft_pdf::Dict;
using hft_pdf::DictOut;
using hft_pdf::Doc;
using hft_pdf::Obj;
using hft_pdf::ObjOut;

namespace hft_pdfdocuments {

// 34/24: the plug-in's page callback; without one the visit ends at once.
class PageVisitorAdapter final : public IPDF_PageVisitor {
 public:
  explicit PageVisitorAdapter(const HFT_PDFPageVisitorRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_PDFPageVisitorRecord::clientData,
                           &HFT_PDFPageVisitorRecord::VisitPage);
  }
  bool VisitPage(CPDF_Dictionary* page) override {
    return record_.VisitPage && record_.VisitPage(record_.clientData, DictOut(page)) != 0;
  }

 private:
  HFT_PDFPageVisitorRecord record_;
};

CFDF_Document* Fdf(HFT_FDFDocument document) { return reinterpret_cast<CFDF_Document*>(document); }
HFT_FDFDocument FdfOut(std::unique_ptr<CFDF_Document> document) {
  return reinterpret_cast<HFT_FDFDocument>(document.release());
}
CPDF_IndirectObjectTable* TableOfFdf(HFT_FDFDocument document) { return Fdf(document); }

// The parser that owns a document it opened; null for a document built in
// memory. Only parsers load documents' objects.
CPDF_Parser* ParserOf(CPDF_Document* document) {
  return static_cast<CPDF_Parser*>(document->GetLoader());
}

// Runs an open on a new parser; the document on success, else null with
// the parser gone.
template <typename Open>
CPDF_Document* OpenWith(const char* password, KL_INT32* result, Open open) {
  CPDF_Parser* parser = hft_objects::New<CPDF_Parser>();
  if (!parser) {
    if (result) *result = CPDF_Parser::kFormatError;
    return nullptr;
  }
  if (password) parser->SetPassword(hft_pdf::Key(password));
  const KL_INT32 code = open(*parser);
  if (result) *result = code;
  if (code == CPDF_Parser::kSuccess && parser->GetDocument()) return parser->GetDocument();
  hft_objects::Delete(parser);
  return nullptr;
}

KL_POSITION PositionIn(HFT_Position position) { return reinterpret_cast<KL_POSITION>(position); }
HFT_Position PositionOut(KL_POSITION position) { return reinterpret_cast<HFT_Position>(position); }

// 34/50 and 60/17: -1 (start) when the table holds objects, else 0.
HFT_Position StartOf(const CPDF_IndirectObjectTable* table) {
  return table->GetStartPosition() ? reinterpret_cast<HFT_Position>(static_cast<intptr_t>(-1))
                                   : nullptr;
}

void NextOf(const CPDF_IndirectObjectTable* table, HFT_Position* position, uint32_t* objNum,
            HFT_PDFObject* object) {
  if (!position || !*position) return;
  KL_POSITION at = reinterpret_cast<intptr_t>(*position) == -1 ? table->GetStartPosition()
                                                               : PositionIn(*position);
  if (!at) {
    *position = nullptr;
    return;
  }
  KL_UINT32 number = 0;
  CPDF_Object* held = nullptr;
  table->GetNextAssoc(at, number, held);
  *position = PositionOut(at);
  if (objNum) *objNum = number;
  if (object) *object = ObjOut(held);
}

CKL_MapPtrToPtr& NumberMap(HFT_PtrMap map) { return *reinterpret_cast<CKL_MapPtrToPtr*>(map); }

}  // namespace hft_pdfdocuments

namespace hpd = hft_pdfdocuments;

// Category 34.
HFT_PDFDocument HFT_PDFDocument_New(void) {
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return nullptr;
  return reinterpret_cast<HFT_PDFDocument>(document.release());
}
void HFT_PDFDocument_Destroy(HFT_PDFDocument document) { delete Doc(document); }
HFT_PDFDocument HFT_PDFDocument_OpenFile(const char16_t* path, const char* password) {
  return reinterpret_cast<HFT_PDFDocument>(hpd::OpenWith(
      password, nullptr,
      [path](CPDF_Parser& parser) { return parser.OpenFileW(CKL_WideStringView(path), false); }));
}
HFT_PDFDocument HFT_PDFDocument_OpenMemory(const void* data, uint32_t size, const char* password) {
  return reinterpret_cast<HFT_PDFDocument>(
      hpd::OpenWith(password, nullptr, [data, size](CPDF_Parser& parser) {
        return parser.OpenMemory(static_cast<const KL_BYTE*>(data), size, false);
      }));
}
int32_t HFT_PDFDocument_OpenReader(HFT_FileRead reader, const char* password, int32_t,
                                   HFT_PDFDocument* out) {
  if (!reader) return 6;
  KL_INT32 code = 0;
  CPDF_Document* document = hpd::OpenWith(password, &code, [reader](CPDF_Parser& parser) {
    return parser.Open(reinterpret_cast<IKL_FileRead*>(reader), false, false);
  });
  if (document) {
    if (out) *out = reinterpret_cast<HFT_PDFDocument>(document);
    return 0;
  }
  switch (code) {
    case CPDF_Parser::kFileError:
      return 5;
    case CPDF_Parser::kFormatError:
    case CPDF_Parser::kHandlerError:
      return 4;
    case CPDF_Parser::kPasswordError:
      return 3;
    default:
      return 2;
  }
}
int32_t HFT_PDFDocument_OpenStream(void* stream) { return stream ? 7 : 6; }
int32_t HFT_PDFDocument_Close(HFT_PDFDocument document) {
  if (!document) return 6;
  CPDF_Parser* parser = hpd::ParserOf(Doc(document));
  if (!parser) return 6;
  parser->Close(false);
  hft_objects::Delete(parser);
  return 0;
}
HFT_PDFDictionary HFT_PDFDocument_GetRoot(HFT_PDFDocument document) {
  return DictOut(Doc(document)->GetRoot());
}
HFT_PDFDictionary HFT_PDFDocument_GetInfo(HFT_PDFDocument document) {
  return DictOut(Doc(document)->GetInfo());
}
void HFT_PDFDocument_GetID(HFT_PDFDocument document, HFT_ByteString* id1, HFT_ByteString* id2) {
  if (id1) BytesOut(id1) = Doc(document)->GetID1();
  if (id2) BytesOut(id2) = Doc(document)->GetID2();
}
int32_t HFT_PDFDocument_GetPageCount(HFT_PDFDocument document) {
  return Doc(document)->PageCount();
}
HFT_PDFDictionary HFT_PDFDocument_GetPage(HFT_PDFDocument document, int32_t index) {
  return DictOut(Doc(document)->PageDictAt(index));
}
int32_t HFT_PDFDocument_GetPageIndex(HFT_PDFDocument document, uint32_t objNum) {
  return Doc(document)->IndexOfPage(objNum);
}
uint32_t HFT_PDFDocument_GetUserPermissions(HFT_PDFDocument document) {
  return Doc(document)->PermissionBits();
}
KL_BOOL HFT_PDFDocument_IsOwner(HFT_PDFDocument document) {
  return Doc(document)->HasOwnerAccess() ? 1 : 0;
}
KL_BOOL HFT_PDFDocument_IsFormXObject(HFT_PDFDocument document, uint32_t objNum, KL_BOOL* isForm) {
  bool form = false;
  const bool known = Doc(document)->IsFormXObject(objNum, form);
  if (isForm) *isForm = form ? 1 : 0;
  return known ? 1 : 0;
}
HFT_PDFFont HFT_PDFDocument_LoadFont(HFT_PDFDocument document, HFT_PDFDictionary fontDict) {
  return reinterpret_cast<HFT_PDFFont>(Doc(document)->GetFontForDict(Dict(fontDict)));
}
HFT_PDFColorSpace HFT_PDFDocument_LoadColorSpace(HFT_PDFDocument document, HFT_PDFObject object) {
  return reinterpret_cast<HFT_PDFColorSpace>(Doc(document)->GetColorSpace(Obj(object), nullptr));
}
HFT_PDFPattern HFT_PDFDocument_LoadPattern(HFT_PDFDocument document, HFT_PDFObject object,
                                           KL_BOOL shading) {
  return reinterpret_cast<HFT_PDFPattern>(Doc(document)->GetPattern(Obj(object), shading != 0));
}
HFT_PDFImage HFT_PDFDocument_LoadImage(HFT_PDFDocument document, HFT_PDFStream stream) {
  return reinterpret_cast<HFT_PDFImage>(Doc(document)->GetImage(hft_pdf::Strm(stream)));
}
HFT_PDFStreamAccessor HFT_PDFDocument_LoadFontFile(HFT_PDFDocument document, HFT_PDFStream stream) {
  return reinterpret_cast<HFT_PDFStreamAccessor>(
      Doc(document)->GetFontFileStreamAcc(hft_pdf::Strm(stream)));
}
uint32_t HFT_PDFDocument_GetInfoObjNum(HFT_PDFDocument document) {
  const CPDF_Dictionary* info = Doc(document)->GetInfo();
  return info ? info->GetObjNum() : 0;
}
uint32_t HFT_PDFDocument_GetRootObjNum(HFT_PDFDocument document) {
  const CPDF_Dictionary* root = Doc(document)->GetRoot();
  return root ? root->GetObjNum() : 0;
}
void HFT_PDFDocument_EnumPages(HFT_PDFDocument document, HFT_PDFPageVisitor visitor) {
  if (visitor) Doc(document)->VisitPages(reinterpret_cast<hpd::PageVisitorAdapter*>(visitor));
}
HFT_PDFPageVisitor HFT_PDFDocument_NewPageVisitor(const HFT_PDFPageVisitorRecord* record) {
  return reinterpret_cast<HFT_PDFPageVisitor>(hft_objects::New<hpd::PageVisitorAdapter>(record));
}
void HFT_PDFDocument_DestroyPageVisitor(HFT_PDFPageVisitor visitor) {
  hft_objects::Delete(reinterpret_cast<hpd::PageVisitorAdapter*>(visitor));
}
HFT_PDFDictionary HFT_PDFDocument_SetRootObjNum(HFT_PDFDocument document, uint32_t objNum) {
  Doc(document)->SetRootObject(objNum);
  return DictOut(Doc(document)->GetRoot());
}
HFT_PDFDictionary HFT_PDFDocument_SetInfoObjNum(HFT_PDFDocument document, uint32_t objNum) {
  Doc(document)->SetInfoObject(objNum);
  return DictOut(Doc(document)->GetInfo());
}
void HFT_PDFDocument_SetID(HFT_PDFDocument document, const void* id1, uint32_t size1,
                           const void* id2, uint32_t size2) {
  Doc(document)->SetID(
      CKL_ByteString(static_cast<const char*>(id1), id1 ? static_cast<int>(size1) : 0),
      CKL_ByteString(static_cast<const char*>(id2), id2 ? static_cast<int>(size2) : 0));
}
HFT_PDFFont HFT_PDFDocument_AddStandardFont(HFT_PDFDocument document, const char* fontName,
                                            const uint16_t* encoding) {
  return reinterpret_cast<HFT_PDFFont>(
      Doc(document)->AddBuiltinType1Font(CKL_ByteString(hft_pdf::Key(fontName)), encoding));
}
void HFT_PDFDocument_BuildResourceList(HFT_PDFDocument document, const char* category,
                                       HFT_PtrArray list) {
  CKL_ArrayTemplate<CPDF_Object*> found;
  Doc(document)->CollectResourcesByCategory(hft_pdf::Key(category), found);
  for (KL_INT32 i = 0; i < found.GetSize(); ++i) HFT_PtrArray_Add(list, found[i]);
}
HFT_PDFDictionary HFT_PDFDocument_CreateNewPage(HFT_PDFDocument document, int32_t index) {
  CPDF_Document* doc = Doc(document);
  // The core keeps the new dictionary even where the page tree refuses it;
  // the plug-in would take it for a page and a save would write it loose.
  if (index < 0 || index > doc->PageCount()) return nullptr;
  CPDF_Dictionary* page = doc->InsertNewPage(index);
  if (page && doc->PageDictAt(index) != page) {
    hpd::TableFor(document)->DeleteObject(page->GetObjNum());
    return nullptr;
  }
  return DictOut(page);
}
void HFT_PDFDocument_DeletePage(HFT_PDFDocument document, int32_t index) {
  Doc(document)->RemovePage(index);
}
void HFT_PDFDocument_ConvertIndirectObjects(HFT_PDFDocument document, HFT_PDFObject object,
                                            KL_BOOL dictionaries, KL_BOOL streams) {
  Doc(document)->MakeChildrenIndirect(Obj(object), streams != 0, dictionaries != 0);
}
HFT_PDFStream HFT_PDFDocument_GetPageContentForEdit(HFT_PDFDocument document,
                                                    HFT_PDFDictionary page) {
  return hft_pdf::StrmOut(Doc(document)->GetPageContentForEdit(Dict(page)));
}
// What this entry was to deliver was never settled: it answers 0 and
// changes nothing.
int32_t HFT_PDFDocument_GatherPageContent(HFT_PDFDocument, int32_t, void*, void*) { return 0; }
int32_t HFT_PDFDocument_ReloadPages(HFT_PDFDocument document) {
  Doc(document)->RebuildPageList();
  return Doc(document)->PageCount();
}
void HFT_PDFDocument_LoadDoc(HFT_PDFDocument document) { Doc(document)->ReadCatalog(); }
KL_BOOL HFT_PDFDocument_SaveAs(HFT_PDFDocument document, const char* path, int32_t flags,
                               KL_BOOL compress) {
  if (!path) return 0;
  // A progressive run could not be continued once the entry returns.
  const KL_DWORD run_flags = static_cast<KL_DWORD>(flags) & ~PDF_WRITE_PROGRESSIVE;
  // The file is written beside the path and renamed over it once whole, so
  // that saving over the file the document is read from keeps its bytes
  // readable during the save, and a failed save leaves the old file.
  CPDF_FileWriter writer(Doc(document));
  writer.SetCompress(compress != 0);
  return writer.BeginFileA(CKL_ByteStringView(path), run_flags) ? 1 : 0;
}
HFT_PDFParser HFT_PDFDocument_GetParser(HFT_PDFDocument document) {
  return reinterpret_cast<HFT_PDFParser>(hpd::ParserOf(Doc(document)));
}

// Category 60.
HFT_FDFDocument HFT_FDFDocument_New(void) { return hpd::FdfOut(CFDF_Document::CreateNew()); }
HFT_FDFDocument HFT_FDFDocument_OpenFile(const char* path) {
  return hpd::FdfOut(CFDF_Document::ParseFile(hft_pdf::Key(path)));
}
HFT_FDFDocument HFT_FDFDocument_OpenMemory(const void* data, uint32_t size) {
  if (!data) return nullptr;
  return hpd::FdfOut(CFDF_Document::ParseMemory(static_cast<const KL_BYTE*>(data), size));
}
void HFT_FDFDocument_Destroy(HFT_FDFDocument document) { delete hpd::Fdf(document); }
KL_BOOL HFT_FDFDocument_SaveFile(HFT_FDFDocument document, const char* path) {
  return hpd::Fdf(document)->SaveFile(hft_pdf::Key(path)) ? 1 : 0;
}
HFT_PDFDictionary HFT_FDFDocument_GetRoot(HFT_FDFDocument document) {
  return DictOut(hpd::Fdf(document)->GetRoot());
}
void HFT_FDFDocument_GetTargetPath(HFT_FDFDocument document, HFT_WideString* out) {
  hft_objects::WideOut(out) = hpd::Fdf(document)->GetTargetPath();
}
KL_BOOL HFT_FDFDocument_WriteToString(HFT_FDFDocument document, HFT_ByteString out) {
  CKL_ByteTextBuf text;
  const bool written = hpd::Fdf(document)->WriteTo(text);
  CKL_ByteString& result = hft_objects::Bytes(out);
  if (written)
    result = CKL_ByteString(reinterpret_cast<const char*>(text.GetBuffer()), text.GetSize());
  else
    result = CKL_ByteString();
  return written ? 1 : 0;
}
