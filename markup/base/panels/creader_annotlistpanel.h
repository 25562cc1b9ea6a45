// CReader_AnnotListPanel: the service through which every part of the
// program keeps the Comments panel ("MarkupPanel" module) in step with the
// annotations of each open document. The panel's list model implements it;
// callers find it through Reader_GetMarkupPanel on every use and skip the
// call on null, so everything that notifies the panel runs without it.
//
// A document is identified by its key, the core PDF document. Each
// annotation-object form calls the dictionary form with the annotation's
// dictionary, its page's index and its document's key. Unless stated, the
// operations answer 1 on success and 0 when the document has no built list
// or the annotation is not listed. The operations keep this order.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTPANEL_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTPANEL_H_

#include <cstdint>

class CPDF_Dictionary;
class CPDF_Document;
class CReader_Annot;
class IReader_App;
class IReader_Document;

// The object that hides or shows all comments of a document; the comments
// module gives it to the panel.
class CReader_CommentShowHideHandler {
 public:
  virtual void ShowAllComments(IReader_Document* document, int32_t show) = 0;

 protected:
  ~CReader_CommentShowHideHandler() = default;
};

// Group modes of Regroup.
enum : int32_t {
  kAnnotListByPage = 0,
  kAnnotListByType = 1,
  kAnnotListByAuthor = 2,
  kAnnotListByDate = 3,
  kAnnotListByStatus = 4,
};

class CReader_AnnotListPanel {
 public:
  // Borrowed: kept until replaced.
  virtual void SetShowHideHandler(CReader_CommentShowHideHandler* handler) = 0;
  virtual int32_t AddAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                           int32_t expanded, CPDF_Document* document, int32_t apply_hidden) = 0;
  // Expanded is 1.
  virtual int32_t AddAnnot(CReader_Annot* annot, int32_t relayout, int32_t apply_hidden) = 0;
  virtual int32_t RemoveAnnot(CPDF_Dictionary* dict, int32_t relayout, CPDF_Document* document) = 0;
  virtual int32_t RemoveAnnot(CReader_Annot* annot, int32_t relayout) = 0;
  virtual int32_t UpdateAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout,
                              CPDF_Document* document) = 0;
  virtual int32_t UpdateAnnot(CReader_Annot* annot, int32_t relayout) = 0;
  // A null dictionary clears the selection.
  virtual int32_t SelectAnnot(CPDF_Dictionary* dict, CPDF_Document* document) = 0;
  // 0 when the annotation has no core annotation.
  virtual int32_t SelectAnnot(CReader_Annot* annot) = 0;
  // Builds the list first when it has not been built.
  virtual int32_t SetAnnotVisible(CPDF_Dictionary* dict, int32_t visible, int32_t relayout,
                                  CPDF_Document* document) = 0;
  // A null annotation means every item of the active document.
  virtual int32_t SetAnnotVisible(CReader_Annot* annot, int32_t visible, int32_t relayout) = 0;
  // The latest review state reply of the annotation (null: none).
  virtual int32_t SetReviewState(CPDF_Dictionary* dict, CPDF_Dictionary* state_dict,
                                 int32_t relayout, CPDF_Document* document) = 0;
  virtual int32_t SetReviewState(CReader_Annot* annot, CPDF_Dictionary* state_dict,
                                 int32_t relayout) = 0;
  virtual int32_t SetMarked(CPDF_Dictionary* dict, int32_t marked, int32_t relayout,
                            CPDF_Document* document) = 0;
  virtual int32_t SetMarked(CReader_Annot* annot, int32_t marked, int32_t relayout) = 0;
  // 0 when the document has no panel view.
  virtual int32_t Rebuild(IReader_Document* document) = 0;
  // Lays out and repaints; answers 0.
  virtual int32_t Refresh(CPDF_Document* document) = 0;
  // 1 at start; while 0, SelectAnnot does nothing and RemoveAnnot and
  // UpdateAnnot do not relayout.
  virtual void SetUpdatesEnabled(int32_t enabled) = 0;
  virtual ~CReader_AnnotListPanel() = default;
  virtual int32_t Regroup(CPDF_Document* document, int32_t mode) = 0;
  // An annotation an undo or redo put back where it stood on its page: listed as AddAnnot lists
  // it (expanded 1), except that an item directly under a group goes where
  // a load of the pages lists it (by page, then by its place in the page's
  // "Annots"), not at the group's end.
  virtual int32_t RestoreAnnot(CReader_Annot* annot, int32_t relayout, int32_t apply_hidden) = 0;
};

// The panel module's name.
inline constexpr const char kMarkupPanelModuleName[] = "MarkupPanel";

// The face the "MarkupPanel" module shows; its module class derives from
// this and from CReader_Module.
class IReader_MarkupPanelModule {
 public:
  // Borrowed: valid while the module lives.
  virtual CReader_AnnotListPanel* GetAnnotListPanel() = 0;

 protected:
  ~IReader_MarkupPanelModule() = default;
};

// Borrowed: the panel service, or null when the module is not loaded.
CReader_AnnotListPanel* Reader_GetMarkupPanel(IReader_App* app);

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTPANEL_H_
