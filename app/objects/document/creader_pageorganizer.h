// CReader_PageOrganizer: copies pages between two PDF documents and edits
// the page tree of one. The document object makes one per page command
// (insert, extract, delete, replace, move, rotate, crop) and drops it after.
//
// A copied page takes along every object it refers to, each copied once per
// Init: the organizer keeps a map from source object numbers to destination
// numbers, so resources shared by several copied pages (fonts, images) are
// shared again in the destination. References to other pages, to signature
// widgets and to signature dictionaries are cut (they point at object 0,
// which never resolves); references to page-tree nodes keep their number.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGEORGANIZER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGEORGANIZER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/kl_types.h"

class CPDF_Document;
class CPDF_Dictionary;
class CPDF_InteractiveForm;
class CPDF_Object;
class CPDF_Reference;
class CKL_WideString;

class CReader_PageOrganizer {
 public:
  // Hash buckets of the object-number map: copying many pages of a large
  // document stays close to constant time per object.
  static constexpr KL_UINT32 kMapBuckets = 10000;
  // Levels of "Parent" that an inherited-attribute lookup climbs at most.
  static constexpr int32_t kMaxInheritDepth = 1024;

  // Borrowed: this document and its interactive form (may be null); both
  // must outlive the organizer.
  CReader_PageOrganizer(CPDF_Document* document, CPDF_InteractiveForm* form);
  virtual ~CReader_PageOrganizer();
  CReader_PageOrganizer(const CReader_PageOrganizer&) = delete;
  CReader_PageOrganizer& operator=(const CReader_PageOrganizer&) = delete;

  // Binds the other document (borrowed) and starts a new object map. With
  // build_skeleton the other document gets a fresh catalog, Info and an
  // empty page tree (its old pages are dropped from the tree). 0 for a null
  // document, or when the skeleton needs a catalog or Info it lacks.
  int32_t Init(CPDF_Document* other, int32_t build_skeleton);
  // Forgets the map and the other document.
  void Reset();

  // Appends a copy of this document's page to the other document, then
  // copies this document's AcroForm over the other's (fields already copied
  // with pages are reused). 1, or 0 without other document, for an index
  // outside the pages or when the copy fails.
  int32_t ExportPage(int32_t index);
  // Borrowed: the new page at index `at` of this document, a copy of the
  // other document's page; null on failure. The fields of the page's
  // widgets join this document's AcroForm (made when missing) and its
  // form; a field whose name is taken gets "+1", "+2" ... appended.
  CPDF_Dictionary* ImportPage(int32_t at, int32_t index);
  // ImportPage, then the page that followed is deleted. Null, changing
  // nothing, when this document has no page at `at` to replace. A field
  // this organizer renamed gets its own name back once the delete left no
  // field of that name.
  CPDF_Dictionary* ReplacePage(int32_t at, int32_t index);
  // Removes the page's form controls (last first), except those whose
  // widget another page of the tree lists too, then the page from the
  // tree. 0 for an index outside the pages or a page the tree could not
  // give up (a Count above what its Kids hold).
  int32_t DeletePage(int32_t index);
  // Exchanges two pages in the page tree. 0 for an index outside the pages
  // or a tree without the Parent and Kids the swap needs (then nothing
  // changes).
  int32_t SwapPages(int32_t a, int32_t b);
  // "Rotate" becomes (r mod 4) * 90, the sign of r kept (-1 gives -90).
  // Borrowed: the page; null for an index outside the pages.
  CPDF_Dictionary* SetRotation(int32_t index, int32_t r);
  // The box's four elements become reals (an existing array is edited in
  // place, through a reference too). Borrowed: the page; null for an index
  // outside the pages.
  CPDF_Dictionary* SetMediaBox(int32_t index, float left, float bottom, float right, float top);
  CPDF_Dictionary* SetCropBox(int32_t index, float left, float bottom, float right, float top);

  // Borrowed: the value the page inherits for the key (raw: possibly a
  // reference), or null. The page needs "Type" Page and a "Parent"
  // dictionary. The climb ends at a node without "Parent", at a node already
  // met on the way (a cyclic tree) and after kMaxInheritDepth levels.
  static CPDF_Object* FindInherited(CPDF_Dictionary* page, const char* key);

 private:
  bool BuildSkeleton(CPDF_Document* other);
  bool CopyPage(CPDF_Dictionary* source, CPDF_Dictionary* destination, CPDF_Document* target);
  // Points every reference below the object into the target document.
  // False when memory ran out (the reference concerned is cut).
  bool Remap(CPDF_Object* object, CPDF_Document* target);
  // The destination number for the reference's target: copies it when it
  // was not copied yet and queues the copy for remapping. 0 for nothing.
  KL_UINT32 CopyIndirect(CPDF_Document* target, const CPDF_Reference* reference,
                         CPDF_Object** queued, bool& failed);
  // Adds step to the count of pages showing each annotation of the page.
  void CountShown(const CPDF_Dictionary* page, int32_t step);
  // Whether a page of the tree other than the one being deleted lists the
  // widget in its Annots.
  bool ShownElsewhere(const CPDF_Dictionary* widget);
  // Lists the top fields of the page's widgets in this document's
  // "Fields" (renamed where the name is taken) and loads them into the form.
  void MergePageFields(CPDF_Dictionary* page);
  // Adds the top field of the widget, when "Fields" lists it, to tops.
  void NoteListedTop(CPDF_Dictionary* widget, std::vector<CPDF_Dictionary*>& tops) const;
  // Forgets the names of those tops that "Fields" no longer lists.
  void ForgetUnlistedTops(const std::vector<CPDF_Dictionary*>& tops);
  // Gives the renamed fields whose own name is free again that name.
  void RestoreFreedNames();
  // This document's AcroForm, made when missing; null when it cannot be.
  CPDF_Dictionary* TargetFormDict();
  // Adds the other form's "DR" fonts that this form lacks, once.
  void CopyFormDefaults(CPDF_Dictionary* form_dict);
  bool FieldNameTaken(const CKL_WideString& name) const;
  CPDF_Dictionary* SetBox(int32_t index, const char* key, float left, float bottom, float right,
                          float top);

  CPDF_Document* other_ = nullptr;
  std::unique_ptr<CKL_MapPtrToPtr> map_;
  CPDF_Document* document_;
  CPDF_InteractiveForm* form_;
  // Annotation to the number of pages of this document's tree listing it;
  // counted on the first deletion of a page with form controls.
  std::unordered_map<const CPDF_Dictionary*, int32_t> shown_;
  bool shown_counted_ = false;
  // The dictionaries "Fields" lists and their names, read on the first
  // import of a page with fields and kept up by the imports that follow.
  std::unordered_set<const CPDF_Dictionary*> listed_fields_;
  // Name to the number of listed dictionaries bearing it.
  std::unordered_map<std::u16string, int32_t> field_names_;
  // Top fields renamed on import, with the "T" they came with.
  std::vector<std::pair<CPDF_Dictionary*, CKL_ByteString>> renamed_;
  bool fields_listed_ = false;
  bool form_defaults_copied_ = false;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGEORGANIZER_H_
