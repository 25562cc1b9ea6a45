// IReader_ActionHandler: the one runner of PDF actions, as everything that
// starts an action reaches it (links, bookmarks, screen and widget events,
// page and document events, document scripts, form fields, plug-ins). The
// action framework implements it and installs the object in the
// application (SetActionHandler); starters fetch it with GetActionHandler
// and do nothing while the slot is null.
//
// The operations that run a chain (the action, then its Next actions depth
// first) answer 1 when the whole chain ran and 0 when it was cut short.
#ifndef APP_OBJECTS_APPLICATION_IREADER_ACTIONHANDLER_H_
#define APP_OBJECTS_APPLICATION_IREADER_ACTIONHANDLER_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CPDF_Action;
class CPDF_Bookmark;
class CPDF_Field;
class CReader_Annot;
class CReader_DocView;
class CReader_Document;
class CReader_FieldEventData;

class IReader_ActionHandler {
 public:
  // Slots in this order: plug-ins reach them by position.
  virtual ~IReader_ActionHandler() = default;
  // Ends the handler (the application calls it when it ends).
  virtual void Release() = 0;
  // With `skip_navigation` non-zero, go-to actions of the chain do not
  // navigate (an open action whose page the opener already showed).
  virtual int32_t DoAction(const CPDF_Action& action, CReader_Document* document,
                           CReader_DocView* view, int32_t skip_navigation) = 0;
  // A document-level script of the given name; the action alone, no chain.
  // `reserved` is not read.
  virtual int32_t RunDocJavaScript(const CPDF_Action& action, CKL_WideString name,
                                   CReader_Document* document, intptr_t reserved) = 0;
  // `bookmark` may be null (an action handed to a view); `reserved` is not
  // read.
  virtual int32_t DoBookmarkAction(const CPDF_Bookmark* bookmark, const CPDF_Action& action,
                                   int32_t reserved, CReader_Document* document,
                                   CReader_DocView* view) = 0;
  // `trigger`: the index of the additional-action key (8 page visible,
  // 9 invisible, 10 open, 11 close, 16-20 document events).
  virtual int32_t DoDocumentAction(const CPDF_Action& action, int32_t trigger,
                                   CReader_Document* document, CReader_DocView* view) = 0;
  virtual int32_t DoScreenAction(const CPDF_Action& action, int32_t trigger,
                                 CReader_Document* document, CReader_DocView* view,
                                 CReader_Annot* screen) = 0;
  virtual int32_t DoLinkAction(const CPDF_Action& action, CReader_Document* document,
                               CReader_DocView* view) = 0;
  // What a script sets in `event` reaches the form filler that passed it.
  virtual int32_t DoFieldAction(const CPDF_Action& action, int32_t trigger,
                                CReader_Document* document, CReader_DocView* view,
                                CPDF_Field* field, CReader_FieldEventData* event) = 0;
  // Keystroke (12) and validate (14) scripts; the action alone, no chain.
  virtual int32_t RunFieldJavaScript(const CPDF_Action& action, int32_t trigger,
                                     CReader_Document* document, CPDF_Field* field,
                                     CReader_FieldEventData* event) = 0;
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_ACTIONHANDLER_H_
