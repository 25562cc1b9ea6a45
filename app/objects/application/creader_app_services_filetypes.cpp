// File types of other formats: the handlers that open and save them, the
// filters of the open dialog and the shell registration of the types.
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_filetypehandler.h"

int32_t CReader_App::RegisterFileTypeHandler(CReader_FileTypeHandler* handler) {
  if (!handler) return 0;
  file_type_handlers_.push_back(handler);
  file_type_entries_.emplace_back();
  return 1;
}

int32_t CReader_App::RegisterFileType(const CKL_WideString&, const CKL_WideString&,
                                      const CKL_WideString&, const CKL_WideString&, int32_t,
                                      int32_t) {
  return 0;
}

CReader_FileTypeHandler* CReader_App::GetFileTypeHandler(int32_t index) const {
  if (index < 0 || index >= GetFileTypeHandlerCount()) return nullptr;
  return file_type_handlers_[static_cast<size_t>(index)];
}

std::vector<CKL_ByteString> CReader_App::GetFileTypeEntries(int32_t index) const {
  if (index < 0 || index >= GetFileTypeHandlerCount()) return {};
  return file_type_entries_[static_cast<size_t>(index)];
}

int32_t CReader_App::CanOpenWithHandler(const CKL_WideString&) { return 0; }
intptr_t CReader_App::OpenWithHandler(const CKL_WideString&) { return 0; }
int32_t CReader_App::SaveWithHandler(int32_t, const CKL_WideString&) { return 0; }
