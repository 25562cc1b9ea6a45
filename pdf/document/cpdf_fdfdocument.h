// CFDF_Document: a form data file (FDF, ISO 32000-1, 12.7.8): a small file
// in PDF syntax whose catalog holds an FDF dictionary with field values and,
// in F, the PDF file they belong to. Read by scanning its objects (an FDF
// file has no cross-reference table), built, and written back.
#ifndef PDF_DOCUMENT_CPDF_FDFDOCUMENT_H_
#define PDF_DOCUMENT_CPDF_FDFDOCUMENT_H_

#include <memory>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/fwd.h"

class CFDF_Document final : public CPDF_IndirectObjectTable {
 public:
  // Returns an owned document whose Root (object 1) holds an empty FDF
  // dictionary; release with delete. Null when memory runs out.
  static std::unique_ptr<CFDF_Document> CreateNew();
  // Returns an owned document read from the file at the path (bytes as the
  // system takes them). Null when the file cannot be opened or holds no
  // Root.
  static std::unique_ptr<CFDF_Document> ParseFile(const CKL_ByteStringView& path);
  // The same over the caller's bytes, which are not copied: borrowed, they
  // must outlive the document.
  static std::unique_ptr<CFDF_Document> ParseMemory(const KL_BYTE* buffer, KL_UINT32 size);
  // The same over a reader; with owns_reader the document releases it (also
  // when the result is null), otherwise it must outlive the document.
  static std::unique_ptr<CFDF_Document> ParseReader(IKL_FileRead* reader, bool owns_reader);

  // Destroys the objects, then releases an owned reader.
  ~CFDF_Document() override;

  // Borrowed: the catalog, held by the document; null until read or made.
  CPDF_Dictionary* GetRoot() const { return root_; }

  // Appends the file text: "%FDF-1.2", every object in object-number
  // order, and a trailer naming Root. False, with nothing appended, when
  // there is no Root or memory runs out.
  bool WriteTo(CKL_ByteTextBuf& text) const;
  // Writes the file text in one append and flushes. Borrowed: output.
  bool WriteToFile(IKL_FileWrite* output) const;
  // Writes the file under a temporary name beside the path and renames it
  // over the path once it is whole; a failed save leaves an old file as it
  // was.
  bool SaveFile(const CKL_ByteStringView& path) const;

  // The path of the PDF file the data belongs to: the FDF dictionary's F as
  // a path (PDF_FileSpecToPath); empty when there is none.
  CKL_WideString GetTargetPath() const;

 private:
  // Lets the tests look at the objects of a reading that found no Root.
  friend class CFDF_DocumentTestPeer;

  CFDF_Document();
  void ReadObjects();
  // Makes the trailer's Root the document's: a reference's target, or a
  // direct dictionary copied in under a new object number.
  void KeepRoot(const CPDF_Dictionary* trailer);

  CPDF_Dictionary* root_ = nullptr;
  IKL_FileRead* reader_ = nullptr;
  KL_BOOL owns_reader_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_FDFDOCUMENT_H_
