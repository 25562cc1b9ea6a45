// The adapters that turn a plug-in's application event, undo step and
// task-pane page records into the application's own interfaces. Each keeps
// its own copy of the record (at most the record's own size, the rest
// zero), passes the record's user data first to every callback (the
// view-mode event alone has none) and skips a callback the record lacks.
#ifndef SHELL_HFT_CREADER_PLUGINAPPADAPTERS_H_
#define SHELL_HFT_CREADER_PLUGINAPPADAPTERS_H_

#include "annot/undo/creader_undoitem.h"
#include "app/chrome/creader_menudrawhandler.h"
#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/hft/reader_plugin_abi.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_pluginhandlers.h"

// A plug-in's application listener. The shutdown event is its last: after
// passing it on the adapter deletes itself (the application forgets its
// listeners at shutdown). Register it with RegisterAppEventHandler.
class CReader_PluginAppEventHandler final : public CReader_AppEventHandler {
 public:
  explicit CReader_PluginAppEventHandler(const Reader_PluginAppEventRecord* record);

  void OnActivateApp(int32_t active) override;
  void OnUILanguageChanged() override;
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;
  void OnAppShutdown() override;
  void OnBeforeShowMainWindow() override;
  void OnEnterFullScreen() override;
  void OnExitFullScreen() override;
  void OnResetToolbars() override;
  void OnStartupDone() override;
  void OnAddOnMissing(const CKL_ByteString& name) override;
  void OnOpeningFile(const char16_t* path) override;
  void OnViewModeChanged(int32_t text_view_mode) override;

  const Reader_PluginAppEventRecord& GetRecord() const { return record_; }

 private:
  Reader_PluginAppEventRecord record_;
};

// A plug-in's undo step, owned by the undo manager once added.
class CReader_PluginUndoItem final : public CReader_UndoItem {
 public:
  CReader_PluginUndoItem(const CKL_WideString& caption, const Reader_PluginUndoRecord* record);

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_PluginUndoItem() override = default;

  CKL_WideString caption_;
  Reader_PluginUndoRecord record_;
};

// A plug-in's task-pane page, owned by the UI manager: Release tells the
// plug-in and deletes the adapter.
class CReader_PluginTaskPage final : public CReader_TaskPageProvider {
 public:
  explicit CReader_PluginTaskPage(const Reader_PluginTaskPaneRecord* record);

  void Release() override;
  CKL_ByteString GetName() override;
  CKL_WideString GetCaption() override;
  CKL_WideString GetTitle() override;
  CKL_WideString GetTooltip() override;
  HWND CreatePageWindow(HWND parent) override;
  void OnPageActivating(HWND pane) override;
  // The two integer queries of the record; 0 without a callback.
  int32_t Query1();
  int32_t Query2();

 private:
  ~CReader_PluginTaskPage() override = default;

  Reader_PluginTaskPaneRecord record_;
};

// A plug-in's drawing of a menu's entries, owned by the menu once set. A
// callback the record lacks draws nothing and measures a zero size.
class CReader_PluginMenuDrawHandler final : public CReader_MenuDrawHandler {
 public:
  explicit CReader_PluginMenuDrawHandler(const Reader_PluginMenuDrawRecord* record);

  void Measure(int32_t command_id, int32_t* width, int32_t* height) override;
  void Draw(HDC dc, const RECT& rect, int32_t command_id, int32_t selected) override;
  // Tells the plug-in of the entry; the menu calls it for its entries.
  void Notify(int32_t command_id);

 private:
  Reader_PluginMenuDrawRecord record_;
};

// A plug-in's extended handler, kept in the application's list (which
// owns it). An unset callback answers 1 for Op2 and 0 (an empty text, the
// output untouched) for the others.
class CReader_PluginExtendedHandler final : public CReader_ExtendedHandler {
 public:
  explicit CReader_PluginExtendedHandler(const Reader_PluginExtendedRecord* record);

  intptr_t Op1(intptr_t value) override;
  intptr_t Op2(const intptr_t (&values)[13]) override;
  intptr_t Op3(intptr_t value1, intptr_t value2) override;
  intptr_t Op4(intptr_t value1, intptr_t value2) override;
  CKL_ByteString Op5(const intptr_t (&values)[12], int32_t (&out)[6]) override;
  intptr_t Op6(const intptr_t (&values)[10], int32_t (&out)[6]) override;

 private:
  Reader_PluginExtendedRecord record_;
};

// A plug-in's listener, owned by the application's listener holder.
class CReader_PluginListener final : public CReader_AppListener {
 public:
  explicit CReader_PluginListener(const Reader_PluginListenerRecord* record);

  void Op1() override;
  void Op2() override;
  void Op3() override;
  void Op4(intptr_t value) override;
  void Op5() override;
  intptr_t Op6() override;
  void Op7() override;
  // The first value is not passed on.
  void Op8(intptr_t first, intptr_t value) override;
  intptr_t Op9(intptr_t value) override;

 private:
  Reader_PluginListenerRecord record_;
};

#endif  // SHELL_HFT_CREADER_PLUGINAPPADAPTERS_H_
