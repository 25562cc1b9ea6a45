// The dialog service of the "GlobalWnd" module, through which the action
// editor, the forms, link, security and document-script modules ask for
// colours, icons, destinations, action values, field orders, form-data
// files, permissions, the security page and field copies. The dialogs
// themselves belong to the module; without it CReader_GlobalWnd::FromApp
// answers null and nothing is edited.
#ifndef ANNOT_ACTIONS_CREADER_DIALOGSERVICE_H_
#define ANNOT_ACTIONS_CREADER_DIALOGSERVICE_H_

#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CPDF_Field;
class CReader_DocView;
class CReader_PageView;
class IReader_App;
class IReader_Document;
class FwWnd;

// The view the user settled on: the zoom mode as a destination numbers it
// (1 XYZ, 2 Fit, 3 FitH, 4 FitV, 5 FitR, 6 FitB, 7 FitBH, 8 FitBV) and its
// parameters; only the first count are meaningful.
struct CReader_GoToViewState {
  int32_t zoom_mode = 0;
  float params[4] = {};
  int32_t count = 0;
};

// Told when the picker ends; the context is the one given to the picker,
// released by its release routine right after.
class CReader_GoToViewListener {
 public:
  virtual ~CReader_GoToViewListener() = default;
  // document and page_view: what the picker showed when it ended (null when
  // cancelled). The answer is the listener's own.
  virtual int32_t OnGoToViewPicked(int32_t confirmed, void* context, IReader_Document* document,
                                   CReader_PageView* page_view,
                                   const CReader_GoToViewState& state) = 0;
};

// The values of a submit-form action as its dialog edits them.
struct CReader_SubmitFormValues {
  // 0 FDF, 3 XFDF, 5 HTML, 6 PDF.
  int32_t format = 0;
  // 0 e-mail, 1 FTP, 2 web, 3 file.
  int32_t kind = 0;
  CKL_WideString address;
  int32_t all_fields = 1;
  // Borrowed field dictionaries of the document's form.
  std::vector<CPDF_Dictionary*> fields;
  int32_t anonymous = 0;
  CKL_WideString user;
  CKL_WideString password;
};

// What CreateFieldCopies lays out: one selected field, its key chosen by
// the caller and its rectangle on the page (points, y upwards).
struct CReader_FieldCopyRecord {
  uint32_t key = 0;
  CKL_FloatRect rect;
};

// The copies of one selected field: its key, the rectangles of all its
// copies row by row from the top row (each row left to right; the first is
// the field's own place moved by the offset) and the number of rows.
struct CReader_FieldCopies {
  uint32_t key = 0;
  std::vector<CKL_FloatRect> rects;
  int32_t rows = 0;
};

// Told of every layout the copies dialog accepts, so the owner can show it.
class CReader_FieldCopiesListener {
 public:
  virtual ~CReader_FieldCopiesListener() = default;
  virtual void OnCopiesChanged(const std::vector<CReader_FieldCopies>& copies, int32_t preview,
                               int32_t same_name) = 0;
};

// The document-security page's two callers' functions: the first reports
// whether the document has security, whether its method may be changed and
// the method (0 password, 2 certificate); the second applies the chosen
// method (0 none, 1 password, 2 certificate).
using CReader_SecurityStateProc = bool (*)(IReader_App* app, int32_t* can_change, int32_t* method);
using CReader_SecurityApplyProc = void (*)(IReader_App* app, int32_t* method);

// Each modal operation runs a dialog over copies of the values: 1 when
// confirmed (the out values then hold the user's choice), 0 when cancelled
// (out values untouched). The operations stand in the order of the
// service's table; the bodies here answer as a cancelled dialog.
class CReader_DialogService {
 public:
  using ContextRelease = void (*)(void* context);

  virtual ~CReader_DialogService() = default;

  // The colour popup under a screen rectangle (colours are 0x00BBGGRR):
  // 1 with *chosen the picked colour.
  virtual int32_t ChooseColor(HWND /*parent*/, const RECT& /*anchor*/, uint32_t /*color*/,
                              uint32_t* /*chosen*/) {
    return 0;
  }
  // The same with a "no color" choice: 1 with *chosen_none 1 (and white)
  // when it was picked.
  virtual int32_t ChooseColorOrNone(HWND /*parent*/, const RECT& /*anchor*/, int32_t /*none*/,
                                    uint32_t /*color*/, int32_t* /*chosen_none*/,
                                    uint32_t* /*chosen*/) {
    return 0;
  }
  // The icon-file dialog over the parent: *path becomes the chosen image
  // file, or empty when the user cancels.
  virtual void ChooseIconFile(CKL_WideString* path, HWND /*parent*/) {
    if (path) *path = CKL_WideString();
  }
  // formats: the offered form-data formats (0 FDF, 1 XML, 2 text, 3 XFDF,
  // 4 XDP); *choice comes in as the format to preselect (-1 for none) and
  // goes out as the one chosen.
  virtual int32_t ChooseEmailFormat(HWND /*parent*/, const std::vector<int32_t>& /*formats*/,
                                    int32_t* /*choice*/) {
    return 0;
  }
  // Starts the modeless picker over the page window (the page view, when
  // given, is where it starts). When it ends it calls the listener, then
  // release(context). Non-zero when it started; when it did not start,
  // neither the listener nor the release routine is called.
  virtual int32_t PickGoToView(HWND /*page_window*/, CReader_PageView* /*page_view*/,
                               void* /*context*/, ContextRelease /*release*/,
                               CReader_GoToViewListener* /*listener*/) {
    return 0;
  }
  virtual int32_t EditFilePath(HWND /*parent*/, CKL_WideString* /*path*/) { return 0; }
  virtual int32_t EditWebLink(HWND /*parent*/, CKL_WideString* /*address*/) { return 0; }
  // field: a field dictionary of the document's form, or null for none.
  virtual int32_t EditShowHideField(HWND /*parent*/, IReader_Document* /*document*/,
                                    int32_t* /*show*/, CPDF_Dictionary** /*field*/) {
    return 0;
  }
  virtual int32_t EditMenuItem(HWND /*parent*/, CKL_ByteString* /*name*/) { return 0; }
  virtual int32_t EditSubmitForm(HWND /*parent*/, IReader_Document* /*document*/,
                                 CReader_SubmitFormValues* /*values*/) {
    return 0;
  }
  virtual int32_t EditResetForm(HWND /*parent*/, IReader_Document* /*document*/,
                                int32_t* /*all_fields*/,
                                std::vector<CPDF_Dictionary*>* /*fields*/) {
    return 0;
  }
  virtual int32_t EditJavaScript(HWND /*parent*/, CKL_WideString* /*script*/) { return 0; }
  // Lets the user reorder the borrowed fields; on confirm *fields holds
  // the new order.
  virtual int32_t EditCalculationOrder(HWND /*parent*/, std::vector<CPDF_Field*>* /*fields*/) {
    return 0;
  }
  // The form-data file dialog: open 1 asks for a file to open, 0 for one
  // to save; kind 0 offers FDF files, 1 the form-data files (FDF, XML,
  // XFDF, text), 2 the XML data files. *path comes in as the proposed name.
  virtual int32_t BrowseFormDataFile(HWND /*parent*/, int32_t /*open*/, CKL_WideString* /*path*/,
                                     int32_t /*kind*/) {
    return 0;
  }
  // The user-access permission bits of a password-protected document (-4
  // for every permission).
  virtual int32_t EditPermissions(HWND /*parent*/, int32_t* /*permissions*/) { return 0; }
  // Returns the document-security page made as a child of parent (owned by
  // parent's window tree; the caller shows it), or null.
  virtual FwWnd* CreateSecurityPage(HWND /*parent*/, CReader_SecurityStateProc /*get_state*/,
                                    CReader_SecurityApplyProc /*apply*/) {
    return nullptr;
  }
  // The view is gone: windows that belong to it go too.
  virtual void OnViewDestroyed(CReader_DocView* /*view*/) {}
  // Lays copies of the selected fields out in a grid inside the page
  // rectangle; the listener sees every accepted layout, the last of which
  // is the result. 1 when the dialog ended with OK.
  virtual int32_t CreateFieldCopies(HWND /*parent*/, CReader_FieldCopiesListener* /*listener*/,
                                    const std::vector<CReader_FieldCopyRecord>& /*fields*/,
                                    const CKL_FloatRect& /*page*/, int32_t /*same_name_allowed*/) {
    return 0;
  }

  // The callers' own names of table operations.
  // The forms module's colour picker: ChooseColor.
  virtual int32_t PickColor(HWND /*parent*/, const RECT& /*at*/, uint32_t /*current*/,
                            uint32_t* /*chosen*/) {
    return 0;
  }
  // The forms module's form-data file: BrowseFormDataFile with mode as the
  // open flag and filter_set as the kind.
  virtual int32_t ChooseFormDataFile(HWND /*parent*/, int32_t /*mode*/, CKL_WideString* /*path*/,
                                     int32_t /*filter_set*/) {
    return 0;
  }
  // The import-data action's file: BrowseFormDataFile.
  virtual int32_t EditImportFile(HWND /*parent*/, int32_t /*mode*/, CKL_WideString* /*path*/,
                                 int32_t /*flags*/) {
    return 0;
  }
};

class CReader_GlobalWnd {
 public:
  // Borrowed: the dialog service of the module named "GlobalWnd" (valid
  // until shutdown), or null when there is no such module or it offers no
  // dialog service.
  static CReader_DialogService* FromApp(IReader_App* app);
};

#endif  // ANNOT_ACTIONS_CREADER_DIALOGSERVICE_H_
