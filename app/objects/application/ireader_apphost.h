// What the application object needs of the program's application class:
// its program-wide values and services. The application core implements it
// and installs it with CReader_App::SetAppHost; without a host every
// operation that needs it answers 0, null or empty.
#ifndef APP_OBJECTS_APPLICATION_IREADER_APPHOST_H_
#define APP_OBJECTS_APPLICATION_IREADER_APPHOST_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CReader_Document;
class IReader_XFADocHost;

class IReader_AppHost {
 public:
  virtual int32_t IsSafeReadingMode() { return 0; }
  virtual int32_t IsScriptingEnabled() { return 0; }
  // 1 while the views show documents as plain text.
  virtual int32_t GetTextViewMode() { return 0; }
  // 0 points, 1 inches, 2 centimetres, 3 picas.
  virtual int32_t GetMeasurementUnits() { return 0; }
  // The page-display preference that keeps the zoom on go-to actions.
  virtual int32_t GetKeepZoomOnGoTo() { return 0; }
  // Browser mode and the browser host's second value, both set.
  virtual int32_t IsAppFlagPairSet() { return 0; }
  virtual intptr_t GetEmbeddedFlag() { return 0; }
  virtual void SetEmbeddedFlag(intptr_t /*value*/) {}
  virtual intptr_t GetEmbeddingState() { return 0; }
  // Borrowed: the program-wide XFA application object, or null.
  virtual void* GetXFAApp() { return nullptr; }
  // Returns an owned document host for an XFA form of the document
  // (delete to end it, after the form); null when the program makes none.
  virtual IReader_XFADocHost* CreateXFADocHost(CReader_Document* /*document*/) { return nullptr; }
  // The program's data folder.
  virtual CKL_WideString GetAppDataFolder() { return {}; }
  // The current skin's description file, or empty.
  virtual CKL_WideString GetSkinFile() { return {}; }
  virtual void GetRecentFiles(CKL_WideStringArray* /*files*/) {}
  virtual void RemoveRecentFile(const CKL_WideString& /*path*/) {}
  virtual void AddRecentFile(const CKL_WideString& /*path*/) {}
  virtual void ResetRecentFileList() {}
  // The reading history, made on first use by the host.
  virtual intptr_t AddToHistory(intptr_t /*a*/, intptr_t /*b*/) { return 0; }
  virtual intptr_t QueryHistory(intptr_t /*a*/, intptr_t /*b*/) { return 0; }
  // 1 while the program-wide counter is 0 or below.
  virtual int32_t IsCountZero() { return 1; }
  virtual intptr_t SetAppTimer(intptr_t /*value*/) { return 0; }
  virtual intptr_t GetAnnotTypeDisplayName(intptr_t /*a*/, intptr_t /*b*/, intptr_t /*c*/) {
    return 0;
  }
  virtual CKL_WideString GetMessageText(int32_t /*id*/) { return {}; }
  virtual CKL_WideString GetDefaultFontName() { return {}; }
  virtual CKL_WideString GetActiveInPlaceFrameName() { return {}; }
  // Whether the URL policy allows the "file" protocol.
  virtual int32_t IsFileProtocolAllowed() { return 0; }
  // The password the next document opened takes (and clears). Held in
  // memory only.
  virtual void SetPendingOpenPassword(const CKL_WideString& /*password*/) {}
  // Asks for a document's password, modal to parent: 1 (OK) with the typed
  // text in password, 0 on Cancel. The base shows the least Password dialog
  // (reader_passworddialog.cpp); the application core shows its own.
  virtual int32_t AskPassword(HWND parent, CKL_WideString& password);
  // The notice dialog, modal.
  virtual void ShowNoticeDialog() {}
  // The bookstore account dialog, modal; on OK its text goes to text.
  virtual intptr_t ShowStoreDialog(intptr_t /*value*/, CKL_WideString& /*text*/) { return 0; }
  // A plug-in's own window as a new document tab titled title, with a copy
  // of close_info (may be null), or with the borrowed handler and the
  // document's path. The window of the tab's view (the frame's without
  // one), or null when the tab could not be made.
  virtual HWND OpenPluginView(const CKL_WideString& /*title*/, int32_t /*make_visible*/,
                              const CReader_PluginCloseInfo* /*close_info*/) {
    return nullptr;
  }
  virtual HWND OpenPluginViewWithPath(const CKL_WideString& /*title*/,
                                      const CKL_WideString& /*path*/, int32_t /*make_visible*/,
                                      CReader_PluginWndHandler* /*handler*/) {
    return nullptr;
  }

  // The "Security Block" notice (safe reading refused an address), modal.
  virtual void ShowSafeReadingNotice(const CKL_WideString& /*address*/) {}
  // Whether the shell registration of the program already holds the file
  // type (extension without its dot).
  virtual int32_t IsFileTypeRegistered(const CKL_WideString& /*extension*/,
                                       const CKL_WideString& /*prog_id*/) {
    return 0;
  }
  // Runs the program elevated with the command line, without running the
  // action in this process; 1 when that was possible.
  virtual int32_t RunElevated(const CKL_WideString& /*command_line*/) { return 0; }
  // The registration object writes the icon and ProgID entries of a file
  // type (extension without its dot).
  virtual void WriteFileTypeEntries(const CKL_WideString& /*extension*/,
                                    const CKL_WideString& /*prog_id*/,
                                    const CKL_WideString& /*description*/,
                                    const CKL_WideString& /*icon_path*/, int32_t /*icon_index*/) {}

  // The command line's switches (names compared exactly; file names are
  // the values of "file"): the value count, -1 when the switch is absent,
  // and the index-th value (false when there is none).
  virtual int32_t GetSwitchValueCount(const CKL_WideString& /*name*/) { return -1; }
  virtual bool GetSwitchValue(const CKL_WideString& /*name*/, int32_t /*index*/,
                              CKL_WideString& /*value*/) {
    return false;
  }

 protected:
  ~IReader_AppHost() = default;
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_APPHOST_H_
