#include "markup/types/attachment/creader_attachfiletool.h"

#include "annot/modules/creader_systemhandle.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/creader_fileattachmenthandler.h"

namespace attach_file_tool_detail {

constexpr uint32_t kModifyPermission = 0x08;

}  // namespace attach_file_tool_detail

CKL_ByteString CReader_AttachFileTool::GetName() { return kAttachFileToolName; }

void CReader_AttachFileTool::Activate(intptr_t /*arg*/) {
  started_ = true;
  BeginTimer(kAttachFileToolDelayMs);
}

int32_t CReader_AttachFileTool::IsEnabled() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return 1;
  return document->CheckPermission(attach_file_tool_detail::kModifyPermission) ? 1 : 0;
}

CPWL_SystemHandle* CReader_AttachFileTool::GetSystemHandle() const {
  return app_ ? Reader_GetSystemHandle(app_) : nullptr;
}

void CReader_AttachFileTool::OnTimer() {
  EndTimer();
  started_ = false;
  if (!app_) return;
  auto* module = Reader_FindModuleAs<IReader_FileAttachmentModule>(app_, kFileAttachmentModuleName);
  CReader_AttachmentsPanel* panel = module ? module->GetAttachmentsPanel() : nullptr;
  if (panel) Reader_AddDocumentAttachmentTo(panel, app_->GetActiveDocument());
  if (CReader_Tool* hand = app_->FindRegisteredTool("Hand")) app_->SetCurrentTool(hand, 1, 0);
}
