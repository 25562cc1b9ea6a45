#include "shell/desktop/creader_filetypereg.h"

#include "app/chrome/system/reader_registry.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

const CReader_FileTypeEntry kReaderFileTypes[4] = {
    {u".pdf", u"KelstReader.Document", u"Kelst Reader PDF Document", 1, u"application/pdf",
     u"{14E8BBD8-1D1C-4D56-A4DA-D20B75EB814E}"},
    {u".fdf", u"KelstReader.FDFDoc", u"Kelst Reader FDF Document", 2, u"application/vnd.fdf",
     u"{A43F4073-BEBD-4142-B590-27A74384620B}"},
    {u".epub", u"KelstReaderEPUB.Documet", u"Kelst Reader EPUB Document", 3, nullptr, nullptr},
    {u".txt", u"KelstReaderTXT.Documet", u"Kelst Reader TXT Document", 3, nullptr, nullptr},
};

namespace filetypereg_detail {

constexpr const char16_t* kFileExts =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
constexpr const char16_t* kMimeDatabase = u"MIME\\Database\\Content Type\\";
// Values are read into buffers of this many characters; longer ones count
// as unreadable.
constexpr DWORD kTextUnits = 260;

HKEY OpenKey(HKEY root, const CKL_WideString& sub_key, REGSAM access) {
  HKEY key = nullptr;
  return RegOpenKeyExW(root, sub_key, 0, access, &key) == ERROR_SUCCESS ? key : nullptr;
}

HKEY CreateKey(HKEY root, const CKL_WideString& sub_key) {
  HKEY key = nullptr;
  return RegCreateKeyExW(root, sub_key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                         nullptr, &key, nullptr) == ERROR_SUCCESS
             ? key
             : nullptr;
}

bool ReadText(HKEY key, const char16_t* name, CKL_WideString* text) {
  char16_t buffer[kTextUnits + 1] = {};
  DWORD size = kTextUnits * sizeof(char16_t);
  if (!key || RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                               &size) != ERROR_SUCCESS)
    return false;
  *text = CKL_WideString(buffer);
  return true;
}

bool WriteText(HKEY key, const char16_t* name, const CKL_WideString& text) {
  return RegSetValueExW(key, name, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(static_cast<const char16_t*>(text)),
                        static_cast<DWORD>((text.GetLength() + 1) * sizeof(char16_t))) ==
         ERROR_SUCCESS;
}

CKL_WideString ProgramFile() {
  char16_t path[kTextUnits + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, kTextUnits);
  // The layer's paths are long paths already.
  return length < kTextUnits ? CKL_WideString(path, static_cast<int>(length)) : CKL_WideString();
}

// Whether needle occurs anywhere in text, letters compared without case.
bool ContainsNoCase(CKL_WideString text, CKL_WideString needle) {
  text.MakeLower();
  needle.MakeLower();
  return text.Find(needle) >= 0;
}

}  // namespace filetypereg_detail

CReader_FileTypeReg::CReader_FileTypeReg() = default;

CReader_FileTypeReg::CReader_FileTypeReg(const CKL_WideString& extension,
                                         const CKL_WideString& program_path)
    : extension_(extension) {
  CheckCurrentHandler(program_path);
}

CReader_FileTypeReg::~CReader_FileTypeReg() { KeepKey(nullptr); }

void CReader_FileTypeReg::KeepKey(HKEY key) {
  if (key_) RegCloseKey(key_);
  key_ = key;
}

void CReader_FileTypeReg::CheckCurrentHandler(const CKL_WideString& program_path) {
  using namespace filetypereg_detail;
  if (extension_.IsEmpty()) {
    is_ours_ = 0;
    return;
  }
  program_path_ = program_path.IsEmpty() ? ProgramFile() : program_path;

  CKL_WideString command;
  auto settle = [&](const CKL_WideString& recorded) {
    SetPreviousProgId(recorded);
    is_ours_ = CommandIsOurs(command);
  };
  const CKL_WideString exts_path = CKL_WideString(kFileExts) + extension_;
  KeepKey(OpenKey(HKEY_CURRENT_USER, exts_path, KEY_READ));
  if (key_) {
    CKL_WideString prog_id;
    HKEY choice = OpenKey(HKEY_CURRENT_USER, exts_path + u"\\UserChoice", KEY_READ);
    const bool chosen = ReadText(choice, u"Progid", &prog_id);
    if (choice) RegCloseKey(choice);
    if (chosen && ReadOpenCommand(prog_id, &command)) return settle(prog_id);
    // The lookups below closed the FileExts key; open it again.
    KeepKey(OpenKey(HKEY_CURRENT_USER, exts_path, KEY_READ));
    if (ReadText(key_, u"Progid", &prog_id)) {
      if (ReadOpenCommand(prog_id, &command)) return settle(prog_id);
    } else {
      CKL_WideString application;
      if (ReadText(key_, u"Application", &application) && !application.IsEmpty() &&
          ReadOpenCommand(CKL_WideString(u"Applications\\") + application, &command))
        return settle(application);
    }
  }
  CKL_WideString prog_id;
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, extension_, KEY_READ));
  if (ReadText(key_, nullptr, &prog_id) && ReadOpenCommand(prog_id, &command))
    return settle(prog_id);
  is_ours_ = 0;
}

int32_t CReader_FileTypeReg::ReadOpenCommand(const CKL_WideString& prog_id,
                                             CKL_WideString* command) {
  using namespace filetypereg_detail;
  command->Empty();
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, prog_id, KEY_READ));
  if (!key_) return 0;
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, prog_id + u"\\shell\\open\\command", KEY_READ));
  ReadText(key_, nullptr, command);
  return 1;
}

int32_t CReader_FileTypeReg::CommandIsOurs(const CKL_WideString& command) const {
  if (program_path_.IsEmpty()) return 0;
  return filetypereg_detail::ContainsNoCase(command, program_path_) ? 1 : 0;
}

void CReader_FileTypeReg::SetPreviousProgId(const CKL_WideString& prog_id) {
  if (record_previous_) previous_prog_id_ = prog_id;
}

int32_t CReader_FileTypeReg::ClearUserChoice() {
  using namespace filetypereg_detail;
  if (extension_.IsEmpty()) return 0;
  KeepKey(OpenKey(HKEY_CURRENT_USER, CKL_WideString(kFileExts) + extension_, KEY_ALL_ACCESS));
  if (key_) {
    RegDeleteKeyW(key_, u"UserChoice");
    RegDeleteValueW(key_, u"Progid");
    RegDeleteValueW(key_, u"Application");
  }
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, extension_, KEY_ALL_ACCESS));
  if (key_) RegDeleteValueW(key_, nullptr);
  return 1;
}

int32_t CReader_FileTypeReg::Register(const CKL_WideString& prog_id,
                                      const CKL_WideString& description, int32_t icon_index) {
  using namespace filetypereg_detail;
  ClearUserChoice();
  if (extension_.IsEmpty() || program_path_.IsEmpty()) return 0;
  CKL_WideString icon;
  icon.Format(u"%s,%d",
              static_cast<const char16_t*>(icon_file_.IsEmpty() ? program_path_ : icon_file_),
              icon_index);
  const CKL_WideString quoted = CKL_WideString(u"\"") + program_path_ + u"\"";
  const CKL_WideString open_command = quoted + u" \"%1\"";
  const CKL_WideString print_command = quoted + u" /p \"%1\"";
  const CKL_WideString printto_command = quoted + u" /t \"%1\" \"%2\" \"%3\" \"%4\"";

  auto set_text = [this](const CKL_WideString& key, const char16_t* name,
                         const CKL_WideString& text) {
    KeepKey(CreateKey(HKEY_CLASSES_ROOT, key));
    return key_ && WriteText(key_, name, text);
  };
  if (!set_text(extension_, nullptr, prog_id) || !set_text(prog_id, nullptr, description)) return 0;
  const DWORD no_flags = 0;
  if (RegSetValueExW(key_, u"EditFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&no_flags),
                     sizeof(no_flags)) != ERROR_SUCCESS)
    return 0;
  const LONG deleted = RegDeleteValueW(key_, u"BrowserFlags");
  if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) return 0;
  if (!set_text(prog_id + u"\\DefaultIcon", nullptr, icon) ||
      !set_text(prog_id + u"\\shell\\open\\command", nullptr, open_command) ||
      !set_text(prog_id + u"\\shell\\print\\command", nullptr, print_command) ||
      !set_text(prog_id + u"\\shell\\printto\\command", nullptr, printto_command))
    return 0;
  registered_prog_id_ = prog_id;
  return 1;
}

int32_t CReader_FileTypeReg::SavePrevious(const CKL_WideString& association_key) {
  using namespace filetypereg_detail;
  // Our own ProgID as the previous handler would hide a foreign one saved
  // by an earlier registration.
  if (registered_prog_id_.IsEmpty() || previous_prog_id_.IsEmpty() ||
      registered_prog_id_ == previous_prog_id_ || association_key.IsEmpty() || extension_.IsEmpty())
    return 0;
  HKEY created = nullptr;
  if (RegCreateKeyW(HKEY_LOCAL_MACHINE, association_key, &created) != ERROR_SUCCESS) return 0;
  RegCloseKey(created);
  KeepKey(OpenKey(HKEY_LOCAL_MACHINE, association_key, KEY_ALL_ACCESS));
  return key_ && WriteText(key_, CKL_WideString(u"Prev_") + extension_, previous_prog_id_) ? 1 : 0;
}

int32_t CReader_FileTypeReg::RestorePrevious(const CKL_WideString& association_key) {
  using namespace filetypereg_detail;
  if (extension_.IsEmpty()) return 0;
  CKL_WideString saved;
  KeepKey(OpenKey(HKEY_LOCAL_MACHINE, association_key, KEY_READ));
  if (!ReadText(key_, CKL_WideString(u"Prev_") + extension_, &saved) || saved.IsEmpty() ||
      !ClearUserChoice())
    return 0;
  KeepKey(CreateKey(HKEY_CLASSES_ROOT, extension_));
  return key_ && WriteText(key_, nullptr, saved) ? 1 : 0;
}

int32_t CReader_FileTypeReg::SavePreviousMime(const CKL_WideString& association_key,
                                              const CKL_WideString& mime_type,
                                              const CKL_WideString& ours_clsid) {
  using namespace filetypereg_detail;
  if (association_key.IsEmpty() || mime_type.IsEmpty() || ours_clsid.IsEmpty()) return 0;
  CKL_WideString current;
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, CKL_WideString(kMimeDatabase) + mime_type, KEY_READ));
  if (!ReadText(key_, u"CLSID", &current) || current.IsEmpty() || current == ours_clsid) return 0;
  KeepKey(CreateKey(HKEY_LOCAL_MACHINE, association_key));
  return key_ && WriteText(key_, CKL_WideString(u"PrevMIME_") + mime_type, current) ? 1 : 0;
}

int32_t CReader_FileTypeReg::RestorePreviousMime(const CKL_WideString& association_key,
                                                 const CKL_WideString& mime_type) {
  using namespace filetypereg_detail;
  if (extension_.IsEmpty()) return 0;
  CKL_WideString saved;
  KeepKey(OpenKey(HKEY_LOCAL_MACHINE, association_key, KEY_READ));
  if (!ReadText(key_, CKL_WideString(u"PrevMIME_") + mime_type, &saved) || saved.IsEmpty())
    return 0;
  KeepKey(CreateKey(HKEY_CLASSES_ROOT, CKL_WideString(kMimeDatabase) + mime_type));
  return key_ && WriteText(key_, u"CLSID", saved) ? 1 : 0;
}

int32_t CReader_FileTypeReg::Unregister(const CKL_WideString& prog_id,
                                        const CKL_WideString& server_clsid,
                                        const CKL_WideString& mime_type) {
  using namespace filetypereg_detail;
  if (extension_.IsEmpty() || prog_id.IsEmpty() || server_clsid.IsEmpty() || mime_type.IsEmpty())
    return 0;
  ClearUserChoice();
  KeepKey(nullptr);
  Reader_DeleteRegistryTree(HKEY_CLASSES_ROOT, prog_id);
  Reader_DeleteRegistryTree(HKEY_CLASSES_ROOT, CKL_WideString(u"CLSID\\") + server_clsid);
  // Of the MIME type only what display in the browser wrote goes; a
  // handler of another program stays.
  const CKL_WideString mime_key = CKL_WideString(kMimeDatabase) + mime_type;
  if (Reader_ReadRegistryString(HKEY_CLASSES_ROOT, mime_key, u"CLSID") ==
      kReaderBrowserControlClsid)
    Reader_DeleteRegistryValue(HKEY_CLASSES_ROOT, mime_key, u"CLSID");
  return 1;
}

int32_t CReader_FileTypeReg::IsMimeHandlerOurs(const CKL_WideString& mime_type,
                                               const CKL_WideString& clsid,
                                               const CKL_WideString& library_path) {
  using namespace filetypereg_detail;
  if (mime_type.IsEmpty() || clsid.IsEmpty()) return 0;
  // The layer has no short names: the short form is the long path.
  const CKL_WideString long_path = library_path.IsEmpty() ? ProgramFile() : library_path;
  const CKL_WideString short_path = long_path;
  CKL_WideString registered, server;
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, CKL_WideString(kMimeDatabase) + mime_type, KEY_READ));
  if (!ReadText(key_, u"CLSID", &registered)) return 0;
  KeepKey(OpenKey(HKEY_CLASSES_ROOT, CKL_WideString(u"CLSID\\") + registered + u"\\InprocServer32",
                  KEY_READ));
  if (!ReadText(key_, nullptr, &server) || server.IsEmpty()) return 0;
  return server.CompareNoCase(long_path) == 0 || server.CompareNoCase(short_path) == 0 ? 1 : 0;
}
