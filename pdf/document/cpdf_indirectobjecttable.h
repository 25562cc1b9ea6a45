// The indirect objects of one document: CPDF_IndirectObjectTable owns them,
// loads them on demand through the file parser's loader interface
// (IPDF_ObjectLoader), hands out object numbers, and keeps the modified
// flags that an incremental save writes from.
#ifndef PDF_DOCUMENT_CPDF_INDIRECTOBJECTTABLE_H_
#define PDF_DOCUMENT_CPDF_INDIRECTOBJECTTABLE_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_position.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// The file parser's side of a document, as the object table and the
// document see it. The operations come in this order; the parser implements
// them over its cross-reference data.
class IPDF_ObjectLoader {
 public:
  // The trailer's Root (Info) when it is a reference: its object number,
  // else 0.
  virtual KL_UINT32 RootObjectNumber() = 0;
  virtual KL_UINT32 InfoObjectNumber() = 0;
  // Returns an owned object parsed for objnum, or null when the file does
  // not hold it or it cannot be read; the table takes it over. References
  // made in it resolve through table. options (may be null): its
  // kNoStreamData flag asks for a stream's dictionary without the stream;
  // the parser writes the positions it meets into it. kTypeOnly is not
  // asked of this operation (see LoadObjectType).
  virtual CPDF_Object* LoadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                  CPDF_ParseOptions* options) = 0;
  // The highest object number of the cross-reference (0 when empty).
  virtual KL_UINT32 MaxObjectNumber() = 0;
  // Borrowed: the trailer's ID array, valid while the parser is open; null
  // when it has none.
  virtual CPDF_Array* GetFileID() = 0;
  // Borrowed: the encryption dictionary, valid while the parser is open;
  // null for an unencrypted file.
  virtual CPDF_Dictionary* EncryptionDictionary() = 0;
  // The security handler's permission bits; all bits without a handler.
  virtual KL_DWORD PermissionBits() = 0;
  // The security handler's owner-access answer; true without a handler.
  virtual bool HasOwnerAccess() = 0;
  // Whether objnum is a form XObject, told from its bytes without loading
  // it. False when the answer cannot be told (is_form is then false).
  virtual bool IsFormXObject(KL_UINT32 objnum, bool& is_form) = 0;
  // Makes the cross-reference entry free, so the number is never loaded
  // again.
  virtual void FreeXrefEntry(KL_UINT32 objnum) = 0;
  // Re-points a stream whose body lies in the file at its position in the
  // file now open (after the same file was saved and reopened).
  virtual void RefreshStreamOffset(CPDF_Stream* stream) = 0;
  // Points the memory body of stream, an object of the file, at the same
  // bytes where the object lies in the file and frees the memory. False,
  // with the stream unchanged, when the object there is no stream or its
  // bytes (decrypted as at its load) differ from the body.
  virtual bool MoveStreamBodyToFile(CPDF_Stream* stream) = 0;
  // The type tag (CPDF_Object::kBoolean ... kReference) of object objnum,
  // read from its first words without making an object; 0 when it cannot be
  // told.
  virtual KL_BYTE LoadObjectType(CPDF_IndirectObjectTable* table, KL_UINT32 objnum) = 0;

 protected:
  ~IPDF_ObjectLoader() = default;
};

// Makes an indirect object the first time anything needs it, for objects
// that are numbered and referred to at once but seldom read (a note's
// pressed-down appearance). The table owns it and deletes it once it has
// made its object, or with the table.
class IPDF_DeferredObject : public CKL_Object {
 public:
  virtual ~IPDF_DeferredObject() = default;
  // Returns an owned direct object, or null when memory runs out (the maker
  // is then asked again at the next need). Runs under the table's lock and
  // must not use the table that holds it: a read of its own number meanwhile
  // answers null, and should it drop or replace its own entry, the object it
  // makes is destroyed.
  virtual CPDF_Object* Make() = 0;
  // Sets key and returns true when every maker given the same key makes an
  // equal object, so that a reader which only draws it may draw one made
  // for a twin instead; false (the default) for a maker without twins.
  virtual bool GetTwinKey(CKL_ByteString& key) const {
    (void)key;
    return false;
  }
  // For a maker of a form: sets box (in the form's own space) and returns
  // true when every point of box ends up painted with fully opaque paint,
  // composited plainly over what lies below, whenever the form is drawn; a
  // drawing may then leave out what that paint covers. False (the default)
  // when that is not known.
  virtual bool GetOpaqueBox(CKL_FloatRect& box) const {
    (void)box;
    return false;
  }
};

// Objects are keyed by object number; a held object's own number equals its
// key. Deleting an object only marks it (CPDF_Object::kDeletedObjNum in its
// number field): it stays owned by the table, is destroyed with it, and is
// never returned again.
//
// Thread safety: loading, number allocation, placement, deletion and the
// modified-flag queries run under the table's recursive lock, so documents
// can be read from several threads; the objects themselves are not locked.
// A load may come back into the table on the same thread (a stream whose
// Length is an indirect object, an object kept in an object stream); a load
// of a number whose load is already under way on that path answers null, so
// objects that lead back to themselves end.
class CPDF_IndirectObjectTable {
 public:
  // Buckets of the object map, allocated up front.
  static constexpr KL_UINT32 kHashTableSize = 1013;

  // Borrowed: the loader (null for documents built in memory and for FDF
  // documents) must outlive the table. The last object number starts at its
  // MaxObjectNumber.
  explicit CPDF_IndirectObjectTable(IPDF_ObjectLoader* loader);
  // Destroys every held object, deleted ones included.
  virtual ~CPDF_IndirectObjectTable();
  CPDF_IndirectObjectTable(const CPDF_IndirectObjectTable&) = delete;
  CPDF_IndirectObjectTable& operator=(const CPDF_IndirectObjectTable&) = delete;

  // Borrowed: the loader given at construction, may be null.
  IPDF_ObjectLoader* GetLoader() const { return loader_; }
  // Borrowed: the table's lock, which also guards the document's page-data
  // caches. Hold it around iteration when other threads may load.
  CKL_CriticalSection* GetLock() { return &lock_; }

  // Borrowed: object objnum, valid until FreeObject(objnum), PutObjectAt over
  // it, or the table's destruction. A held object is returned at once (null
  // when it is deleted); otherwise the loader parses it, and the object is
  // kept unmodified under the number. Null, with nothing kept, without a
  // loader, when the loader gives nothing, when objnum is being loaded
  // already further up this thread's call chain, or when memory runs out.
  // options (may be null) go to the loader; an object asked for with
  // kNoStreamData is only kept when it cannot be a stream's dictionary: a
  // dictionary is loaded again in full, so the number always holds the
  // whole object.
  CPDF_Object* GetObject(KL_UINT32 objnum, CPDF_ParseOptions* options = nullptr);
  // The type tag of object objnum: a held object's (deleted ones too),
  // otherwise the loader's answer without keeping anything; 0 without a
  // loader.
  KL_BYTE GetObjectType(KL_UINT32 objnum);

  // Gives a direct object the next free number, keeps it and marks it
  // modified; returns the number. An object that already has a number keeps
  // it and nothing else happens. 0 for a null object, when numbers run out
  // or when memory runs out (a direct object then stays the caller's).
  KL_UINT32 AddObject(CPDF_Object* object);
  // Takes the maker over and gives the object it will make the next free
  // number, as AddObject would. Nothing is made until the number is asked
  // for, its type is asked, it is deleted or replaced, or the table is
  // walked (GetNextAssoc): then the made object is kept under the number,
  // modified unless ResetModified ran meanwhile, so every reader sees the
  // table as if the object had been added then. 0, with the maker deleted,
  // for a null maker, when numbers run out or when memory runs out.
  KL_UINT32 AddDeferredObject(IPDF_DeferredObject* maker);
  // For a number whose deferred object is not made yet: its maker's twin
  // key (IPDF_DeferredObject::GetTwinKey), and (when maker is given) the
  // maker, to be told apart later by IsDeferredBy. False for any other
  // number.
  bool GetDeferredTwinKey(KL_UINT32 objnum, CKL_ByteString& key,
                          const IPDF_DeferredObject** maker = nullptr);
  // Whether objnum is still waiting to be made by maker (compared by
  // address, never read). A number holds a deferred maker only from
  // AddDeferredObject, which never numbers one twice, so a caller that
  // remembers what the maker told stays right while this holds.
  bool IsDeferredBy(KL_UINT32 objnum, const IPDF_DeferredObject* maker);
  // For a number whose deferred object is not made yet: its maker's opaque
  // box (IPDF_DeferredObject::GetOpaqueBox). False for any other number.
  bool GetDeferredOpaqueBox(KL_UINT32 objnum, CKL_FloatRect& box);
  // Returns an owned direct object made by the maker still waiting under
  // objnum, for the caller to keep apart from the table: the entry stays
  // deferred and unmade. Null for any other number, when making fails or
  // when that maker is making already.
  CPDF_Object* MakeDeferredCopy(KL_UINT32 objnum);
  // Destroys the live object held under objnum and forgets the number, so a
  // later GetObject loads it again. A deleted or absent number does nothing.
  void FreeObject(KL_UINT32 objnum);
  // Marks the object held under objnum as deleted, then has the loader free
  // the number's cross-reference entry. A deferred object that cannot be
  // made is forgotten instead, as FreeObject would.
  void DeleteObject(KL_UINT32 objnum);
  // Takes the object over and keeps it, unmodified, under objnum, destroying
  // an object held there before; the last object number is raised to objnum
  // when lower. False, with the object still the caller's, for objnum 0 or
  // kDeletedObjNum, a null object, an object that already has another
  // number, or when memory runs out.
  bool PutObjectAt(KL_UINT32 objnum, CPDF_Object* object);
  // Whether an object, deleted or not, is held under objnum (nothing is
  // loaded).
  bool HoldsObject(KL_UINT32 objnum);
  // Reads "n g obj" and one object from the bytes (which are not kept) and
  // keeps the object under n; returns it. When n is held already, the held
  // object is returned without parsing (null when it is deleted). Null, with
  // nothing kept, when the first two words are not numbers, n is 0, the
  // third word is not "obj", no object can be read, or memory runs out.
  // Borrowed: as GetObject.
  CPDF_Object* ParseObjectFromBuffer(const KL_BYTE* buffer, KL_UINT32 size);
  // Imports an object of another document (or a reference to one) with
  // everything it refers to: each object met is copied (CPDF_Object::Clone
  // without resolving), added as a new modified indirect object, and its
  // references re-pointed at this table and the copies. number_map maps the
  // other document's object numbers to the numbers given here; the caller
  // keeps it across calls so that objects shared by several imports are
  // copied once. A number is recorded before the copy's references are
  // followed, so reference cycles (a page's Parent leading back through
  // Kids) end. A reference whose target cannot be loaded is re-pointed at
  // object 0, which never resolves. Borrowed: the copy of the object itself;
  // null when there is nothing to copy or memory runs out. Locks this table,
  // then (while loading) the other document's.
  CPDF_Object* CopyFromOtherDocument(const CPDF_Object* object, CKL_MapPtrToPtr& number_map);
  // For a body read once and not needed again (a font program none of the
  // document's fonts uses any more): an unmodified stream held under its
  // own number gives its memory body up when the loader finds the same
  // bytes in the file, and reads them from there from then on; the stream,
  // its dictionary and its number stay. False, with nothing changed, for
  // any other stream, a body kept in memory (CPDF_Stream::KeepMemoryBody),
  // without a loader, or when the file's bytes differ. Borrowed pointers
  // into the freed body (GetRawData, CPDF_StreamAccessor::LoadBriefly) are
  // the caller's to have let go.
  bool ReleaseStreamBody(CPDF_Stream* stream);
  // Has the loader re-point every held stream whose body lies in the file.
  // Nothing without a loader.
  void RefreshFileStreams();

  // Whether any held object (deleted ones included) is marked modified.
  bool AnyModified();
  // Clears the modified flag of every held object.
  void ResetModified();

  // The highest object number in use.
  KL_UINT32 GetLastObjNum();
  // Raises the last object number to objnum; a lower value is ignored, so
  // numbers in use are never handed out again.
  void SetLastObjNum(KL_UINT32 objnum);

  // Iteration over the held objects, deleted ones included (their number
  // field reads kDeletedObjNum). GetStartPosition() is null for an empty
  // table; GetNextAssoc returns an entry and advances the position (null
  // after the last). Borrowed: the object, as GetObject; a deferred object
  // is made on the way (null when that fails), which leaves the table as
  // it reads, hence const.
  KL_POSITION GetStartPosition() const { return objects_.GetStartPosition(); }
  void GetNextAssoc(KL_POSITION& position, KL_UINT32& objnum, CPDF_Object*& object) const;

 private:
  // Borrowed: the held object under objnum, deleted or not, made first when
  // it is deferred; null when none. held says whether the number is held,
  // so a deferred object that could not be made (held, null) is not taken
  // for an absent one.
  CPDF_Object* HeldObject(KL_UINT32 objnum, bool& held);
  // The made object of maker, the deferred entry under objnum, kept in its
  // place; null, with the maker kept, when making fails or that maker is
  // making already; null, with the made object destroyed, when Make()
  // dropped or replaced the entry. Caller holds the lock.
  CPDF_Object* MakeDeferred(KL_UINT32 objnum, IPDF_DeferredObject* maker);
  // Loads objnum through the loader under the re-entry guard; owned result.
  CPDF_Object* LoadGuarded(KL_UINT32 objnum, CPDF_ParseOptions* options);
  // Keeps a loaded object under objnum (destroying an object placed there
  // meanwhile). False, with the object destroyed, when memory runs out.
  bool KeepLoaded(KL_UINT32 objnum, CPDF_Object* object);

  // Taken by the const walk too.
  mutable CKL_CriticalSection lock_;
  // Values are objects, or deferred makers tagged in their low bits.
  CKL_MapPtrToPtr objects_;
  IPDF_ObjectLoader* loader_;
  KL_UINT32 last_objnum_ = 0;
  // Object numbers whose load is under way, innermost last.
  CKL_ArrayTemplate<KL_UINT32> loading_;
  // Makers whose Make() is running, innermost last.
  CKL_ArrayTemplate<IPDF_DeferredObject*> making_;
};

#endif  // PDF_DOCUMENT_CPDF_INDIRECTOBJECTTABLE_H_
