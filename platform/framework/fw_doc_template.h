// Document templates: which document, frame and view classes make up one
// kind of document, its strings, shared menu and accelerators, and the
// sequence that opens or creates one.
#ifndef PLATFORM_FRAMEWORK_FW_DOC_TEMPLATE_H_
#define PLATFORM_FRAMEWORK_FW_DOC_TEMPLATE_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_position.h"
#include "platform/framework/fw_cmd_target.h"

class FwDocument;
class FwFrameWnd;
class FwOleTemplateServer;

class FwDocTemplate : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The fields of the template's string.
  enum DocStringIndex {
    windowTitle = 0,
    docName = 1,
    fileNewName = 2,
    filterName = 3,
    filterExt = 4,
    regFileTypeId = 5,
    regFileTypeName = 6,
  };
  // MatchDocType's answers.
  enum Confidence {
    noAttempt = 0,
    maybeAttemptForeign = 1,
    maybeAttemptNative = 2,
    yesAttemptForeign = 3,
    yesAttemptNative = 4,
    yesAlreadyOpen = 5,
  };

  // Loads string resource_id (split at '\n'), its menu and accelerators
  // from the current resource module.
  FwDocTemplate(UINT resource_id, const FwRuntimeClass* document_class,
                const FwRuntimeClass* frame_class, const FwRuntimeClass* view_class);
  ~FwDocTemplate() override;
  FwDocTemplate(const FwDocTemplate&) = delete;
  FwDocTemplate& operator=(const FwDocTemplate&) = delete;

  // Field index of the string; a missing field is empty (FALSE).
  virtual BOOL GetDocString(CKL_WideString& text, DocStringIndex index) const;
  void SetServerInfo(UINT embedding_id, UINT inplace_id = 0,
                     const FwRuntimeClass* inplace_frame_class = nullptr,
                     const FwRuntimeClass* inplace_view_class = nullptr);

  // Documents.
  virtual void AddDocument(FwDocument* doc);
  virtual void RemoveDocument(FwDocument* doc);
  virtual KL_POSITION GetFirstDocPosition() const = 0;
  // Borrowed.
  virtual FwDocument* GetNextDoc(KL_POSITION& position) const = 0;
  // yesAlreadyOpen (with *match) when one of its documents has the path,
  // yesAttemptNative when the extension is the filter extension (any
  // case), else yesAttemptForeign.
  virtual Confidence MatchDocType(LPCWSTR path, FwDocument*& match);

  // Returns a new document added to the template (owned by its auto-delete
  // life cycle), or null.
  virtual FwDocument* CreateNewDocument();
  // Returns a new frame for the document (borrowed: it deletes itself with
  // its window), or null after showing nothing; the frame object of a
  // failed creation is deleted.
  virtual FwFrameWnd* CreateNewFrame(FwDocument* doc, FwFrameWnd* other);
  virtual void InitialUpdateFrame(FwFrameWnd* frame, FwDocument* doc, BOOL make_visible = TRUE);
  // The document name (else "Untitled") and, for a template that counts,
  // the running untitled number.
  virtual void SetDefaultTitle(FwDocument* doc) = 0;
  // Opens path, or makes a new document for null. Each failure shows its
  // message and leaves no document or frame behind. Borrowed answer.
  virtual FwDocument* OpenDocumentFile(LPCWSTR path, BOOL make_visible = TRUE) = 0;
  // Closes every document of the template.
  virtual void CloseAllDocuments(BOOL end_session);
  virtual BOOL SaveAllModified();

  UINT GetResourceId() const { return m_nIDResource; }
  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDResource;
  UINT m_nIDServerResource = 0;
  UINT m_nIDEmbeddingResource = 0;
  const FwRuntimeClass* m_pDocClass;
  const FwRuntimeClass* m_pFrameClass;
  const FwRuntimeClass* m_pViewClass;
  const FwRuntimeClass* m_pIPFrameClass = nullptr;
  const FwRuntimeClass* m_pIPViewClass = nullptr;
  // Borrowed: the class factory connected to this template, or null.
  FwOleTemplateServer* m_pAttachedFactory = nullptr;

 protected:
  CKL_WideString m_strDocStrings;
};

// A template of any number of documents, each in its own frame.
class FwMultiDocTemplate : public FwDocTemplate {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwDocTemplate::FwDocTemplate;
  ~FwMultiDocTemplate() override;

  void AddDocument(FwDocument* doc) override;
  void RemoveDocument(FwDocument* doc) override;
  KL_POSITION GetFirstDocPosition() const override;
  FwDocument* GetNextDoc(KL_POSITION& position) const override;
  void SetDefaultTitle(FwDocument* doc) override;
  FwDocument* OpenDocumentFile(LPCWSTR path, BOOL make_visible = TRUE) override;

  UINT m_nUntitledCount = 0;

 protected:
  std::vector<FwDocument*> documents_;
};

#endif  // PLATFORM_FRAMEWORK_FW_DOC_TEMPLATE_H_
