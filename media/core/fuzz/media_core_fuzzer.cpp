// Hostile input to the media helpers: the bytes as a content type and as
// media paths, and as a PDF file whose streams are written as WAV data to
// memory, whose arrays are parsed as colours and whose dictionaries are
// added to and removed from the Renditions name tree. Nothing may crash,
// hang or overflow. The libFuzzer target media_core_fuzzer and, through
// MediaCoreFuzzOne, the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/core/media_catalog.h"
#include "media/core/media_files.h"
#include "media/core/media_renditions.h"
#include "media/core/media_sound.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_rendition.h"

int MediaCoreFuzzOne(const uint8_t* data, size_t size) {
  // The first 256 bytes as text.
  const size_t text_size = size < 256 ? size : 256;
  const CKL_ByteString type(data, static_cast<int>(text_size));
  const CKL_WideString text = CKL_WideString::FromUTF8(type, type.GetLength());
  Media_ExtensionForContentType(type);
  Media_ContentTypeForFile(text);
  Media_IsMediaFileExtension(text);
  Media_ResolveRelativePathFrom(u"/d/docs/sub/f.pdf", text);
  Media_ResolveRelativePathFrom(text, u"../a.avi");
  Media_IsFileLocation(text);

  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  std::vector<uint8_t> wave;
  for (KL_UINT32 objnum = 1; objnum < 64; ++objnum) {
    CPDF_Object* object = table->GetObject(objnum);
    if (!object) continue;
    if (object->IsStream()) {
      Media_BuildWave(static_cast<CPDF_Stream*>(object), wave);
    } else if (object->IsArray()) {
      Media_ParseColor(static_cast<CPDF_Array*>(object));
    } else if (CPDF_Dictionary* dict = object->AsDictionary()) {
      if (dict->HasKey("N")) {
        const CPDF_Rendition rendition(dict);
        Media_SetRenditionNamed(document, rendition, true);
        Media_IsRenditionNamed(document, rendition);
        if (objnum % 2) Media_SetRenditionNamed(document, rendition, false);
      }
      if (dict->HasKey("AN")) {
        Media_GetTriggerKey(dict);
        Media_DetachRenditionAction(dict);
      }
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return MediaCoreFuzzOne(data, size);
}
#endif
