// attachrun IN.pdf FILE OUT.pdf: attaches FILE to the document's
// EmbeddedFiles tree through the attachment file operations (data, name,
// MIME type, params with the checksum) and writes the whole document to
// OUT.pdf, as one process. attachment_bench.sh times it against
// `qpdf --add-attachment` of the same file.
#include <cstdio>
#include <string>

#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: attachrun IN.pdf FILE OUT.pdf\n");
    return 2;
  }
  CPDF_Parser parser;
  if (parser.OpenFile(CKL_ByteStringView(argv[1]), false) != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "attachrun: cannot open %s\n", argv[1]);
    return 1;
  }
  CPDF_Document* document = parser.GetDocument();
  CReader_EmbeddedFileSpec spec;
  if (!spec.Create(document)) return 1;
  CReader_AttachmentFile file(nullptr, &spec);
  const std::string path = argv[2];
  if (!file.AttachFile(CKL_WideString::FromUTF8(path.data(), static_cast<int>(path.size())))) {
    std::fprintf(stderr, "attachrun: cannot attach %s\n", argv[2]);
    return 1;
  }
  if (!CReader_EmbeddedFiles(document).Add(spec.GetDict())) return 1;
  CPDF_FileWriter writer(document);
  return writer.BeginFileA(CKL_ByteStringView(argv[3]), 0) ? 0 : 1;
}
