// The annotations of one page, in the order of its "Annots" array, drawn
// over the page content and edited together with "Annots". Each page view,
// print job or search builds its own list and uses it on its own thread.
//
// "Annots" may hold entries that are not annotation dictionaries (nulls,
// numbers, dangling references); they have no place in the list. The
// editing operations therefore find an annotation's element in "Annots" by
// its dictionary, never by list position, and leave other entries where
// they are.
#ifndef PDF_INTERACTIVE_CPDF_ANNOTLIST_H_
#define PDF_INTERACTIVE_CPDF_ANNOTLIST_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_refptr.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_twinappearance.h"

class CKL_RenderDevice;
class CPDF_Annotation;
class CPDF_AppearanceParses;
class CPDF_FormXObject;
class CPDF_Page;
class CPDF_RenderLayerList;
class CPDF_RenderSettings;

class CPDF_AnnotList {
 public:
  // Pass mask bits of DisplayAnnotsPass.
  static constexpr KL_INT32 kNonWidgets = 1;
  static constexpr KL_INT32 kWidgets = 2;

  // Loads the page's annotations: direct dictionaries in "Annots" become
  // indirect objects in place, and with "NeedAppearances" and the form's
  // appearance-update switch on, widget appearances are regenerated. The
  // edits run under the document's object-table lock. page may be null.
  explicit CPDF_AnnotList(CPDF_Page* page);
  // Destroys the annotation objects; the dictionaries stay.
  ~CPDF_AnnotList();
  CPDF_AnnotList(const CPDF_AnnotList&) = delete;
  CPDF_AnnotList& operator=(const CPDF_AnnotList&) = delete;

  KL_INT32 Count() const { return static_cast<KL_INT32>(annots_.size()); }
  // Borrowed; null outside the list.
  CPDF_Annotation* GetAt(KL_INT32 index) const;
  CPDF_Dictionary* GetPageDict() const { return page_dict_; }
  CPDF_Document* GetDocument() const { return document_; }
  // Borrowed: a document of the list's own, made on first request, that
  // holds the appearances made in memory for annotations without one; it
  // lives as long as the list. Null when it cannot be made.
  CPDF_Document* GetScratchDocument();
  // Parses an unparsed appearance form of one of the list's annotations,
  // once for all streams of equal content (cpdf_appearanceparses.h).
  void ParseAppearance(CPDF_FormXObject* form);
  // A held twin (cpdf_twinappearance.h) for the deferred appearance waiting
  // under objnum in table whose maker's twin key is key: one kept by the
  // list for that key, else one made now and kept. Empty when none can be
  // made.
  CKL_RefPtr<CPDF_TwinAppearance> GetTwinAppearance(CPDF_IndirectObjectTable* table,
                                                    KL_UINT32 objnum, const CKL_ByteString& key);
  // The most twins kept; the oldest gives way.
  static constexpr size_t kKeptTwins = 8;

  // Draws every annotation; printing when the device is a printer (class
  // 2) or settings carry the print flag. settings may be null.
  void DisplayAnnots(CPDF_Page* page, CKL_RenderDevice* device, const CKL_Matrix* matrix,
                     bool show_widgets, const CPDF_RenderSettings* settings);
  // The non-widget pass, then the widget pass, as the mask asks. With a
  // context the appearances become its layers (no borders). Annotations
  // whose device box misses clip are skipped; a null clip skips none.
  void DisplayAnnotsPass(CPDF_Page* page, CKL_RenderDevice* device, CPDF_RenderLayerList* context,
                         bool printing, const CKL_Matrix* matrix, KL_INT32 pass_mask,
                         const CPDF_RenderSettings* settings, const KL_RECT* clip);

  // The annotations whose "IRT" names dict, in list order: how many, and
  // the nth (null past them). An index of the whole list answers, made once
  // and kept while the list and every object stay as they were, so asking
  // for each annotation's replies costs one pass over the page.
  KL_INT32 CountIRTNotesOf(const CPDF_Dictionary* dict) const;
  CPDF_Annotation* GetIRTNoteOf(const CPDF_Dictionary* dict, KL_INT32 n) const;

  // The annotation of that dictionary, null when the list has none; an
  // index made once per change of the list answers.
  CPDF_Annotation* FindByDict(const CPDF_Dictionary* dict) const;

  // Position in the list, -1 when absent.
  KL_INT32 GetIndex(const CPDF_Annotation* annot) const;
  // Takes annot over and inserts it (appends past the end); an annotation
  // already held stays where it is. A reference is added to "Annots" (made
  // when missing) unless its dictionary is there already.
  void Insert(KL_INT32 index, CPDF_Annotation* annot);
  // Destroys the annotation at index and removes its element of "Annots".
  void Remove(KL_INT32 index);
  // Destroys the annotation at index; "Annots" stays as it is.
  void DiscardAt(KL_INT32 index);
  // Takes the annotation at index out of the list and its element out of
  // "Annots" and hands it to the caller (who may insert it into another
  // page's list); null outside the list.
  CPDF_Annotation* Detach(KL_INT32 index);
  // Puts annot in place of the annotation at index (destroyed) in the list
  // and in "Annots". A null annotation or one the list holds already
  // changes nothing.
  void Replace(KL_INT32 index, CPDF_Annotation* annot);
  void MoveToFirst(KL_INT32 index);
  void MoveToLast(KL_INT32 index);
  // new_index is a list position before removal: from 1 to 3 ends at 2. A
  // negative index moves to the end.
  void MoveTo(CPDF_Annotation* annot, KL_INT32 new_index);
  // Destroys every annotation and removes the page's "Annots".
  void RemoveAll();

 private:
  CPDF_Array* GetAnnotsArray() const;
  // The element of "Annots" holding or referring to dict, -1 when none.
  KL_INT32 FindElement(const CPDF_Array* annots, const CPDF_Dictionary* dict) const;
  // Puts a reference to annot's dictionary into "Annots" before the element
  // of the annotation at list position before_index (appends past the end).
  void InsertElement(CPDF_Annotation* annot, KL_INT32 before_index);
  void RemoveElement(CPDF_Annotation* annot);
  // Takes the annotation at index out of the list and out of "Annots", then
  // puts it back at list position new_index (the end when negative or past
  // it).
  void MoveWithin(KL_INT32 index, KL_INT32 new_index);

  // The current index's entry for dict; irt_mutex_ held.
  const std::vector<CPDF_Annotation*>& IRTNotesLocked(const CPDF_Dictionary* dict) const;
  // Drops the "IRT" index after a change of the list.
  void ForgetRelations() {
    irt_valid_ = false;
    by_dict_valid_ = false;
  }
  // Adds annot, just put into the list at position at, to both indexes
  // where they are current, so that an undo putting many annotations back
  // one by one does not make them again for each. Where its place among
  // others of the same entry would take a walk of the list, that index is
  // made again on the next question instead.
  void NoteInserted(CPDF_Annotation* annot, size_t at);
  // Takes annot, just taken out of the list, out of both indexes where they
  // are current, so that removing many annotations one by one does not make
  // them again for each.
  void ForgetAnnot(CPDF_Annotation* annot);

  // Declared first: the annotations' cached forms read it until they die.
  std::unique_ptr<CPDF_Document> scratch_;
  // After the scratch document: its kept forms read it.
  std::unique_ptr<CPDF_AppearanceParses> parses_;
  std::vector<CKL_RefPtr<CPDF_TwinAppearance>> twins_;
  size_t next_twin_ = 0;
  // A deque: deleting a selection takes the annotations off the front one
  // by one, which a vector would pay for by moving all the others each time.
  std::deque<CPDF_Annotation*> annots_;
  CPDF_Dictionary* page_dict_ = nullptr;
  CPDF_Document* document_ = nullptr;
  // The "IRT" index, current while irt_valid_ and PDF_IRTEditCount() is
  // irt_edits_; guarded by irt_mutex_ (a print job may read the list too).
  mutable std::mutex irt_mutex_;
  mutable std::unordered_map<const CPDF_Dictionary*, std::vector<CPDF_Annotation*>> irt_index_;
  mutable uint64_t irt_edits_ = 0;
  mutable bool irt_valid_ = false;
  // The annotations by dictionary, current while by_dict_valid_; guarded by
  // irt_mutex_ too.
  mutable std::unordered_map<const CPDF_Dictionary*, CPDF_Annotation*> by_dict_;
  mutable bool by_dict_valid_ = false;
  // Two annotations of the list share a dictionary: removing the first
  // makes the second the answer, so the index is made again.
  mutable bool by_dict_shared_ = false;
};

#endif  // PDF_INTERACTIVE_CPDF_ANNOTLIST_H_
