// The document manager: the application's templates and the commands that
// span them (File New, File Open, save all, close all).
#ifndef PLATFORM_FRAMEWORK_FW_DOC_MANAGER_H_
#define PLATFORM_FRAMEWORK_FW_DOC_MANAGER_H_

#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_position.h"
#include "platform/framework/fw_object.h"

class FwDocTemplate;
class FwDocument;

class FwDocManager : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  FwDocManager();
  // Deletes the templates (and through them nothing else: documents still
  // open keep their own life cycle).
  ~FwDocManager() override;
  FwDocManager(const FwDocManager&) = delete;
  FwDocManager& operator=(const FwDocManager&) = delete;

  // Takes ownership of the template.
  virtual void AddDocTemplate(FwDocTemplate* doc_template);
  KL_POSITION GetFirstDocTemplatePosition() const;
  // Borrowed.
  FwDocTemplate* GetNextDocTemplate(KL_POSITION& position) const;
  int GetDocTemplateCount() const { return static_cast<int>(templates_.size()); }

  // Opens the file with the template that matches it best; a document
  // already open has its first view's frame activated and is answered.
  // Nothing matching shows "Failed to open document.". Borrowed answer.
  virtual FwDocument* OpenDocumentFile(LPCWSTR path);
  // A new document of the one template that offers a file-new name, or of
  // the one the user picks among several.
  virtual void OnFileNew();
  // Asks for a file with every template's filter, then opens it.
  virtual void OnFileOpen();
  // Asks for a file name with the common file dialog: the template's
  // filter (every template's for null) and "All Files (*.*)". file_name is
  // the proposed name and receives the answer. FALSE when cancelled.
  virtual BOOL DoPromptFileName(CKL_WideString& file_name, UINT title_id, DWORD flags,
                                BOOL open_file, FwDocTemplate* doc_template);
  // Each modified document asks; FALSE when one was cancelled.
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL end_session);
  int GetOpenDocumentCount() const;

 private:
  std::vector<std::unique_ptr<FwDocTemplate>> templates_;
};

#endif  // PLATFORM_FRAMEWORK_FW_DOC_MANAGER_H_
