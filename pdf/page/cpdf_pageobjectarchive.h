// The page object archive: PDF objects and whole page objects with their
// states flattened into bytes and rebuilt, possibly in another document.
// Plug-ins keep or pass on the bytes; the byte format crosses that boundary
// and must not change. Records of one saver are read back in the same order
// by one loader (later state records may refer to earlier ones).
#ifndef PDF_PAGE_CPDF_PAGEOBJECTARCHIVE_H_
#define PDF_PAGE_CPDF_PAGEOBJECTARCHIVE_H_

#include <memory>

#include "base/ckl_archive.h"
#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_objectstates.h"

class CPDF_Document;
class CPDF_PageObject;
class CPDF_PageObjectList;

class CPDF_ObjectArchiveSaver {
 public:
  CPDF_ObjectArchiveSaver() : written_(10) {}
  CPDF_ObjectArchiveSaver(const CPDF_ObjectArchiveSaver&) = delete;
  CPDF_ObjectArchiveSaver& operator=(const CPDF_ObjectArchiveSaver&) = delete;

  // Borrowed: the archive bytes so far.
  const KL_BYTE* GetData() const { return archive_.GetBuffer(); }
  KL_INT32 GetSize() const { return archive_.GetSize(); }

  CKL_ArchiveSaver archive_;
  // Object numbers of the indirect objects written (value: the object).
  CKL_MapPtrToPtr written_;
};

class CPDF_PageObjectArchiveSaver : public CPDF_ObjectArchiveSaver {
 public:
  // The last state of each kind written (tag 1 repeats it).
  CPDF_ClipPath last_clip_path_;
  CPDF_GraphState last_graph_state_;
  CPDF_ColorState last_color_state_;
  CPDF_TextState last_text_state_;
  CPDF_GeneralState last_general_state_;
};

class CPDF_ObjectArchiveLoader {
 public:
  // Records nested deeper than this (arrays, dictionaries, streams,
  // references) fail the load: hostile bytes cannot exhaust the stack.
  static constexpr KL_INT32 kMaxNesting = 64;

  // Borrowed: data must stay valid while the loader reads.
  CPDF_ObjectArchiveLoader(const KL_BYTE* data, KL_INT32 size);
  virtual ~CPDF_ObjectArchiveLoader();
  CPDF_ObjectArchiveLoader(const CPDF_ObjectArchiveLoader&) = delete;
  CPDF_ObjectArchiveLoader& operator=(const CPDF_ObjectArchiveLoader&) = delete;

  // The end test: no byte remains.
  bool IsEOF() const { return archive_.IsEOF(); }
  // True once a record ran out of bytes or broke a limit; every later load
  // gives nothing.
  bool IsFailed() const { return failed_; }
  // Borrowed: the private document whose object table keeps every indirect
  // object read, under the number it had when written.
  CPDF_Document* GetPrivateDocument() const { return objects_.get(); }

  // Field readers: false (and the loader failed) when the bytes run out.
  bool ReadInt(KL_INT32& value);
  bool ReadUInt(KL_UINT32& value);
  bool ReadFloat(KL_FLOAT& value);
  bool ReadBytes(CKL_ByteString& value);
  // Fails the load unless count items of at least min_size bytes each can
  // still follow.
  bool CheckCount(KL_INT64 count, KL_INT32 min_size);
  void Fail() { failed_ = true; }

  CKL_ArchiveLoader archive_;
  std::unique_ptr<CPDF_Document> objects_;
  KL_INT32 depth_ = 0;
  bool failed_ = false;
};

class CPDF_PageObjectArchiveLoader : public CPDF_ObjectArchiveLoader {
 public:
  // Form objects nest at most as deep as the content interpreter goes.
  static constexpr KL_INT32 kMaxFormNesting = 17;

  // Borrowed: target (a page or form with a document) receives the imported
  // resources and must outlive the loader.
  CPDF_PageObjectArchiveLoader(const KL_BYTE* data, KL_INT32 size, CPDF_PageObjectList* target);
  ~CPDF_PageObjectArchiveLoader() override;

  // Borrowed: the object as it lives in the target document for the
  // category ("Font", "XObject", ...): the copy made before for its number,
  // else a resource of the target equal to it or a new copy registered
  // under a new name. Null when there is none.
  CPDF_Object* Import(CPDF_Object* object, const CKL_ByteStringView& category);

  CPDF_ClipPath last_clip_path_;
  CPDF_GraphState last_graph_state_;
  CPDF_ColorState last_color_state_;
  CPDF_TextState last_text_state_;
  CPDF_GeneralState last_general_state_;
  CPDF_PageObjectList* target_;
  // Archive object number -> number of the imported copy.
  CKL_MapPtrToPtr number_map_;
  KL_INT32 form_depth_ = 0;
};

// Writes the object record (null allowed).
CPDF_ObjectArchiveSaver& PDF_ArchiveSaveObject(CPDF_ObjectArchiveSaver& saver,
                                               const CPDF_Object* object);
// Reads one object record. out is null for a null record, on failure and
// after a failure. An indirect object (GetObjNum() != 0) is borrowed from the
// loader's private table; a direct one is the caller's (Release it).
CPDF_ObjectArchiveLoader& PDF_ArchiveLoadObject(CPDF_ObjectArchiveLoader& loader,
                                                CPDF_Object*& out);

CPDF_PageObjectArchiveSaver& PDF_ArchiveSavePageObject(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_PageObject* object);
// Reads one page object record into a new object (release with
// CPDF_PageObject::Release); null for an unknown type or truncated or
// malformed bytes.
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadPageObject(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_PageObject*& out);

// The state records: tag 0 no state, 1 the state last written/read of the
// kind, 2 a new state follows. Loading a failed record leaves the state
// null and fails the loader.
CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveClipPath(CPDF_PageObjectArchiveSaver& saver,
                                                     const CPDF_ClipPath& state);
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadClipPath(CPDF_PageObjectArchiveLoader& loader,
                                                      CPDF_ClipPath& state);
CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveColorState(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_ColorState& state);
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadColorState(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_ColorState& state);
CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveGeneralState(CPDF_PageObjectArchiveSaver& saver,
                                                         const CPDF_GeneralState& state);
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadGeneralState(CPDF_PageObjectArchiveLoader& loader,
                                                          CPDF_GeneralState& state);
CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveGraphState(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_GraphState& state);
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadGraphState(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_GraphState& state);
CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveTextState(CPDF_PageObjectArchiveSaver& saver,
                                                      const CPDF_TextState& state);
CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadTextState(CPDF_PageObjectArchiveLoader& loader,
                                                       CPDF_TextState& state);

#endif  // PDF_PAGE_CPDF_PAGEOBJECTARCHIVE_H_
