#include "plugins/tanvikstore/ui/store_import.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_threads.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace store_import {

constexpr int kCounterLabel = 1014;
constexpr int kProgressBar = 1008;
constexpr RECT kCounterArea{370, 150, 420, 170};

struct State {
  std::vector<LocalImportItem> picked;
  std::mutex lock;  // guards items
  std::vector<LocalImportItem> items;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> running{false};
  std::atomic<HWND> owner{nullptr};
  std::atomic<HWND> dialog{nullptr};
  std::atomic<int> counter{0};
  std::atomic<int> total{0};
  bool replacing = false;
};

State& Get() {
  static State state;
  return state;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

DWORD CopyProgress(LARGE_INTEGER total_size, LARGE_INTEGER transferred, LARGE_INTEGER,
                   LARGE_INTEGER, DWORD, DWORD reason, HANDLE, HANDLE, LPVOID) {
  State& state = Get();
  HWND bar = GetDlgItem(state.dialog.load(), kProgressBar);
  if (bar) {
    if (reason == CALLBACK_STREAM_SWITCH) SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    const int64_t size = total_size.QuadPart;
    const int64_t done = transferred.QuadPart;
    if (size > 0) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(done * 100 / size), 0);
  }
  return state.cancelled.load() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

void ShowCounter(HWND dialog, const char16_t* text) {
  if (!dialog) return;
  SetDlgItemTextW(dialog, kCounterLabel, text);
  InvalidateRect(dialog, &kCounterArea, TRUE);
  UpdateWindow(dialog);
}

void ReportFailure(const LocalImportItem& item, DWORD error) {
  std::u16string text;
  if (error == ERROR_FILE_EXISTS)
    text = store_text::kImportInUse;
  else if (error == ERROR_ACCESS_DENIED)
    text = store_text::kImportDenied;
  else
    Store_FormatWide(text, store_text::kImportFailed, item.file_name.c_str(),
                     static_cast<long>(error));
  CMessageBoxDlg::RunFromAnyThread(Get().owner.load(), text, 0);
}

DWORD Worker(LPVOID) {
  State& state = Get();
  const std::u16string folder = Store_GetImportFolder();
  size_t count = 0;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    count = state.items.size();
  }
  HWND dialog = state.dialog.load();
  for (size_t i = 0; i < count; ++i) {
    LocalImportItem item;
    {
      std::lock_guard<std::mutex> guard(state.lock);
      if (i >= state.items.size() || state.cancelled.load()) {
        state.cancelled = true;
        break;
      }
      item = state.items[i];
    }
    const std::u16string target = folder + item.file_name;
    const int counter = ++state.counter;
    std::u16string label;
    Store_FormatWide(label, u"%d/%d", counter, state.total.load());
    ShowCounter(dialog, label.c_str());
    // Only a replacing batch may put a copy in place of an existing file;
    // any other batch was given names of its own.
    if (state.replacing) Store_DeleteFileInFolder(folder, target);
    if (CopyFileExW(item.source_path.c_str(), target.c_str(), &CopyProgress, nullptr, nullptr,
                    COPY_FILE_FAIL_IF_EXISTS)) {
      const std::u16string cover = folder + item.base_name + u".jpg";
      if (!Store_PathExists(cover) && Lower(item.extension) != u".txt")
        SendMessageW(state.owner.load(), kStoreMakeCover, reinterpret_cast<WPARAM>(&target),
                     reinterpret_cast<LPARAM>(&cover));
      SendMessageW(state.owner.load(), kStoreBookImported,
                   reinterpret_cast<WPARAM>(&item.source_path), reinterpret_cast<LPARAM>(&target));
    } else if (!state.cancelled.load()) {
      ReportFailure(item, GetLastError());
    }
    ShowCounter(dialog, u"");
  }
  if (dialog) ShowWindow(dialog, SW_HIDE);
  state.running = false;
  SendMessageW(state.owner.load(), kStoreImportFinished, 0, 0);
  return 0;
}

}  // namespace store_import

std::vector<LocalImportItem>& Store_PickedItems() { return store_import::Get().picked; }

void Store_AddPickedFile(const std::u16string& path) {
  size_t name = path.size();
  while (name > 0 && !store_import::IsSeparator(path[name - 1])) --name;
  const std::u16string file_name = path.substr(name);
  const size_t dot = file_name.rfind(u'.');
  if (dot == std::u16string::npos) return;
  const std::u16string extension = file_name.substr(dot);
  const std::u16string lower = store_import::Lower(extension);
  if (lower != u".txt" && lower != u".pdf" && lower != u".epub") return;
  store_import::Get().picked.push_back({file_name.substr(0, dot), path, extension, file_name});
}

void Store_AddPickedFolder(const std::u16string& folder) {
  std::u16string base = folder;
  if (base.empty()) return;
  if (!store_import::IsSeparator(base.back())) base += u'/';
  DIR* dir = ::opendir(Store_FilePath(base).c_str());
  if (!dir) return;
  std::vector<std::pair<std::u16string, bool>> entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Dot names are the layer's hidden entries, "." and ".." among them.
    if (name.empty() || name[0] == '.') continue;
    const std::u16string path = base + Store_WideFileName(name);
    struct stat info {};
    if (::lstat(Store_FilePath(path).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      entries.push_back({path, true});
    } else if (S_ISLNK(info.st_mode)) {
      // A linked folder could lead back up the tree; a linked file is a
      // file like any other.
      struct stat target {};
      if (::stat(Store_FilePath(path).c_str(), &target) == 0 && S_ISREG(target.st_mode))
        entries.push_back({path, false});
    } else if (S_ISREG(info.st_mode)) {
      entries.push_back({path, false});
    }
  }
  ::closedir(dir);
  for (const auto& [path, is_folder] : entries) {
    if (is_folder)
      Store_AddPickedFolder(path);
    else
      Store_AddPickedFile(path);
  }
}

void Store_SetImportOwner(HWND owner) { store_import::Get().owner = owner; }

void Store_SetImportTotal(int count) {
  store_import::Get().counter = 0;
  store_import::Get().total = count;
}

bool Store_StartLocalImport(HWND progress, const std::vector<LocalImportItem>& items,
                            bool replacing) {
  store_import::State& state = store_import::Get();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    state.items = items;
  }
  Store_CreateDirectoryPath(Store_GetImportFolder());
  state.dialog = progress;
  state.cancelled = false;
  state.replacing = replacing;
  state.running = true;
  HANDLE thread = CreateThread(nullptr, 0, &store_import::Worker, nullptr, 0, nullptr);
  if (!thread) {
    state.running = false;
    return false;
  }
  Store_ThreadRegistry::Add(thread);
  return true;
}

void Store_CancelImport() {
  store_import::State& state = store_import::Get();
  state.cancelled = true;
  std::lock_guard<std::mutex> guard(state.lock);
  state.items.clear();
}

bool Store_IsImporting() { return store_import::Get().running.load(); }
