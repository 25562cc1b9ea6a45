// Documents: the data behind one or more views, with a title, a path, a
// modified flag and a life cycle run by its template.
//
// Ownership: a document with auto-delete on (the default) deletes itself
// when its last view goes (OnChangedViewList) or when it is closed
// (OnCloseDocument). Its views are borrowed; each removes itself when it
// is destroyed.
#ifndef PLATFORM_FRAMEWORK_FW_DOCUMENT_H_
#define PLATFORM_FRAMEWORK_FW_DOCUMENT_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_position.h"
#include "platform/framework/fw_cmd_target.h"

class FwArchive;
class FwDocTemplate;
class FwFrameWnd;
class FwView;

class FwDocument : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwDocument();
  // Leaves its template's list; views still attached lose their document.
  ~FwDocument() override;
  FwDocument(const FwDocument&) = delete;
  FwDocument& operator=(const FwDocument&) = delete;

  const CKL_WideString& GetTitle() const { return title_; }
  // Sets the title and updates the titles of the frames that show it.
  virtual void SetTitle(LPCWSTR title);
  const CKL_WideString& GetPathName() const { return path_; }
  // Makes the path absolute ("/" separators, "." and ".." resolved), takes
  // its file name as the title and, when asked, adds it to the
  // application's recent-file list.
  virtual void SetPathName(LPCWSTR path, BOOL add_to_mru = TRUE);
  // Forgets the path name (a document that lives in no file); the title
  // stays.
  void ClearPathName() { path_.Empty(); }
  // Borrowed: the template that made the document, or null.
  FwDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return modified_; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != FALSE; }

  // Views, in the order they were added.
  void AddView(FwView* view);
  void RemoveView(FwView* view);
  KL_POSITION GetFirstViewPosition() const;
  // Borrowed; advances position (null after the last view).
  FwView* GetNextView(KL_POSITION& position) const;
  // OnUpdate of every view but the sender.
  void UpdateAllViews(FwView* sender, LPARAM hint = 0, FwObject* hint_object = nullptr);
  // With auto-delete on, the last view gone closes the document.
  virtual void OnChangedViewList();
  // Numbers the frames showing the document (":1", ":2" ... in their
  // titles) when there are several, and updates their titles.
  virtual void UpdateFrameCounts();

  // The life cycle.
  virtual void DeleteContents() {}
  // DeleteContents, modified off.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize with a loading archive. A file that
  // cannot be opened shows "Failed to open document." and answers FALSE.
  virtual BOOL OnOpenDocument(LPCWSTR path);
  // Writes through Serialize into a temporary file beside the target and
  // renames it over the target, so a failed save keeps the old file.
  virtual BOOL OnSaveDocument(LPCWSTR path);
  // Destroys every frame that shows a view of it, then DeleteContents, then
  // deletes the object when auto-delete is on.
  virtual void OnCloseDocument();
  // The last external reference closes the document.
  void OnFinalRelease() override;
  // A modified document asks whether to save (Yes saves, No discards,
  // Cancel answers FALSE).
  virtual BOOL SaveModified();
  // TRUE when another frame shows the document, else SaveModified.
  virtual BOOL CanCloseFrame(FwFrameWnd* frame);
  virtual void PreCloseFrame(FwFrameWnd* frame) { (void)frame; }
  // Saves under the path (or asks for one); FALSE when cancelled or failed.
  virtual BOOL DoSave(LPCWSTR path, BOOL replace = TRUE);
  virtual BOOL DoFileSave();
  // Shows the failure of a save or load: the exception's message, else the
  // string default_id.
  virtual void ReportSaveLoadException(LPCWSTR path, FwException* e, BOOL saving, UINT default_id);

  void OnFileSave();
  void OnFileSaveAs();
  // The document's tables, then its template's.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;
  FwDocTemplate* m_pDocTemplate = nullptr;  // borrowed

 private:
  CKL_WideString title_;
  CKL_WideString path_;
  bool modified_ = false;
  std::vector<FwView*> views_;
};

#endif  // PLATFORM_FRAMEWORK_FW_DOCUMENT_H_
