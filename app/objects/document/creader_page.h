// CReader_Page: the application-model page, made by the document on first
// request and owned by it: the page's index (kept current by the document's
// page operations), its core page (loaded on demand, owned) with the core
// annotation list, its change flags, its annotation objects in annotation
// order and its widgets in tab order, the page views that show it and the
// highlight rectangles they all show. A widget's tab index is its order
// index. Pages of a dynamic XFA form hold the form's page and widgets
// instead of a core page.
//
// Annotation objects are made and released through the annotation event
// router the application holds; without a router a page has none.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_AnnotList;
class CPDF_Annotation;
class CPDF_Dictionary;
class CPDF_Page;
class CReader_Annot;
class CReader_DocView;
class CReader_Document;
class CReader_PageView;
class CXFA_PageView;
class CXFA_Widget;
class IReader_AnnotCapture;
class IReader_PageWindow;

// A page's text model, which the text-selection module makes for the page
// views' text queries. Owned by its page.
class CReader_PageTextModel {
 public:
  virtual ~CReader_PageTextModel() = default;
  // The page-space rectangle of the text at the page point; 0 when there is
  // none.
  virtual int32_t GetTextRectAtPoint(float /*x*/, float /*y*/, CKL_FloatRect* /*out*/) { return 0; }
  // The word of the character at the page point; empty when there is none.
  virtual CKL_WideString GetWordTextAtPoint(float /*x*/, float /*y*/) { return {}; }
};

// Installed by the text-selection module at start-up (null uninstalls);
// until then pages have no text model. The page passed is parsed.
using Reader_PageTextModelFactory = CReader_PageTextModel* (*)(CPDF_Page* core_page);
void Reader_SetPageTextModelFactory(Reader_PageTextModelFactory factory);

class CReader_Page {
 public:
  // Borrowed: the document, which owns the page.
  CReader_Page(CReader_Document* document, int32_t index);
  // Releases the annotation objects (see ReleaseAnnots), then the text
  // model, the core annotation list and the core page.
  virtual ~CReader_Page();
  CReader_Page(const CReader_Page&) = delete;
  CReader_Page& operator=(const CReader_Page&) = delete;

  CReader_Document* GetDocument() const { return document_; }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  // Borrowed: the page's dictionary in the core document, or null.
  CPDF_Dictionary* GetPageDict() const;

  // The core page, loaded on first call (LoadCorePage); null for a page of
  // a dynamic XFA form, without a core document, when the document's source
  // refuses the page and when the document has no such page.
  CPDF_Page* GetCorePage();
  // Parses the whole content of the core page once: 1 when it did so now.
  int32_t ParseContent();
  int32_t IsParsed() const { return parsed_; }
  // Drops the parsed content of the core page, its text model and its
  // render cache while no page view shows the page and the cache is not
  // locked; the core page, its annotation list and annotation objects
  // stay, and the next ParseContent parses again. Answers 1 when released.
  int32_t ReleaseContent();
  // 1 while one of its page views is shown in its page window.
  int32_t IsShown() const;
  // The document's stamp of the page's last parse or content use.
  uint64_t GetLastUse() const { return last_use_; }
  // The number of objects of the parsed content; 0 when not parsed.
  int32_t CountContentObjects() const;
  // Borrowed: the core annotation list ("Annots" order), made with the core
  // page; null before.
  CPDF_AnnotList* GetAnnotList() const { return annot_list_.get(); }

  // New annotations. The dictionary's "Subtype" decides; null for a null
  // dictionary or a page without core page. A direct dictionary
  // becomes an indirect object of the core document.
  CReader_Annot* AddAnnotFromDict(CPDF_Dictionary* dict, int32_t index);
  // A new dictionary with "Rect", "Subtype" and (with a core document) "P";
  // appended.
  CReader_Annot* CreateAnnot(const CKL_ByteString& subtype, const CKL_FloatRect& rect);
  // `index` outside 0..count of the core annotation list appends.
  CReader_Annot* InsertAnnotDict(const CKL_ByteString& subtype, CPDF_Dictionary* dict,
                                 int32_t index);
  // The router makes the object over the core annotation (which stays the
  // list's); null without router or when it makes none.
  CReader_Annot* CreateAnnotObject(CPDF_Annotation* core_annot, int32_t index);
  // Borrowed: the core annotation CreateAnnotObject is making an object
  // for, while the router makes it; null otherwise.
  CPDF_Annotation* GetCoreAnnotInCreation() const { return core_in_creation_; }
  // Adopts an annotation object made elsewhere, its core annotation with it
  // (the core annotation must be in no list); a page without core page
  // takes none.
  void AddAnnotObject(CReader_Annot* annot);
  // Makes the objects of every core annotation that has none yet, then
  // tells the router each was loaded; 0 without core annotation list.
  int32_t LoadAnnots();
  // Moves the object, its core annotation and its "Annots" entry to the
  // target page of the same document, whose owner it becomes; 1 once moved,
  // 0 for a null argument, an object that is not on this page or a target
  // that cannot take it.
  int32_t MoveAnnotToPage(CReader_Page* target, CReader_Annot* annot);
  // Takes the object off this page: out of the object list, the tab order
  // and the focus, its core annotation out of the annotation list and its
  // entry out of "Annots"; the object is released through the annotation
  // router. The dictionary stays an object of the document (a direct one
  // is made indirect first), so that undo can add it back. 1 once removed,
  // 0 for null or an object that is not on this page.
  int32_t RemoveAnnot(CReader_Annot* annot);
  // The same removal under the name the markup objects use.
  int32_t DeleteAnnot(CReader_Annot* annot) { return RemoveAnnot(annot); }
  // First in iterator order; null for null.
  CReader_Annot* FindAnnotByDict(const CPDF_Dictionary* dict);
  CReader_Annot* FindAnnotByFormObject(void* object);
  // The document's focus annotation when it is a widget of this page.
  CReader_Annot* GetFocusedWidget();

  // Non-zero while the router is told of each loaded annotation: a stamp
  // of that pass, never given twice, under which a handler may keep what it
  // learned about the whole page until the pass ends.
  uint64_t GetLoadPass() const { return load_pass_; }

  int32_t AnnotsChanged() const { return annots_changed_; }
  int32_t WidgetsChanged() const { return widgets_changed_; }
  void SetAnnotsChanged(int32_t changed) { annots_changed_ = changed ? 1 : 0; }
  void SetWidgetsChanged(int32_t changed) { widgets_changed_ = changed ? 1 : 0; }
  void ClearChanges() { annots_changed_ = widgets_changed_ = 0; }

  // Annotation objects, in annotation order (made and released through the
  // event router). Borrowed: valid until an annotation object joins or
  // leaves the page.
  const std::vector<CReader_Annot*>& GetAnnotObjects() const;
  int32_t CountAnnots() const { return static_cast<int32_t>(annots_.size() - removed_front_); }
  // Null outside the array.
  CReader_Annot* GetAnnot(int32_t index) const;
  int32_t ContainsAnnot(CReader_Annot* annot) const;
  // Appends when `index` is negative or beyond the count, else inserts.
  void InsertAnnotObject(CReader_Annot* annot, int32_t index);

  // The page's focus annotation while the document's focus is that object.
  CReader_Annot* GetFocusAnnot() const;
  // Asks the document first and records the annotation whatever it answers.
  int32_t SetFocusAnnot(CReader_Annot* annot);

  // Finders walk in focus order (CReader_AnnotIterator); an empty subtype
  // matches every annotation.
  CReader_Annot* FindFirstAnnot(const CKL_ByteString& subtype);
  CReader_Annot* FindLastAnnot(const CKL_ByteString& subtype);
  CReader_Annot* FindNextAnnot(CReader_Annot* annot, const CKL_ByteString& subtype);
  CReader_Annot* FindPrevAnnot(CReader_Annot* annot, const CKL_ByteString& subtype);

  // Tab order of the widgets, ascending tab index.
  int32_t GetTabIndex(CReader_Annot* annot) const;
  int32_t SetTabIndex(CReader_Annot* widget, int32_t index);
  void RemoveFromTabOrder(CReader_Annot* widget);
  const std::vector<CReader_Annot*>& GetTabOrder() const { return tab_order_; }
  int32_t GetLowestTabIndex() const { return lowest_tab_index_; }
  int32_t GetHighestTabIndex() const { return highest_tab_index_; }

  // The page views that show this page; each adds itself when its page
  // window lays the page out and removes itself when it goes.
  void AddPageView(CReader_PageView* page_view);
  void RemovePageView(CReader_PageView* page_view);
  int32_t CountPageViews() const { return static_cast<int32_t>(page_views_.size()); }
  // Null outside the list.
  CReader_PageView* GetPageView(int32_t index) const;
  int32_t HasPageView(CReader_PageView* page_view) const;
  // The page view shown in that document view's page window, or null.
  CReader_PageView* GetPageViewOfDocView(CReader_DocView* doc_view);
  CReader_PageView* FindPageViewByWindow(IReader_PageWindow* window);
  // Every page view but `except` invalidates the annotation's box / the
  // page-space rectangles; both answer the number of page views.
  int32_t InvalidateAnnot(CReader_PageView* except, CReader_Annot* annot);
  int32_t InvalidateRects(CReader_PageView* except, const std::vector<CKL_FloatRect>& rects);

  // Highlight rectangles (page space) every page view shows. Add answers
  // the number of page views; with `draw` they highlight the new ones now.
  int32_t AddHighlightRects(const std::vector<CKL_FloatRect>& rects, int32_t draw);
  void ClearHighlightRects();
  int32_t GetHighlightRects(std::vector<CKL_FloatRect>* out) const;

  // While locked, ReleaseRenderCache keeps the core page's render cache.
  void LockCache() { cache_locked_ = 1; }
  void UnlockCache() { cache_locked_ = 0; }
  int32_t IsCacheLocked() const { return cache_locked_; }
  void ReleaseRenderCache();

  // Owned: made on first call from the parsed core page; null for dynamic
  // XFA pages and without the text-selection module.
  CReader_PageTextModel* GetTextModel();

  // Dynamic XFA forms only (the document's XFA kind 1).
  int32_t IsDynamicXFA();
  // Borrowed: the form's page, loaded on first call; null for other
  // documents and without an XFA document view.
  CXFA_PageView* GetXFAPage();
  // Once: a page already loaded answers it.
  CXFA_PageView* LoadXFAPage();
  // Whether the form's page was loaded, and with it its widgets' objects.
  bool HasXFAWidgets() const { return xfa_page_ != nullptr; }
  // The router makes the widget's object (appended); null without router.
  CReader_Annot* CreateXFAWidgetAnnot(CXFA_Widget* widget);
  // The objects of the page's widgets, then the load notifications; 0 when
  // the page gives no widget iterator.
  int32_t LoadXFAWidgets();
  // The objects of the page's widgets that have none yet (widgets a later
  // layout made); the number made.
  int32_t AddNewXFAWidgets();

 private:
  CPDF_Page* LoadCorePage();
  // The router's release of every annotation object; the document forgets
  // each first (focus, hover, capture, selection). Both arrays are emptied
  // and the core annotation list goes.
  void ReleaseAnnots();
  void NotifyLoaded(IReader_AnnotCapture* router);
  void MarkChanged(const CKL_ByteString& subtype);
  // Keep the dictionary index (once built) in step with `annots_`: called
  // after an object joined it and after one left it.
  void IndexAnnot(CReader_Annot* annot);
  void UnindexAnnot(CReader_Annot* annot, const CPDF_Dictionary* dict);
  // The live objects, after the ones removed from the front are dropped.
  std::vector<CReader_Annot*>& Annots() const;

  CReader_Document* document_;
  int32_t index_;
  int32_t annots_changed_ = 0;
  int32_t widgets_changed_ = 0;
  uint64_t load_pass_ = 0;

  CReader_Annot* FindAnnot(CReader_Annot* after, const CKL_ByteString& subtype, bool forward);
  void InsertInTabOrder(CReader_Annot* widget, int32_t index);
  void RecomputeTabRange();

  std::vector<CReader_PageView*> page_views_;  // not owned
  // Deleting a selection in page order removes the first object again and
  // again: such a removal only counts it, and the first `removed_front_`
  // entries (gone, never to be read) are dropped when the list is next
  // wanted whole, so the rest moves once instead of once for each object.
  mutable std::vector<CReader_Annot*> annots_;
  mutable size_t removed_front_ = 0;
  // The objects of `annots_` holding each dictionary: their number, and the
  // one when there is one. Built at the first lookup by dictionary, so that
  // a deletion of many annotations looks each one up without a walk.
  struct DictHolders {
    CReader_Annot* only = nullptr;
    int32_t count = 0;
  };
  std::unordered_map<const CPDF_Dictionary*, DictHolders> by_dict_;
  bool by_dict_built_ = false;
  std::vector<CReader_Annot*> tab_order_;
  CReader_Annot* focus_annot_ = nullptr;
  std::unique_ptr<CPDF_Page> core_page_;
  CXFA_PageView* xfa_page_ = nullptr;  // the XFA document view's
  std::unique_ptr<CReader_PageTextModel> text_model_;
  int32_t parsed_ = 0;
  uint64_t last_use_ = 0;
  std::unique_ptr<CPDF_AnnotList> annot_list_;
  CPDF_Annotation* core_in_creation_ = nullptr;  // annot_list_'s
  int32_t cache_locked_ = 0;
  int32_t highest_tab_index_ = 0;  // 0: none
  int32_t lowest_tab_index_ = 0;   // 0: none
  std::vector<CKL_FloatRect> highlight_rects_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
