#include "tools/text/snapshot/creader_snapshotselection.h"

#include "app/objects/application/ireader_app.h"
#include "tools/text/snapshot/creader_snapshottool.h"

void CReader_SnapshotSelection::SelectAll(IReader_Document*, void*) {
  if (tool_) tool_->SelectCurrentPage();
}

int32_t CReader_SnapshotSelection::CanCopy(IReader_Document*, void*) {
  return tool_ && tool_->HasSelection() ? 1 : 0;
}

void CReader_SnapshotSelection::CopySelection(IReader_Document*, void*) {
  if (tool_) tool_->CopyCurrent();
}

void CReader_SnapshotSelection::OnDeselect(IReader_Document*, void* data, int32_t) {
  // The selection's data is the tool that made it.
  if (data == tool_ && tool_) tool_->ClearSelection();
}

void CReader_SnapshotSelection::DeselectAll(IReader_Document*, void*) {
  if (tool_ && app_ && app_->GetCurrentTool() == tool_) tool_->ClearSelection();
}
