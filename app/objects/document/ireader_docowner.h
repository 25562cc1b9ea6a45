// What the document object needs of the open document that owns it: the
// application core's document, which opened the file and keeps the parser,
// the writer, the XFA form and the document's change flags, and which saves.
// A document without owner reads its core document only.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_DOCOWNER_H_
#define APP_OBJECTS_DOCUMENT_IREADER_DOCOWNER_H_

#include <cstdint>

#include "app/objects/document/ireader_document.h"
#include "base/ckl_widestring.h"

class CPDF_FileWriter;
class CPDF_Parser;
class CXFA_DocView;

class IReader_DocOwner {
 public:
  // The owner's change flags, which its save question and titles read.
  enum ChangeFlag : int32_t { kFreeTextChanged = 0, kMarkupChanged = 1, kOtherChanged = 2 };

  // 0 no XFA form, 1 dynamic, 2 static.
  virtual int32_t GetXFAKind() = 0;
  virtual void SetXFAKind(int32_t kind) = 0;
  // Borrowed: the XFA form's document handle and view, or null.
  virtual void* GetXFADocument() { return nullptr; }
  virtual CXFA_DocView* GetXFADocView() { return nullptr; }
  // Borrowed: the core parser and the file writer, or null.
  virtual CPDF_Parser* GetParser() { return nullptr; }
  virtual CPDF_FileWriter* GetFileWriter() { return nullptr; }
  virtual CReader_DocSourceProvider* GetSourceProvider() { return nullptr; }
  // With flag 0 the address the document was loaded from when there is
  // one, else (and with any other flag) the file path.
  virtual CKL_WideString GetPath(int32_t flag) = 0;
  // 1 when the document was attached from memory rather than opened.
  virtual int32_t IsNewDocument() { return 0; }
  // The permission bits kept from the open, and the check against them (or
  // against the source provider's answer).
  virtual uint32_t GetPermissions() = 0;
  virtual void SetPermissions(uint32_t bits) = 0;
  virtual uint32_t CheckPermission(uint32_t mask) = 0;
  // Closes the document's file stream when open / opens it again with its
  // stored mode.
  virtual void CloseFileStream() {}
  virtual void ReopenFileStream() {}

  virtual void SetChangeFlag(ChangeFlag flag) = 0;
  virtual void ClearChangeFlags() = 0;
  // Embedded in a container: the modified flag and the container's items;
  // otherwise the frame titles show the change.
  virtual int32_t IsEmbedded() { return 0; }
  virtual void SetModifiedFlag() {}
  virtual void UpdateContainerItems() {}
  virtual void RefreshFrameTitles() {}
  // The page counter of the frames.
  virtual void SetPageCounter(int32_t /*count*/) {}

  // The document's saves: over its own file, and to a path with the
  // reopen flag and the document's SaveAs values (callback, data,
  // keep-path flag). Non-zero when the file was written.
  virtual int32_t Save(IReader_Document::SaveDoneProc /*callback*/, void* /*user_data*/) {
    return 0;
  }
  virtual int32_t SaveAs(const CKL_WideString& /*path*/, int32_t /*flag*/, intptr_t /*a*/,
                         intptr_t /*b*/, intptr_t /*c*/) {
    return 0;
  }
  virtual void ShowPrintSetup() {}
  // Saves the document as a copy at path, leaving its own file and change
  // state as they are; 1 on success.
  virtual int32_t SaveCopy(const CKL_WideString& /*path*/) { return 0; }
  // The document's title (an unsaved document's "Untitled" name).
  virtual CKL_WideString GetTitle() { return {}; }

 protected:
  ~IReader_DocOwner() = default;
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_DOCOWNER_H_
