// The shell registration of one file type: which program handles the
// extension now, registering this program as its handler, and keeping the
// handler found before so that it can be put back.
#ifndef SHELL_DESKTOP_CREADER_FILETYPEREG_H_
#define SHELL_DESKTOP_CREADER_FILETYPEREG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// One registered file type of the program.
struct CReader_FileTypeEntry {
  const char16_t* extension;  // with its dot
  const char16_t* prog_id;
  const char16_t* description;  // default value of the ProgID key
  int32_t icon_index;
  const char16_t* mime_type;     // null: none
  const char16_t* server_clsid;  // the document server's class id; null: none
};

// ".pdf", ".fdf", ".epub", ".txt" in this order. The EPUB and TXT ProgIDs
// are spelled "Documet": that is how earlier installations wrote them.
extern const CReader_FileTypeEntry kReaderFileTypes[4];
inline const CReader_FileTypeEntry& kReaderPdfType = kReaderFileTypes[0];
inline const CReader_FileTypeEntry& kReaderFdfType = kReaderFileTypes[1];
inline const CReader_FileTypeEntry& kReaderEpubType = kReaderFileTypes[2];
inline const CReader_FileTypeEntry& kReaderTxtType = kReaderFileTypes[3];

// The class of the browser control library, written as the handler of
// both MIME types while display in the browser is on.
inline constexpr const char16_t* kReaderBrowserControlClsid =
    u"{9A9F603B-51A8-4630-AE99-4BBF01675575}";
inline constexpr const char16_t* kReaderBrowserControlLibrary = u"KelstReaderBrowserAx.dll";
inline constexpr const char16_t* kReaderBrowserPluginLibrary = u"npKelstReaderPlugin.dll";
// Under HKEY_LOCAL_MACHINE: the handlers found before the program's
// registration ("Prev_" + extension, "PrevMIME_" + MIME type).
inline constexpr const char16_t* kReaderAssociationKey =
    u"Software\\Tanvik\\Pagory\\FileAssociation";

class CReader_FileTypeReg {
 public:
  // An object for no extension: nothing is ours, nothing was found.
  CReader_FileTypeReg();
  // Looks up the extension's current handler at once; an empty program
  // path means this program's own file.
  CReader_FileTypeReg(const CKL_WideString& extension, const CKL_WideString& program_path);
  ~CReader_FileTypeReg();
  CReader_FileTypeReg(const CReader_FileTypeReg&) = delete;
  CReader_FileTypeReg& operator=(const CReader_FileTypeReg&) = delete;

  // 1 when the extension's handler opens files with the program path.
  int32_t IsOurs() const { return is_ours_; }
  // The file whose icons DefaultIcon names (empty: the program path).
  void SetIconFile(const CKL_WideString& path) { icon_file_ = path; }
  // Makes the program the extension's handler under the ProgID; 1 when
  // every write succeeded (a failure leaves what was written before it).
  int32_t Register(const CKL_WideString& prog_id, const CKL_WideString& description,
                   int32_t icon_index);
  // Keeps the handler found at construction as "Prev_" + extension under
  // HKEY_LOCAL_MACHINE\association_key, unless it is the ProgID just
  // registered; 1 when written.
  int32_t SavePrevious(const CKL_WideString& association_key);
  // Makes the kept handler the extension's handler again; 1 when done.
  int32_t RestorePrevious(const CKL_WideString& association_key);
  // Keeps the MIME type's current class id as "PrevMIME_" + MIME type
  // unless it is ours_clsid; 1 when written.
  int32_t SavePreviousMime(const CKL_WideString& association_key, const CKL_WideString& mime_type,
                           const CKL_WideString& ours_clsid);
  // Writes the kept class id back as the MIME type's handler; 1 when done.
  int32_t RestorePreviousMime(const CKL_WideString& association_key,
                              const CKL_WideString& mime_type);
  // Removes the program's ProgID and server class keys for the extension
  // and the browser control's class id from the MIME type; 1 when run.
  int32_t Unregister(const CKL_WideString& prog_id, const CKL_WideString& server_clsid,
                     const CKL_WideString& mime_type);
  // 1 when the MIME type's registered class is served by the library (empty:
  // this program), compared without case with its long or short path.
  int32_t IsMimeHandlerOurs(const CKL_WideString& mime_type, const CKL_WideString& clsid,
                            const CKL_WideString& library_path);
  // Forgets the user's own choice of handler and the class-wide one; 1
  // unless the extension is empty.
  int32_t ClearUserChoice();

  const CKL_WideString& GetPreviousProgId() const { return previous_prog_id_; }
  const CKL_WideString& GetProgramPath() const { return program_path_; }

 private:
  void CheckCurrentHandler(const CKL_WideString& program_path);
  int32_t ReadOpenCommand(const CKL_WideString& prog_id, CKL_WideString* command);
  int32_t CommandIsOurs(const CKL_WideString& command) const;
  void SetPreviousProgId(const CKL_WideString& prog_id);
  // Closes the key kept last and keeps this one.
  void KeepKey(HKEY key);

  HKEY key_ = nullptr;
  int32_t is_ours_ = 0;
  int32_t record_previous_ = 1;
  CKL_WideString previous_prog_id_;
  CKL_WideString registered_prog_id_;
  CKL_WideString program_path_;
  CKL_WideString extension_;
  CKL_WideString icon_file_;
};

#endif  // SHELL_DESKTOP_CREADER_FILETYPEREG_H_
