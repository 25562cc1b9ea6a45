// A handler of a non-PDF file type: opens and saves the files of its
// entries (filter entries such as "TXT Files(*.txt)|*.txt") and describes
// their shell registration. The base answers 0 or empty for everything.
// Registration and the services over it come with the launching work; the
// application's open and save routes call it already.
#ifndef APP_OBJECTS_APPLICATION_CREADER_FILETYPEHANDLER_H_
#define APP_OBJECTS_APPLICATION_CREADER_FILETYPEHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_FileTypeHandler {
 public:
  virtual ~CReader_FileTypeHandler() = default;
  virtual int32_t Open(void* /*entry*/, const CKL_WideString& /*path*/) { return 0; }
  virtual int32_t SaveAs(void* /*entry*/, const CKL_WideString& /*path*/) { return 0; }
  // Keeps its place; nothing calls it.
  virtual int32_t ThirdAction(void* /*entry*/, const CKL_WideString& /*path*/) { return 0; }
  virtual int32_t GetShellRegistration(void* /*entry*/, CKL_WideString& /*prog_id*/,
                                       CKL_WideString& /*description*/,
                                       CKL_WideString& /*icon_path*/, int32_t& /*icon_index*/) {
    return 0;
  }
  virtual int32_t WantsShellRegistration(void* /*entry*/) { return 0; }
  virtual int32_t CanOpen(void* /*entry*/, const CKL_WideString& /*path*/) { return 0; }
  virtual int32_t CanSaveAs(void* /*entry*/, IReader_Document* /*document*/) { return 0; }
  virtual int32_t CanThirdAction(void* /*entry*/) { return 0; }
  virtual int32_t GetEntryCount() { return 0; }
  virtual CKL_ByteString GetEntry(int32_t /*index*/) { return {}; }
  virtual CKL_WideString GetFilterText(void* /*entry*/) { return {}; }
  // With its dot.
  virtual CKL_WideString GetExtension(void* /*entry*/) { return {}; }
  virtual int32_t QueryEntry(void* /*entry*/) { return 0; }
  virtual int32_t QueryEntryValue(void* /*entry*/, intptr_t /*value*/) { return 0; }
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_FILETYPEHANDLER_H_
