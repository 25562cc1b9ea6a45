// libFuzzer target over FDF import: the input is an FDF file, parsed from
// memory and imported into a fixed form (text, multiline, check box, radio
// group with "Opt", combo box, list box and a two-level hierarchy), once
// without notification and once with a notify interface that refuses every
// other change. The form's file is saved to memory afterwards. The seed
// corpus is pdf/interactive/tests/data/fdf_seeds; the test suite replays it
// on every build through PDF_FdfImportFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_memorystream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/fuzz/alternating_form_notify.h"

namespace fdf_import_fuzzer_detail {

// The fixed form, written once.
const std::string& FormFile() {
  static const std::string file = [] {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R 7 0 R 9 0 R "
        "10 0 R 11 0 R 12 0 R 14 0 R] >>",
        "<< /Fields [5 0 R 6 0 R 7 0 R 8 0 R 11 0 R 12 0 R 13 0 R] /DA (/Helv 0 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 100 20] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /Rect [0 20 100 60] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /Rect [0 60 10 70] /AS /Off "
        "/AP << /N << /Yes 15 0 R /Off 15 0 R >> >> >>",
        "<< /FT /Btn /Ff 49152 /T (size) /Opt [(small) (large)] /Kids [9 0 R 10 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect [0 70 10 80] /AS /Off "
        "/AP << /N << /0 15 0 R /Off 15 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect [10 70 20 80] /AS /Off "
        "/AP << /N << /1 15 0 R /Off 15 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (pick) /Opt [(one) (two)] "
        "/Rect [0 80 100 100] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (many) /Opt [(a) (b) (c)] "
        "/Rect [0 100 100 140] >>",
        "<< /T (person) /Kids [14 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (first) /Parent 13 0 R /Rect [0 140 100 160] "
        ">>",
        "<< /Length 0 >>\nstream\n\nendstream"};
    return pdf_fuzz::PdfFromObjects(objects);
  }();
  return file;
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

}  // namespace fdf_import_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_FdfImportFuzzOne(const uint8_t* data, size_t size) {
  using namespace fdf_import_fuzzer_detail;
  EnsureCodecs();
  std::unique_ptr<CFDF_Document> fdf =
      CFDF_Document::ParseMemory(data, static_cast<KL_UINT32>(size));
  if (!fdf) return 0;
  const std::string& form_file = FormFile();
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(form_file.data()),
                        static_cast<KL_UINT32>(form_file.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  {
    CPDF_InteractiveForm form(document, true);
    (void)form.ImportFromFDF(fdf.get(), false);
    form_fuzz::AlternatingNotify notify(false);
    form.SetFormNotify(&notify);
    (void)form.ImportFromFDF(fdf.get(), true);
    form.SetFormNotify(nullptr);
  }
  // The form must keep nothing of the FDF: it goes first.
  fdf.reset();
  CKL_MemoryStream* memory = CKL_MemoryStream::Create(true);
  if (memory) {
    CPDF_FileWriter writer(document);
    (void)writer.Begin(memory, 0);
    memory->Release();
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_FdfImportFuzzOne(data, size);
}
#endif
