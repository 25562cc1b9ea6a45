// CPDF_XrefRecovery: rebuilds the cross-reference of a PDF file whose
// cross-reference sections or streams cannot be used, by scanning the whole
// file once for object headers ("n g obj"), "trailer" and "xref" keywords.
// The file parser's RecoverXref runs it over its own object parser and the
// document's object table, then takes the results over in place of its
// entry arrays (Offsets, Types, Generations, KnownPositions can be moved
// into arrays of the same element types), its trailer (TakeTrailer) and,
// when FoundStartxref(), its startxref offset; FoundNonZeroGeneration()
// sets its non-zero-generation flag. Earlier trailers are not touched.
#ifndef PDF_DOCUMENT_CPDF_XREFRECOVERY_H_
#define PDF_DOCUMENT_CPDF_XREFRECOVERY_H_

#include <vector>

#include "base/ckl_basicarray.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/fwd.h"

// An object the repair scan read at pos for objnum; the document may take
// it instead of reading the same bytes again.
struct CPDF_ParsedObject {
  KL_UINT32 objnum = 0;
  KL_FILESIZE pos = 0;
  CPDF_ObjectPtr<CPDF_Object> object;
};

// The scan reads the file in blocks through a byte-level state machine, so
// its cost is one pass over the file plus one object parse per header:
// stream data whose Length checks out (an "endstream" right after it) is
// jumped over, and the parses together may read at most a few times the
// file's size; past that budget, headers are recorded without being
// verified. Nothing is read beyond the end of the file.
//
// Results, all positions counted from the header offset:
// - per object number: offset, entry type and generation (types as the
//   parser's cross-reference: kFree, kInFile, kCompressed with the object
//   stream's number as offset, kObjectStream for an object stream stored
//   in the file). A number met again replaces its entry only when the later
//   copy parses, so later revisions win. Objects listed in an object stream
//   (Type ObjStm) become compressed entries at the stream's place in that
//   order;
// - the known positions: every object header, then one end mark (the last
//   "xref" after the last header; else, with no header at all, the last
//   "trailer"; else the end of the file), unsorted;
// - the trailer: the first trailer dictionary, with the keys of later ones
//   copied over it (a later one whose Root names an object the scan did not
//   find is ignored). A file without any "trailer" keyword (cross-reference
//   streams only) gets the dictionary of the last cross-reference stream
//   (Type XRef) instead;
// - the startxref offset written after the first trailer, when there is
//   one;
// - whether a number was met again with another generation;
// - for a file whose trailer or catalog is lost: the last object whose
//   newest copy is a catalog (Type Catalog), the last one that looks like
//   an information dictionary, and the objects whose newest copy is a page
//   (Type Page) in the order the file first holds them. Objects inside
//   object streams count, as the stream lists them.
class CPDF_XrefRecovery {
 public:
  // Entry types.
  static constexpr KL_BYTE kFree = 0;
  static constexpr KL_BYTE kInFile = 1;
  static constexpr KL_BYTE kCompressed = 2;
  static constexpr KL_BYTE kObjectStream = 255;
  // Object headers with a higher number are ignored.
  static constexpr KL_UINT32 kMaxObjNum = 16777216;
  // The scan's read size.
  static constexpr KL_INT32 kBlockSize = 4096;

  // Borrowed, during Run only: the parser attached to the file (its header
  // offset sets where positions count from; its object cipher, when set,
  // decrypts object streams) and the table that references in the trailer
  // resolve through (may be null). The table is not asked for any object
  // during the scan. The parser's position is restored after Run.
  CPDF_XrefRecovery(CPDF_ObjectParser& parser, CPDF_IndirectObjectTable* table);
  CPDF_XrefRecovery(const CPDF_XrefRecovery&) = delete;
  CPDF_XrefRecovery& operator=(const CPDF_XrefRecovery&) = delete;

  // Before Run: the objects the scan reads are kept when reading them again
  // from the file would give the same object (no stream, no repeated key,
  // no stream cut off inside), until they total max_bytes of the file's
  // bytes. Nothing is kept by default.
  void KeepParsedObjects(KL_INT64 max_bytes) { keep_limit_ = max_bytes; }

  // Scans the file. Never fails: a read error ends the scan with what was
  // found so far, and memory failures leave entries out.
  void Run();

  // The results of Run, which the caller may move out. Indexed by object
  // number; all three have the same size.
  CKL_ArrayTemplate<KL_FILESIZE>& Offsets() { return offsets_; }
  CKL_ArrayTemplate<KL_BYTE>& Types() { return types_; }
  CKL_ArrayTemplate<KL_UINT16>& Generations() { return generations_; }
  CKL_ArrayTemplate<KL_FILESIZE>& KnownPositions() { return positions_; }
  // Returns the owned trailer and leaves none; release with Release(). Null
  // when the scan found none.
  CPDF_Dictionary* TakeTrailer() { return trailer_.release(); }
  bool FoundStartxref() const { return startxref_found_; }
  KL_FILESIZE GetStartxref() const { return startxref_; }
  bool FoundNonZeroGeneration() const { return nonzero_generation_; }

  // The catalog and information dictionary the scan found (0 for none),
  // and whether the newest copy of objnum reads as a catalog (Type Catalog,
  // or no Type with a Pages entry) or as something else; objects the scan
  // could not read are neither.
  KL_UINT32 CatalogObjNum() const { return catalog_objnum_; }
  KL_UINT32 InfoObjNum() const { return info_objnum_; }
  bool IsCatalog(KL_UINT32 objnum) const;
  bool IsKnownNonCatalog(KL_UINT32 objnum) const;
  // The page objects, in file order; the caller may move them out.
  CKL_ArrayTemplate<KL_UINT32>& PageObjNums() { return page_objnums_; }
  // The objects kept (see KeepParsedObjects), in scan order; a number met
  // again may appear more than once, and an earlier copy may no longer be
  // its entry. References in them resolve through the table given at
  // construction; strings were read with the parser's object cipher at the
  // time of Run. The caller may move them out.
  std::vector<CPDF_ParsedObject>& ParsedObjects() { return parsed_; }

 private:
  // The scan found object n with generation g at position p.
  void OnObjectHeader(KL_UINT32 objnum, KL_UINT32 generation, KL_FILESIZE pos, KL_FILESIZE& resume);
  // The scan found "trailer" at position t.
  void OnTrailer(KL_FILESIZE pos);
  // Owned result: the object at pos when it is "objnum g obj" followed by
  // an object; a stream comes back as its dictionary, with the start of
  // its data in data_start (-1 for no stream). Null when nothing parses or
  // the parse budget is spent.
  // matches_plain: whether a plain read of the object gives the same one.
  CPDF_Object* ParseObjectAt(KL_FILESIZE pos, KL_UINT32 objnum, CPDF_IndirectObjectTable* table,
                             KL_FILESIZE& data_start, bool& matches_plain);
  // Takes over the object read from pos to end when the budget allows.
  void KeepParsedObject(KL_UINT32 objnum, KL_FILESIZE pos, KL_FILESIZE end,
                        CPDF_ObjectPtr<CPDF_Object>& object);
  // The integer value of a direct number, or of a reference to an object
  // the scan found earlier; false when there is none.
  bool ResolveInteger(const CPDF_Object* object, KL_INT64& value);
  // Whether "endstream" follows the length bytes of data from data_start.
  bool IsStreamEnd(KL_FILESIZE data_start, KL_INT64 length);
  // Records the objects an object stream lists.
  void IndexObjectStream(KL_UINT32 objnum, KL_UINT32 generation, const CPDF_Dictionary* dict,
                         KL_FILESIZE data_start, KL_INT64 length);
  // What an object read by the scan is, for finding a lost catalog,
  // information dictionary or page list.
  enum Kind : KL_BYTE { kUnread, kOther, kCatalog, kRootLike, kPage, kInfo };
  static Kind KindOf(const CPDF_Object* object);
  // Makes an entry of that kind (remembering catalogs, information
  // dictionaries and pages as candidates); false when memory runs out.
  bool SetEntry(KL_UINT32 objnum, KL_BYTE type, KL_FILESIZE offset, KL_UINT16 generation,
                Kind kind);
  // Picks the catalog, information dictionary and pages among the
  // candidates, by the kind of each object's newest copy.
  void ChooseFromCandidates();
  bool HasEntry(KL_UINT32 objnum) const;
  void AddKnownPosition(KL_FILESIZE pos);
  // Charges the bytes from start to the parser's position to the parse
  // budget.
  void ChargeParse(KL_FILESIZE start);

  CPDF_ObjectParser& parser_;
  CPDF_IndirectObjectTable* table_;
  // Bytes the verifying parses may still read, and bytes object streams may
  // still decode to.
  KL_INT64 parse_budget_ = 0;
  KL_INT64 decode_budget_ = 0;
  // Bytes of the file the kept objects may span, and may still span.
  KL_INT64 keep_limit_ = 0;
  KL_INT64 keep_budget_ = 0;
  std::vector<CPDF_ParsedObject> parsed_;

  CKL_ArrayTemplate<KL_FILESIZE> offsets_;
  CKL_ArrayTemplate<KL_BYTE> types_;
  CKL_ArrayTemplate<KL_UINT16> generations_;
  CKL_ArrayTemplate<KL_FILESIZE> positions_;
  // Per object number, the Kind of the newest copy.
  CKL_ArrayTemplate<KL_BYTE> kinds_;
  // Object numbers met as catalogs, information dictionaries and pages, in
  // scan order.
  CKL_ArrayTemplate<KL_UINT32> catalog_candidates_;
  CKL_ArrayTemplate<KL_UINT32> info_candidates_;
  CKL_ArrayTemplate<KL_UINT32> page_candidates_;
  KL_UINT32 catalog_objnum_ = 0;
  KL_UINT32 info_objnum_ = 0;
  CKL_ArrayTemplate<KL_UINT32> page_objnums_;
  CPDF_ObjectPtr<CPDF_Dictionary> trailer_;
  CPDF_ObjectPtr<CPDF_Dictionary> xref_stream_dict_;
  KL_FILESIZE startxref_ = 0;
  bool startxref_found_ = false;
  bool nonzero_generation_ = false;
  KL_FILESIZE last_object_pos_ = -1;
  KL_FILESIZE last_xref_pos_ = -1;
  KL_FILESIZE last_trailer_pos_ = -1;
};

#endif  // PDF_DOCUMENT_CPDF_XREFRECOVERY_H_
