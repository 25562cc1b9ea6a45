// CReader_PDFOpener: the open wrapper. It owns the core parser, runs the
// parse with the password loop, reports a failed open in the user's words
// and keeps the parsed document's permission bits for the object model.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PDFOPENER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PDFOPENER_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_parser.h"

class CPDF_Document;
class CReader_DocSourceProvider;
class CReader_Document;

class CReader_PDFOpener {
 public:
  // The message texts of the opening (string ids).
  static constexpr uint32_t kCorruptedString = 2026;
  static constexpr uint32_t kFileErrorString = 2151;
  static constexpr uint32_t kFormatErrorString = 2152;
  static constexpr uint32_t kInvalidPasswordString = 2153;
  static constexpr uint32_t kUnsupportedHandlerString = 2154;
  static constexpr uint32_t kNoAccessString = 2196;

  CReader_PDFOpener() = default;
  // Closes the parser with its document when it has one.
  virtual ~CReader_PDFOpener();
  CReader_PDFOpener(const CReader_PDFOpener&) = delete;
  CReader_PDFOpener& operator=(const CReader_PDFOpener&) = delete;

  // Parses from the reader, which the parser releases when it closes.
  // password is the stored one, tried once before any dialog. streams_in_file
  // leaves stream data in the file until needed. quiet: no password dialog
  // (a protected file fails at once); the other failures are reported all
  // the same. 1 with the document and its permission bits set, else 0.
  int32_t OpenReader(IKL_FileRead* reader, const CKL_WideString& password, int32_t streams_in_file,
                     int32_t quiet);
  // As OpenReader over the caller's bytes, which must outlive this object;
  // 0 at once for null data or a size of 0.
  int32_t OpenMemory(const uint8_t* data, uint32_t size, const CKL_WideString& password,
                     int32_t streams_in_file, int32_t quiet);
  // Reports a failed parse with result, or obtains the next password. 1
  // when the caller must parse again, 0 when the open failed. *first is
  // the first-attempt flag, cleared once a password was set.
  int32_t HandleOpenError(const CKL_WideString& password, int32_t result, int32_t* first,
                          int32_t quiet);

  // mask AND the permission bits (the source provider's answer when there
  // is a provider).
  uint32_t CheckPermission(uint32_t mask);
  void SetPermissions(uint32_t bits) { permissions_ = bits; }
  uint32_t GetPermissions() const { return permissions_; }

  CPDF_Parser* GetParser() { return &parser_; }
  // Borrowed: the parsed document (the parser's), or one attached from
  // memory (its owner's); null until then.
  CPDF_Document* GetDocument() const { return document_; }
  void SetDocument(CPDF_Document* document) { document_ = document; }
  // Borrowed: set by the document object when it takes the wrapper.
  CReader_Document* GetDocumentObject() const { return document_object_; }
  void SetDocumentObject(CReader_Document* document) { document_object_ = document; }
  // Borrowed: the plug-in source of the document, or null.
  CReader_DocSourceProvider* GetSourceProvider() const { return provider_; }
  void SetSourceProvider(CReader_DocSourceProvider* provider) { provider_ = provider; }

 private:
  template <typename Parse>
  int32_t RunPasswordLoop(Parse parse, const CKL_WideString& password, int32_t quiet,
                          bool ask_provider);

  CPDF_Parser parser_;
  CPDF_Document* document_ = nullptr;
  uint32_t permissions_ = 0xFFFFFFFFu;
  CReader_Document* document_object_ = nullptr;
  CReader_DocSourceProvider* provider_ = nullptr;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PDFOPENER_H_
