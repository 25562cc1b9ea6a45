// CReader_ActionHandler: runs PDF actions for every starter (links,
// bookmarks, screen and widget events, page and document events, document
// scripts, form fields, plug-ins). An action runs before its Next actions,
// the Next actions in array order, depth first; a dictionary met twice in
// one call ends the call with 0, and so does a view that left its document
// under a running chain. JavaScript actions go to the document's script
// runtime under the event of the entry operation; form and media actions
// to the handlers the form-filling and multimedia modules install.
#ifndef ANNOT_ACTIONS_CREADER_ACTIONHANDLER_H_
#define ANNOT_ACTIONS_CREADER_ACTIONHANDLER_H_

#include <cstdint>

#include "app/objects/application/ireader_actionhandler.h"
#include "base/ckl_widestring.h"

class CReader_App;
class CReader_FormActionHandler;
class CReader_MediaActionHandler;

class CReader_ActionHandler : public IReader_ActionHandler {
 public:
  explicit CReader_ActionHandler(CReader_App* app);
  ~CReader_ActionHandler() override;
  CReader_ActionHandler(const CReader_ActionHandler&) = delete;
  CReader_ActionHandler& operator=(const CReader_ActionHandler&) = delete;

  void Release() override;
  int32_t DoAction(const CPDF_Action& action, CReader_Document* document, CReader_DocView* view,
                   int32_t skip_navigation) override;
  int32_t RunDocJavaScript(const CPDF_Action& action, CKL_WideString name,
                           CReader_Document* document, intptr_t reserved) override;
  int32_t DoBookmarkAction(const CPDF_Bookmark* bookmark, const CPDF_Action& action,
                           int32_t reserved, CReader_Document* document,
                           CReader_DocView* view) override;
  int32_t DoDocumentAction(const CPDF_Action& action, int32_t trigger, CReader_Document* document,
                           CReader_DocView* view) override;
  int32_t DoScreenAction(const CPDF_Action& action, int32_t trigger, CReader_Document* document,
                         CReader_DocView* view, CReader_Annot* screen) override;
  int32_t DoLinkAction(const CPDF_Action& action, CReader_Document* document,
                       CReader_DocView* view) override;
  int32_t DoFieldAction(const CPDF_Action& action, int32_t trigger, CReader_Document* document,
                        CReader_DocView* view, CPDF_Field* field,
                        CReader_FieldEventData* event) override;
  int32_t RunFieldJavaScript(const CPDF_Action& action, int32_t trigger, CReader_Document* document,
                             CPDF_Field* field, CReader_FieldEventData* event) override;

  // Borrowed; a later call replaces the earlier handler, null removes it.
  void SetFormActionHandler(CReader_FormActionHandler* handler) { form_handler_ = handler; }
  void SetMediaActionHandler(CReader_MediaActionHandler* handler) { media_handler_ = handler; }
  CReader_FormActionHandler* GetFormActionHandler() const { return form_handler_; }
  CReader_MediaActionHandler* GetMediaActionHandler() const { return media_handler_; }

 private:
  struct ChainCall;

  // Walks the action and its Next chain for one entry call.
  int32_t RunChain(const CPDF_Action& action, ChainCall& call);
  // Runs one action of the chain (a script under the call's event, or the
  // executor of its type); false when the chain must stop after it.
  bool RunOne(const CPDF_Action& action, ChainCall& call);
  void ExecuteByType(const CPDF_Action& action, int32_t type, CReader_Document* document,
                     CReader_DocView* view);

  CReader_App* app_;
  CReader_FormActionHandler* form_handler_ = nullptr;
  CReader_MediaActionHandler* media_handler_ = nullptr;
};

#endif  // ANNOT_ACTIONS_CREADER_ACTIONHANDLER_H_
