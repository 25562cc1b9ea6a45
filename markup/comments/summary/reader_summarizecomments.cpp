#include "markup/comments/summary/reader_summarizecomments.h"

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/summary/creader_commentsummary.h"
#include "markup/comments/summary/creader_dlgsummarysettings.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"

namespace summarizecomments_detail {

struct SummaryProgressRelease {
  IReader_UIManager* manager;
  void operator()(CReader_Progress* progress) const {
    if (manager) manager->DeleteProgress(progress);
  }
};

// Keeps the frame window disabled for the run, as a modal window would.
class SummaryFrameLock {
 public:
  explicit SummaryFrameLock(HWND frame) : frame_(frame) {
    if (frame_ && IsWindowEnabled(frame_)) {
      EnableWindow(frame_, FALSE);
      disabled_ = true;
    }
  }
  ~SummaryFrameLock() {
    if (disabled_ && IsWindow(frame_)) EnableWindow(frame_, TRUE);
  }
  SummaryFrameLock(const SummaryFrameLock&) = delete;
  SummaryFrameLock& operator=(const SummaryFrameLock&) = delete;

 private:
  HWND frame_;
  bool disabled_ = false;
};

}  // namespace summarizecomments_detail

using namespace summarizecomments_detail;

CKL_WideString Reader_SystemErrorText(uint32_t code) {
  char16_t buffer[512] = {};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     reinterpret_cast<LPWSTR>(buffer), 512, nullptr);
  return CKL_WideString(buffer, static_cast<int>(length));
}

int32_t Reader_RunCommentSummary(IReader_App* app, CPDF_Document* source,
                                 const CKL_WideString& source_path,
                                 const Reader_SummaryRequest& request) {
  if (!source) return CReader_CommentSummary::kNoComments;
  int32_t result = CReader_CommentSummary::kNoComments;
  int error = 0;
  CReader_UIManager* manager = app ? app->GetUIManager() : nullptr;
  HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
  {
    CReader_CommentSummary summary(app, source, request.first_page, request.last_page);
    summary.SetSourcePath(source_path);
    summary.CollectComments();
    summary.SetPageRect(request.page_rect);
    summary.SetMargins(request.left, request.top, request.right, request.bottom);
    summary.SetFontSize(request.font_size);
    summary.Sort(request.sort_kind, true);
    std::unique_ptr<CReader_Progress, SummaryProgressRelease> progress(
        manager && !summary.Items().empty() ? manager->CreateProgress(frame, 0) : nullptr,
        SummaryProgressRelease{manager});
    summary.SetProgress(progress.get());
    SummaryFrameLock lock(frame);
    result = summary.Generate(request.output_path, &error);
  }
  if (result == CReader_CommentSummary::kWritten) {
    if (app) app->OpenDocument(request.output_path, 0, 0, CKL_WideString());
  } else if (result == CReader_CommentSummary::kNoComments) {
    if (manager) {
      manager->MessageBox(Reader_LoadCommentString(app, 22624), MB_OK | MB_ICONEXCLAMATION,
                          CKL_WideString(), nullptr, 0, frame);
    }
  } else if (result == CReader_CommentSummary::kWriteFailed) {
    const std::string path = plat::PosixPath(static_cast<const char16_t*>(request.output_path));
    const DWORD code = plat::Win32ErrorFromErrno(error, path);
    if (manager) {
      manager->MessageBox(Reader_SystemErrorText(code), MB_OK, CKL_WideString(), nullptr, 0, frame);
    }
  }
  return result;
}

int32_t Reader_SummarizeComments(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document) return -1;
  HWND frame = app->GetFrameWindowHandle();
  CReader_DlgSummarySettings dialog(frame ? FwWnd::FromHandle(frame) : nullptr);
  dialog.SetApp(app);
  if (dialog.DoModal() != IDOK || dialog.GetOutputPath().IsEmpty()) return -1;
  Reader_SummaryRequest request;
  request.first_page = dialog.GetFirstPage();
  request.last_page = dialog.GetLastPage();
  request.page_rect = dialog.GetPageRect();
  request.left = dialog.GetLeftMargin();
  request.top = dialog.GetTopMargin();
  request.right = dialog.GetRightMargin();
  request.bottom = dialog.GetBottomMargin();
  request.font_size = dialog.GetFontSize();
  request.sort_kind = dialog.GetSortKind();
  request.output_path = dialog.GetOutputPath();
  CKL_WideString source_path;
  document->GetFilePath(source_path, 1);
  // The writer is gone when this returns; the dialog after it.
  return Reader_RunCommentSummary(app, document->GetPDFDocument(), source_path, request);
}
