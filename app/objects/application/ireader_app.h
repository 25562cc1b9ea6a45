// The application object as modules, plug-in adapters and scripts see it:
// a fixed table of operations whose order is part of the plug-in interface
// (the host function tables call them by position; the numbers in the
// comments are those positions, counted from the destructor as 0). Every
// base body does nothing and answers 0, null or empty; reserved slots keep
// their places and their bodies. CReader_App implements the table.
//
// Conventions: register operations append and answer 1; unregister
// operations remove the last occurrence and answer 1, or 0 when the object
// is not registered. Listener and handler objects stay owned by whoever
// registered them. A "value slot" holds a value with no behaviour of its
// own, set by one part of the program and read by others.
#ifndef APP_OBJECTS_APPLICATION_IREADER_APP_H_
#define APP_OBJECTS_APPLICATION_IREADER_APP_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

struct LOGFONTW;
class CKL_Bitmap;
class CKL_MemoryMgr;
class CReader_Object;
class CReader_Service;

class IReader_App {
 public:
  virtual ~IReader_App() = default;                  // 0
  virtual void Release() { delete this; }            // 1
  virtual int32_t Reserved2() { return 0; }          // 2
  virtual void Reserved3() {}                        // 3
  virtual int32_t Reserved4() { return 0; }          // 4
  virtual int32_t Reserved5(intptr_t) { return 0; }  // 5
  // Borrowed: the XFA application object, or null.
  virtual void* GetXFAApp() { return nullptr; }       // 6
  virtual int32_t Reserved7() { return 0; }           // 7
  virtual int32_t Reserved8() { return 0; }           // 8
  virtual int32_t Reserved9(intptr_t) { return 0; }   // 9
  virtual int32_t Reserved10(intptr_t) { return 0; }  // 10
  // The UI language id minus 49001.
  virtual int32_t GetUILanguageIndex() { return 0; }  // 11

  // Registries. Registered objects are borrowed.
  virtual int32_t RegisterTool(CReader_Tool*) { return 0; }  // 12
  virtual int32_t RegisterListenerA(void*) { return 0; }     // 13
  virtual int32_t RegisterPreferencePageListener(CReader_PreferencePageListener*) {
    return 0;
  }                                                                              // 14
  virtual int32_t RegisterDialogListener(CReader_DialogListener*) { return 0; }  // 15
  // A navigation panel (CReader_NavPanel): it gets command id 45401 + the
  // number of earlier panels, and its Init at once.
  virtual int32_t RegisterToolWithCommand(CReader_NavPanel*) { return 0; }             // 16
  virtual int32_t RegisterAppEventHandler(CReader_AppEventHandler*) { return 0; }      // 17
  virtual int32_t UnregisterAppEventHandler(CReader_AppEventHandler*) { return 0; }    // 18
  virtual int32_t RegisterDocEventHandler(CReader_DocEventHandler*) { return 0; }      // 19
  virtual int32_t UnregisterDocEventHandler(CReader_DocEventHandler*) { return 0; }    // 20
  virtual int32_t RegisterPageViewListener(CReader_PageViewListener*) { return 0; }    // 21
  virtual int32_t UnregisterPageViewListener(CReader_PageViewListener*) { return 0; }  // 22
  virtual int32_t RegisterDocChangeListener(CReader_DocChangeListener*) { return 0; }  // 23
  // Answers 1 whether or not the listener was registered.
  virtual int32_t UnregisterDocChangeListener(CReader_DocChangeListener*) { return 0; }  // 24
  virtual int32_t RegisterInputListener(CReader_InputListener*) { return 0; }            // 25
  virtual int32_t UnregisterInputListener(CReader_InputListener*) { return 0; }          // 26
  virtual int32_t RegisterCaptureHandler(CReader_CaptureHandler*) { return 0; }          // 27
  virtual int32_t UnregisterCaptureHandler(CReader_CaptureHandler*) { return 0; }        // 28
  virtual int32_t RegisterSelectionHandler(CReader_SelectionHandler*) { return 0; }      // 29
  virtual int32_t UnregisterSelectionHandler(CReader_SelectionHandler*) { return 0; }    // 30
  // 0 for null.
  virtual int32_t RegisterInputHandler(CReader_InputHandler*) { return 0; }    // 31
  virtual int32_t UnregisterInputHandler(CReader_InputHandler*) { return 0; }  // 32
  // The last registered handler of exactly that name, or null.
  virtual CReader_InputHandler* FindInputHandler(const CKL_ByteString&) { return nullptr; }  // 33
  // The providers become the application's: the destructor deletes those
  // still registered. 0 for null.
  virtual int32_t RegisterDocSourceProvider(CReader_DocSourceProvider*) { return 0; }    // 34
  virtual int32_t UnregisterDocSourceProvider(CReader_DocSourceProvider*) { return 0; }  // 35
  virtual int32_t RegisterFileTypeHandler(CReader_FileTypeHandler*) { return 0; }        // 36
  // Among the navigation panels: the first of exactly that command name.
  virtual CReader_NavPanel* FindToolByName(const CKL_ByteString&) { return nullptr; }  // 37
  virtual int32_t GetToolCount() { return 0; }                                         // 38
  // Null outside 0..count-1.
  virtual CReader_Tool* GetToolAt(int32_t) { return nullptr; }  // 39
  // Among the registered tools; ASCII case ignored.
  virtual CReader_Tool* FindRegisteredTool(const CKL_ByteString&) { return nullptr; }  // 40
  virtual IReader_Document* GetActiveDocument() { return nullptr; }                    // 41
  virtual CReader_Tool* GetCurrentTool() { return nullptr; }                           // 42

  // Shows menu at (x, y - 2) through the kit's context-menu manager. With
  // return_command the chosen command is returned; otherwise the commands
  // go to the owner and 0 is returned. value is held while the menu is
  // open.
  virtual uint32_t TrackPopupMenu(HMENU, int32_t /*x*/, int32_t /*y*/, int32_t /*return_command*/,
                                  HWND /*owner*/, intptr_t /*value*/) {
    return 0;
  }                                                    // 43
  virtual int32_t IsTabbedToolbarMode() { return 0; }  // 44

  // Languages. The "In" variants make module the resource module for the
  // call; the others read a module's resource pack.
  virtual void TranslateMenu(CReader_ResourcePack*, HMENU, uint32_t /*id*/) {}                 // 45
  virtual void TranslateMenuIn(HINSTANCE, HMENU, uint32_t /*id*/) {}                           // 46
  virtual int32_t TranslateWindow(CReader_ResourcePack*, HWND, uint32_t /*id*/) { return 0; }  // 47
  virtual int32_t TranslateDialogIn(HINSTANCE, HWND, uint32_t /*id*/) { return 0; }            // 48
  virtual CKL_WideString LoadStringFrom(CReader_ResourcePack*, uint32_t /*id*/) {
    return {};
  }                                                                               // 49
  virtual CKL_WideString LoadStringIn(HINSTANCE, uint32_t /*id*/) { return {}; }  // 50
  virtual void GetUILanguage(int32_t* /*active*/, int32_t* /*id*/) {}             // 51
  // Swaps "," and "." in place for the languages that write a decimal
  // comma (with flag only "," becomes ".").
  virtual void LocalizeDecimalSeparator(CKL_WideString&, int32_t /*flag*/) {}  // 52
  virtual void GetDefaultGUIFont(LOGFONTW*) {}                                 // 53
  virtual CKL_WideString GetUILanguageName() { return {}; }                    // 54

  // Documents. Documents are borrowed: they belong to their windows.
  virtual IReader_Document* CreateNewDocument() { return nullptr; }  // 55
  virtual IReader_Document* OpenDocument(const CKL_WideString& /*path*/, intptr_t /*value*/,
                                         int32_t /*flag*/, const CKL_WideString& /*password*/) {
    return nullptr;
  }  // 56
  virtual IReader_Document* OpenDocumentFromSource(CReader_DocSourceProvider*,
                                                   const CKL_WideString& /*name*/) {
    return nullptr;
  }  // 57
  virtual int32_t PostToDocumentFrames(IReader_Document*, intptr_t /*param*/, int32_t /*post*/) {
    return 0;
  }                                                                                         // 58
  virtual IReader_Document* FindDocumentByCoreDocument(CPDF_Document*) { return nullptr; }  // 59
  virtual int32_t GetDocumentCount() { return 0; }                                          // 60
  virtual IReader_Document* GetDocument(int32_t) { return nullptr; }                        // 61
  virtual int32_t IsDocumentOpen(IReader_Document*) { return 0; }                           // 62
  virtual int32_t IsValidPageView(CReader_PageView*) { return 0; }                          // 63
  virtual void SetScriptRuntimeProvider(CReader_ScriptRuntimeProvider*) {}                  // 64
  virtual CReader_ScriptRuntimeProvider* GetScriptRuntimeProvider() { return nullptr; }     // 65
  // Borrowed: made through the provider on first use; null while scripting
  // is off.
  virtual CJS_ScriptRuntime* GetScriptRuntime() { return nullptr; }  // 66
  virtual int32_t ActivateDocument(IReader_Document*) { return 0; }  // 67
  virtual CKL_WideString GetAppDataFolder() { return {}; }           // 68
  virtual void Reserved69(intptr_t) {}                               // 69
  // The bookstore edition's client name (UTF-8).
  virtual CKL_ByteString GetClientName() { return {}; }                                   // 70
  virtual void Reserved71(intptr_t) {}                                                    // 71
  virtual CKL_WideString GetProgramFolder() { return {}; }                                // 72
  virtual CKL_ByteString GetEmptyName() { return {}; }                                    // 73
  virtual int32_t Reserved74(CKL_ByteString) { return 0; }                                // 74
  virtual void ShowNoticeDialog(CKL_WideString) {}                                        // 75
  virtual void Reserved76() {}                                                            // 76
  virtual int32_t Reserved77() { return 0; }                                              // 77
  virtual void Reserved78(CKL_ByteString) {}                                              // 78
  virtual CKL_ByteString Reserved79() { return {}; }                                      // 79
  virtual void* GetActivePageWindow() { return nullptr; }                                 // 80
  virtual void ReportMissingAddOn(const CKL_ByteString& /*name*/, intptr_t, intptr_t) {}  // 81

  // Tools.
  virtual void SetCurrentTool(CReader_Tool*, int32_t /*post*/, intptr_t /*value*/) {}  // 82
  virtual void SelectToolByName(const CKL_ByteString&, intptr_t /*value*/) {}          // 83
  virtual CReader_Tool* GetPreviousTool() { return nullptr; }                          // 84

  // Value slots and program-wide values.
  virtual void SetAnnotEventRouter(void*) {}               // 85
  virtual void* GetAnnotEventRouter() { return nullptr; }  // 86
  virtual void SetValueSlotA(intptr_t) {}                  // 87
  virtual intptr_t GetValueSlotA() { return 0; }           // 88
  virtual void SetEmbeddedFlag(intptr_t) {}                // 89
  virtual intptr_t GetEmbeddingState() { return 0; }       // 90
  virtual intptr_t GetEmbeddedFlag() { return 0; }         // 91
  // An object released when the current tool changes or the page window
  // is destroyed.
  virtual void SetTransientWindow(void*) {}                              // 92
  virtual void* GetTransientWindow() { return nullptr; }                 // 93
  virtual CReader_SettingsStore* GetSettingsStore() { return nullptr; }  // 94
  virtual CReader_ProfStore* GetDeploymentStore() { return nullptr; }    // 95
  // The in-place frame's window when it exists, else the main frame's.
  virtual HWND GetFrameWindowHandle() { return nullptr; }                               // 96
  virtual HWND GetFrameWindowHandle2() { return nullptr; }                              // 97
  virtual int32_t IsEmbedded() { return 0; }                                            // 98
  virtual intptr_t QueryUIManager(intptr_t) { return 0; }                               // 99
  virtual void BroadcastDocEvent11(intptr_t) {}                                         // 100
  virtual int32_t IsCountZero() { return 0; }                                           // 101
  virtual intptr_t SetAppTimer(intptr_t) { return 0; }                                  // 102
  virtual int32_t GetTextViewMode() { return 0; }                                       // 103
  virtual int32_t GetMeasurementUnits() { return 0; }                                   // 104
  virtual intptr_t GetAnnotTypeDisplayName(intptr_t, intptr_t, intptr_t) { return 0; }  // 105
  virtual CKL_WideString GetMessageText(int32_t /*id*/) { return {}; }                  // 106
  virtual int32_t IsHandToolCurrent() { return 0; }                                     // 107
  // Returns an owned bitmap (delete it), or null.
  virtual CKL_Bitmap* LoadPackImageEx(CReader_ResourcePack*, uint32_t /*id*/, intptr_t, intptr_t) {
    return nullptr;
  }  // 108
  virtual CKL_Bitmap* LoadPackImage(CReader_ResourcePack*, uint32_t /*id*/) {
    return nullptr;
  }                                                                  // 109
  virtual CKL_WideString GetActiveInPlaceFrameName() { return {}; }  // 110
  virtual CKL_WideString GetDefaultFontName() { return {}; }         // 111
  virtual CKL_MemoryMgr* GetMemoryManager() { return nullptr; }      // 112
  virtual int32_t GetKeepZoomOnGoTo() { return 0; }                  // 113
  virtual int32_t GetMeasurementUnits2() { return 0; }               // 114
  // Exact name; null for a name no module has.
  virtual CReader_Module* GetModuleByName(const CKL_ByteString&) { return nullptr; }  // 115
  virtual CReader_UIManager* GetUIManager() { return nullptr; }                       // 116
  virtual void EnterFullScreen(intptr_t) {}                                           // 117
  virtual void ExitFullScreen() {}                                                    // 118
  virtual int32_t IsMainFrameFullScreen() { return 0; }                               // 119
  virtual void ExitReadMode() {}                                                      // 120
  virtual int32_t IsReadMode() { return 0; }                                          // 121
  virtual void SetActionHandler(IReader_ActionHandler*) {}                            // 122
  virtual IReader_ActionHandler* GetActionHandler() { return nullptr; }               // 123

  // Application services.
  virtual int32_t LaunchFile(const CKL_WideString& /*file*/, const CKL_WideString& /*params*/,
                             const CKL_WideString& /*folder*/, int32_t /*open*/) {
    return 0;
  }                                                             // 124
  virtual int32_t OpenURL(const CKL_WideString&) { return 0; }  // 125
  virtual int32_t MailDocument(const CKL_WideString& /*path*/, const CKL_WideString& /*to*/,
                               const CKL_WideString& /*cc*/, const CKL_WideString& /*bcc*/,
                               const CKL_WideString& /*subject*/, const CKL_WideString& /*body*/,
                               int32_t /*flags*/) {
    return 0;
  }  // 126
  virtual int32_t MailFile(const CKL_WideString& /*path*/, const CKL_WideString& /*to*/,
                           int32_t /*flags*/) {
    return 0;
  }  // 127
  virtual int32_t SubmitToURL(const CKL_WideString& /*file*/, const CKL_WideString& /*url*/,
                              CKL_ByteString* /*reply*/) {
    return 0;
  }                                                         // 128
  virtual CKL_WideString GetSkinFolder() { return {}; }     // 129
  virtual CKL_WideString GetVersionString() { return {}; }  // 130
  // Returns an owned reader, ended with DestroyObject.
  virtual CReader_Object* CreateConfigReader() { return nullptr; }  // 131
  virtual void DestroyObject(CReader_Object*) {}                    // 132
  virtual void GetRecentFiles(CKL_WideStringArray*) {}              // 133
  virtual void ResetRecentFileList() {}                             // 134
  virtual intptr_t LeaveFullScreenWhenNoTabs() { return 0; }        // 135
  virtual int32_t IsSafeReadingMode() { return 0; }                 // 136
  // Last registered first; exact name.
  virtual CReader_SelectionHandler* FindSelectionHandler(const CKL_ByteString&) {
    return nullptr;
  }  // 137
  // First registered first; exact name.
  virtual CReader_CaptureHandler* FindCaptureHandler(const CKL_ByteString&) {
    return nullptr;
  }  // 138
  // The service becomes the application's: it is released at shutdown.
  virtual int32_t RegisterService(CReader_Service*) { return 0; }  // 139
  // ASCII case ignored.
  virtual CReader_Service* FindService(const CKL_ByteString&) { return nullptr; }            // 140
  virtual int32_t GetServiceCount() { return 0; }                                            // 141
  virtual CReader_Service* GetServiceAt(int32_t) { return nullptr; }                         // 142
  virtual CReader_Service* FindServiceByWideName(const CKL_WideString&) { return nullptr; }  // 143
  virtual int32_t IsFileProtocolAllowed() { return 0; }                                      // 144
  virtual int32_t IsBrowserModeActive() { return 0; }                                        // 145
  virtual int32_t IsEmbeddedItemOpen() { return 0; }                                         // 146
  virtual intptr_t GetValueSlotD() { return 0; }                                             // 147
  virtual void SetValueSlotD(intptr_t) {}                                                    // 148
  virtual void BeginModalState() {}                                                          // 149
  virtual void EndModalState() {}                                                            // 150
  virtual int32_t Reserved151() { return 0; }                                                // 151
  virtual void Reserved152(intptr_t) {}                                                      // 152
  virtual void* GetFormatConverter() { return nullptr; }                                     // 153
  virtual void SetFormatConverter(void*) {}                                                  // 154
  virtual intptr_t GetValueSlotE() { return 0; }                                             // 155
  virtual void SetValueSlotE(intptr_t) {}                                                    // 156
  virtual intptr_t GetValueSlotF() { return 0; }                                             // 157
  virtual void SetValueSlotF(intptr_t) {}                                                    // 158
  virtual intptr_t GetValueSlotG() { return 0; }                                             // 159
  virtual void SetValueSlotG(intptr_t) {}                                                    // 160
  virtual intptr_t GetValueSlotH() { return 0; }                                             // 161
  virtual void SetValueSlotH(intptr_t) {}                                                    // 162
  virtual int32_t CanOpenWithHandler(const CKL_WideString&) { return 0; }                    // 163
  virtual intptr_t OpenWithHandler(const CKL_WideString&) { return 0; }                      // 164
  // The EPUB module's document service.
  virtual intptr_t GetValueSlotI() { return 0; }                                 // 165
  virtual void SetValueSlotI(intptr_t) {}                                        // 166
  virtual intptr_t GetValueSlotJ() { return 0; }                                 // 167
  virtual void SetValueSlotJ(intptr_t) {}                                        // 168
  virtual intptr_t GetValueSlotK() { return 0; }                                 // 169
  virtual void SetValueSlotK(intptr_t) {}                                        // 170
  virtual int32_t GetLoginNames(CKL_WideString&, CKL_WideString&) { return 0; }  // 171
  virtual intptr_t ShowStoreDialog(intptr_t, CKL_WideString&) { return 0; }      // 172
  virtual intptr_t GetPluginMainWindow() { return 0; }                           // 173
  virtual double CallTitleLookup(const CKL_ByteString&) { return 0; }            // 174
  virtual CReader_DocumentHook* GetDocumentHook() { return nullptr; }            // 175
  virtual void SetDocumentHook(CReader_DocumentHook*) {}                         // 176
  virtual intptr_t CallDocumentHook(intptr_t) { return 0; }                      // 177
  virtual int32_t Reserved178() { return 0; }                                    // 178
  virtual void NotifyOpeningFile(const char16_t* /*path*/) {}                    // 179
  virtual void Reserved180(CKL_ByteString) {}                                    // 180
  virtual intptr_t GetValueSlotL() { return 0; }                                 // 181
  virtual void SetValueSlotL(intptr_t) {}                                        // 182
  virtual void* GetCommentSummarizer() { return nullptr; }                       // 183
  virtual void SetCommentSummarizer(void*) {}                                    // 184
  virtual intptr_t OpenPluginView(const CKL_WideString& /*title*/, void* /*callbacks*/, intptr_t,
                                  intptr_t) {
    return 0;
  }                                                                // 185
  virtual void RaisePluginEventA(intptr_t, intptr_t) {}            // 186
  virtual void RaisePluginEventB(intptr_t, intptr_t) {}            // 187
  virtual intptr_t AddToHistory(intptr_t, intptr_t) { return 0; }  // 188
  virtual intptr_t QueryHistory(intptr_t, intptr_t) { return 0; }  // 189
  virtual void BroadcastMainWindowShown() {}                       // 190
};

#endif  // APP_OBJECTS_APPLICATION_IREADER_APP_H_
