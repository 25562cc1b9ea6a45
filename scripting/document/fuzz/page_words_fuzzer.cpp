// libFuzzer target over the page words and the argument objects of the
// page and submission members. The input up to the first "\n@@\n" becomes
// the content stream of page 0 of the fixture (tests/data/pages.pdf, whose
// fonts F1 and F2 stay in its resources); a script then counts its words and
// reads each of them. Every later line is one call with a single object
// argument: its first byte picks the member, its second what the object is
// (a plain object, an Array, a Date, null or a number), and the rest holds
// "name=value" pairs separated by ";" (the name picked by its first byte,
// the value as text_fuzz::ScriptValue makes it). The calls run as document
// scripts of kCallsPerScript calls, each in its own try: the engine
// collects its whole heap before and after every script, and a script per
// call spent most of a run's time there.
//
// The fixture and its runtime are built once and serve kInputsPerState
// inputs in turn (base/fuzz/kept_state.h): opening the document and
// defining the script classes cost more than most inputs. Each input sets
// the content of what is then page 0; the pages its calls deleted, moved
// or inserted stay so for at most the next few inputs. The seed tests give
// every input a fresh fixture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "app/objects/document/creader_page.h"
#include "base/kl_memory.h"
#include "js/api/fuzz/text_fuzz_common.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/fields/fuzz/document_script_fuzz.h"
#include "scripting/fields/tests/field_setup.h"

namespace page_words_fuzz {

// Neither mail nor print nor a path: the target writes and launches
// nothing.
const char16_t* const kMembers[] = {
    u"deletePages",    u"extractPages",    u"insertPages",     u"replacePages",      u"getPageBox",
    u"getPageNthWord", u"getPageNumWords", u"getPageRotation", u"getPageTransition", u"submitForm",
};

const char16_t* const kNames[] = {
    u"nStart", u"nEnd",    u"nPage",     u"nWord", u"bStrip", u"cBox",      u"cURL",   u"bFDF",
    u"bEmpty", u"aFields", u"cSubmitAs", u"bPDF",  u"bXML",   u"nInsertAt", u"nPages", u"length",
};

// Each getPageNthWord parses the page again: past this many words the
// run would only repeat itself.
constexpr int kMaxWords = 128;

constexpr int kCallsPerScript = 4;

// The core's page module, made once for the fuzzer's process; a test that
// replays the seeds brings its own.
void EnsureCoreModules() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->SetCodecModules(CKL_CodecModules::New());
}

// Page 0's content becomes the bytes; the reader's page drops what it
// parsed of the old content first.
void SetPageContent(field_setup::FieldSetup& setup, const uint8_t* data, size_t size) {
  CPDF_Document* document = setup.parser->GetDocument();
  CPDF_Dictionary* page = document ? document->PageDictAt(0) : nullptr;
  if (!page) return;
  if (CReader_Page* loaded = setup.document->GetPage(0)) loaded->ReleaseContent();
  KL_BYTE* bytes = size ? static_cast<KL_BYTE*>(KL_Alloc(size)) : nullptr;
  if (size && !bytes) return;
  if (size) std::memcpy(bytes, data, size);
  CPDF_Stream* stream = CPDF_Stream::Create(bytes, static_cast<KL_UINT32>(size), nullptr);
  if (stream) page->Put("Contents", stream);
}

CKL_WideString ArgumentObject(uint8_t kind, const CKL_WideString& pairs) {
  CKL_WideString object(u"{");
  int from = 0;
  for (int count = 0; count < 8 && from < pairs.GetLength(); ++count) {
    int end = pairs.Find(u';', from);
    if (end < 0) end = pairs.GetLength();
    const CKL_WideString pair = pairs.Mid(from, end - from);
    from = end + 1;
    if (pair.IsEmpty()) continue;
    const int equals = pair.Find(u'=');
    const CKL_WideString value = equals < 0 ? CKL_WideString() : pair.Mid(equals + 1);
    if (count) object += u",";
    object += CKL_WideString(kNames[static_cast<uint16_t>(pair[0]) % std::size(kNames)]) + u":" +
              text_fuzz::ScriptValue(value);
  }
  object += u"}";
  switch (kind % 5) {
    case 1:
      return u"[" + object + u"]";
    case 2:
      return u"(function(){var d = new Date(0); var o = " + object +
             u"; for (var k in o) d[k] = o[k]; return d;})()";
    case 3:
      return u"null";
    case 4:
      return u"7";
    default:
      return object;
  }
}

// The fixture; null when the engine or the file cannot be had.
std::unique_ptr<field_setup::FieldSetup> MakeSetup() {
  return script_fuzz::OpenFixture<field_setup::FieldSetup>(
      "pages.pdf",
      [] {
        EnsureCoreModules();
        JSApi_InstallFieldClasses();
        JSApi_InstallDocumentClasses();
      },
      /*load_pages=*/false);
}

// One input on the fixture.
int RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size);

}  // namespace page_words_fuzz

int page_words_fuzz::RunInput(field_setup::FieldSetup& setup, const uint8_t* data, size_t size) {
  // Streams hold 32-bit lengths.
  if (size > UINT32_MAX) return 0;
  static constexpr char kSeparator[] = "\n@@\n";
  const uint8_t* end = data + size;
  const uint8_t* cut = size ? std::search(data, end, kSeparator, kSeparator + 4) : end;
  page_words_fuzz::SetPageContent(setup, data, static_cast<size_t>(cut - data));
  setup.LoadPages();
  CKL_WideString info;
  field_setup::RunDocumentScript(
      setup.document.get(),
      u"try { var n = Math.min(this.getPageNumWords(0), " +
          CKL_WideString::FromUTF8(std::to_string(page_words_fuzz::kMaxWords).c_str()) +
          u"); for (var i = 0; i <= n; i++) String(this.getPageNthWord(0, i, i % 2 == 0)); } "
          u"catch (e) {}",
      info);
  const size_t start = cut == end ? size : static_cast<size_t>(cut - data) + 4;
  script_fuzz::ScriptBatch calls(setup.document.get(), page_words_fuzz::kCallsPerScript);
  script_fuzz::ForEachLine(data, size, start, 32, [&](const script_fuzz::InputLine& line) {
    const CKL_WideString member(
        page_words_fuzz::kMembers[line.Byte(0) % std::size(page_words_fuzz::kMembers)]);
    calls.Add(u"try { this." + member + u"(" +
              page_words_fuzz::ArgumentObject(line.Byte(1), line.BodyText()) +
              u"); } catch (e) {}\n");
  });
  calls.Run();
  return 0;
}

SCRIPT_FUZZ_TARGET(KL_JSApiPageWordsFuzzOne, page_words_fuzz::MakeSetup, page_words_fuzz::RunInput)
