// libFuzzer target over the PDF object parser, and over the word scanner,
// the object text writer and name escaping that work on its output.
//
// The input is PDF syntax. Byte 0 (when there is one) selects modes: bit 0
// stream bodies stay in the file, bit 1 the strict reader, bit 2 the
// no-stream-data option, bit 3 a header offset of 1. Objects are read one
// after another to the end of the data; each is written back as text and
// must parse again. The keyword searches run over the whole input, and the
// "endobj"-separated pieces are read into an object table.
// The seed corpus is pdf/document/tests/data/objectparser_seeds; the test
// suite replays it on every build.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/document/pdf_objecttext.h"

namespace {

void CheckRoundTrip(const CPDF_Object* object) {
  CKL_ByteTextBuf text;
  PDF_AppendObjectText(text, object);
  CPDF_ObjectPtr<CPDF_Object> again(
      PDF_ParseObjectFromString(CKL_ByteStringView(text.GetBuffer(), text.GetSize())));
  // Whatever the writer makes reads back as an object. (Not always an equal
  // one: reals are written with six digits, and escaping can stretch a name
  // past the tokenizer's word size.)
  if (!again) __builtin_trap();
  if (const CPDF_Dictionary* dict = object->GetDict()) {
    CKL_ByteString key;
    for (KL_POSITION pos = dict->FirstPosition(); pos;) {
      dict->NextEntry(pos, key);
      CKL_ByteString escaped = PDF_EscapeName(key);
      if (PDF_UnescapeNameString(escaped) != key) __builtin_trap();
    }
  }
}

void ScanWords(const uint8_t* data, size_t size) {
  CPDF_WordScanner scanner(data, static_cast<KL_UINT32>(size));
  while (!scanner.NextWord().IsEmpty()) {
  }
  CPDF_WordScanner operands(data, static_cast<KL_UINT32>(size));
  if (operands.SeekOperands("Tf", 2)) operands.NextWord();
  CPDF_WordScanner skipper(data, static_cast<KL_UINT32>(size));
  skipper.SkipPastToken("BT");
}

// Reads each "n g obj ... endobj" piece into an object table, so that
// references (an indirect stream Length among them) resolve to the objects
// read before.
void ParseIntoTable(const uint8_t* data, size_t size) {
  CPDF_IndirectObjectTable table(nullptr);
  const CKL_ByteStringView endobj("endobj");
  size_t start = 0;
  while (start < size) {
    const uint8_t* end = KL_FindBytes(data + start, static_cast<int>(size - start),
                                      endobj.GetRawPtr(), endobj.GetLength());
    size_t piece = end ? static_cast<size_t>(end - data) - start : size - start;
    if (const CPDF_Object* object =
            table.ParseObjectFromBuffer(data + start, static_cast<KL_UINT32>(piece))) {
      CheckRoundTrip(object);
    }
    start += piece + endobj.GetLength();
  }
}

void SearchKeywords(CPDF_ObjectParser& parser, KL_FILESIZE size) {
  parser.SetPosition(0);
  parser.FindKeyword("endobj", true, true, 0);
  parser.SetPosition(size);
  parser.FindKeyword("startxref", true, false, 4096);
  parser.SetPosition(0);
  parser.FindAnyKeyword(CKL_ByteStringView("/Form\0stream", 12), true, 0);
  parser.SetPosition(0);
  parser.SearchForward("%%EOF", 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const uint8_t modes = size ? data[0] : 0;
  std::vector<KL_BYTE> copy(data, data + size);
  IKL_MemoryStream* stream = KL_CreateMemoryStream(copy.data(), copy.size(), false);
  if (!stream) return 0;
  {
    CPDF_ObjectParser parser;
    parser.Attach(stream, (modes & 8) && size ? 1 : 0);
    parser.SetFileStreams(modes & 1);
    CPDF_ParseOptions options;
    if (modes & 4) options.flags = CPDF_ParseOptions::kNoStreamData;
    for (;;) {
      KL_FILESIZE before = parser.GetPosition();
      CPDF_ObjectPtr<CPDF_Object> object((modes & 2)
                                             ? parser.ReadObjectStrict(nullptr, 1, 0, 0, &options)
                                             : parser.ReadObject(nullptr, 1, 0, 0, &options));
      if (object) CheckRoundTrip(object.get());
      if (parser.GetPosition() <= before) {
        // Nothing read (a lone ">>", say): step over one word.
        parser.GetNextWord();
        if (parser.GetWord().IsEmpty()) break;
      }
    }
    parser.SetPosition(0);
    for (;;) {
      KL_FILESIZE before = parser.GetPosition();
      parser.ReadObjectType();
      if (parser.GetWord().IsEmpty()) break;
      if (parser.GetPosition() <= before) parser.GetNextWord();
    }
    SearchKeywords(parser, static_cast<KL_FILESIZE>(size));
  }
  stream->Release();
  ParseIntoTable(data, size);
  ScanWords(data, size);
  return 0;
}
