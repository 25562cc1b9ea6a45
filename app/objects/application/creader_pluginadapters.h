// The adapters that turn plug-in callback records into the application's
// own interfaces: tools, selection and capture handlers, document sources.
// Each copies the plug-in's record (at most its own size, the rest zero),
// passes the record's user data first to every callback, and answers a
// fixed value for a callback the record lacks. Deleting an adapter never
// calls the plug-in.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PLUGINADAPTERS_H_
#define APP_OBJECTS_APPLICATION_CREADER_PLUGINADAPTERS_H_

#include <cstdint>
#include <memory>

#include "app/hft/reader_plugin_abi.h"
#include "app/objects/application/creader_docpanelprovider.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_App;

// A plug-in's tool. It never captures the mouse and hands out no handlers.
class CReader_PluginTool : public CReader_Tool {
 public:
  CReader_PluginTool(const Reader_PluginToolRecord& record, const CKL_ByteString& name);

  void Attach(IReader_App* app) override;
  void OnShutdown() override;
  CKL_ByteString GetName() override { return name_; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t OnKeyUp(uint32_t key, uint32_t flags) override;
  int32_t OnChar(uint32_t ch, uint32_t flags) override;
  void OnPageViewLeave(CReader_PageView* page_view) override;
  int32_t KeepOnDocumentSwitch() override;
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  // The callback gets {the view's page window, dc}.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;

  // Empty until the host function tables set it.
  virtual CKL_WideString GetTitle() { return title_; }
  void SetTitle(const CKL_WideString& title) { title_ = title; }

 private:
  Reader_PluginToolRecord record_;
  CKL_ByteString name_;
  CKL_WideString title_;
};

class CReader_PluginSelectionHandler : public CReader_SelectionHandler {
 public:
  explicit CReader_PluginSelectionHandler(const Reader_PluginSelectionRecord& record);

  CKL_ByteString GetName() override;
  int32_t CanSelectAll(IReader_Document* doc, void* data) override;
  void SelectAll(IReader_Document* doc, void* data) override;
  int32_t CanDelete(IReader_Document* doc, void* data) override;
  void DeleteSelection(IReader_Document* doc, void* data) override;
  int32_t CanCopy(IReader_Document* doc, void* data) override;
  void CopySelection(IReader_Document* doc, void* data) override;
  int32_t CanCut(IReader_Document* doc, void* data) override;
  void Cut(IReader_Document* doc, void* data) override;
  int32_t CanPaste(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  void OnDeselect(IReader_Document* doc, void* data, int32_t notify) override;
  void OnSelect(IReader_Document* doc, void* data) override;
  void* ChangeSelectionData(IReader_Document* doc, void* data, intptr_t value) override;
  void* ChangeSelectionDataEx(IReader_Document* doc, void* data, intptr_t value) override;
  void NotifySelection(IReader_Document* doc, void* data) override;
  int32_t KeyDown(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  int32_t KeyUp(IReader_Document* doc, void* data, uint32_t key, uint32_t flags) override;
  int32_t Char(IReader_Document* doc, void* data, uint32_t ch, uint32_t flags) override;
  int32_t MouseWheel(CReader_PageView* page_view, void* data, int32_t delta,
                     const POINT* point) override;
  void DeselectAll(IReader_Document* doc, void* data) override;
  int32_t CanDeselectAll(IReader_Document* doc, void* data) override;

 private:
  Reader_PluginSelectionRecord record_;
};

class CReader_PluginCaptureHandler : public CReader_CaptureHandler {
 public:
  explicit CReader_PluginCaptureHandler(const Reader_PluginCaptureRecord& record);

  CKL_ByteString GetName() override;
  void OnCaptureReleased(IReader_Document* doc, void* data) override;
  void OnCaptureSet(IReader_Document* doc, void* data) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                        const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, void* data, uint32_t flags,
                      const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, void* data, uint32_t flags,
                          const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, void* data, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                        const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, void* data, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, void* data, uint32_t flags,
                          const POINT* point) override;

 private:
  Reader_PluginCaptureRecord record_;
};

// A plug-in's document source: callback n backs operation n and gets the
// user data followed by the operation's arguments (a path as a
// const CKL_WideString*).
class CReader_PluginDocSource : public CReader_DocSourceProvider {
 public:
  explicit CReader_PluginDocSource(const Reader_PluginDocSourceRecord& record);

  int32_t Claim(CReader_Document* document, const CKL_WideString& path, int32_t flags) override;
  uint32_t GetPermissions(CReader_Document* document, uint32_t current) override;
  int32_t GetSize(CReader_Document* document, KL_FILESIZE* size) override;
  int32_t ReadBlock(CReader_Document* document, KL_FILESIZE offset, void* buffer,
                    size_t size) override;
  intptr_t Slot5(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  void OnDocumentClose(CReader_Document* document) override;
  intptr_t Slot7(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  intptr_t Slot8(intptr_t a, intptr_t b, intptr_t c) override;
  intptr_t Slot9(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  int32_t CanLoadPage(CReader_Document* document, int32_t index) override;
  int32_t GetPageSize(CReader_Document* document, int32_t index, float* width,
                      float* height) override;
  intptr_t Slot12(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f,
                  intptr_t g) override;
  intptr_t Slot13(intptr_t a) override;
  intptr_t Slot14(intptr_t a) override;
  int32_t StopPasswordRetries() override;
  intptr_t Slot16(intptr_t a) override;
  intptr_t Slot17(intptr_t a) override;
  intptr_t Slot18(intptr_t a) override;

 private:
  // The callback of operation n (1-based), cast to its own type; null when
  // the record lacks it.
  template <typename Function>
  Function Op(int n) const {
    return reinterpret_cast<Function>(record_.operations[n - 1]);
  }
  // Operation n called with the plug-in's data and args (its parameters
  // are the args' own types); fallback when the record lacks it.
  template <typename R, typename... Args>
  R Call(int n, R fallback, Args... args) const {
    auto f = Op<R (*)(void*, Args...)>(n);
    return f ? f(record_.user_data, args...) : fallback;
  }

  Reader_PluginDocSourceRecord record_;
};

// A plug-in's document panel over the application's own copy of the record
// (borrowed; it lives as long as the application). The view is asked for
// once; a view handle is wrapped and kept, and the icon is cached once
// non-zero.
class CReader_PluginDocPanel : public CReader_DocPanelProvider {
 public:
  explicit CReader_PluginDocPanel(const Reader_PluginDocPanelRecord* record);
  ~CReader_PluginDocPanel() override;

  CKL_ByteString GetName() override;
  CKL_WideString GetTitle() override;
  CReader_PanelView* CreateView(HWND frame, int32_t kind) override;
  void OnUpdate(HWND frame, int32_t kind) override;
  void OnViewChange(HWND frame, intptr_t value) override;
  // Passes the kept view's handle (null without a view) and the document's
  // core document.
  intptr_t OnDocumentClose(IReader_Document* doc) override;
  int32_t GetViewOption() override;
  CKL_WideString GetText2() override;
  CKL_WideString GetText3() override;
  int32_t GetIcon() override;
  int32_t OnNotify(HWND frame, intptr_t value) override;

 private:
  const Reader_PluginDocPanelRecord* record_;
  int32_t icon_ = 0;
  bool view_asked_ = false;
  std::unique_ptr<CReader_PanelView> view_;
};

// What the host function tables call. A tool whose name a registered tool
// already has is not made (null). The handlers are registered with app and
// the registration's answer returned; app owns them from then on.
CReader_PluginTool* Reader_CreatePluginTool(CReader_App* app, const char* name,
                                            const Reader_PluginToolRecord* record);
int32_t Reader_RegisterPluginSelectionHandler(CReader_App* app,
                                              const Reader_PluginSelectionRecord* record);
int32_t Reader_RegisterPluginCaptureHandler(CReader_App* app,
                                            const Reader_PluginCaptureRecord* record);

#endif  // APP_OBJECTS_APPLICATION_CREADER_PLUGINADAPTERS_H_
