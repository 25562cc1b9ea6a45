// Category 91: the file parser. A handle is the core's parser, made by
// 91/0 or a document's own (34/55). Offsets are the parser's, counted from
// the "%PDF" header. A document given to the open entries is not filled:
// the parser always builds its own, which 91/13 returns.
#include <new>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_pdfparser.h"
#include "app/hft/internal/hft_pdf.h"
#include "base/ckl_binarybuf.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_parser.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::Doc;
using hft_pdf::ObjOut;

namespace hft_pdfparser {

CPDF_Parser& ParserOf(HFT_PDFParser parser) { return *Host<CPDF_Parser>(parser); }

// The plug-in's context as the object parser's record.
struct Context {
  explicit Context(const HFT_PDFParseContext* context) {
    if (!context) return;
    options.flags = context->flags;
    options.dict_start = context->dictStart;
    options.dict_end = context->dictEnd;
    options.data_start = context->dataStart;
    options.data_end = context->dataEnd;
  }
  CPDF_ParseOptions* Get(const HFT_PDFParseContext* context) {
    return context ? &options : nullptr;
  }
  CPDF_ParseOptions options;
};

// An object number from the plug-in; negative ones name no object.
KL_UINT32 Number(int32_t objNum) { return objNum < 0 ? 0 : static_cast<KL_UINT32>(objNum); }

}  // namespace hft_pdfparser

namespace hpar = hft_pdfparser;
using hpar::ParserOf;

HFT_PDFParser HFT_Parser_New(void) {
  return ToHandle<HFT_PDFParser>(new (std::nothrow) CPDF_Parser());
}
void HFT_Parser_Destroy(HFT_PDFParser parser) { delete Host<CPDF_Parser>(parser); }
int32_t HFT_Parser_OpenFile(HFT_PDFParser parser, const char* path, HFT_PDFDocument) {
  if (!path) return CPDF_Parser::kFileError;
  return ParserOf(parser).OpenFile(hft_pdf::Key(path), false);
}
int32_t HFT_Parser_OpenFileW(HFT_PDFParser parser, const char16_t* path, HFT_PDFDocument) {
  if (!path) return CPDF_Parser::kFileError;
  return ParserOf(parser).OpenFileW(CKL_WideStringView(std::u16string_view(path)), false);
}
int32_t HFT_Parser_OpenMemory(HFT_PDFParser parser, const void* data, int32_t size,
                              HFT_PDFDocument) {
  if (!data || size <= 0) return CPDF_Parser::kFormatError;
  return ParserOf(parser).OpenMemory(static_cast<const KL_BYTE*>(data),
                                     static_cast<KL_UINT32>(size), false);
}
int32_t HFT_Parser_Open(HFT_PDFParser parser, HFT_FileRead reader, HFT_PDFDocument,
                        KL_BOOL takeOver) {
  if (!reader) return CPDF_Parser::kFileError;
  return ParserOf(parser).Open(Host<IKL_FileRead>(reader), false, takeOver != 0);
}
void HFT_Parser_Close(HFT_PDFParser parser, KL_BOOL keepDocument) {
  ParserOf(parser).Close(keepDocument != 0);
}
uint32_t HFT_Parser_GetPermissions(HFT_PDFParser parser) {
  return ParserOf(parser).PermissionBits();
}
KL_BOOL HFT_Parser_IsOwner(HFT_PDFParser parser) {
  return ParserOf(parser).HasOwnerAccess() ? 1 : 0;
}
void HFT_Parser_SetPassword(HFT_PDFParser parser, const char* password) {
  ParserOf(parser).SetPassword(hft_pdf::Key(password));
}
void HFT_Parser_GetPassword(HFT_PDFParser parser, HFT_ByteString* password) {
  hft_objects::BytesOut(password) = ParserOf(parser).Password();
}
HFT_PDFDictionary HFT_Parser_GetTrailer(HFT_PDFParser parser) {
  return hft_pdf::DictOut(ParserOf(parser).GetTrailer());
}
int32_t HFT_Parser_GetLastXrefOffset(HFT_PDFParser parser) {
  const CPDF_Parser& p = ParserOf(parser);
  if (const CPDF_Object* linearization = p.GetLinearizationDict()) {
    if (const CPDF_Dictionary* dict = linearization->GetDict()) return dict->GetInteger("T");
  }
  return p.GetStartxref();
}
HFT_PDFDocument HFT_Parser_GetDocument(HFT_PDFParser parser) {
  return ToHandle<HFT_PDFDocument>(ParserOf(parser).GetDocument());
}
int32_t HFT_Parser_CountTrailers(HFT_PDFParser parser) {
  return ParserOf(parser).GetEarlierTrailerCount();
}
HFT_PDFDictionary HFT_Parser_GetTrailerAt(HFT_PDFParser parser, int32_t index) {
  const CPDF_Parser& p = ParserOf(parser);
  if (index < 0 || index >= p.GetEarlierTrailerCount()) return nullptr;
  return hft_pdf::DictOut(p.GetEarlierTrailer(index));
}
int32_t HFT_Parser_GetRootObjNum(HFT_PDFParser parser) {
  return static_cast<int32_t>(ParserOf(parser).RootObjectNumber());
}
int32_t HFT_Parser_GetInfoObjNum(HFT_PDFParser parser) {
  return static_cast<int32_t>(ParserOf(parser).InfoObjectNumber());
}
HFT_PDFArray HFT_Parser_GetIDArray(HFT_PDFParser parser) {
  return hft_pdf::ArrOut(ParserOf(parser).GetFileID());
}
HFT_PDFDictionary HFT_Parser_GetEncryptDict(HFT_PDFParser parser) {
  return hft_pdf::DictOut(ParserOf(parser).GetEncryptDict());
}
HFT_PDFObject HFT_Parser_ParseIndirectObject(HFT_PDFParser parser, HFT_PDFDocument document,
                                             int32_t objNum, const HFT_PDFParseContext* context) {
  hpar::Context options(context);
  // Into a document, the object is the one its table keeps (borrowed);
  // without one it is a new object the plug-in releases with 61/7.
  if (CPDF_IndirectObjectTable* table = hft_pdf::TableOf(document))
    return ObjOut(table->GetObject(hpar::Number(objNum), options.Get(context)));
  return ObjOut(ParserOf(parser).LoadObject(nullptr, hpar::Number(objNum), options.Get(context)));
}
int32_t HFT_Parser_GetLastObjNum(HFT_PDFParser parser) {
  return static_cast<int32_t>(ParserOf(parser).MaxObjectNumber());
}
KL_BOOL HFT_Parser_IsFormStream(HFT_PDFParser parser, int32_t objNum, KL_BOOL* isForm) {
  bool form = false;
  const bool answered = ParserOf(parser).IsFormXObject(hpar::Number(objNum), form);
  if (isForm) *isForm = form ? 1 : 0;
  return answered ? 1 : 0;
}
int32_t HFT_Parser_RefreshStreamOffset(HFT_PDFParser parser, HFT_PDFStream stream) {
  CPDF_Parser& p = ParserOf(parser);
  CPDF_Stream* target = hft_pdf::Strm(stream);
  if (!target || p.GetEntryType(target->GetObjNum()) != CPDF_Parser::kInFile) return 0;
  p.RefreshStreamOffset(target);
  return 1;
}
void HFT_Parser_FreeEntry(HFT_PDFParser parser, int32_t objNum) {
  CPDF_Parser& p = ParserOf(parser);
  if (objNum < 0 || objNum >= p.GetXrefSize()) return;
  p.FreeXrefEntry(static_cast<KL_UINT32>(objNum));
}
void HFT_Parser_GetRevisionEnds(HFT_PDFParser parser, HFT_DWordArray* offsets) {
  CKL_ArrayTemplate<KL_FILESIZE> ends;
  ParserOf(parser).GetRevisionEnds(ends);
  for (KL_INT32 i = 0; i < ends.GetSize(); ++i)
    (void)HFT_DWordArray_Add(*offsets, static_cast<uint32_t>(ends[i]));
}
int32_t HFT_Parser_GetObjectOffset(HFT_PDFParser parser, int32_t objNum) {
  return ParserOf(parser).GetObjectFileOffset(hpar::Number(objNum));
}
int32_t HFT_Parser_GetObjectSize(HFT_PDFParser parser, int32_t objNum) {
  return static_cast<int32_t>(ParserOf(parser).ObjectByteLength(hpar::Number(objNum)));
}
int32_t HFT_Parser_GetObjectGeneration(HFT_PDFParser parser, int32_t objNum) {
  // A negative number is no entry (object 0, the free list's head, is one).
  return objNum < 0 ? 0 : ParserOf(parser).GetGeneration(hpar::Number(objNum));
}
void HFT_Parser_GetIndirectBinary(HFT_PDFParser parser, int32_t objNum, HFT_BinaryBuf buffer) {
  KL_UINT32 size = 0;
  KL_BYTE* bytes = ParserOf(parser).GetObjectBytes(hpar::Number(objNum), size);
  if (bytes && size > 0) (void)Host<CKL_BinaryBuf>(buffer)->AppendBlock(bytes, size);
  KL_Free(bytes);
}
KL_BOOL HFT_Parser_GetStreamInfo(HFT_PDFParser parser, int32_t objNum, int32_t* dictStart,
                                 int32_t* dictEnd, int32_t* dataStart, int32_t* dataEnd) {
  KL_FILESIZE positions[4] = {0, 0, 0, 0};
  if (!ParserOf(parser).GetStreamPositions(hpar::Number(objNum), positions[0], positions[1],
                                           positions[2], positions[3]))
    return 0;
  int32_t* outs[4] = {dictStart, dictEnd, dataStart, dataEnd};
  for (int i = 0; i < 4; ++i) {
    if (outs[i]) *outs[i] = positions[i];
  }
  return 1;
}
int32_t HFT_Parser_ParseObjectsInRange(HFT_PDFParser parser, HFT_PDFDocument document,
                                       HFT_DWordArray* objNums, int32_t offset, int32_t length,
                                       const HFT_PDFParseContext* context) {
  CPDF_Parser& p = ParserOf(parser);
  CKL_ArrayTemplate<KL_UINT32> numbers;
  CKL_ArrayTemplate<KL_FILESIZE> positions;
  if (offset < 0 || length < 0 || !p.ScanObjectHeaders(numbers, positions, offset, length))
    return 0;
  CPDF_IndirectObjectTable* table = hft_pdf::TableOf(document);
  hpar::Context options(context);
  for (KL_INT32 i = 0; i < numbers.GetSize(); ++i) {
    CPDF_Object* object =
        p.ReadIndirectObjectAt(table, positions[i], numbers[i], options.Get(context));
    if (!object) continue;
    // A number the document holds already keeps its object: pointers to it
    // may be held anywhere.
    if (!table || table->HoldsObject(numbers[i]) || !table->PutObjectAt(numbers[i], object))
      object->Release();
    if (objNums) (void)HFT_DWordArray_Add(*objNums, numbers[i]);
  }
  return 1;
}
int32_t HFT_Parser_GetSyntaxValue(HFT_PDFParser parser) {
  return ParserOf(parser).GetSyntaxValue();
}
void HFT_Parser_SetSyntaxValue(HFT_PDFParser parser, int32_t value) {
  ParserOf(parser).SetSyntaxValue(value);
}
HFT_FileRead HFT_Parser_GetFileReader(HFT_PDFParser parser) {
  return ToHandle<HFT_FileRead>(ParserOf(parser).GetObjectParser()->GetFileReader());
}
int32_t HFT_Parser_GetFileVersion(HFT_PDFParser parser) {
  return ParserOf(parser).GetFileVersion();
}
KL_BOOL HFT_Parser_IsXrefStream(HFT_PDFParser parser) {
  return ParserOf(parser).IsXrefStream() ? 1 : 0;
}
HFT_PDFObject HFT_Parser_ParseIndirectObjectAt(HFT_PDFParser parser, HFT_PDFDocument document,
                                               int32_t offset, int32_t objNum,
                                               const HFT_PDFParseContext* context) {
  hpar::Context options(context);
  if (offset < 0) return nullptr;
  return ObjOut(ParserOf(parser).ReadIndirectObjectAt(hft_pdf::TableOf(document), offset,
                                                      hpar::Number(objNum), options.Get(context)));
}
int32_t HFT_Parser_OpenLinearized(HFT_PDFParser parser, HFT_FileRead reader, HFT_PDFDocument) {
  if (!reader) return CPDF_Parser::kFileError;
  return ParserOf(parser).OpenLinearized(Host<IKL_FileRead>(reader), false);
}
int32_t HFT_Parser_GetFirstPageNum(HFT_PDFParser parser) {
  return ParserOf(parser).GetFirstPageNumber();
}
