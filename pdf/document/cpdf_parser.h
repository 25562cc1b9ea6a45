// CPDF_Parser: opens a PDF file (ISO 32000-1, 7.5 file structure: header,
// body, cross-reference tables or streams, trailer, incremental updates)
// from a random-access reader, builds the cross-reference in memory, reads
// the trailer, detects encryption and makes the document over itself. It is
// also the document's object loader: the indirect-object table asks it for
// each object the first time it is used, from the file or from an object
// stream.
#ifndef PDF_DOCUMENT_CPDF_PARSER_H_
#define PDF_DOCUMENT_CPDF_PARSER_H_

#include <memory>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/fwd.h"

// The offset of "%PDF" in the reader: the first of the offsets 0 to
// kMaxHeaderOffset where it starts; -1 when there is none (or no reader).
KL_INT32 PDF_LocateHeader(IKL_FileRead* reader);

// Positions the parser keeps are counted from the header offset (the file
// offset of "%PDF"), signed 32-bit; every offset read from the file is
// checked against the file's size before it is used.
//
// Damage is worked around in a fixed order: the classic cross-reference
// chain, then the cross-reference-stream chain, then a repair that scans
// the whole file (CPDF_XrefRecovery). Chains that loop back to a section
// already read (A -> B -> A) fail like any other broken chain. The objects
// the repair read (up to kMaxRepairKeptBytes of them) are handed to the
// document the first time it loads each, instead of being read again.
//
// A parser belongs to one thread at a time, except for the loading
// operations, which the document's object table calls under its lock; the
// public queries that move the shared object parser take that lock too.
class CPDF_XrefRecovery;
struct CPDF_ParsedObject;

class CPDF_Parser final : public IPDF_ObjectLoader {
 public:
  // Results of the open operations.
  static constexpr KL_INT32 kSuccess = 0;
  // No reader could be made for the file.
  static constexpr KL_INT32 kFileError = 1;
  // No header, no usable cross-reference and trailer, no catalog.
  static constexpr KL_INT32 kFormatError = 2;
  // The standard security handler refused the password.
  static constexpr KL_INT32 kPasswordError = 3;
  // No security handler for the Filter, an encryption dictionary the
  // standard security handler cannot use whatever the password, or the
  // cipher could not be set up.
  static constexpr KL_INT32 kHandlerError = 4;
  // The certificate handler (Filter "Adobe.PubSec") refused.
  static constexpr KL_INT32 kCertificateError = 5;

  // Cross-reference entry types, one byte per object number.
  // Free or unknown; offset 0.
  static constexpr KL_BYTE kFree = 0;
  // Stored in the file at its offset.
  static constexpr KL_BYTE kInFile = 1;
  // Stored in an object stream; the offset slot holds that stream's number.
  static constexpr KL_BYTE kCompressed = 2;
  // An object stream holding compressed objects, stored in the file at its
  // offset.
  static constexpr KL_BYTE kObjectStream = 255;

  // Largest Size a trailer or cross-reference stream may give.
  static constexpr KL_INT32 kMaxXrefSize = 1048576;
  // "%PDF" is looked for at the offsets 0 to this.
  static constexpr KL_INT32 kMaxHeaderOffset = 1024;
  // "startxref" is looked for in this many positions before the end.
  static constexpr KL_INT32 kStartxrefSearchLimit = 4096;
  // Classic entries: bytes each, and entries read at a time.
  static constexpr KL_INT32 kXrefEntrySize = 20;
  static constexpr KL_INT32 kXrefEntriesPerBlock = 1024;
  // Buckets of the object-stream cache once cross-reference streams were
  // read.
  static constexpr KL_UINT32 kObjectStreamBuckets = 101;
  // The objects a repair scan reads in this many bytes of the file are kept
  // until the document loads them, so that they are not read twice.
  static constexpr KL_INT32 kMaxRepairKeptBytes = 1 << 18;

  // An empty parser: no reader, no document.
  CPDF_Parser();
  // Close(false).
  ~CPDF_Parser();
  CPDF_Parser(const CPDF_Parser&) = delete;
  CPDF_Parser& operator=(const CPDF_Parser&) = delete;

  // The open operations return one of the results above (kFormatError also
  // when memory for the document runs out). They start with
  // Close(keep_document); a failed open leaves what was read until then,
  // which the next Open or Close releases. keep_document: the same file is
  // opened again after it was saved; the document made by the earlier open
  // and its loaded objects survive, and its streams whose bodies lie in the
  // file are re-pointed at the new reader.
  //
  // Opens the file at the path (bytes as the system takes them, or UTF-16).
  [[nodiscard]] KL_INT32 OpenFile(const CKL_ByteStringView& path, bool keep_document);
  [[nodiscard]] KL_INT32 OpenFileW(const CKL_WideStringView& path, bool keep_document);
  // Opens the caller's bytes, which are not copied: borrowed, they must
  // outlive the parser (and every stream read from it). kFormatError for a
  // null buffer or a size of 0.
  [[nodiscard]] KL_INT32 OpenMemory(const KL_BYTE* buffer, KL_UINT32 size, bool keep_document);
  // Opens the reader. With owns_reader the parser releases it when it
  // closes (also when the header is missing); otherwise it is borrowed and
  // must outlive the parser.
  [[nodiscard]] KL_INT32 Open(IKL_FileRead* reader, bool keep_document, bool owns_reader);
  // Opens a linearized file (ISO 32000-1, annex F) through its first-page
  // cross-reference section only: objects listed only in the main
  // cross-reference at the end of the file are not loaded. A file whose
  // linearization dictionary does not match it is opened by Open. The
  // reader is owned as by Open(reader, keep_document, true).
  [[nodiscard]] KL_INT32 OpenLinearized(IKL_FileRead* reader, bool keep_document);

  // Releases the document (unless kept), the trailer, the encryption
  // dictionary, the reader (when owned), the cached object streams, the
  // cross-reference, the earlier trailers and the linearization
  // dictionary. A kept document stays this parser's; its file streams may
  // not be read until the next Open re-points them.
  void Close(bool keep_document);

  // The password the security handler is given; set before opening. It
  // stays readable after the open; its bytes are wiped when it is replaced
  // and when the parser is destroyed.
  CKL_ByteString Password() const { return password_; }
  void SetPassword(const CKL_ByteStringView& password) {
    PDF_WipeString(password_);
    password_ = password;
  }

  // Borrowed: the document, valid until Close without keep_document or the
  // parser's destruction; null before an open made one.
  CPDF_Document* GetDocument() const { return document_.get(); }
  // Borrowed: the trailer (the newest cross-reference stream's dictionary
  // for files without a classic trailer), valid until the next Open or
  // Close; null when there is none.
  CPDF_Dictionary* GetTrailer() const { return trailer_.get(); }
  // Borrowed: the trailers of older sections in the order met (newest
  // first), valid as GetTrailer.
  KL_INT32 GetEarlierTrailerCount() const { return earlier_trailers_.GetSize(); }
  CPDF_Dictionary* GetEarlierTrailer(KL_INT32 index) const;
  // Borrowed: the encryption dictionary (a copy of the trailer's Encrypt),
  // valid as GetTrailer; null for an unencrypted file.
  CPDF_Dictionary* GetEncryptDict() const { return encrypt_dict_.get(); }
  // Borrowed: the security handler of an encrypted file and the object
  // cipher it made (the object parser decrypts strings and streams with
  // it), valid until the next Open or Close; null otherwise. A handler
  // whose cipher could not be set up is kept until then, without a cipher.
  CPDF_SecurityHandler* GetSecurityHandler() const { return security_handler_.get(); }
  CPDF_ObjectCipher* GetObjectCipher() const { return cipher_.get(); }
  // Borrowed: the object parser over the file (its file-streams setting is
  // the caller's to choose), valid while the parser lives.
  CPDF_ObjectParser* GetObjectParser() { return &parser_; }
  // The header's version digits: 10 x major + minor (17 for %PDF-1.7);
  // 14 when the header holds no version or there is no header.
  KL_INT32 GetFileVersion() const { return file_version_; }
  // The number after the last "startxref"; 0 after a repair of a broken
  // chain.
  KL_FILESIZE GetStartxref() const { return startxref_; }
  // Whether the cross-reference was read from cross-reference streams.
  bool IsXrefStream() const { return xref_stream_ != 0; }
  // Whether the file was repaired: its cross-reference rebuilt by scanning
  // the file, or read without a "%PDF" header in its first bytes.
  bool IsRebuilt() const { return rebuilt_ || header_assumed_; }
  // Whether any entry read has a generation above 0.
  bool HasNonZeroGeneration() const { return nonzero_generation_ != 0; }
  // The first object number of the last cross-reference subsection (or
  // Index range) read.
  KL_UINT32 GetLastSubsectionStart() const { return last_subsection_start_; }
  // Borrowed: the linearization dictionary of a linearized open, valid as
  // GetTrailer; null otherwise. The first page's number (its P).
  CPDF_Object* GetLinearizationDict() const { return linearization_.get(); }
  KL_INT32 GetFirstPageNumber() const { return first_page_number_; }
  // A value kept for plug-ins with the parser; the parser neither sets nor
  // reads it (0 until set).
  KL_INT32 GetSyntaxValue() const { return syntax_value_; }
  void SetSyntaxValue(KL_INT32 value) { syntax_value_ = value; }

  // The cross-reference: its size (object numbers 0 to size - 1), and per
  // object number its type, offset slot and generation (kFree, 0 and 0 for a
  // number outside it).
  KL_INT32 GetXrefSize() const { return types_.GetSize(); }
  KL_BYTE GetEntryType(KL_UINT32 objnum) const;
  KL_FILESIZE GetEntryOffset(KL_UINT32 objnum) const;
  KL_UINT16 GetGeneration(KL_UINT32 objnum) const;

  // Cross-reference reading, each true on success. The positions are
  // counted from the header.
  // The classic chain from the startxref position along the trailers' Prev.
  bool ReadXrefTableChain(KL_INT64 startxref);
  // One classic section at the position; xref_stm: the trailer's XRefStm
  // (0 for none), read as an older stream after the section's entries.
  // skip_entries only checks the section's shape. is_oldest: the oldest
  // section of the chain, whose free head entry is object 0.
  bool ReadXrefTable(KL_INT64 position, KL_INT64 xref_stm, bool skip_entries, bool is_oldest);
  // The stream chain from the position along the streams' Prev.
  bool ReadXrefStreamChain(KL_INT64 position);
  // One cross-reference stream at the position; its Prev (0 when absent)
  // goes to prev. The newest stream's dictionary becomes the trailer and
  // sizes the cross-reference; older ones only fill entries still free.
  bool ReadXrefStream(KL_INT64 position, KL_INT64& prev, bool is_newest);
  // Returns an owned trailer: the dictionary after the "trailer" keyword at
  // the object parser's position; release with Release(). Null when there
  // is none.
  [[nodiscard]] CPDF_Dictionary* ReadTrailer();
  // Rebuilds the cross-reference and the trailer by scanning the file.
  // Never fails; a file without any trailer is left without one.
  bool RecoverXref();

  // Returns an owned object: the indirect object "n g obj ..." at the
  // position; release with Release(). expected_objnum (0: any) must be its
  // number. Null when there is no such object there. The position is
  // restored. The strict form reads the object with the repair's strict
  // reader.
  [[nodiscard]] CPDF_Object* ReadIndirectObjectAt(CPDF_IndirectObjectTable* table,
                                                  KL_INT64 position, KL_UINT32 expected_objnum,
                                                  CPDF_ParseOptions* options);
  [[nodiscard]] CPDF_Object* ReadIndirectObjectAtStrict(CPDF_IndirectObjectTable* table,
                                                        KL_INT64 position,
                                                        KL_UINT32 expected_objnum,
                                                        CPDF_ParseOptions* options);

  // Queries about where objects lie in the file.
  // The offset of an object stored in the file (an object stream too), or
  // of the object stream holding a compressed one; 0 for any other.
  KL_FILESIZE GetObjectFileOffset(KL_UINT32 objnum) const;
  // The bytes from the object's offset (its object stream's, for a
  // compressed one) to the next known position; 0 when the offset is not a
  // known position or is the last one.
  KL_UINT32 ObjectByteLength(KL_UINT32 objnum);
  // Returns an owned copy of the object's stored bytes ("n g obj" to the
  // next known position for an object in the file; its bytes inside the
  // decoded object stream for a compressed one); release with KL_Free. Null,
  // with size 0, when they cannot be told.
  [[nodiscard]] KL_BYTE* GetObjectBytes(KL_UINT32 objnum, KL_UINT32& size);
  // The positions the object parser met reading the stream object objnum
  // stored in the file. False when it is not such a stream.
  bool GetStreamPositions(KL_UINT32 objnum, KL_FILESIZE& dict_start, KL_FILESIZE& dict_end,
                          KL_FILESIZE& data_start, KL_FILESIZE& data_end);
  // Appends the number and position of every "n g obj" header found in
  // [start, start + length) (cut at the end of the file), in the order met.
  // False when start lies outside the file.
  bool ScanObjectHeaders(CKL_ArrayTemplate<KL_UINT32>& objnums,
                         CKL_ArrayTemplate<KL_FILESIZE>& positions, KL_FILESIZE start,
                         KL_FILESIZE length);
  // Appends the file offset just after the "%%EOF" that ends each revision,
  // newest first. Nothing without a trailer.
  void GetRevisionEnds(CKL_ArrayTemplate<KL_FILESIZE>& offsets);
  // Reads the linearization dictionary at the start of the file (the
  // header at header_offset of the reader); true when the file matches it
  // (its L is the reader's size).
  bool LoadLinearizationDict(IKL_FileRead* reader, KL_INT32 header_offset);

  // IPDF_ObjectLoader.
  KL_UINT32 RootObjectNumber() override;
  KL_UINT32 InfoObjectNumber() override;
  CPDF_Object* LoadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                          CPDF_ParseOptions* options) override;
  KL_UINT32 MaxObjectNumber() override;
  // An indirect ID is loaded and stored back into the trailer as a direct
  // value.
  CPDF_Array* GetFileID() override;
  CPDF_Dictionary* EncryptionDictionary() override { return encrypt_dict_.get(); }
  KL_DWORD PermissionBits() override;
  bool HasOwnerAccess() override;
  // Answered from the object's bytes up to its first "/Form" or "stream";
  // free, compressed and unlisted objects are no forms.
  bool IsFormXObject(KL_UINT32 objnum, bool& is_form) override;
  void FreeXrefEntry(KL_UINT32 objnum) override;
  void RefreshStreamOffset(CPDF_Stream* stream) override;
  bool MoveStreamBodyToFile(CPDF_Stream* stream) override;
  KL_BYTE LoadObjectType(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) override;

 private:
  struct ObjectStream;
  struct ObjectStreamDeleter {
    void operator()(ObjectStream* stream) const;
  };

  // Bytes from the header to the end of the file.
  KL_INT64 DataSize() const;
  bool IsInFile(KL_INT64 position) const { return position >= 0 && position < DataSize(); }
  CPDF_IndirectObjectTable* Table() const;
  CKL_CriticalSection* TableLock() const;

  // Opening steps.
  KL_INT32 LocateAndAttach(IKL_FileRead* reader, bool keep_document, bool owns_reader);
  bool MakeDocument(bool keep_document);
  KL_INT32 SetupEncryption();
  KL_INT32 FinishOpen(bool keep_document, const CPDF_Dictionary* linearization);
  void Repair();
  // After a repair scan: a trailer lost with the cross-reference, a Root
  // that is missing, no reference or names no catalog, and a missing Info
  // are made good from the catalog and information dictionary the scan
  // found.
  void RestoreCatalog(const CPDF_XrefRecovery& recovery);
  void SortKnownPositions();

  // Cross-reference helpers.
  bool ResizeXref(KL_INT32 size);
  bool GrowXref(KL_INT64 size);
  void AddKnownPosition(KL_INT64 position);
  bool ReadXrefEntries(KL_INT64 entries_start, KL_UINT32 start, KL_UINT32 count,
                       bool first_subsection_of_oldest);
  void ClearEarlierTrailers();
  bool AddEarlierTrailer(CPDF_Dictionary* trailer);

  // Loading helpers.
  // The object the repair scan found for objnum when the entry's offset
  // holds another object; null when the scan found none elsewhere.
  CPDF_Object* LoadMisnumberedObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                     CPDF_ParseOptions* options);
  // The object the repair scan found for objnum when its entry says free
  // but the file is known to be damaged (a scan ran already, or the next
  // entry leads to this object's header: a section one object off); null
  // otherwise.
  CPDF_Object* LoadFreeListedObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                    CPDF_ParseOptions* options);
  // Runs the repair scan once per open and keeps what it found.
  void ScanObjectHeadersOnce(CPDF_IndirectObjectTable* table);
  // Takes over the objects of the last repair scan that are still the
  // entries of their numbers.
  void KeepRepairObjects(std::vector<CPDF_ParsedObject>& parsed);
  // Returns an owned object: the repair scan's copy of objnum, taken once,
  // when a load with these arguments would read the same object; else null.
  CPDF_Object* TakeRepairObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                const CPDF_ParseOptions* options);
  CPDF_Object* ReadIndirectObject(CPDF_IndirectObjectTable* table, KL_INT64 position,
                                  KL_UINT32 expected_objnum, CPDF_ParseOptions* options,
                                  bool strict);
  // Borrowed: the decoded object stream objnum, loaded once and cached until
  // Close; null when it cannot be loaded.
  ObjectStream* GetCompressedObjectStream(KL_UINT32 objnum);
  // The index of objnum's first pair in the stream's listing, or -1.
  static KL_INT32 FindMember(const ObjectStream& stream, KL_UINT32 objnum);
  // The known position after position, or -1 when position is not a known
  // position or is the last.
  KL_INT64 NextKnownPosition(KL_INT64 position) const;
  // Whether the entry's offset slot names a readable position: an in-file
  // type with a non-zero offset.
  bool HasFileOffset(KL_UINT32 objnum) const;

  std::unique_ptr<CPDF_Document> document_;
  // Declared before the object parser, which borrows the cipher.
  std::unique_ptr<CPDF_SecurityHandler> security_handler_;
  std::unique_ptr<CPDF_ObjectCipher> cipher_;
  CPDF_ObjectParser parser_;
  IKL_FileRead* reader_ = nullptr;
  KL_BOOL owns_reader_ = 1;
  // Object-stream number -> ObjectStream*, owned.
  CKL_MapPtrToPtr object_streams_;
  KL_INT32 file_version_ = 0;
  CPDF_ObjectPtr<CPDF_Dictionary> trailer_;
  CPDF_ObjectPtr<CPDF_Dictionary> encrypt_dict_;
  KL_FILESIZE startxref_ = 0;
  KL_BOOL xref_stream_ = 0;
  bool rebuilt_ = false;
  // No "%PDF" in the first kMaxHeaderOffset bytes: positions count from
  // the file's start.
  bool header_assumed_ = false;
  // The page objects the last repair scan found, in file order: the page
  // list of a file whose page tree gives none.
  CKL_ArrayTemplate<KL_UINT32> recovered_pages_;
  // The object positions of a repair scan run on demand, for entries that
  // lead to other objects or list a found object as free; run once per
  // open.
  bool scanned_ = false;
  CKL_ArrayTemplate<KL_FILESIZE> scanned_offsets_;
  CKL_ArrayTemplate<KL_BYTE> scanned_types_;
  CKL_ArrayTemplate<KL_UINT16> scanned_generations_;
  // The objects the last repair scan read that are its entries, by object
  // number; read with this table and cipher.
  std::vector<CPDF_ParsedObject> repair_objects_;
  CPDF_IndirectObjectTable* repair_table_ = nullptr;
  CPDF_ObjectCipher* repair_cipher_ = nullptr;
  CKL_ByteString password_;
  CKL_ArrayTemplate<KL_FILESIZE> offsets_;
  CKL_ArrayTemplate<KL_BYTE> types_;
  // Sorted and without repeats once an open has finished.
  CKL_ArrayTemplate<KL_FILESIZE> known_positions_;
  CKL_ArrayTemplate<KL_UINT16> generations_;
  // Owned.
  CKL_ArrayTemplate<CPDF_Dictionary*> earlier_trailers_;
  KL_BOOL nonzero_generation_ = 0;
  CPDF_ObjectPtr<CPDF_Object> linearization_;
  KL_INT32 first_page_number_ = 0;
  KL_UINT32 last_subsection_start_ = 0;
  KL_INT32 syntax_value_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_PARSER_H_
