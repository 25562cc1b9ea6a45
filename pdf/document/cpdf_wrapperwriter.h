// CPDF_WrapperWriter: a full save whose file is meant to sit at a given
// offset inside a wrapper document, with a trailer that names the wrapper
// (Wrapper dictionary, WrapperOffset) instead of the document's own trailer
// entries.
#ifndef PDF_DOCUMENT_CPDF_WRAPPERWRITER_H_
#define PDF_DOCUMENT_CPDF_WRAPPERWRITER_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "pdf/document/cpdf_filewriter.h"

class CPDF_WrapperWriter final : public CPDF_FileWriter {
 public:
  // Borrowed: the document, as CPDF_FileWriter. wrapper_offset: the position
  // of the output's first byte in the final file; every offset of the
  // cross-reference table is that much larger.
  CPDF_WrapperWriter(CPDF_Document* document, KL_FILESIZE wrapper_offset);

  // An empty type keeps "KelstWrapper"; a version of 0 or below becomes 1.
  void SetWrapperInfo(const CKL_ByteStringView& type, KL_INT32 version,
                      const CKL_ByteStringView& application, const CKL_ByteStringView& uri,
                      const CKL_ByteStringView& description);

  // A full save without pauses into output (borrowed). 0 when complete, -1
  // on failure.
  KL_INT32 Write(IKL_FileWrite* output);

 protected:
  bool BuildTrailer(CKL_ByteTextBuf& text) override;

 private:
  KL_FILESIZE wrapper_offset_;
  CKL_ByteString type_;
  KL_INT32 version_ = 1;
  CKL_ByteString application_;
  CKL_ByteString uri_;
  CKL_ByteString description_;
};

#endif  // PDF_DOCUMENT_CPDF_WRAPPERWRITER_H_
