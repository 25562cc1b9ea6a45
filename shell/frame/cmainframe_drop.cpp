// The main frame's drop target and the frame's answers to what it
// forwards, and the files dropped through the shell's own drop message.
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "platform/framework/fw_wnd.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cmainframe_droptarget.h"
#include "shell/frame/reader_shortcut.h"

namespace {

LRESULT Forward(FwWnd* wnd, UINT message, const CMainFrameDropNotice& notice) {
  if (!wnd || !IsWindow(wnd->m_hWnd)) return 0;
  return SendMessageW(wnd->m_hWnd, message, 0, reinterpret_cast<LPARAM>(&notice));
}

}  // namespace

DROPEFFECT CMainFrameDropTarget::OnDragEnter(FwWnd* wnd, FwOleDataObject* data, DWORD key_state,
                                             POINT point) {
  const CMainFrameDropNotice notice{data, key_state, DROPEFFECT_NONE, DROPEFFECT_NONE, point};
  enter_effect_ = static_cast<DROPEFFECT>(Forward(wnd, kReaderDragEnterMessage, notice));
  return enter_effect_;
}

DROPEFFECT CMainFrameDropTarget::OnDragOver(FwWnd*, FwOleDataObject*, DWORD, POINT) {
  return enter_effect_;
}

void CMainFrameDropTarget::OnDragLeave(FwWnd*) { enter_effect_ = DROPEFFECT_NONE; }

DROPEFFECT CMainFrameDropTarget::OnDropEx(FwWnd* wnd, FwOleDataObject* data,
                                          DROPEFFECT default_effect, DROPEFFECT effects,
                                          POINT point) {
  const CMainFrameDropNotice notice{data, 0, default_effect, effects, point};
  return static_cast<DROPEFFECT>(Forward(wnd, kReaderDropExMessage, notice));
}

BOOL CMainFrameDropTarget::OnDrop(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect,
                                  POINT point) {
  enter_effect_ = DROPEFFECT_NONE;
  const CMainFrameDropNotice notice{data, 0, effect, DROPEFFECT_NONE, point};
  return Forward(wnd, kReaderDropMessage, notice) != 0;
}

void CMainFrame::RegisterDropTarget() {
  if (!drop_target_) drop_target_ = std::make_unique<CMainFrameDropTarget>();
  drop_registered_ = drop_target_->Register(this) != FALSE;
}

DWORD CMainFrame::OnDragEnter(FwOleDataObject* data) {
  return data && (data->IsDataAvailable(CF_TEXT) || data->IsDataAvailable(CF_HDROP))
             ? DROPEFFECT_COPY
             : DROPEFFECT_NONE;
}

DWORD CMainFrame::OnDropEx() { return static_cast<DWORD>(-1); }

void CMainFrame::OpenDroppedFile(CKL_WideString path) {
  if (path.Find(u".lnk") >= 0) {
    const CKL_WideString target = Reader_ResolveShortcut(path);
    if (!target.IsEmpty()) path = target;
  }
  if (app_) app_->NotifyOpeningFile(path);
  FwDocument* document = nullptr;
  OpenFile(path, &document, 1, 1, 0);
}

void CMainFrame::OnDropFiles(HANDLE drop) {
  ::SetActiveWindow(m_hWnd);
  HDROP files = static_cast<HDROP>(drop);
  const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Asked for its length first: a path cut short could name another file.
    const UINT length = DragQueryFileW(files, i, nullptr, 0);
    std::u16string path(length + 1, u'\0');
    const UINT copied = DragQueryFileW(files, i, path.data(), length + 1);
    path.resize(copied);
    OpenDroppedFile(CKL_WideString(path.c_str(), static_cast<int>(path.size())));
  }
  DragFinish(files);
}

void CMainFrame::OpenDroppedText(const CKL_WideString& path) {
  if (path.IsEmpty()) return;
  if (app_ && app_->OpenWithHandler(path) != 0) return;
  if (!IsPDFExtension(path) && !IsFDFExtension(path) &&
      !(app_ && app_->CanOpenWithHandler(path) != 0))
    return;
  OpenPDFDocument(path);
}

BOOL CMainFrame::OnDrop(FwOleDataObject* data) {
  if (!data || !drop_registered_ || !::IsWindowEnabled(m_hWnd)) return FALSE;
  if (HGLOBAL files = data->GetGlobalData(CF_HDROP)) {
    const UINT count = DragQueryFileW(static_cast<HDROP>(files), 0xFFFFFFFF, nullptr, 0);
    std::vector<CKL_WideString> paths;
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(static_cast<HDROP>(files), i, nullptr, 0);
      std::u16string path(length + 1, u'\0');
      path.resize(DragQueryFileW(static_cast<HDROP>(files), i, path.data(), length + 1));
      paths.emplace_back(path.c_str(), static_cast<int>(path.size()));
    }
    GlobalFree(files);
    for (const CKL_WideString& path : paths) OpenDroppedFile(path);
    return TRUE;
  }
  // Text: the wide form when offered (the bytes of CF_TEXT are in the
  // system code page).
  CKL_WideString text;
  if (HGLOBAL wide = data->GetGlobalData(CF_UNICODETEXT)) {
    const auto* units = static_cast<const char16_t*>(GlobalLock(wide));
    const SIZE_T bytes = GlobalSize(wide);
    if (units) {
      size_t length = 0;
      while (length < bytes / sizeof(char16_t) && units[length]) ++length;
      text = CKL_WideString(units, static_cast<int>(length));
    }
    GlobalUnlock(wide);
    GlobalFree(wide);
  } else if (HGLOBAL narrow = data->GetGlobalData(CF_TEXT)) {
    const auto* bytes = static_cast<const char*>(GlobalLock(narrow));
    const SIZE_T size = GlobalSize(narrow);
    if (bytes) {
      size_t length = 0;
      while (length < size && bytes[length]) ++length;
      text = CKL_WideString::FromLocal(bytes, static_cast<int>(length));
    }
    GlobalUnlock(narrow);
    GlobalFree(narrow);
  } else {
    return FALSE;
  }
  OpenDroppedText(text);
  return TRUE;
}

bool CMainFrame::OnDropTargetMessage(UINT message, LPARAM lParam, LRESULT* result) {
  if (message < kReaderDragEnterMessage || message > kReaderDropExMessage) return false;
  const auto* notice = reinterpret_cast<const CMainFrameDropNotice*>(lParam);
  FwOleDataObject* data = notice ? notice->data : nullptr;
  if (message == kReaderDragEnterMessage)
    *result = static_cast<LRESULT>(OnDragEnter(data));
  else if (message == kReaderDropExMessage)
    *result = static_cast<LRESULT>(static_cast<int32_t>(OnDropEx()));
  else
    *result = OnDrop(data);
  return true;
}
