// CReader_TextSelectionHandler: the document tool "Text". The application's
// Edit commands (select all, copy, deselect) and its show-selection
// request reach a document's text selection through it; the select-text
// tool makes it the document's selection with itself as the data.
// CReader_TextSelectionPainter draws each document's text selection after
// a page view painted.
#ifndef TOOLS_TEXT_SELECT_CREADER_TEXTSELECTIONHANDLER_H_
#define TOOLS_TEXT_SELECT_CREADER_TEXTSELECTIONHANDLER_H_

#include <memory>

#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/tools/creader_selectionhandler.h"

class IReader_App;

class CReader_TextSelectionPainter : public CReader_DocEventHandler {
 public:
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;
  bool DrawsOnPagePaint(CReader_DocView* view) override;
};

class CReader_TextSelectionHandler : public CReader_SelectionHandler {
 public:
  // Borrowed: the application, which must outlive the handler. Registers
  // the painter; the destructor takes it back.
  explicit CReader_TextSelectionHandler(IReader_App* app);
  ~CReader_TextSelectionHandler() override;
  CReader_TextSelectionHandler(const CReader_TextSelectionHandler&) = delete;
  CReader_TextSelectionHandler& operator=(const CReader_TextSelectionHandler&) = delete;

  CKL_ByteString GetName() override { return "Text"; }
  int32_t CanSelectAll(IReader_Document* doc, void* data) override;
  void SelectAll(IReader_Document* doc, void* data) override;
  // Copying needs the document's permission to copy text (bit 16).
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  void CopySelection(IReader_Document* doc, void* data) override;
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  void NotifySelection(IReader_Document* doc, void* data) override;
  void DeselectAll(IReader_Document* doc, void* data) override;
  int32_t CanDeselectAll(IReader_Document* doc, void* data) override;

 private:
  IReader_App* app_;
  std::unique_ptr<CReader_TextSelectionPainter> painter_;
};

#endif  // TOOLS_TEXT_SELECT_CREADER_TEXTSELECTIONHANDLER_H_
