// File types of other formats: the handlers that open and save them, the
// filters of the open dialog and the shell registration of the types.
#include <initializer_list>
#include <memory>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_filetypehandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"

namespace app_filetypes_detail {

constexpr UINT kFilesString = 61488;
// The class of the program's display control in a browser, as installed.
constexpr char16_t kBrowserControlClsid[] = u"{5D6F1D3A-8C2E-4B7F-9A41-3E0C6B2D9F17}";

void* EntryHandle(const CKL_ByteString* entry) { return const_cast<CKL_ByteString*>(entry); }

// The extension of a path after its last dot, without the dot; empty when
// the file name has none.
CKL_WideString PathExtension(const CKL_WideString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    if (path[i] == u'.') return path.Mid(i + 1);
    if (path[i] == u'/' || path[i] == u'\\') break;
  }
  return {};
}

// A handler's extension ("with its dot"), compared without the dot.
bool SameExtension(const CKL_WideString& handler_extension, const CKL_WideString& extension) {
  CKL_WideString own = handler_extension;
  if (!own.IsEmpty() && own[0] == u'.') own = own.Mid(1);
  return !own.IsEmpty() && own.CompareNoCase(static_cast<const char16_t*>(extension)) == 0;
}

// The fields go to the registering copy of the program inside one quoted
// argument, separated by "|": a field with a quote or a bar would change
// that command line, so such a type is not registered with the shell.
bool FitsCommandLine(std::initializer_list<const CKL_WideString*> fields) {
  for (const CKL_WideString* field : fields)
    if (field->Find(u'"') >= 0 || field->Find(u'|') >= 0) return false;
  return true;
}

void SetText(HKEY root, const CKL_WideString& key, const char16_t* name,
             const CKL_WideString& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyW(root, static_cast<const char16_t*>(key), &handle) != ERROR_SUCCESS) return;
  RegSetValueExW(handle, name, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(static_cast<const char16_t*>(value)),
                 static_cast<DWORD>((value.GetLength() + 1) * sizeof(char16_t)));
  RegCloseKey(handle);
}

// The first registered entry, of an extension like the path's, whose
// handler can open the path: its handler and handle; no handler when none
// can, or the path has no extension.
struct HandlerEntry {
  CReader_FileTypeHandler* handler = nullptr;
  void* handle = nullptr;
};
HandlerEntry FindOpeningEntry(
    const std::vector<CReader_FileTypeHandler*>& handlers,
    const std::vector<std::vector<std::unique_ptr<CKL_ByteString>>>& entries,
    const CKL_WideString& path) {
  const CKL_WideString extension = PathExtension(path);
  if (extension.IsEmpty()) return {};
  for (size_t h = 0; h < handlers.size(); ++h) {
    for (const auto& entry : entries[h]) {
      void* handle = EntryHandle(entry.get());
      CReader_FileTypeHandler* handler = handlers[h];
      if (!SameExtension(handler->GetExtension(handle), extension)) continue;
      if (handler->CanOpen(handle, path)) return {handler, handle};
    }
  }
  return {};
}

}  // namespace app_filetypes_detail

void CReader_App::RegisterFileTypeWithShell(const CKL_WideString& extension,
                                            const CKL_WideString& prog_id,
                                            const CKL_WideString& description,
                                            const CKL_WideString& icon_path, int32_t icon_index) {
  using namespace app_filetypes_detail;
  if (!app_host_ || extension.IsEmpty() ||
      !FitsCommandLine({&extension, &prog_id, &description, &icon_path}))
    return;
  if (app_host_->IsFileTypeRegistered(extension, prog_id)) return;
  CKL_WideString fields;
  fields.Format(u"%s|%s|%s|%s|%d", static_cast<const char16_t*>(extension),
                static_cast<const char16_t*>(prog_id), static_cast<const char16_t*>(description),
                static_cast<const char16_t*>(icon_path), icon_index);
  if (!app_host_->RunElevated(CKL_WideString(u"-addfiletype \"") + fields + u"\"")) return;

  app_host_->WriteFileTypeEntries(extension, prog_id, description, icon_path, icon_index);
  const CKL_WideString dotted = CKL_WideString(u".") + extension;
  const CKL_WideString content_type = CKL_WideString(u"application/vnd") + dotted;
  SetText(HKEY_CLASSES_ROOT, dotted, u"Content Type", content_type);
  if (!prog_id.IsEmpty()) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, static_cast<const char16_t*>(prog_id), 0, KEY_SET_VALUE,
                      &handle) == ERROR_SUCCESS) {
      RegDeleteValueW(handle, u"BrowserFlags");
      RegCloseKey(handle);
    }
  }
  const CKL_WideString mime = CKL_WideString(u"MIME\\Database\\Content Type\\") + content_type;
  SetText(HKEY_CLASSES_ROOT, mime, u"CLSID", CKL_WideString(kBrowserControlClsid));
  SetText(HKEY_CLASSES_ROOT, mime, u"Extension", dotted);
  // The program is native here: no registry view of another word size.
  HKEY full_page = nullptr;
  if (RegCreateKeyW(HKEY_CLASSES_ROOT,
                    static_cast<const char16_t*>(CKL_WideString(u"CLSID\\") + kBrowserControlClsid +
                                                 u"\\EnableFullPage\\" + dotted),
                    &full_page) == ERROR_SUCCESS)
    RegCloseKey(full_page);
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

int32_t CReader_App::RegisterFileTypeHandler(CReader_FileTypeHandler* handler) {
  if (!handler) return 0;
  std::vector<std::unique_ptr<CKL_ByteString>> entries;
  const int32_t count = handler->GetEntryCount();
  for (int32_t i = 0; i < count; ++i) {
    const CKL_ByteString entry = handler->GetEntry(i);
    bool held = false;
    for (const auto& list : file_type_entries_) {
      for (const auto& other : list) held = held || other->EqualNoCase(entry);
    }
    if (held) continue;
    entries.push_back(std::make_unique<CKL_ByteString>(entry));
    void* handle = app_filetypes_detail::EntryHandle(entries.back().get());
    CKL_WideString extension = handler->GetExtension(handle);
    if (!handler->WantsShellRegistration(handle)) continue;
    CKL_WideString prog_id, description, icon_path;
    int32_t icon_index = 0;
    handler->GetShellRegistration(handle, prog_id, description, icon_path, icon_index);
    if (!extension.IsEmpty() && extension[0] == u'.') extension = extension.Mid(1);
    RegisterFileTypeWithShell(extension, prog_id, description, icon_path, icon_index);
  }
  file_type_handlers_.push_back(handler);
  file_type_entries_.push_back(std::move(entries));
  return 1;
}

int32_t CReader_App::UnregisterFileTypeHandler(CReader_FileTypeHandler* handler) {
  for (size_t h = 0; h < file_type_handlers_.size(); ++h) {
    if (file_type_handlers_[h] != handler) continue;
    file_type_handlers_.erase(file_type_handlers_.begin() + static_cast<std::ptrdiff_t>(h));
    file_type_entries_.erase(file_type_entries_.begin() + static_cast<std::ptrdiff_t>(h));
    return 1;
  }
  return 0;
}

int32_t CReader_App::RegisterFileType(const CKL_WideString& extension_in,
                                      const CKL_WideString& prog_id,
                                      const CKL_WideString& description,
                                      const CKL_WideString& icon_path, int32_t icon_index,
                                      int32_t filter_index) {
  CKL_WideString extension = extension_in;
  if (!extension.IsEmpty() && extension[0] == u'.') extension = extension.Mid(1);
  if (extension.IsEmpty()) return 0;
  for (const FileTypeFilter& filter : file_type_filters_)
    if (filter.extension.CompareNoCase(static_cast<const char16_t*>(extension)) == 0) return 0;
  CKL_WideString upper = extension, lower = extension, files;
  upper.MakeUpper();
  lower.MakeLower();
  Reader_LoadString(files, app_filetypes_detail::kFilesString);
  FileTypeFilter filter;
  filter.filter = upper + u" " + files + u"(*." + lower + u")|*." + upper;
  filter.extension = extension;
  filter.index = filter_index;
  file_type_filters_.push_back(filter);
  // The reader's own formats need no registration of their own.
  if (lower != u"epub" && lower != u"txt")
    RegisterFileTypeWithShell(extension, prog_id, description, icon_path, icon_index);
  return 1;
}

CReader_FileTypeHandler* CReader_App::GetFileTypeHandler(int32_t index) const {
  if (index < 0 || index >= GetFileTypeHandlerCount()) return nullptr;
  return file_type_handlers_[static_cast<size_t>(index)];
}

std::vector<const CKL_ByteString*> CReader_App::GetFileTypeEntries(int32_t index) const {
  std::vector<const CKL_ByteString*> entries;
  if (index < 0 || index >= GetFileTypeHandlerCount()) return entries;
  for (const auto& entry : file_type_entries_[static_cast<size_t>(index)])
    entries.push_back(entry.get());
  return entries;
}

int32_t CReader_App::CanOpenWithHandler(const CKL_WideString& path) {
  const app_filetypes_detail::HandlerEntry found =
      app_filetypes_detail::FindOpeningEntry(file_type_handlers_, file_type_entries_, path);
  return found.handler ? 1 : 0;
}

intptr_t CReader_App::OpenWithHandler(const CKL_WideString& path) {
  const app_filetypes_detail::HandlerEntry found =
      app_filetypes_detail::FindOpeningEntry(file_type_handlers_, file_type_entries_, path);
  return found.handler ? found.handler->Open(found.handle, path) : 0;
}

int32_t CReader_App::SaveWithHandler(int32_t filter_index, const CKL_WideString& path) {
  int32_t index = 3;
  for (size_t h = 0; h < file_type_handlers_.size(); ++h) {
    for (const auto& entry : file_type_entries_[h]) {
      if (index++ != filter_index) continue;
      void* handle = app_filetypes_detail::EntryHandle(entry.get());
      CReader_FileTypeHandler* handler = file_type_handlers_[h];
      if (!handler->CanSaveAs(handle, GetActiveDocument())) return 0;
      return handler->SaveAs(handle, path);
    }
  }
  return 0;
}
