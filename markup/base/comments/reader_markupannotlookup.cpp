#include "markup/base/comments/ireader_markupannotmodule.h"

#include "annot/modules/reader_modulelookup.h"

CReader_CommentServices* Reader_GetMarkupAnnotModule(IReader_App* app) {
  auto* module = Reader_FindModuleAs<IReader_MarkupAnnotModule>(app, kMarkupAnnotModuleName);
  return module ? module->GetCommentServices() : nullptr;
}

IReader_CommentsHost* Reader_GetCommentsHost(IReader_App* app) {
  auto* module = Reader_FindModuleAs<IReader_MarkupAnnotModule>(app, kMarkupAnnotModuleName);
  return module ? module->GetCommentsHost() : nullptr;
}
