// The built-in module "TextAnnot" of sticky notes: it registers the note
// handler, the note tool, the "NoteSel" selection handler, the "Note Type"
// property page and a listener of the application, and puts the note tool
// on the "Comments" toolbar and at the top of the "Comments" menu. It
// carries its own pictures and texts in a compiled resource pack. Other
// code reaches it through Reader_FindTextAnnotModule.
#ifndef MARKUP_TYPES_NOTE_CREADER_TEXTANNOTMODULE_H_
#define MARKUP_TYPES_NOTE_CREADER_TEXTANNOTMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_NoteIconPage;
class CReader_ResourcePack;
class CReader_TextAnnotHandler;
class CReader_TextAnnotTool;
class IReader_App;

inline constexpr char kTextAnnotModuleName[] = "TextAnnot";

// The module's resources.
enum : uint32_t {
  kNoteImageTabbed = 23000,
  kNoteImageButton = 23001,
  kNoteImageMenu = 23002,
  kNoteDialogIconPage = 23010,
  kNoteControlIconList = 23011,
  kNoteControlTitle = 23012,
  kNoteTextSubject = 23013,
  kNoteTextFirstIcon = 23014,  // 23014-23028: the fifteen icon captions
  kNoteTextLabel = 23030,
  kNoteTextTooltip = 23031,
  kNoteTextCreate = 23032,
  kNoteTextMove = 23033,
  kNoteTextChangeProperty = 23034,
  kNoteTextProperties = 23035,
  kNoteTextMenu = 23036,
  kNoteTextPageTitle = 23037,
  kNoteControlScrollBar = 23038,
};

// A provider over the module's compiled pack for one task; released with
// the scope. pack is null when it cannot be made.
class CReader_NotePackScope {
 public:
  CReader_NotePackScope();
  ~CReader_NotePackScope();
  CReader_NotePackScope(const CReader_NotePackScope&) = delete;
  CReader_NotePackScope& operator=(const CReader_NotePackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }
  // A copy of a dialog template of the pack; empty when there is none.
  std::vector<uint8_t> CopyDialogTemplate(uint32_t id) const;

 private:
  CReader_ResourcePack* pack_ = nullptr;
};

// The note text of id, translated when a language file has it; empty
// without an application or when neither holds it.
CKL_WideString Reader_LoadNoteString(IReader_App* app, uint32_t id);
// The note text of id formatted with the subject text (23013), as the undo
// captions are: "Create 'Note'".
CKL_WideString Reader_FormatNoteCaption(IReader_App* app, uint32_t id);

// The selection handler "NoteSel". Registered but never made the owner of
// a document's selection; its edit queries answer 1 and do nothing, and
// it counts the keys as handled.
class CReader_NoteSel : public CReader_SelectionHandler {
 public:
  explicit CReader_NoteSel(CReader_App* app) : app_(app) {}
  CKL_ByteString GetName() override { return "NoteSel"; }
  int32_t CanSelectAll(IReader_Document*, void*) override { return 1; }
  void SelectAll(IReader_Document*, void*) override {}
  int32_t CanDelete(IReader_Document*, void*) override { return 1; }
  void DeleteSelection(IReader_Document*, void*) override {}
  int32_t CanCopy(IReader_Document*, void*) override { return 1; }
  void CopySelection(IReader_Document*, void*) override {}
  int32_t CanCut(IReader_Document*, void*) override { return 1; }
  void Cut(IReader_Document*, void*) override {}
  int32_t KeyDown(IReader_Document*, void*, uint32_t, uint32_t) override { return 1; }
  int32_t KeyUp(IReader_Document*, void*, uint32_t, uint32_t) override { return 1; }
  int32_t Char(IReader_Document*, void*, uint32_t, uint32_t) override { return 1; }
  // Command 33242 (select all in the page view).
  virtual int32_t CanRunSelectCommand(IReader_Document*, void*) { return 1; }
  virtual void RunSelectCommand(IReader_Document*, void*) {}
  CReader_App* GetApp() const { return app_; }

 private:
  CReader_App* app_;
};

class CReader_TextAnnotModule;

// Relabels the module's button and menu item once the menus and toolbars
// are built again (a change of the interface language).
class CReader_TextAnnotAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_TextAnnotAppListener(CReader_App* app) : app_(app) {}
  void OnUILanguageChanged() override;

 private:
  CReader_App* app_;
};

class CReader_TextAnnotModule : public CReader_Module {
 public:
  // Borrowed: app outlives the module. Construction registers everything
  // (steps in the module's order); without its pack the module stays
  // empty.
  CReader_TextAnnotModule(HINSTANCE instance, CReader_App* app);
  ~CReader_TextAnnotModule() override;
  CReader_TextAnnotModule(const CReader_TextAnnotModule&) = delete;
  CReader_TextAnnotModule& operator=(const CReader_TextAnnotModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kTextAnnotModuleName; }

  // The button's label and tooltip and the menu item's title and help
  // again, from the (translated) texts; a missing object skips its step.
  void RefreshTexts();

  // Borrowed: null when the pack could not be opened.
  CReader_TextAnnotTool* GetTool() const { return tool_.get(); }
  CReader_TextAnnotHandler* GetHandler() const { return handler_.get(); }
  CReader_NoteSel* GetNoteSel() const { return note_sel_.get(); }
  CReader_NoteIconPage* GetIconPage() const { return icon_page_.get(); }
  CReader_App* GetApp() const { return app_; }

  // The button's and menu item's procedures; data is the client record.
  static int OnExecute(void* data);
  static int OnComputeEnabled(void* data);
  static int OnComputeMarked(void* data);

 private:
  void AddToolbarButton();
  void AddMenuItem();

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CKL_DIBSource> menu_image_;
  std::unique_ptr<CKL_DIBSource> button_image_;
  std::unique_ptr<CReader_TextAnnotHandler> handler_;
  std::unique_ptr<CReader_NoteSel> note_sel_;
  std::unique_ptr<CReader_TextAnnotTool> tool_;
  std::unique_ptr<CKL_DIBSource> tabbed_image_;
  std::unique_ptr<CReader_NoteIconPage> icon_page_;
  std::unique_ptr<CReader_TextAnnotAppListener> listener_;
};

// The factory entry of the module table: an owned module, null when out of
// memory.
CReader_Module* Reader_CreateTextAnnotModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the registered module, or null.
CReader_TextAnnotModule* Reader_FindTextAnnotModule(IReader_App* app);

#endif  // MARKUP_TYPES_NOTE_CREADER_TEXTANNOTMODULE_H_
