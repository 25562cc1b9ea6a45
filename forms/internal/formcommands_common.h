// What the forms commands share: the current document, its form, its
// permissions, and the messages and dialogs they show.
#ifndef FORMS_INTERNAL_FORMCOMMANDS_COMMON_H_
#define FORMS_INTERNAL_FORMCOMMANDS_COMMON_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_InteractiveForm;
class CReader_App;
class CReader_DialogService;
class CReader_Document;
class CReader_InterForm;

namespace formcommands_common {

// Borrowed: the document of the active view, or null.
CReader_Document* CurrentDocument(CReader_App* app);
// Borrowed: the document's interactive form and its core form, or null.
CReader_InterForm* FormOf(CReader_Document* document);
CPDF_InteractiveForm* CoreFormOf(CReader_Document* document);
// The count of the core form's controls; 0 without form.
int32_t CountControls(CReader_Document* document);
// Whether the document's permissions grant every bit of mask.
bool HasPermission(CReader_Document* document, uint32_t mask);
// The document's XFA kind: 0 AcroForm only, 1 dynamic XFA, 2 XFA with
// AcroForm widgets.
int32_t XFAKind(CReader_Document* document);
bool IsXFA(CReader_Document* document);
// Whether the document's XFA form has a widget.
bool HasXFAWidget(CReader_Document* document);
HWND MainFrame(CReader_App* app);
// Borrowed: the "GlobalWnd" module's dialog service, or null.
CReader_DialogService* Dialogs(CReader_App* app);
// The UI manager's message box; the answer is the button chosen.
int32_t ShowMessage(CReader_App* app, const CKL_WideString& text, uint32_t flags);
// Marks the document changed as a whole: modified, nothing left to undo.
void AfterWholeFormChange(CReader_Document* document);

}  // namespace formcommands_common

#endif  // FORMS_INTERNAL_FORMCOMMANDS_COMMON_H_
