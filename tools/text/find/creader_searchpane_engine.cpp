// The full search's worker: the current document, or every PDF file below
// a folder or a drive, searched page by page. It runs on its own thread and
// reaches the pane and the open documents only through messages sent to the
// pane's window, whose handlers (at the end of this file) run on the
// interface thread.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/find/creader_foldercombo.h"
#include "tools/text/find/creader_searchdialogs.h"
#include "tools/text/find/creader_searchfile.h"
#include "tools/text/find/creader_searchpane.h"
#include "tools/text/find/creader_searchreadahead.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"

namespace searchengine {

std::atomic<int32_t> g_running{0};
std::atomic<CReader_SearchPane::PageHook> g_page_hook{nullptr};

CKL_WideString Own(const CKL_WideString& text) { return Reader_OwnSearchText(text); }

bool IsTrimmed(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

CKL_WideString Trim(const CKL_WideString& text) {
  int32_t first = 0;
  int32_t last = text.GetLength() - 1;
  while (first <= last && IsTrimmed(text[first])) ++first;
  while (last >= first && IsTrimmed(text[last])) --last;
  return first > last ? CKL_WideString() : text.Mid(first, last - first + 1);
}

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

bool EndsWithPdf(const CKL_WideString& name) {
  const int32_t n = name.GetLength();
  if (n < 4) return false;
  return name.Right(4).CompareNoCase(u".pdf") == 0;
}

bool EndsWithSeparator(const CKL_WideString& path) {
  const int32_t n = path.GetLength();
  return n > 0 && (path[n - 1] == u'/' || path[n - 1] == u'\\');
}

// The kernel's own file systems: their files are no documents, and some
// of them block or never end when read.
bool IsVirtualFileSystem(const std::string& type) {
  static const std::set<std::string> kTypes = {
      "proc",    "sysfs",     "devtmpfs",    "devpts",   "cgroup", "cgroup2",
      "debugfs", "tracefs",   "securityfs",  "pstore",   "bpf",    "configfs",
      "mqueue",  "hugetlbfs", "binfmt_misc", "efivarfs", "autofs"};
  return kTypes.count(type) != 0;
}

// "\040" and the like in mountinfo's paths.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::set<std::string> VirtualMounts() {
  std::set<std::string> mounts = {"/proc", "/sys", "/dev"};
  FILE* file = std::fopen("/proc/self/mountinfo", "r");
  if (!file) return mounts;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE ...
    std::string text(line);
    const size_t dash = text.find(" - ");
    if (dash == std::string::npos) continue;
    char point[4096] = {};
    char type[256] = {};
    if (std::sscanf(text.c_str(), "%*s %*s %*s %*s %4095s", point) != 1) continue;
    if (std::sscanf(text.c_str() + dash + 3, "%255s", type) != 1) continue;
    if (IsVirtualFileSystem(type)) mounts.insert(Unescape(point));
  }
  std::fclose(file);
  return mounts;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace searchengine

// What the worker asks of the interface thread about a path.
struct CReader_SearchPane::OpenLookup {
  CKL_WideString path;
  int32_t is_current = 0;
  // The open document searched in memory, or null.
  IReader_Document* document = nullptr;
  CPDF_Document* core = nullptr;
  int32_t page_count = 0;
  int32_t xfa_kind = 0;
  // The password an unmodified open document was opened with (UTF-8).
  std::string password;
};

namespace searchengine {

struct PageQuery {
  IReader_Document* document = nullptr;
  int32_t index = 0;
  IReader_PageText* text = nullptr;
  CPDF_Dictionary* dict = nullptr;
  bool was_locked = false;
};

struct FormQuery {
  CPDF_Document* core = nullptr;
  int32_t is_current = 0;
  int32_t xfa_kind = 0;
  int32_t answer = 0;
};

// The walk's limits, set at the start of each place searched, and the
// readers of the files ahead.
struct Walk {
  std::set<std::string> virtual_mounts;
  bool one_device = false;
  dev_t device = 0;
  CReader_SearchReadAhead* ahead = nullptr;
  size_t window = 0;
};

// One entry of a folder, as listed.
struct FolderEntry {
  CKL_WideString path;
  struct stat info {};
  bool is_pdf = false;
};
thread_local Walk* t_walk = nullptr;

}  // namespace searchengine

void CReader_SearchPane::SetPageHook(PageHook hook) { searchengine::g_page_hook.store(hook); }

bool CReader_SearchPane::IsWorkerRunning() const {
  return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT;
}

bool CReader_SearchPane::IsAnyWorkerRunning() { return searchengine::g_running.load() > 0; }

void CReader_SearchPane::WaitForWorker() {
  if (thread_) {
    plat::WaitDeliveringSends(1, &thread_, FALSE, INFINITE);
    CloseHandle(thread_);
  }
  thread_ = nullptr;
}

void CReader_SearchPane::StartWorker() {
  if (thread_) WaitForWorker();
  job_ = Job();
  job_.pattern = searchengine::Own(searchengine::Trim(search_text_));
  job_.flags = (match_case ? kFlagMatchCase : 0) | (whole_words ? kFlagWholeWords : 0);
  job_.bookmarks = include_bookmarks;
  job_.comments = include_comments;
  job_.current_scope = radio_ == 0;
  job_.current = current_doc_;
  job_.current_path = searchengine::Own(current_path_);
  job_.window = m_hWnd;
  if (const CReader_FolderCombo::Entry* entry =
          combo_ ? combo_->GetEntry(combo_->GetSelection()) : nullptr) {
    job_.place_kind = entry->kind;
    job_.place_path = searchengine::Own(entry->path);
    if (entry->kind == kPlaceComputer)
      for (int32_t i = first_drive_; i >= 0 && i <= last_drive_; ++i)
        if (const CReader_FolderCombo::Entry* drive = combo_->GetEntry(i))
          job_.drives.push_back(searchengine::Own(drive->path));
  }
  // Cleared here, before the thread runs, so that a Stop pressed at once
  // is not lost.
  s_stop.store(0);
  s_doc_gone.store(0);
  s_skipped.store(0);
  if (job_.current_scope && job_.current) {
    reading_now_.store(job_.current);
    ResetEvent(left_event_);
  }
  searchengine::g_running.fetch_add(1);
  thread_ = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        const DWORD rc = SearchWorker(parameter);
        searchengine::g_running.fetch_sub(1);
        return rc;
      },
      this, 0, nullptr);
  if (!thread_) {
    searchengine::g_running.fetch_sub(1);
    reading_now_.store(nullptr);
    SetEvent(left_event_);
    s_stop.store(1);
    SetState(kFinished, 0);
  }
}

bool CReader_SearchPane::Send(UINT message, WPARAM wparam, void* data) {
  return ::SendMessageW(job_.window, message, wparam, reinterpret_cast<LPARAM>(data)) != 0;
}

void CReader_SearchPane::ShowPlace(const CKL_WideString& text) {
  CKL_WideString owned = searchengine::Own(text);
  Send(kMsgPlace, 0, &owned);
}

void CReader_SearchPane::Deliver(CReader_SearchResults& results) {
  if (!results.empty()) Send(kMsgAddResults, 0, &results);
  // What the pane did not take (no window any more) goes here.
  results.clear();
}

CReader_SearchFileReader CReader_SearchPane::FileReader(const CReader_TextSearchSpec& spec) {
  CReader_SearchFileReader reader;
  reader.spec = spec;
  reader.bookmarks = job_.bookmarks;
  reader.comments = job_.comments;
  reader.stop = [] { return s_stop.load() != 0; };
  return reader;
}

void CReader_SearchPane::LeaveDocument() {
  reading_now_.store(nullptr);
  SetEvent(left_event_);
}

DWORD CReader_SearchPane::SearchWorker(LPVOID parameter) {
  auto* self = static_cast<CReader_SearchPane*>(parameter);
  const Job& job = self->job_;
  CReader_TextSearchSpec spec;
  spec.pattern = searchengine::Own(job.pattern);
  spec.x = 0;
  spec.y = 0;
  spec.flags = job.flags;
  searchengine::Walk walk;
  walk.virtual_mounts = searchengine::VirtualMounts();
  searchengine::t_walk = &walk;
  // Files of a folder are read ahead by threads of their own; the worker
  // keeps the folder's order when it hands their results to the pane.
  std::unique_ptr<CReader_SearchReadAhead> ahead;
  if (!job.current_scope) {
    const int32_t threads = CReader_SearchReadAhead::ThreadCount();
    ahead = std::make_unique<CReader_SearchReadAhead>(self->FileReader(spec), threads);
    walk.ahead = ahead.get();
    walk.window = static_cast<size_t>(2 * threads);
  }
  if (job.current_scope) {
    if (job.current && !s_stop.load()) {
      self->ShowPlace(CKL_WideString(u"Current Document"));
      self->SearchDocument(job.current_path, spec, 1);
    }
    self->LeaveDocument();
  } else if (job.place_kind == kPlaceComputer) {
    // Each drive entry is searched on its own file system only: a volume
    // mounted below another is its own entry.
    walk.one_device = true;
    for (const CKL_WideString& drive : job.drives) {
      struct stat info {};
      if (lstat(searchengine::Utf8(drive).c_str(), &info) != 0) continue;
      walk.device = info.st_dev;
      if (!self->SearchFolder(drive, spec)) break;
    }
  } else {
    self->SearchFolder(job.place_path, spec);
  }
  searchengine::t_walk = nullptr;
  ahead.reset();
  self->Send(kMsgWorkerEnd, static_cast<WPARAM>(s_skipped.load()), nullptr);
  s_skipped.store(0);
  s_stop.store(1);
  return 0;
}

int32_t CReader_SearchPane::SearchFolder(const CKL_WideString& folder,
                                         const CReader_TextSearchSpec& spec) {
  searchengine::Walk* walk = searchengine::t_walk;
  {
    const std::string root = searchengine::WithoutTrailingSlash(searchengine::Utf8(folder));
    if (walk && walk->virtual_mounts.count(root)) return 1;
  }
  CKL_WideString base = searchengine::Own(folder);
  if (!searchengine::EndsWithSeparator(base)) base += u"/";
  const CKL_WideString mask = base + u"*.*";
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(mask, &data);
  if (search == INVALID_HANDLE_VALUE) return 1;
  // The folder is listed first, so that the files ahead can be read while
  // the worker is still at an earlier one.
  std::vector<searchengine::FolderEntry> entries;
  do {
    if (s_stop.load()) {
      FindClose(search);
      return 0;
    }
    const CKL_WideString name(data.cFileName);
    if (name == CKL_WideString(u".") || name == CKL_WideString(u"..")) continue;
    searchengine::FolderEntry entry;
    entry.path = base + name;
    // Links are never followed and only regular files are opened: a link
    // to a parent would walk for ever, a pipe would block the parser, and
    // either would lead out of the chosen folder.
    if (lstat(searchengine::Utf8(entry.path).c_str(), &entry.info) != 0) continue;
    entry.is_pdf = S_ISREG(entry.info.st_mode) && searchengine::EndsWithPdf(name);
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &data));
  FindClose(search);

  // The files queued ahead: never past a subfolder, whose own files come
  // first, and at most the window's count at a time.
  std::vector<std::shared_ptr<CReader_SearchReadAhead::File>> queued(entries.size());
  size_t next = 0;
  size_t in_flight = 0;
  auto queue_ahead = [&] {
    if (!walk || !walk->ahead) return;
    while (in_flight < walk->window && next < entries.size() &&
           !S_ISDIR(entries[next].info.st_mode)) {
      if (entries[next].is_pdf) {
        queued[next] = walk->ahead->Queue(entries[next].path);
        ++in_flight;
      }
      ++next;
    }
  };
  int32_t rc = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (s_stop.load()) {
      rc = 0;
      break;
    }
    if (next <= i) next = i;
    queue_ahead();
    const searchengine::FolderEntry& entry = entries[i];
    if (S_ISDIR(entry.info.st_mode)) {
      if (next <= i) next = i + 1;
      const std::string native = searchengine::Utf8(entry.path);
      if (walk && walk->virtual_mounts.count(native)) continue;
      if (walk && walk->one_device && entry.info.st_dev != walk->device) continue;
      ShowPlace(Reader_ShortenSearchPath(entry.path));
      if (!SearchFolder(entry.path, spec)) {
        rc = 0;
        break;
      }
    } else if (entry.is_pdf) {
      ShowPlace(Reader_ShortenSearchPath(entry.path));
      s_doc_gone.store(0);
      if (SearchDocument(entry.path, spec, 0, queued[i].get()) == 2) s_skipped.fetch_add(1);
      if (queued[i]) {
        // Ends a file the worker left before its end.
        CReader_SearchReadAhead::Drop(*queued[i]);
        queued[i].reset();
        --in_flight;
      }
    }
  }
  for (const auto& file : queued)
    if (file) CReader_SearchReadAhead::Drop(*file);
  return rc;
}

int32_t CReader_SearchPane::SearchDocument(const CKL_WideString& path,
                                           const CReader_TextSearchSpec& spec, int32_t is_current,
                                           CReader_SearchReadAhead::File* ahead) {
  if (s_stop.load()) return 0;
  if (!is_current) reading_now_.store(nullptr);
  OpenLookup lookup;
  lookup.path = searchengine::Own(path);
  lookup.is_current = is_current;
  if (!Send(kMsgOpenDocument, 0, &lookup)) return 0;
  if (!lookup.document) {
    if (is_current) return 1;
    // Read ahead without a password: a file open in the program with one
    // is read again here with it.
    if (ahead && lookup.password.empty()) {
      const int32_t rc = TakeReadAhead(*ahead);
      if (rc != kReaderFileNeedsForm) return rc;
    } else if (ahead) {
      CReader_SearchReadAhead::Drop(*ahead);
    }
    return ReadFile(path, lookup.password, spec);
  }
  CPDF_Document* core = lookup.core;
  searchengine::FormQuery form;
  form.core = core;
  form.is_current = is_current;
  form.xfa_kind = lookup.xfa_kind;
  // Only a form with an XFA entry needs the interface thread (where the XFA
  // engine lives) to answer.
  if (is_current || Reader_HasXFAForm(core)) Send(kMsgDynamicForm, 0, &form);
  int32_t rc = 1;
  if (!form.answer) {
    if (job_.bookmarks && !s_doc_gone.load()) {
      CReader_SearchResults results;
      Reader_AddBookmarkHits(core, path, spec, results);
      Deliver(results);
    }
    rc = SearchPages(path, core, lookup.page_count, lookup.document, spec);
  }
  LeaveDocument();
  return rc;
}

int32_t CReader_SearchPane::ReadFile(const CKL_WideString& path, const std::string& password,
                                     const CReader_TextSearchSpec& spec) {
  CReader_SearchFileReader reader = FileReader(spec);
  reader.is_dynamic_form = [this](CPDF_Document* core) {
    searchengine::FormQuery form;
    form.core = core;
    Send(kMsgDynamicForm, 0, &form);
    return form.answer != 0;
  };
  reader.emit = [this](CReader_SearchResults& results, int32_t page_index) {
    Deliver(results);
    if (page_index < 0) return;
    if (PageHook hook = searchengine::g_page_hook.load()) hook(nullptr, page_index);
  };
  return reader.Read(path, password);
}

int32_t CReader_SearchPane::TakeReadAhead(CReader_SearchReadAhead::File& file) {
  CReader_SearchResults results;
  int32_t page_index = -1;
  int32_t rc = kReaderFileSearched;
  while (file.Next(results, page_index, &rc)) {
    // A stop ends the file at its next page, as when it is read here.
    if (s_stop.load()) {
      CReader_SearchReadAhead::Drop(file);
      return kReaderFileSearched;
    }
    Deliver(results);
    if (page_index < 0) continue;
    if (PageHook hook = searchengine::g_page_hook.load()) hook(nullptr, page_index);
  }
  return rc;
}

int32_t CReader_SearchPane::SearchPages(const CKL_WideString& path, CPDF_Document* core,
                                        int32_t page_count, IReader_Document* open,
                                        const CReader_TextSearchSpec& spec) {
  for (int32_t index = 0; index < page_count; ++index) {
    if (s_stop.load()) break;
    if (s_doc_gone.load()) return 1;
    searchengine::PageQuery query;
    query.document = open;
    query.index = index;
    Send(kMsgPageText, 0, &query);
    if (s_doc_gone.load()) return 1;
    if (!query.text) break;
    CReader_SearchResults results;
    Reader_AddTextHits(query.text, path, index, spec, results);
    if (s_doc_gone.load()) {
      Deliver(results);
      return 1;
    }
    CPDF_Dictionary* dict = query.dict;
    if (job_.comments && dict) Reader_AddCommentHits(dict, path, index, spec, results);
    Deliver(results);
    Send(kMsgPageDone, 0, &query);
    if (PageHook hook = searchengine::g_page_hook.load()) hook(open, index);
  }
  return 1;
}

bool CReader_SearchPane::IsDynamicForm(CPDF_Document* document, int32_t is_current,
                                       int32_t xfa_kind) {
  if (is_current) return xfa_kind == 1;
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  if (!form || !form->HasKey("XFA")) return false;
  bool answer = root->GetBoolean("NeedsRendering", 0) != 0;
  auto* xfa = app_ ? static_cast<CXFA_App*>(app_->GetXFAApp()) : nullptr;
  CXFA_DocHandler* handler = xfa ? xfa->GetDocHandler() : nullptr;
  if (!handler) return answer;
  CXFA_FormDoc* doc = xfa->CreateDoc(nullptr, document);
  if (!doc) return answer;
  handler->StartLoad(doc);
  if (handler->DoLoad(doc, nullptr) == CXFA_DocHandler::kLoaded) {
    handler->FinishLoad(doc);
    answer = handler->IsStaticForm(doc) == 0;
  }
  handler->CloseDoc(doc);
  handler->ReleaseDoc(doc);
  return answer;
}

// ---- the worker's messages, on the interface thread ----

LRESULT CReader_SearchPane::OnWorkerMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgAddResult:
      AddResult(reinterpret_cast<CReader_SearchResult*>(lparam));
      return 1;
    case kMsgAddResults: {
      auto* batch = reinterpret_cast<std::vector<std::unique_ptr<CReader_SearchResult>>*>(lparam);
      for (auto& result : *batch) AddResult(result.release());
      return 1;
    }
    case kMsgPlace: {
      const auto* text = reinterpret_cast<const CKL_WideString*>(lparam);
      SetDlgItemText(kPlaceStatic, *text);
      if (HWND place = ::GetDlgItem(m_hWnd, kPlaceStatic)) ::UpdateWindow(place);
      return 1;
    }
    case kMsgOpenDocument: {
      auto* lookup = reinterpret_cast<OpenLookup*>(lparam);
      IReader_Document* found = nullptr;
      bool in_memory = false;
      if (lookup->is_current) {
        found = current_doc_ && app_ && app_->IsDocumentOpen(current_doc_) ? current_doc_ : nullptr;
        in_memory = found != nullptr;
      } else if (app_) {
        for (int32_t i = app_->GetDocumentCount() - 1; i >= 0 && !found; --i) {
          IReader_Document* document = app_->GetDocument(i);
          if (!document) continue;
          CKL_WideString path;
          document->GetFilePath(path, 0);
          if (path.CompareNoCase(lookup->path) == 0) found = document;
        }
        in_memory = found && found->IsModified();
        if (found && !in_memory) {
          CKL_WideString password;
          found->GetPassword(password);
          lookup->password = searchengine::Utf8(password);
        }
      }
      if (in_memory && found->GetPDFDocument()) {
        lookup->document = found;
        lookup->core = found->GetPDFDocument();
        lookup->page_count = found->GetPageCount();
        lookup->xfa_kind = found->GetXFAKind();
        reading_now_.store(found);
        ResetEvent(left_event_);
      } else if (lookup->is_current) {
        LeaveDocument();
      }
      return 1;
    }
    case kMsgPageText: {
      auto* query = reinterpret_cast<searchengine::PageQuery*>(lparam);
      if (s_doc_gone.load() || !app_ || !app_->IsDocumentOpen(query->document)) return 1;
      CReader_Page* page = query->document->GetPage(query->index);
      if (!page) return 1;
      // Kept while the worker reads its text: the page's objects are not
      // released under it.
      query->was_locked = page->IsCacheLocked() != 0;
      page->LockCache();
      query->text =
          dynamic_cast<IReader_PageText*>(query->document->GetPageTextModel(query->index));
      query->dict = page->GetPageDict();
      return 1;
    }
    case kMsgPageDone: {
      auto* query = reinterpret_cast<searchengine::PageQuery*>(lparam);
      if (s_doc_gone.load() || !app_ || !app_->IsDocumentOpen(query->document)) return 1;
      CReader_Page* page = query->document->GetPage(query->index);
      if (page && !query->was_locked) page->UnlockCache();
      return 1;
    }
    case kMsgDynamicForm: {
      auto* query = reinterpret_cast<searchengine::FormQuery*>(lparam);
      query->answer = IsDynamicForm(query->core, query->is_current, query->xfa_kind) ? 1 : 0;
      return 1;
    }
    case kMsgWorkerEnd: {
      if (state_ == kSearching) {
        SetState(kFinished, 0);
      } else {
        SetDocumentBusy(0);
        // Stopped: the page being read when Stop came was still delivered,
        // so the counts are taken again.
        if (state_ == kFinished) LayoutFinished();
      }
      const int32_t skipped = static_cast<int32_t>(wparam);
      if (skipped > 0 && !skipped_warning_off) ShowSkippedFiles(skipped);
      return 1;
    }
    default:
      return 0;
  }
}

void CReader_SearchPane::ShowSkippedFiles(int32_t count) {
  CReader_SkippedFilesDlg dialog(app_, pack_, ::GetParent(m_hWnd),
                                 Reader_SkippedFilesMessage(app_, pack_, count));
  if (dialog.DoModal() == 1 && dialog.IsChecked()) {
    skipped_warning_off = true;
    SaveOptions(app_ ? app_->GetSettingsStore() : nullptr);
  }
}
