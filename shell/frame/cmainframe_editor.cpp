// Handing the active document to the maker's editing program: the tab
// closes, the main window hides while the program runs, and the document
// opens again once the program has ended.
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/reader_sysutils.h"

namespace cmainframe_editor {

constexpr char kEditorAddOn[] = "Kelst PDF Editor";
constexpr char16_t kEditorProgram[] = u"Quillwork.exe";
// Signatures exist and the file may only be appended to.
constexpr int kSignaturesAppendOnly = 3;

bool HasExtension(const CKL_WideString& path) {
  const std::u16string text(path);
  const size_t name = text.find_last_of(u"\\/");
  const size_t dot = text.rfind(u'.');
  return dot != std::u16string::npos && (name == std::u16string::npos || dot > name);
}

CKL_WideString ProgramIn(const CKL_WideString& folder) {
  if (HasExtension(folder)) return folder;
  CKL_WideString program = folder;
  const char16_t last = program.IsEmpty() ? 0 : program[program.GetLength() - 1];
  if (last != u'\\' && last != u'/') program += program.Find(u'/') >= 0 ? u"/" : u"\\";
  return program + kEditorProgram;
}

// Runs the program on the document and waits for its end; false when it
// could not be started.
bool RunAndWait(const CKL_WideString& program, const CKL_WideString& document) {
  // Each path is quoted by the rules the command line is split by, so a
  // path holding blanks reaches the program as one argument.
  std::u16string line = plat::QuoteCommandLineArgument(std::u16string(program));
  if (!document.IsEmpty()) {
    line += u' ';
    line += plat::QuoteCommandLineArgument(std::u16string(document));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, reinterpret_cast<LPWSTR>(line.data()), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &info))
    return false;
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) {
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
  }
  return true;
}

bool IsAppendOnly(CPDFDoc* document) {
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* root = pdf ? pdf->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  return form && form->GetInteger("SigFlags") == kSignaturesAppendOnly;
}

}  // namespace cmainframe_editor

void CMainFrame::OnModifyContent() {
  using namespace cmainframe_editor;
  CKL_WideString folder;
  if (!Reader_GetEditorSetupPath(&folder)) {
    if (app_) app_->ReportMissingAddOn(kEditorAddOn, 0, 0);
    return;
  }
  const CKL_WideString program = ProgramIn(folder);

  CKL_WideString path;
  if (auto* document = FwDynamicDowncast<CPDFDoc>(Reader_GetActiveDocument())) {
    path = document->GetPathName();
    if (FwFrameWnd* child = Reader_GetActiveChildFrame())
      ::SendMessageW(child->m_hWnd, WM_CLOSE, 0, 0);
  }

  ShowWindow(SW_HIDE);
  const bool was_full_screen = full_screen_ != 0;
  if (was_full_screen) {
    if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) view->LeaveFullScreen();
    LeaveFullScreen();
  }
  // The interface thread waits for the program: the window is hidden and
  // the document is closed meanwhile.
  RunAndWait(program, path);

  ShowWindow(SW_SHOW);
  if (was_full_screen)
    if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) view->OnFullScreen();
  ::SetForegroundWindow(m_hWnd);
  if (!path.IsEmpty()) OpenPDFDocument(path);
}

void CMainFrame::OnUpdateModifyContent(FwCmdUI* state) {
  using namespace cmainframe_editor;
  if (!FwDynamicDowncast<CPDFChildFrame>(Reader_GetActiveChildFrame())) {
    state->Enable(FALSE);
    return;
  }
  auto* document = FwDynamicDowncast<CPDFDoc>(Reader_GetActiveDocument());
  // A document whose bytes a plug-in's handler supplies has no file the
  // editing program could change.
  CReader_Document* reader = document ? document->GetReaderDocument() : nullptr;
  const bool handled = reader && reader->GetSourceProvider();
  state->Enable(handled || IsAppendOnly(document) ? FALSE : TRUE);
}
