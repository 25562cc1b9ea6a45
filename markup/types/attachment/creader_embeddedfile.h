// An attached file as the reader edits it: a file specification dictionary
// with its embedded file stream, its names, description, MIME subtype and
// the stream's "Params" (size, dates, checksum). The same wrapper serves
// file attachment annotations ("FS") and the document's EmbeddedFiles tree.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_EMBEDDEDFILE_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_EMBEDDEDFILE_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_systemtime.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// The stream's "Params" in memory. Times are local.
struct CReader_EmbeddedFileParams {
  KL_INT32 size = 0;  // -1 when the stream has no "Params"
  SYSTEMTIME creation_time{};
  SYSTEMTIME modification_time{};
  CKL_ByteString checksum;  // the 16 MD5 bytes, or empty
};

// Owns no PDF object: the dictionaries and the stream belong to the
// document. Short-lived; usually on the stack of one operation.
class CReader_EmbeddedFileSpec : public CKL_Object {
 public:
  // Borrowed: spec may be null (an unbound wrapper); the stream is looked
  // up at once.
  explicit CReader_EmbeddedFileSpec(CPDF_Dictionary* spec = nullptr);
  virtual ~CReader_EmbeddedFileSpec() = default;

  // Adds an empty embedded file stream ("Type" /EmbeddedFile, "Subtype"
  // /text/plain) and a file specification referring to it from "EF" "F"
  // ("Type" /Filespec, "Desc" empty) to the document as indirect objects and
  // binds the wrapper to them. Returns the file specification's object
  // number; 0 when memory runs out (objects already added stay).
  KL_UINT32 Create(CPDF_Document* document);

  // Borrowed: the file specification dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }
  // Binds the wrapper to spec (may be null); true when it has a stream.
  bool Attach(CPDF_Dictionary* spec);

  // Borrowed: the embedded file stream ("EF" then "F", else "UF";
  // references resolved), or null.
  CPDF_Stream* GetStream();
  // Borrowed: "EF" as stored, or null.
  CPDF_Object* GetEFDict() const;
  // Takes ef over as the new "EF" (an indirect object is stored as a
  // reference through document's table, which may then not be null).
  void SetEFDict(CPDF_Object* ef, CPDF_Document* document = nullptr);

  // "UF" as a text string, else "F" in the system code page, else empty.
  CKL_WideString GetFileName() const;
  // "UF" as a PDF text string.
  void SetUnicodeFileName(const CKL_WideString& name);
  // "F" as the bytes given.
  void SetFileName(const CKL_ByteString& name);

  CKL_WideString GetDescription() const;
  void SetDescription(const CKL_WideString& description);

  // Borrowed: the stream dictionary's "Subtype" object, or null.
  CPDF_Object* GetSubtype();
  // "Subtype" of the stream dictionary as a name; nothing without a stream.
  void SetSubtype(const CKL_ByteString& mime_type);

  // Reads "Params": size -1 and empty fields without it, the defaults
  // ("Size" 0, dates "00000000000000-00'00'") for missing keys.
  void GetParams(CReader_EmbeddedFileParams& params);
  // Writes "Size", "CreationDate", "ModDate" and "CheckSum", creating
  // "Params" as a direct dictionary; nothing without a stream.
  void SetParams(KL_INT32 size, const SYSTEMTIME& creation, const SYSTEMTIME& modification,
                 const CKL_ByteString& checksum);

  // Whether the file specification is an indirect object of document.
  bool IsIndirect(CPDF_Document* document) const;

 private:
  CPDF_Dictionary* dict_ = nullptr;
  CPDF_Stream* stream_ = nullptr;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_EMBEDDEDFILE_H_
