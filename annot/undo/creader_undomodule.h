// The "Undo" module: owns the undo manager and puts the Undo and Redo
// commands on the "Edit" toolbar and at the top of the "Edit" menus.
#ifndef ANNOT_UNDO_CREADER_UNDOMODULE_H_
#define ANNOT_UNDO_CREADER_UNDOMODULE_H_

#include <memory>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_Menu;
class CReader_MenuItem;
class CReader_ResourcePack;

class CReader_UndoModule : public CReader_Module {
 public:
  // Builds the commands into what the application's UI manager has; what
  // it lacks (the toolbar, a menu) is skipped.
  CReader_UndoModule(HINSTANCE instance, CReader_App* app);
  ~CReader_UndoModule() override;
  CReader_UndoModule(const CReader_UndoModule&) = delete;
  CReader_UndoModule& operator=(const CReader_UndoModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "Undo"; }
  CReader_UndoManager* GetManager() { return manager_.get(); }

  // Command callbacks; the client data is the application object.
  static int OnUndoCommand(void* app);
  static int CanUndoCommand(void* app);
  static int OnRedoCommand(void* app);
  static int CanRedoCommand(void* app);
  static int NeverMarked(void* app);

 private:
  class AppEvents : public CReader_AppEventHandler {
   public:
    explicit AppEvents(CReader_UndoModule* module) : module_(module) {}
    void OnUILanguageChanged() override { module_->ResetTexts(); }
    void OnResetToolbars() override { module_->ResetTexts(); }

   private:
    CReader_UndoModule* module_;
  };
  class DocEvents : public CReader_DocEventHandler {
   public:
    explicit DocEvents(CReader_UndoModule* module) : module_(module) {}
    void OnDocumentActivated(IReader_Document* document) override {
      module_->manager_->RefreshMenuTexts(document);
    }

   private:
    CReader_UndoModule* module_;
  };

  // Page edits that destroy page objects (deleting, replacing, reloading a
  // page) drop the document's history first: its items keep pointers to
  // those page objects and would run on freed ones. Deleting and replacing
  // drop it once more when done: other listeners of the same edit (a
  // thumbnail going, a popup window closed) end the note edits on those
  // pages, and what these record after the first drop names them too. A
  // plug-in's page change drops it when done as well, since a plug-in may
  // end a change it never announced.
  class PageEvents : public CReader_DocChangeListener {
   public:
    explicit PageEvents(CReader_UndoModule* module) : module_(module) {}
    void OnPagesWillDelete(IReader_Document* document, int32_t, int32_t) override {
      module_->DropHistory(document);
    }
    void OnPagesWillReplace(IReader_Document* document, int32_t, IReader_Document*,
                            const CKL_DWordArray*) override {
      module_->DropHistory(document);
    }
    void OnPagesDidDelete(IReader_Document* document, int32_t, int32_t) override {
      module_->DropHistory(document);
    }
    void OnPagesDidReplace(IReader_Document* document, int32_t, IReader_Document*,
                           const CKL_DWordArray*) override {
      module_->DropHistory(document);
    }
    void OnPageWillChange(IReader_Document* document, int32_t, int32_t) override {
      module_->DropHistory(document);
    }
    void OnPageDidChange(IReader_Document* document, int32_t, int32_t) override {
      module_->DropHistory(document);
    }
    // Announced before a page's boxes change and before a page is
    // reloaded; a page outside the document is left alone.
    void OnPageBoxesWillChange(IReader_Document* document, int32_t page, const CKL_FloatRect*,
                               const CKL_FloatRect*) override;

   private:
    CReader_UndoModule* module_;
  };
  void DropHistory(IReader_Document* document) { manager_->DropHistory(document); }
  // Puts separator, Redo and Undo at the top of the menu; answers the two
  // items.
  void AddMenuItems(CReader_Menu* menu, CReader_MenuItem** undo, CReader_MenuItem** redo);
  void AddToolbarButtons(CReader_ResourcePack* pack);
  // The texts again, after the menus and toolbars were built anew.
  void ResetTexts();
  CKL_WideString Text(int32_t id) const { return manager_->LoadText(id); }

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_UndoManager> manager_;
  AppEvents app_events_{this};
  DocEvents doc_events_{this};
  PageEvents page_events_{this};
  // Undo at 24, 16, 32 pixels, then Redo at 24, 16, 32; null when not
  // loaded.
  std::unique_ptr<CKL_DIBSource> images_[6];
};

// The module's factory (third entry of the module table).
CReader_Module* Reader_CreateUndoModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the undo manager, null without the module.
CReader_UndoManager* Reader_GetUndoManager(IReader_App* app);

#endif  // ANNOT_UNDO_CREADER_UNDOMODULE_H_
