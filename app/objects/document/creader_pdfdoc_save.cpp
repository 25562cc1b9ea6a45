// The document operations object's part in a save: the parser reading the
// saved file again, the file stream moving with the document, and the
// writer made anew.
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_mfcfilestream.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "app/objects/document/creader_pdfopener.h"
#include "app/objects/document/creader_providerfileread.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"

int32_t CReader_PDFDoc::ReparseAfterSave(const CKL_WideString& path) {
  if (!parser_ || !document_ || owns_document_) return 0;
  IKL_FileRead* reader = nullptr;
  if (provider_ && provider_reader_) {
    reader = provider_reader_.get();
  } else if (stream_) {
    if (!MoveFileStream(path)) return 0;
    reader = stream_.get();
  }
  if (!reader) return 0;
  // Security handlers of plug-ins look the path up by parser while it parses.
  CKL_WideString opening = path;
  CReader_App* app = Reader_GetApp();
  if (app) app->GetOpeningFileMap().SetAt(parser_, &opening);
  // The writer borrows the parse's encryption dictionary and cipher, which
  // the parser frees as it reads the file again: the writer goes first, and
  // its destructor touches neither. A dictionary it added to the object
  // table is the saved file's own now, so it stays.
  writer_.reset();
  // The stream's Release does nothing, so the parser may hold it as owned.
  const int32_t result = parser_->Open(reader, true, stream_ && reader == stream_.get());
  if (app) app->GetOpeningFileMap().RemoveKey(parser_);
  return result == CPDF_Parser::kSuccess ? 1 : 0;
}

bool CReader_PDFDoc::MoveFileStream(const CKL_WideString& path) {
  if (!stream_) return false;
  const uint32_t mode = stream_->GetMode();
  stream_->Close();
  return stream_->Open(path, mode);
}

void CReader_PDFDoc::RemakeWriter() {
  if (writer_) writer_->DropEncryption();
  writer_.reset();
  if (document_) writer_ = std::make_unique<CPDF_FileWriter>(document_);
}
