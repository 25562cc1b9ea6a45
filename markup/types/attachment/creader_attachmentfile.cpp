#include "markup/types/attachment/creader_attachmentfile.h"

#include <limits.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_basicarray.h"
#include "base/kl_file.h"
#include "markup/types/attachment/creader_attachmentprompts.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_fileattachmentmodule.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace attachment_file_detail {

// Compared exactly, after lower-casing.
constexpr std::array<std::u16string_view, 94> kBlockedTypes = {
    u"acm", u"ade", u"adp", u"app", u"asa", u"asp", u"aspx", u"ax",  u"bas",      u"bat", u"bin",
    u"cer", u"chm", u"clb", u"cmd", u"cnt", u"cnv", u"com",  u"cpl", u"cpx",      u"crt", u"csh",
    u"dll", u"drv", u"dtd", u"exe", u"fxp", u"grp", u"h1s",  u"hlp", u"hta",      u"ime", u"inf",
    u"ins", u"isp", u"its", u"js",  u"jse", u"ksh", u"lnk",  u"mad", u"maf",      u"mag", u"mam",
    u"man", u"maq", u"mar", u"mas", u"mat", u"mau", u"mav",  u"maw", u"mda",      u"mdb", u"mde",
    u"mdt", u"mdw", u"mdz", u"msc", u"msi", u"msp", u"mst",  u"mui", u"nls",      u"ocx", u"ops",
    u"pal", u"pcd", u"pif", u"prf", u"prg", u"pst", u"reg",  u"scf", u"scr",      u"sct", u"shb",
    u"shs", u"sys", u"tlb", u"tsp", u"url", u"vb",  u"vbe",  u"vbs", u"vsmacros", u"vss", u"vst",
    u"vsw", u"ws",  u"wsc", u"wsf", u"wsh", u"xsl",
};

// Files the Linux desktop runs when asked to open them.
constexpr std::array<std::u16string_view, 9> kRunnableTypes = {
    u"desktop", u"sh", u"bash", u"zsh", u"run", u"appimage", u"jar", u"py", u"pl",
};

constexpr std::u16string_view kNameCharacters = u"\\/:*?\"<>|";

struct MimeEntry {
  std::u16string_view extension;
  const char* type;
};
constexpr MimeEntry kMimeTypes[] = {
    {u"asf", "video/x-ms-asf"},
    {u"bmp", "image/bmp"},
    {u"css", "text/css"},
    {u"doc", "application/msword"},
    {u"gif", "image/gif"},
    {u"htm", "text/html"},
    {u"html", "text/html"},
    {u"ico", "image/x-icon"},
    {u"jpg", "image/jpeg"},
    {u"jpeg", "image/jpeg"},
    {u"mht", "message/rfc822"},
    {u"mov", "video/quicktime"},
    {u"mp3", "audio/mpeg"},
    {u"ppt", "application/vnd.ms-powerpoint"},
    {u"xlm", "application/vnd.ms-excel"},
    {u"xls", "application/vnd.ms-excel"},
};

// A failed copy is tried again under a numbered prefix this many times.
constexpr int kMaxCopyPrefixes = 100;
// The longest copy name in file-name bytes: what one path component may
// hold, less the two digits of the last numbered prefix.
constexpr size_t kMaxCopyNameBytes = NAME_MAX - 2;

std::u16string_view View(const CKL_WideString& text) {
  return std::u16string_view(static_cast<const char16_t*>(text), text.GetLength());
}

CKL_WideString Lowered(const CKL_WideString& text) {
  std::u16string out(View(text));
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return CKL_WideString(out.c_str(), static_cast<int>(out.size()));
}

CKL_WideString LastComponent(const CKL_WideString& path) {
  std::u16string_view view = View(path);
  size_t slash = view.find_last_of(u"/\\");
  if (slash != std::u16string_view::npos) view.remove_prefix(slash + 1);
  return CKL_WideString(view.data(), static_cast<int>(view.size()));
}

bool Exists(const CKL_WideString& path) {
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Closes a file handle with the scope.
struct FileHandle {
  explicit FileHandle(HANDLE h) : handle(h) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  HANDLE handle;
};

bool WriteAll(HANDLE file, const KL_BYTE* data, KL_UINT32 size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool ReadAll(HANDLE file, std::vector<KL_BYTE>& data) {
  size_t done = 0;
  while (done < data.size()) {
    DWORD read = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 24));
    if (!ReadFile(file, data.data() + done, want, &read, nullptr)) return false;
    if (read == 0) break;
    done += read;
  }
  data.resize(done);
  return true;
}

SYSTEMTIME LocalTimeOf(const FILETIME& time) {
  FILETIME local{};
  SYSTEMTIME out{};
  if (FileTimeToLocalFileTime(&time, &local)) FileTimeToSystemTime(&local, &out);
  return out;
}

// The filter of the file dialogs: string 23525 with its bars as zeros.
CKL_WideString DialogFilter(CReader_App* app) {
  CKL_WideString text = Reader_LoadAttachmentString(app, kAttachStringFilter);
  if (text.IsEmpty()) text = u"All Files (*.*)|*.*||";
  std::u16string filter(View(text));
  std::replace(filter.begin(), filter.end(), u'|', u'\0');
  return CKL_WideString(filter.data(), static_cast<int>(filter.size()));
}

CKL_WideString Number(int value) {
  std::string digits = std::to_string(value);
  return CKL_WideString::FromUTF8(digits.data(), static_cast<int>(digits.size()));
}

std::u16string Format(const CKL_WideString& pattern, const CKL_WideString& value) {
  std::u16string text(View(pattern));
  size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, View(value));
  return text;
}

}  // namespace attachment_file_detail

using namespace attachment_file_detail;

bool Reader_IsBlockedAttachmentType(CKL_WideString& extension) {
  extension = Lowered(extension);
  if (extension.IsEmpty()) return true;
  std::u16string_view view = View(extension);
  if (std::find(kBlockedTypes.begin(), kBlockedTypes.end(), view) != kBlockedTypes.end()) {
    return true;
  }
  return view.find_first_of(kNameCharacters) != std::u16string_view::npos;
}

bool Reader_IsRunnableAttachmentType(const CKL_WideString& extension) {
  CKL_WideString lowered = Lowered(extension);
  return std::find(kRunnableTypes.begin(), kRunnableTypes.end(), View(lowered)) !=
         kRunnableTypes.end();
}

CKL_WideString Reader_GetDottedExtensionW(const CKL_WideString& path) {
  std::u16string_view view = View(path);
  size_t dot = view.rfind(u'.');
  if (dot == std::u16string_view::npos) return CKL_WideString();
  view.remove_prefix(dot);
  return Lowered(CKL_WideString(view.data(), static_cast<int>(view.size())));
}

namespace {

// The stored name's last component, empty when it names no file or holds a
// control character (or, with strict, one of the characters kNameCharacters
// keeps out of the names of copies).
CKL_WideString LastUsableComponent(const CKL_WideString& name, bool strict) {
  CKL_WideString last = LastComponent(name);
  std::u16string_view view = View(last);
  if (view.empty() || view == u"." || view == u"..") return CKL_WideString();
  for (char16_t c : view) {
    if (c < 0x20 || c == 0x7F || (strict && kNameCharacters.find(c) != std::u16string_view::npos))
      return CKL_WideString();
  }
  return last;
}

}  // namespace

namespace attachment_copy_name {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// The file-name bytes of a lone low surrogate: the system's file names
// carry a byte that is not UTF-8 as U+DC80..U+DCFF.
bool IsCarriedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The name's UTF-16 text with every lone surrogate that is not a carried
// byte made U+FFFD, and the file-name bytes each of its code points takes
// (0 for the second unit of a pair).
std::u16string CleanedName(std::u16string_view name, std::vector<size_t>& bytes) {
  std::u16string out(name);
  bytes.assign(out.size(), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (IsHighSurrogate(c) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
      bytes[i] = 4;
      ++i;
      continue;
    }
    if (IsCarriedByte(c)) {
      bytes[i] = 1;
      continue;
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) out[i] = 0xFFFD;
    bytes[i] = out[i] < 0x80 ? 1 : out[i] < 0x800 ? 2 : 3;
  }
  return out;
}

// How many units of name's first end units fit in room file-name bytes,
// pairs kept whole (bytes as CleanedName gives them).
size_t UnitsThatFit(const std::vector<size_t>& bytes, size_t end, size_t room) {
  size_t keep = 0, used = 0;
  while (keep < end && used + bytes[keep] <= room) {
    used += bytes[keep];
    keep += bytes[keep] == 4 ? 2 : 1;
  }
  return keep;
}

// Cuts name to at most limit file-name bytes. The extension decides how the
// file is opened, so it is kept whole and the part before it is cut. False,
// changing nothing, when the extension alone is longer than limit.
bool CutToFileName(std::u16string& name, const std::vector<size_t>& bytes, size_t limit) {
  size_t total = 0;
  for (size_t b : bytes) total += b;
  if (total <= limit) return true;
  const size_t dot = name.rfind(u'.');
  const size_t stem_end = dot == std::u16string::npos ? name.size() : dot;
  size_t extension = 0;
  for (size_t i = stem_end; i < bytes.size(); ++i) extension += bytes[i];
  if (extension > limit) return false;
  const size_t keep = UnitsThatFit(bytes, stem_end, limit - extension);
  name.erase(keep, stem_end - keep);
  return true;
}

}  // namespace attachment_copy_name

CKL_WideString Reader_AttachmentCopyName(const CKL_WideString& name) {
  CKL_WideString last = LastUsableComponent(name, true);
  std::vector<size_t> bytes;
  std::u16string cleaned = attachment_copy_name::CleanedName(View(last), bytes);
  if (!attachment_copy_name::CutToFileName(cleaned, bytes, kMaxCopyNameBytes))
    return CKL_WideString();
  return CKL_WideString(cleaned.data(), static_cast<int>(cleaned.size()));
}

CKL_WideString Reader_AttachmentSaveName(const CKL_WideString& name) {
  CKL_WideString last = LastUsableComponent(name, false);
  std::u16string text(View(last));
  // The lengths are those of the cleaned name; the offer keeps what the
  // stored name holds.
  std::vector<size_t> bytes;
  attachment_copy_name::CleanedName(text, bytes);
  // An offer the file system cannot hold would fail once accepted; what
  // follows a dot of a name too long to keep it whole is cut like the rest.
  if (!attachment_copy_name::CutToFileName(text, bytes, NAME_MAX))
    text.resize(attachment_copy_name::UnitsThatFit(bytes, text.size(), NAME_MAX));
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

CReader_AttachmentFile::CReader_AttachmentFile(CReader_App* app, CReader_EmbeddedFileSpec* spec)
    : app_(app), spec_(spec) {}

HWND CReader_AttachmentFile::MainWindow() const {
  IReader_FrameHost* frame = app_ ? app_->GetFrameHost() : nullptr;
  return frame ? frame->GetMainFrameWindow() : nullptr;
}

CKL_WideString CReader_AttachmentFile::GetExtension(const CKL_WideString& path) {
  CKL_WideString last = LastComponent(path);
  std::u16string_view view = View(last);
  size_t dot = view.rfind(u'.');
  if (dot == std::u16string_view::npos) return CKL_WideString();
  view.remove_prefix(dot + 1);
  return CKL_WideString(view.data(), static_cast<int>(view.size()));
}

CKL_WideString CReader_AttachmentFile::GetAttachmentExtension() const {
  return spec_ ? GetExtension(spec_->GetFileName()) : CKL_WideString();
}

CKL_ByteString CReader_AttachmentFile::GetDottedExtension(const CKL_ByteString& path) {
  std::string_view view(path, path.GetLength());
  size_t dot = view.rfind('.');
  if (dot == std::string_view::npos) return CKL_ByteString();
  std::string tail(view.substr(dot));
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  CKL_ByteString out;
  out.Load(reinterpret_cast<const uint8_t*>(tail.data()), static_cast<int>(tail.size()));
  return out;
}

CKL_ByteString CReader_AttachmentFile::GetMimeType(const CKL_WideString& extension) {
  for (const MimeEntry& entry : kMimeTypes) {
    if (entry.extension == View(extension)) return CKL_ByteString(entry.type);
  }
  return CKL_ByteString("text/plain");
}

bool CReader_AttachmentFile::IsIndirect(CPDF_Document* document) const {
  return spec_ && spec_->IsIndirect(document);
}

int CReader_AttachmentFile::GetOpenPolicy(const CKL_WideString& extension) const {
  CKL_WideString name = extension;
  if (Reader_IsBlockedAttachmentType(name)) return 2;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return 0;
  uint32_t value = store->ReadInt(kReaderAttachmentPolicySection, name, 0);
  return value <= 2 ? static_cast<int>(value) : 0;
}

bool CReader_AttachmentFile::SetPolicy(const CKL_WideString& extension, int value) {
  CKL_WideString name = extension;
  if (Reader_IsBlockedAttachmentType(name)) return false;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  return store &&
         store->WriteInt(kReaderAttachmentPolicySection, name, static_cast<uint32_t>(value));
}

bool CReader_AttachmentFile::DeletePolicy(const CKL_WideString& extension) {
  if (extension.IsEmpty()) return false;
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  return store && store->DeleteValue(kReaderAttachmentPolicySection, extension) == ERROR_SUCCESS;
}

void CReader_AttachmentFile::ListPolicies(CKL_WideStringArray* extensions,
                                          CKL_ArrayTemplate<int>* values) const {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  int count = store->CountValues(kReaderAttachmentPolicySection);
  for (int i = 0; i < count; ++i) {
    CKL_WideString name = store->ValueNameAt(kReaderAttachmentPolicySection, i);
    CKL_WideString tested = name;
    if (Reader_IsBlockedAttachmentType(tested)) continue;
    int value = static_cast<int>(store->ReadInt(kReaderAttachmentPolicySection, name, 0));
    if (extensions) extensions->Add(name);
    if (values) values->Add(value);
  }
}

CKL_WideString CReader_AttachmentFile::ChooseFile(bool open, HWND owner,
                                                  const CKL_WideString& filter,
                                                  const CKL_WideString& default_name,
                                                  const CKL_WideString& default_extension) {
  constexpr DWORD kBufferSize = 520;
  std::vector<char16_t> buffer(kBufferSize, 0);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.IsEmpty() ? nullptr : static_cast<const char16_t*>(filter);
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kBufferSize;
  ofn.lpstrDefExt =
      default_extension.IsEmpty() ? nullptr : static_cast<const char16_t*>(default_extension);
  BOOL chosen;
  if (open) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = GetOpenFileNameW(&ofn);
  } else {
    std::u16string_view name = View(default_name).substr(0, kBufferSize - 1);
    std::copy(name.begin(), name.end(), buffer.begin());
    ofn.Flags = OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&ofn);
  }
  return chosen ? CKL_WideString(buffer.data()) : CKL_WideString();
}

CReader_AttachmentFile::CopyResult CReader_AttachmentFile::WriteCopy(const CKL_WideString& folder,
                                                                     const CKL_WideString& name,
                                                                     CKL_WideString& copy_path) {
  namespace fs = std::filesystem;
  CPDF_Stream* stream = spec_->GetStream();
  for (int prefix = -1; prefix < kMaxCopyPrefixes; ++prefix) {
    CKL_WideString candidate = folder;
    if (prefix >= 0) candidate += Number(prefix);
    candidate += name;
    // The name is one plain component; still make sure nothing leads out.
    // Both by their file-name bytes, so that the check looks at the folder
    // the file is made in.
    CKL_ByteString folder_bytes, candidate_bytes;
    if (!KL_SystemFileName(folder, &folder_bytes) ||
        !KL_SystemFileName(candidate, &candidate_bytes))
      return CopyResult::kBadPath;
    std::error_code error;
    fs::path parent = fs::weakly_canonical(fs::path(std::string(folder_bytes)), error);
    fs::path target =
        fs::weakly_canonical(fs::path(std::string(candidate_bytes)), error).parent_path();
    if (error || parent.lexically_normal() != target.lexically_normal())
      return CopyResult::kBadPath;
    FileHandle file(CreateFileW(candidate, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
      // A name the folder cannot hold is not helped by a number before it.
      const DWORD why = GetLastError();
      if (why == ERROR_FILENAME_EXCED_RANGE || why == ERROR_INVALID_NAME)
        return CopyResult::kBadPath;
      continue;
    }
    if (!stream) {
      CloseHandle(file.handle);
      file.handle = INVALID_HANDLE_VALUE;
      DeleteFileW(candidate);
      return CopyResult::kFailed;
    }
    CPDF_StreamAccessor data;
    bool written = data.Load(stream) && WriteAll(file.handle, data.GetData(), data.GetSize());
    if (!written) {
      CloseHandle(file.handle);
      file.handle = INVALID_HANDLE_VALUE;
      DeleteFileW(candidate);
      return CopyResult::kFailed;
    }
    copy_path = candidate;
    return CopyResult::kWritten;
  }
  return CopyResult::kFailed;
}

bool CReader_AttachmentFile::Open() {
  opened_path_.Empty();
  if (!spec_ || !app_) return false;
  CKL_WideString file_name = spec_->GetFileName();
  if (app_->IsSafeReadingMode()) {
    if (IReader_AppHost* host = app_->GetAppHost()) host->ShowSafeReadingNotice(file_name);
    return false;
  }
  CKL_WideString extension = GetExtension(file_name);
  int policy = GetOpenPolicy(extension);
  if (policy == 2 || Reader_IsRunnableAttachmentType(extension)) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageOpenDenied);
    return false;
  }
  if (policy == 0) {
    CReader_OpenAttachmentDlg prompt(app_, nullptr);
    if (prompt.DoModal() != IDOK) return false;
    int choice = prompt.GetChoice();
    SetPolicy(extension, choice);
    if (choice == 2) return false;
  }

  CKL_WideString name = Reader_AttachmentCopyName(file_name);
  std::vector<char16_t> temp(261, 0);
  DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
  if (length == 0 || length >= temp.size()) return false;
  CKL_WideString folder(temp.data());
  folder += u"$yrd_/";
  if (!Exists(folder) && !CreateDirectoryW(folder, nullptr)) return false;
  // The first free number; making the folder is the test, so that another
  // reader of the same user making one at the same moment gets the next.
  CKL_WideString subfolder;
  for (int n = 0;; ++n) {
    if (n > 99999) return false;
    CKL_WideString digits = Number(n);
    subfolder = folder;
    for (int pad = digits.GetLength(); pad < 5; ++pad) subfolder += u"0";
    subfolder += digits;
    if (CreateDirectoryW(subfolder, nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  if (CReader_FileAttachmentModule* module = Reader_FindFileAttachmentModule(app_))
    module->NoteOpenedCopyFolder(subfolder);
  subfolder += u"/";
  if (name.IsEmpty()) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageIllegalName);
    RemoveDirectoryW(subfolder);
    return false;
  }
  CKL_WideString copy_path;
  const CopyResult copied = WriteCopy(subfolder, name, copy_path);
  if (copied != CopyResult::kWritten) {
    if (copied == CopyResult::kBadPath)
      Reader_ShowAttachmentMessage(app_, kAttachMessageIllegalName);
    RemoveDirectoryW(subfolder);
    return false;
  }
  source_document_ = app_->GetActiveDocument();

  CKL_WideString dotted = Reader_GetDottedExtensionW(copy_path);
  if (View(dotted) == u".pdf" || View(dotted) == u".tvf" || app_->CanOpenWithHandler(copy_path)) {
    opened_document_ = app_->OpenDocument(copy_path, 1, 1, CKL_WideString());
    if (!opened_document_) return false;
    opened_path_ = copy_path;
    return true;
  }
  SetFileAttributesW(copy_path, FILE_ATTRIBUTE_READONLY);
  intptr_t result = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, u"open", copy_path, nullptr, nullptr, SW_SHOW));
  if (result == 0) return false;
  if (result == SE_ERR_NOASSOC) {
    std::u16string parameters = u"shell32.dll,OpenAs_RunDLL \"";
    parameters += View(copy_path);
    parameters += u"\"";
    ShellExecuteW(MainWindow(), u"open", u"rundll32.exe", parameters.c_str(), nullptr, SW_SHOW);
    return false;
  }
  opened_path_ = copy_path;
  return true;
}

bool CReader_AttachmentFile::Save() {
  if (!spec_ || !app_) return false;
  if (GetSavePolicy(GetAttachmentExtension()) == 2) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageSaveDenied);
    return false;
  }
  // The dialog takes a folder in its default name as the folder to start
  // in: the stored name could steer the save anywhere, so only its last
  // component is offered.
  CKL_WideString path = ChooseFile(false, MainWindow(), DialogFilter(app_),
                                   Reader_AttachmentSaveName(spec_->GetFileName()), u"pdf");
  CPDF_Stream* stream = spec_->GetStream();
  if (path.IsEmpty() || !stream) return false;
  CPDF_StreamAccessor data;
  if (!data.Load(stream)) return false;
  FileHandle file(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && WriteAll(file.handle, data.GetData(), data.GetSize());
}

bool CReader_AttachmentFile::ChooseAndAttach() {
  if (!spec_ || !app_) return false;
  CKL_WideString path =
      ChooseFile(true, MainWindow(), DialogFilter(app_), CKL_WideString(), CKL_WideString());
  if (path.IsEmpty()) return false;
  if (Exists(path)) return AttachFile(path);
  CKL_WideString pattern = Reader_LoadAttachmentString(app_, kAttachMessageBadPath);
  std::u16string text = pattern.IsEmpty()
                            ? std::u16string(View(path)) + u" not found. Bad file path!"
                            : Format(pattern, path);
  Reader_ShowAttachmentText(app_, CKL_WideString(text.c_str(), static_cast<int>(text.size())));
  return false;
}

bool CReader_AttachmentFile::AttachFile(const CKL_WideString& path) {
  return EmbedFile(path, false);
}

bool CReader_AttachmentFile::UpdateFromFile(const CKL_WideString& path, CPDF_Document*) {
  return EmbedFile(path, true);
}

bool CReader_AttachmentFile::EmbedFile(const CKL_WideString& path, bool replace) {
  if (!spec_) return false;
  CKL_WideString extension = GetExtension(path);
  if (Reader_IsBlockedAttachmentType(extension)) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageAttachDenied);
    return false;
  }
  FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.valid() || !GetFileSizeEx(file.handle, &size)) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageAttachFailed);
    return false;
  }
  if (size.QuadPart > kReaderMaxAttachmentSize) {
    Reader_ShowAttachmentMessage(app_, kAttachMessageTooLarge);
    return false;
  }
  bool ok = false;
  // A failure to read or to store the data is reported like a file that
  // cannot be opened; standard containers may throw when memory runs out.
  try {
    std::vector<KL_BYTE> data(static_cast<size_t>(size.QuadPart));
    CPDF_Stream* stream = spec_->GetStream();
    if (ReadAll(file.handle, data) && stream) {
      const KL_UINT32 length = static_cast<KL_UINT32>(data.size());
      KL_BYTE* copy = static_cast<KL_BYTE*>(KL_Alloc(length ? length : 1));
      if (copy) {
        std::copy(data.begin(), data.end(), copy);
        // Attaching keeps the stream's dictionary as it is; replacing drops
        // the filters the old data was encoded with.
        ok = stream->ReplaceData(copy, length, /*still_encoded=*/!replace, /*adopt=*/true);
      }
      if (ok) {
        if (!replace) {
          spec_->SetUnicodeFileName(LastComponent(path));
          // The blocked-type test lower-cased extension; the table is
          // case-sensitive.
          spec_->SetSubtype(GetMimeType(GetExtension(path)));
        }
        FILETIME created{}, accessed{}, written{};
        GetFileTime(file.handle, &created, &accessed, &written);
        KL_BYTE digest[16];
        PDF_MD5Digest(data.data(), static_cast<KL_INT32>(data.size()), digest);
        CKL_ByteString checksum;
        checksum.Load(digest, 16);
        spec_->SetParams(static_cast<KL_INT32>(size.QuadPart), LocalTimeOf(created),
                         LocalTimeOf(written), checksum);
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) Reader_ShowAttachmentMessage(app_, kAttachMessageAttachFailed);
  return ok;
}
