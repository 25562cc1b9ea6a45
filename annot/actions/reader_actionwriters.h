// What the action editor reads from and writes into one action of each
// editable type: the values a dialog edits, the writers, the field lists of
// submit and reset actions, submit addresses, and the description lines the
// "Actions" page shows under an action.
#ifndef ANNOT_ACTIONS_READER_ACTIONWRITERS_H_
#define ANNOT_ACTIONS_READER_ACTIONWRITERS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_InteractiveForm;
class IReader_Document;

// Module texts by id.
using CReader_ActionTexts = std::function<CKL_WideString(uint32_t id)>;

// Text ids of the editor and its undo items.
enum : uint32_t {
  kReaderTextGoToHere = 20046,
  kReaderTextGoToOther = 20047,
  kReaderTextFile = 20048,
  kReaderTextURL = 20049,
  kReaderTextZoomCustom = 20050,
  kReaderTextZoomFit = 20051,
  kReaderTextZoomFitWidth = 20052,
  kReaderTextZoomFitHeight = 20053,
  kReaderTextMenu = 20054,
  kReaderTextShowField = 20055,
  kReaderTextHideField = 20056,
  kReaderTextAddAction = 20077,
  kReaderTextEditAction = 20078,
  kReaderTextDeleteAction = 20079,
  kReaderTextMoveUpAction = 20080,
  kReaderTextMoveDownAction = 20081,
  kReaderTextGoToNamed = 20093,
  kReaderTextZoomFitVisible = 20098,
};

// The values of one action that its dialog edits (which members count is
// the type's: a path or address or script in text, a menu name, Hide's
// show flag and field, the submit values, reset's all-fields flag and
// fields).
struct CReader_ActionValues {
  CKL_WideString text;
  CKL_ByteString name;
  int32_t show = 1;
  CPDF_Dictionary* field = nullptr;
  CReader_SubmitFormValues submit;
  int32_t all_fields = 1;
  std::vector<CPDF_Dictionary*> fields;
};

// The core form of the document: its form object's, or one made for the
// scope's lifetime when the document has none. Field dictionaries found
// through it stay valid after the scope (the document holds them).
class CReader_FormScope {
 public:
  explicit CReader_FormScope(IReader_Document* document);
  ~CReader_FormScope();
  CReader_FormScope(const CReader_FormScope&) = delete;
  CReader_FormScope& operator=(const CReader_FormScope&) = delete;
  // Borrowed: null without a PDF document.
  CPDF_InteractiveForm* Get() const { return form_; }

 private:
  std::unique_ptr<CPDF_InteractiveForm> own_;
  CPDF_InteractiveForm* form_ = nullptr;
};

// The values an add starts from (all-fields set for submit and reset).
CReader_ActionValues Reader_EmptyActionValues();
// The values of an existing action of the type index (2-9).
CReader_ActionValues Reader_ReadActionValues(IReader_Document* document, int32_t type,
                                             CPDF_Dictionary* action);
// Whether the dialog changed anything the type writes; field lists compare
// as sets.
bool Reader_ActionValuesEqual(int32_t type, const CReader_ActionValues& a,
                              const CReader_ActionValues& b);
// Runs the type's dialog over values; 1 when confirmed.
int32_t Reader_RunActionDialog(CReader_DialogService* service, HWND parent,
                               IReader_Document* document, int32_t type,
                               CReader_ActionValues* values);

// Writes an action of the type index (2-9) at the target's key: into
// existing when given, else into a new action stored there appended
// (after_out and in_array_out, either may be null, tell where). Marks the
// document changed. Returns the action (borrowed, the document's), or null.
CPDF_Dictionary* Reader_WriteAction(IReader_Document* document, CPDF_Dictionary* target,
                                    const CKL_ByteString& key, int32_t type,
                                    const CReader_ActionValues& values, CPDF_Dictionary* existing,
                                    CPDF_Dictionary** after_out, bool* in_array_out,
                                    const CKL_WideString& ftp_password);
// A GoTo (empty path) or GoToR action with the destination, taken over.
CPDF_Dictionary* Reader_WriteGoTo(IReader_Document* document, CPDF_Dictionary* target,
                                  const CKL_ByteString& key, const CKL_WideString& path,
                                  CPDF_Array* dest, CPDF_Dictionary* existing,
                                  CPDF_Dictionary** after_out, bool* in_array_out);

// Field lists of a submit or reset action: include mode lists Fields'
// fields, exclude mode every other terminal field (for submit without push
// buttons and NoExport fields). all_fields is 1 without Fields.
void Reader_ReadFieldList(CPDF_InteractiveForm* form, CPDF_Dictionary* action, bool submit,
                          int32_t* all_fields, std::vector<CPDF_Dictionary*>* fields);

// Each "%" with two hexadecimal digits decoded; other "%" kept.
CKL_WideString Reader_DecodePercent(const CKL_WideString& text);
// The dialog's kind, address, credentials and anonymous flag from a stored
// submit URL (kind 0 and empty values when the URL cannot be read).
void Reader_ParseSubmitURL(const CKL_WideString& url, CReader_SubmitFormValues* values);
// The URL a submit action stores for the dialog's values; an empty FTP
// password becomes default_password.
CKL_WideString Reader_ComposeSubmitURL(const CReader_SubmitFormValues& values,
                                       const CKL_WideString& default_password);
// Submit format (0, 3, 5, 6) to Flags and back.
int32_t Reader_SubmitFlagsOfFormat(int32_t format);
int32_t Reader_SubmitFormatOfFlags(int32_t flags);

// The description lines of an action (none for the types without).
void Reader_DescribeAction(CPDF_Document* document, CPDF_Dictionary* action,
                           const CReader_ActionTexts& texts, std::vector<CKL_WideString>* lines);
// The lines of a go-to in this document to the destination.
void Reader_DescribeDest(CPDF_Document* document, CPDF_Array* dest,
                         const CReader_ActionTexts& texts, std::vector<CKL_WideString>* lines);
// The template with each "%d" and "%s" replaced by the next argument in
// order (nothing else is interpreted, so a translated text cannot read
// past its arguments).
CKL_WideString Reader_FillText(const CKL_WideString& text, const std::vector<CKL_WideString>& args);

#endif  // ANNOT_ACTIONS_READER_ACTIONWRITERS_H_
