// CReader_AttachmentsNotify: the one road by which tools, the annotation
// handler, undo items and listeners keep the attachments panel's lists in
// step. Every operation works on the document's active list view and does
// nothing when the document has none or (for appending) when its list has
// not been filled yet.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSNOTIFY_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSNOTIFY_H_

#include <cstdint>

class CPDF_Dictionary;
class CReader_Annot;
class CReader_App;
class CReader_AttachmentDocListener;
class CReader_AttachmentsPanel;
class CReader_ListPanelRow;
class CReader_ListPanelView;
class IReader_App;
class IReader_Document;

// The file attachment module's name and the face it shows other modules.
inline constexpr char kFileAttachmentModuleName[] = "FileAttachmentAnnot";

class CReader_AttachmentsNotify;

class IReader_FileAttachmentModule {
 public:
  // Borrowed: valid while the module lives; may be null.
  virtual CReader_AttachmentsPanel* GetAttachmentsPanel() = 0;
  virtual CReader_AttachmentsNotify* GetAttachmentsNotify() = 0;

 protected:
  ~IReader_FileAttachmentModule() = default;
};

// Borrowed: the module's notification object, or null without the module.
CReader_AttachmentsNotify* Reader_GetAttachmentsNotify(IReader_App* app);

class CReader_AttachmentsNotify {
 public:
  // Borrowed: both outlive the object.
  CReader_AttachmentsNotify(CReader_App* app, CReader_AttachmentsPanel* panel)
      : app_(app), panel_(panel) {}

  virtual void AnnotChanged(CReader_Annot* annot);
  virtual void AnnotAdded(CReader_Annot* annot);
  virtual void AnnotRemoved(CReader_Annot* annot);
  virtual ~CReader_AttachmentsNotify() = default;
  virtual void AddAnnotRow(CReader_Annot* annot);
  virtual void AddDocRow(IReader_Document* document, CPDF_Dictionary* spec);
  virtual void RemoveRowByObject(IReader_Document* document, CPDF_Dictionary* object);
  virtual void RemoveAnnotRow(CReader_Annot* annot);
  virtual void RemoveDocRow(IReader_Document* document, CPDF_Dictionary* spec);
  virtual void UpdateRowByObject(IReader_Document* document, CPDF_Dictionary* object,
                                 int32_t page_index);
  virtual void UpdateAnnotRow(CReader_Annot* annot);
  virtual void UpdateDocRow(IReader_Document* document, CPDF_Dictionary* spec);
  // The enable rules of the five command buttons (Settings stays as it
  // is): nothing for a dynamic form; Add with permission 8; for a selected
  // row Open, Save (48 annotation, 16 document row), Delete (CanDelete),
  // Edit Description (32 annotation, 8 document row).
  virtual void UpdateButtons(IReader_Document* document);
  virtual void RefreshAllRows();
  virtual void ShiftPageIndices(IReader_Document* document, int32_t delta, int32_t first,
                                int32_t last);
  virtual void RemoveAnnotRows(IReader_Document* document);
  virtual void ReloadAnnotRows(IReader_Document* document, int32_t show_progress);

  // Whether the row's attachment may be deleted now: the permission (32
  // annotation rows, 8 document rows), then the handler's answer or, for a
  // document row, that it is not open in the viewer.
  bool CanDelete(IReader_Document* document, CReader_ListPanelRow* row);

  // Appends the annotation rows of every page (with the progress window
  // when show_progress is set).
  void FillAnnotRows(IReader_Document* document, CReader_ListPanelView* view,
                     int32_t show_progress);

 private:
  CReader_ListPanelView* ViewOf(IReader_Document* document) const;
  CReader_ListPanelRow* FindRow(CReader_ListPanelView* view, const CPDF_Dictionary* object,
                                int32_t* index) const;
  void AppendRow(CReader_ListPanelView* view, CPDF_Dictionary* object, int32_t page_index,
                 int32_t is_annot);

  CReader_App* app_;
  CReader_AttachmentsPanel* panel_;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSNOTIFY_H_
