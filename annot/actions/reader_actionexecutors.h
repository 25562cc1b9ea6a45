// The executors of the action types the viewer itself runs: go-to, remote
// go-to, launch, web address, named menu command and layer states. The
// action handler calls them once per action of a chain; each answers
// nothing, because an executor that cannot run its action does nothing.
//
// `document` and `view` are borrowed for the call; either may be null, and
// an executor whose action needs the one it did not get does nothing.
#ifndef ANNOT_ACTIONS_READER_ACTIONEXECUTORS_H_
#define ANNOT_ACTIONS_READER_ACTIONEXECUTORS_H_

class CPDF_Action;
class CReader_DocView;
class CReader_Document;

// GoTo: the view goes to the action's destination (a missing destination is
// passed on as null).
void Reader_RunGoToAction(const CPDF_Action& action, CReader_Document* document,
                          CReader_DocView* view);
// GoToR: opens or activates the target document and goes to the
// destination there.
void Reader_RunGoToRAction(const CPDF_Action& action, CReader_Document* document);
// Launch: the Win dictionary's file (or the file specification) through the
// shell, or a PDF opened here.
void Reader_RunLaunchAction(const CPDF_Action& action, CReader_Document* document);
// URI: the address, decoded from UTF-8, to the application's web opener.
void Reader_RunURIAction(const CPDF_Action& action, CReader_Document* document);
// Named: runs the menu item of that name (exact case).
void Reader_RunNamedAction(const CPDF_Action& action, CReader_Document* document);
// SetOCGState: switches the listed layers and repaints the page views that
// show them.
void Reader_RunSetOCGStateAction(const CPDF_Action& action, CReader_Document* document,
                                 CReader_DocView* view);

#endif  // ANNOT_ACTIONS_READER_ACTIONEXECUTORS_H_
