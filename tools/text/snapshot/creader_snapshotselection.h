// CReader_SnapshotSelection: the document selection "Snapshot" a snapshot
// makes, through which the Edit menu's Select All, Copy and Deselect reach
// the snapshot tool. The selection's data is the tool.
#ifndef TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTSELECTION_H_
#define TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTSELECTION_H_

#include "app/objects/tools/creader_selectionhandler.h"

class CReader_SnapshotTool;

class CReader_SnapshotSelection : public CReader_SelectionHandler {
 public:
  // Borrowed: the application and the tool outlive the handler.
  CReader_SnapshotSelection(IReader_App* app, CReader_SnapshotTool* tool)
      : app_(app), tool_(tool) {}

  CKL_ByteString GetName() override { return "Snapshot"; }
  int32_t CanSelectAll(IReader_Document*, void*) override { return 1; }
  // The tool selects the document's current page and copies it.
  void SelectAll(IReader_Document* doc, void* data) override;
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  void CopySelection(IReader_Document* doc, void* data) override;
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  void DeselectAll(IReader_Document* doc, void* data) override;
  int32_t CanDeselectAll(IReader_Document*, void*) override { return 1; }

 private:
  IReader_App* app_;
  CReader_SnapshotTool* tool_;
};

#endif  // TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTSELECTION_H_
