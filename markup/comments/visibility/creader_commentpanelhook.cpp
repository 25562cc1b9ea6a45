#include "markup/comments/visibility/creader_commentpanelhook.h"

#include "markup/comments/visibility/creader_commentvisibilitymgr.h"

int32_t CReader_CommentPanelHook::HideAll(IReader_Document* document) {
  if (!document) return 0;
  if (manager_) manager_->SetShowAll(document, 0);
  return 1;
}

int32_t CReader_CommentPanelHook::ShowAll(IReader_Document* document) {
  if (!document) return 0;
  if (manager_) manager_->SetShowAll(document, 1);
  return 1;
}
