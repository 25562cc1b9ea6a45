// The document view's page-number strings and the toolbar boxes: the
// worker that builds the strings, the page-number box, the typed page and
// the zoom handed to the status bar.
#include <algorithm>
#include <string>

#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/interactive/cpdf_pagelabel.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/view/cpdf_tvpreview.h"

namespace pdfview_pagelist {

constexpr UINT kPageNotFoundString = 2029;
constexpr uint32_t kInformationIcon = 0x40;
// The status bar's pending-zoom timer.
constexpr UINT_PTR kZoomBoxTimer = 15;

std::u16string Trim(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::u16string EntryText(HWND box, int index) {
  const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT copied = SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return text;
}

bool Same(const std::u16string& text, const CKL_WideString& entry) {
  return text.size() == static_cast<size_t>(entry.GetLength()) &&
         std::equal(text.begin(), text.end(), static_cast<const char16_t*>(entry));
}

// True when the box lists exactly these entries, in this order.
bool ListsEntries(HWND box, const CKL_WideString* entries, size_t count) {
  if (SendMessageW(box, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(count)) return false;
  for (size_t i = 0; i < count; ++i)
    if (!Same(EntryText(box, static_cast<int>(i)), entries[i])) return false;
  return true;
}

// Adds the entries at the box's end; false when the box refused one (no
// room), so that it may hold less than they are.
bool AddEntries(HWND box, const CKL_WideString* entries, size_t count) {
  bool all = true;
  for (size_t i = 0; i < count; ++i) {
    const LRESULT at = SendMessageW(
        box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(entries[i])));
    all = all && at >= 0;
  }
  return all;
}

std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  text.resize(static_cast<size_t>(
      std::max(GetWindowTextW(window, reinterpret_cast<LPWSTR>(text.data()), length + 1), 0)));
  return text;
}

// True when entry `index` is selected and the box's text is that entry's.
bool ShowsEntry(HWND box, int index, const CKL_WideString& entry) {
  if (SendMessageW(box, CB_GETCURSEL, 0, 0) != index) return false;
  if (GetWindowTextLengthW(box) != entry.GetLength()) return false;
  return Same(WindowText(box), entry);
}

// The field of a page-number box the user is in: its text and selection.
struct FocusedField {
  HWND field = nullptr;  // null when the focus is elsewhere
  std::u16string text;
  DWORD start = 0, end = 0;
};

FocusedField FieldWithFocus(HWND box) {
  FocusedField typed;
  const HWND focus = GetFocus();
  if (!focus || !IsChild(box, focus)) return typed;
  typed.field = focus;
  typed.text = WindowText(focus);
  SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&typed.start),
               reinterpret_cast<LPARAM>(&typed.end));
  return typed;
}

// Gives the field back what it held. A text the filling replaced goes in
// as the user's own typing, not as the program's, so that the box treats
// it as typed: Escape still brings the page's entry back.
void Restore(const FocusedField& typed) {
  if (!typed.field || !IsWindow(typed.field)) return;
  if (WindowText(typed.field) != typed.text) {
    SendMessageW(typed.field, EM_SETSEL, 0, -1);
    SendMessageW(typed.field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(typed.text.c_str()));
  }
  SendMessageW(typed.field, EM_SETSEL, typed.start, typed.end);
}

}  // namespace pdfview_pagelist

bool CPDFView::UsesPageLabels() {
  CReader_Document* document = GetAppDocument();
  return logical_numbers_ && document && !document->CheckPageLabels();
}

CKL_WideString CPDFView::PageNumberString(int32_t page, int32_t count, bool labels) {
  CKL_WideString text = CReader_ViewComboHelper::FormatPageOfCount(page, count);
  if (!labels || !page_labels_) return text;
  CKL_WideString entry = page_labels_->GetLabel(page);
  entry += u" (";
  entry += text;
  entry += u")";
  return entry;
}

std::vector<CKL_WideString> CPDFView::BuildPageNumberList(int32_t count, bool labels) {
  std::vector<CKL_WideString> strings;
  strings.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count && !worker_stop_.load(std::memory_order_relaxed); ++i)
    strings.push_back(PageNumberString(i, count, labels));
  return strings;
}

UINT CPDFView::PageListWorkerProc(LPVOID param) {
  CPDFView* view = static_cast<CPDFView*>(param);
  view->worker_strings_ = view->BuildPageNumberList(view->worker_count_, view->worker_labels_);
  PostMessageW(view->m_hWnd, kViewMsgPageListDone, 0, 0);
  return 0;
}

void CPDFView::StartPageListWorker() {
  const int32_t count = GetPageCount();
  if (page_strings_ && static_cast<int32_t>(page_strings_->size()) == count) return;
  if (!worker_may_start_ || page_list_worker_) return;
  if (logical_numbers_ && !page_labels_ && GetPDFDocument())
    page_labels_ = std::make_unique<CPDF_PageLabel>(GetPDFDocument());
  // Everything the worker reads of the UI thread's state is taken here.
  worker_count_ = count;
  worker_labels_ = UsesPageLabels();
  worker_stop_ = 0;
  FwThread* worker = FwBeginThread(&CPDFView::PageListWorkerProc, this, THREAD_PRIORITY_HIGHEST, 0,
                                   CREATE_SUSPENDED);
  if (!worker) return;
  worker->m_bAutoDelete = FALSE;
  page_list_worker_ = worker;
  worker_may_start_ = 0;
  worker->ResumeThread();
}

void CPDFView::StopPageListWorker() {
  if (!page_list_worker_) return;
  DWORD code = 0;
  if (GetExitCodeThread(page_list_worker_->m_hThread, &code) && code == STILL_ACTIVE) {
    worker_stop_ = 1;
    WaitForSingleObject(page_list_worker_->m_hThread, INFINITE);
  }
  delete page_list_worker_;
  page_list_worker_ = nullptr;
  worker_strings_.clear();
  worker_may_start_ = 1;
}

void CPDFView::OnPageListDone() {
  if (!page_list_worker_) return;  // stopped since: its strings were dropped
  // The worker posts as its last step; waiting here makes its strings ours.
  WaitForSingleObject(page_list_worker_->m_hThread, INFINITE);
  delete page_list_worker_;
  page_list_worker_ = nullptr;
  if (!worker_stop_) {
    page_strings_ = std::make_unique<std::vector<CKL_WideString>>(std::move(worker_strings_));
    ++page_strings_generation_;
  }
  worker_strings_.clear();
  worker_may_start_ = 1;
  if (HWND box = PageNumberBox()) {
    // The list comes whenever the worker ends, also while the user types
    // a page into the box: the field keeps its text and caret, so that the
    // keys still to come go where the user meant them.
    const pdfview_pagelist::FocusedField typed = pdfview_pagelist::FieldWithFocus(box);
    FillPageNumberBox(box);
    SelectPageInBox(box, current_page_);
    pdfview_pagelist::Restore(typed);
  }
}

void CPDFView::RebuildPageNumberBox() {
  StopPageListWorker();
  if (logical_numbers_ && !page_labels_ && GetPDFDocument())
    page_labels_ = std::make_unique<CPDF_PageLabel>(GetPDFDocument());
  worker_stop_ = 0;
  page_strings_ = std::make_unique<std::vector<CKL_WideString>>(
      BuildPageNumberList(GetPageCount(), UsesPageLabels()));
  ++page_strings_generation_;
  if (HWND box = PageNumberBox()) {
    FillPageNumberBox(box);
    SelectPageInBox(box, current_page_);
  }
}

HWND CPDFView::PageNumberBox() const {
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  return host ? host->GetPageComboBox() : nullptr;
}

void CPDFView::FillPageNumberBox(HWND box) {
  if (page_strings_) {
    const std::vector<CKL_WideString>& strings = *page_strings_;
    const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
    // A box whose text is not its selected entry's (the user's typing) is
    // refilled, which puts the entry's text back.
    const bool shown = selected >= 0 && static_cast<size_t>(selected) < strings.size() &&
                       pdfview_pagelist::ShowsEntry(box, static_cast<int>(selected),
                                                    strings[static_cast<size_t>(selected)]);
    // A refill repaints the box even where what it shows stays: the box may
    // list these entries already (a one-page document's list is the entry
    // shown), or the first page's entry alone, as until the worker's list
    // came, which then only lacks the entries after it.
    if (shown && BoxListsPageStrings(box)) return;
    if (shown && selected == 0 && pdfview_pagelist::ListsEntries(box, strings.data(), 1)) {
      const bool added = pdfview_pagelist::AddEntries(box, strings.data() + 1, strings.size() - 1);
      NoteFilledBox(box, added);
      FitPageNumberBox(box, added ? strings.data() : nullptr, strings.size());
      return;
    }
  }
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  if (!page_strings_) return;
  const std::vector<CKL_WideString>& strings = *page_strings_;
  const bool added = pdfview_pagelist::AddEntries(box, strings.data(), strings.size());
  NoteFilledBox(box, added);
  FitPageNumberBox(box, added ? strings.data() : nullptr, strings.size());
}

bool CPDFView::BoxListsPageStrings(HWND box) {
  const std::vector<CKL_WideString>& strings = *page_strings_;
  const uint64_t stamp = plat::ListContentStamp(box);
  const PageBoxListing& known = page_box_listing_;
  if (stamp && known.box == box && known.stamp == stamp &&
      known.generation == page_strings_generation_)
    return known.lists;
  const bool lists = pdfview_pagelist::ListsEntries(box, strings.data(), strings.size());
  // Kept only when reading the box back left it as it was.
  if (stamp && plat::ListContentStamp(box) == stamp)
    page_box_listing_ = {box, stamp, page_strings_generation_, lists};
  return lists;
}

void CPDFView::NoteFilledBox(HWND box, bool added) {
  page_box_listing_ = {};
  const uint64_t stamp = plat::ListContentStamp(box);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!added || !stamp || !GetComboBoxInfo(box, &info)) return;
  // A combo box that took every entry at its end lists them in order,
  // unless it sorts them, keeps no strings, or cut an entry at a NUL.
  const auto style = static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE));
  if (style & CBS_SORT) return;
  if ((style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(style & CBS_HASSTRINGS)) return;
  for (const CKL_WideString& entry : *page_strings_) {
    const char16_t* text = entry;
    if (std::char_traits<char16_t>::length(text) != static_cast<size_t>(entry.GetLength())) return;
  }
  page_box_listing_ = {box, stamp, page_strings_generation_, true};
}

void CPDFView::FitPageNumberBox(HWND box, const CKL_WideString* entries, size_t count) {
  CReader_App* app = Reader_GetApp();
  if (IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr)
    host->FitPageComboBox(box, entries, count);
}

void CPDFView::SelectPageInBox(HWND box, int32_t page) {
  const int32_t count = GetPageCount();
  if (!page_strings_ || static_cast<int32_t>(page_strings_->size()) < count) {
    const CKL_WideString entry = PageNumberString(page, count, UsesPageLabels() && page_labels_);
    if (pdfview_pagelist::ListsEntries(box, &entry, 1) &&
        pdfview_pagelist::ShowsEntry(box, 0, entry))
      return;
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    const bool added = pdfview_pagelist::AddEntries(box, &entry, 1);
    SendMessageW(box, CB_SETCURSEL, 0, 0);
    FitPageNumberBox(box, added ? &entry : nullptr, 1);
    return;
  }
  const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
  if (selected != page || GetWindowTextLengthW(box) == 0)
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(page), 0);
}

void CPDFView::UpdateToolbarBoxes() {
  if (Reader_GetActiveView() != this) return;
  CPDF_TVPreview* page_window = GetPageWindow();
  if (page_window && page_window->m_hWnd) {
    if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()))
      Reader_ReportZoomToStatusBar(&main->GetStatusBarWindow(), page_window->GetZoom());
  }
  if (HWND box = PageNumberBox()) {
    if (page_strings_ && static_cast<int32_t>(page_strings_->size()) == GetPageCount()) {
      FillPageNumberBox(box);
      // The selection is set again only when the box shows anything else.
      const bool shown =
          current_page_ >= 0 && current_page_ < GetPageCount() &&
          pdfview_pagelist::ShowsEntry(box, current_page_, (*page_strings_)[current_page_]);
      if (!shown) SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(current_page_), 0);
    } else {
      SelectPageInBox(box, current_page_);
    }
  }
}

int32_t CPDFView::ParsePageNumberText(const CKL_WideString& text) {
  if (page_labels_ && UsesPageLabels()) {
    std::u16string typed = static_cast<const char16_t*>(text);
    const size_t open = typed.find(u'(');
    if (open != std::u16string::npos && open != 0) typed.resize(open);
    typed = pdfview_pagelist::Trim(typed);
    const int32_t count = GetPageCount();
    for (int32_t i = 0; i < count; ++i) {
      const CKL_WideString label = page_labels_->GetLabel(i);
      if (typed == static_cast<const char16_t*>(label)) return i + 1;
    }
  }
  const CKL_WideString number = CReader_ViewComboHelper::ParseZoomText(text, 1);
  if (number.IsEmpty()) return -1;
  // Digits only: anything too long for a page number is no page.
  const std::string digits = static_cast<const char*>(number.UTF8Encode());
  if (digits.size() > 9) return 0x7FFFFFFF;
  return std::stoi(digits);
}

void CPDFView::GoToTypedPage(const CKL_WideString& text) {
  const int32_t number = ParsePageNumberText(text);
  HWND box = PageNumberBox();
  if (number == -1) {
    if (box) SelectPageInBox(box, current_page_);
    return;
  }
  if (number < 1 || number > GetPageCount()) {
    CKL_WideString format;
    Reader_LoadString(format, pdfview_pagelist::kPageNotFoundString);
    std::u16string message = static_cast<const char16_t*>(format);
    if (size_t at = message.find(u"%s"); at != std::u16string::npos)
      message.replace(at, 2, static_cast<const char16_t*>(text));
    CReader_App* app = Reader_GetApp();
    if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
      ui->MessageBox(CKL_WideString(message.c_str()), pdfview_pagelist::kInformationIcon,
                     CKL_WideString(), nullptr, 0, nullptr);
    if (box) SelectPageInBox(box, current_page_);
    return;
  }
  GoToPage(number - 1);
  if (box) SelectPageInBox(box, number - 1);
}

bool CPDFView::PageEditListener::Mine(IReader_Document* doc) const {
  return doc && doc == static_cast<IReader_Document*>(view_->GetAppDocument());
}

void CPDFView::PageEditListener::Stop(IReader_Document* doc) {
  if (Mine(doc)) view_->StopPageListWorker();
}

void CPDFView::PageEditListener::Rebuild(IReader_Document* doc) {
  if (Mine(doc)) view_->RebuildPageNumberBox();
}

void CPDFView::OnPageNumberEnter() {
  HWND box = PageNumberBox();
  if (!box) return;
  char16_t buffer[256] = {};
  GetWindowTextW(box, reinterpret_cast<LPWSTR>(buffer), 256);
  GoToTypedPage(CKL_WideString(buffer));
}
