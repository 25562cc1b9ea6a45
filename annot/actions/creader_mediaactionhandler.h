// What the multimedia module does for the media actions of a chain: play,
// stop or control the media the action names in the view. The module
// installs its implementation with
// CReader_ActionHandler::SetMediaActionHandler; the action handler ignores
// the results.
#ifndef ANNOT_ACTIONS_CREADER_MEDIAACTIONHANDLER_H_
#define ANNOT_ACTIONS_CREADER_MEDIAACTIONHANDLER_H_

#include <cstdint>

class CPDF_Action;
class CReader_DocView;
class CReader_Document;

class CReader_MediaActionHandler {
 public:
  // Slots in this order.
  virtual int32_t DoRendition(const CPDF_Action& action, CReader_Document* document,
                              CReader_DocView* view) = 0;
  virtual int32_t DoSound(const CPDF_Action& action, CReader_Document* document,
                          CReader_DocView* view) = 0;
  virtual int32_t DoMovie(const CPDF_Action& action, CReader_Document* document,
                          CReader_DocView* view) = 0;

 protected:
  ~CReader_MediaActionHandler() = default;
};

#endif  // ANNOT_ACTIONS_CREADER_MEDIAACTIONHANDLER_H_
