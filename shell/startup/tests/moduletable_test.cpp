// The program's module table makes exactly the modules whose factories
// exist, each findable by its name and reachable through its lookup.
#include <gtest/gtest.h>

#include "annot/actions/creader_dialogservice.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_clipboard.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomodule.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/drawing/loupe/creader_loupetoolmodule.h"
#include "markup/drawing/measure/creader_measuremodule.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/types/attachment/creader_fileattachmentmodule.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
// The sticky notes.
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_globalwnd.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/ireader_formsservice.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/note/creader_textannotmodule.h"
#include "media/core/creader_mediamodule.h"
#include "media/links/creader_linkmodule.h"
#include "media/richmedia/creader_richmediamodule.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/ui_session.h"
#include "scripting/docprocess/creader_docprocessmodule.h"
#include "scripting/module/cjs_module.h"
#include "security/creader_wincryptmodule.h"
#include "shell/startup/reader_moduletable.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"
#include "tools/text/find/creader_findmodule.h"
#include "tools/text/select/creader_selecttextmodule.h"
#include "tools/text/snapshot/creader_snapshotmodule.h"
// The security module.
#include "epub/module/cepub_module.h"
#include "epub/panels/cepub_bookmarkpanel.h"
#include "epub/panels/cepub_pagespanel.h"
#include "security/creader_securitymodule.h"
#include "transitions/creader_transitionmodule.h"

namespace moduletable_test {
namespace {

TEST(ModuleTable,
     MakesTheFrameworkFormsCommentsDialogsScriptAndDocumentProcessingModulesAndNothingElse) {
  plat::test::UiSession ui;
  FwApp program(u"Pagory");
  CReader_App app;
  Reader_SetApp(&app);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize];
  Reader_FillModuleFactoryTable(table);
  int filled = 0;
  for (CReader_ModuleFactory factory : table) filled += factory != nullptr;
  EXPECT_EQ(filled, 36);
  EXPECT_EQ(table[30], &JSModule_Create);
  EXPECT_EQ(table[31], &DocProcessModule_Create);
  EXPECT_EQ(table[0], Reader_CreateSystemHandleModule);  // first: widgets' hosts need it
  // The property box comes before the modules that add pages to it.
  EXPECT_EQ(table[1], &Reader_CreatePropertyBoxModule);
  // The comment property bars come before the comment modules.
  EXPECT_EQ(table[5], &CReader_ToolbarModule::Create);
  // The page transitions follow them, and register their twelve effects.
  EXPECT_EQ(table[6], &CReader_TransitionModule::Create);
  // The bookmark panel's module holds the eleventh place.
  EXPECT_EQ(table[10], &Reader_CreateBookmarkModule);
  // The reading-bookmark module holds the twelfth place.
  EXPECT_EQ(table[11], &Reader_CreateReadingBookmarkModule);
  // The thumbnail panel's module holds the thirteenth place.
  EXPECT_EQ(table[12], &Reader_CreateThumbnailModule);
  // The forms module holds the fourteenth place, after the annotation
  // framework whose handler manager it registers with.
  EXPECT_EQ(table[13], &Reader_CreateBaseFormModule);
  // The dialog service follows the modules whose commands use it.
  EXPECT_EQ(table[14], &Reader_CreateGlobalWndModule);
  // The form filler comes after the forms module, whose service it joins.
  EXPECT_EQ(table[16], &Reader_CreateFormFillerModule);
  // The link family: the empty "BasePanel" and "LinkAnnot".
  EXPECT_EQ(table[17], &CReader_BasePanelModule::Create);
  EXPECT_EQ(table[20], &CReader_LinkModule::Create);
  // The Comments panel comes before the comments module, the media module
  // between it and the links.
  EXPECT_EQ(table[18], &CReader_MarkupPanelModule::Create);
  EXPECT_EQ(table[19], &CReader_MediaModule::Create);
  // The comments module precedes the annotation types that call it.
  EXPECT_EQ(table[21], &Reader_CreateMarkupAnnotModule);
  // File attachments follow the comments module.
  EXPECT_EQ(table[22], &Reader_CreateFileAttachmentModule);
  // The drawing tools follow the comments module whose toolbar and menu
  // they join.
  EXPECT_EQ(table[24], &Reader_CreateDrawingModule);
  EXPECT_EQ(table[25], &Reader_CreateMeasureModule);
  EXPECT_EQ(table[26], &Reader_CreateTextMarkupModule);
  // The sticky notes.
  EXPECT_EQ(table[28], &Reader_CreateTextAnnotModule);
  // The free text tools follow the comments module too.
  EXPECT_EQ(table[23], &Reader_CreateFreeTextModule);
  // The find module has the eighth place, before the text selection.
  EXPECT_EQ(table[7], &Reader_CreateFindModule);
  // Text selection has the ninth place, the snapshot tool the tenth.
  EXPECT_EQ(table[8], &Reader_CreateSelectTextModule);
  EXPECT_EQ(table[9], &Reader_CreateSnapshotModule);
  // The loupe's module holds the thirtieth place.
  EXPECT_EQ(table[29], &Reader_CreateLoupeToolModule);
  // The security module, before the sticky notes, the loupe and the
  // JavaScript module.
  EXPECT_EQ(table[27], &CReader_SecurityModule::Create);
  // RichMedia annotations take the first place after the scripts.
  EXPECT_EQ(table[32], &CReader_RichMediaModule::Create);
  // The certificate store module is the last of the 37.
  EXPECT_EQ(CReader_App::kModuleTableSize, 37);
  EXPECT_EQ(table[36], &CReader_WinCryptModule::Create);
  // The EPUB module takes its place among the e-book modules.
  EXPECT_EQ(table[33], &CEPUB_Module::Create);
  // Its two panels follow it.
  EXPECT_EQ(table[34], &CEPUB_PagesPanelModule::Create);
  EXPECT_EQ(table[35], &CEPUB_BookmarkPanelModule::Create);

  app.SetModuleFactoryTable(table);
  app.InitModules();
  CReader_Module* undo = app.GetModuleByName("Undo");
  CReader_Module* clipboard = app.GetModuleByName("Clipboard");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(clipboard, nullptr);
  EXPECT_NE(undo, clipboard);
  EXPECT_NE(Reader_GetUndoManager(&app), nullptr);
  EXPECT_NE(Reader_GetClipboard(&app), nullptr);
  EXPECT_NE(Reader_GetAnnotHandlerMgr(&app), nullptr);
  EXPECT_NE(Reader_GetSystemHandle(&app), nullptr);
  EXPECT_NE(Reader_GetPropertyBox(&app), nullptr);
  EXPECT_NE(app.GetModuleByName("Transition Moudle"), nullptr);
  EXPECT_EQ(app.GetTransitionCount(), 12);
  EXPECT_NE(app.GetModuleByName("EPUB Document"), nullptr);
  EXPECT_NE(app.GetEPUBModule(), nullptr);
  EXPECT_NE(Reader_GetBaseFormModule(&app), nullptr);
  EXPECT_NE(CReader_GlobalWnd::FromApp(&app), nullptr);
  EXPECT_NE(Reader_GetFormFiller(&app), nullptr);
  EXPECT_NE(Reader_GetMarkupAnnotModule(&app), nullptr);
  EXPECT_NE(Reader_GetDrawingModule(&app), nullptr);
  EXPECT_NE(Reader_GetMeasureModule(&app), nullptr);
  EXPECT_NE(Reader_FindTextMarkupModule(&app), nullptr);
  // The sticky notes.
  EXPECT_NE(Reader_FindTextAnnotModule(&app), nullptr);
  EXPECT_NE(app.FindRegisteredTool("TextAnnot Tool"), nullptr);
  EXPECT_NE(Reader_FindFileAttachmentModule(&app), nullptr);
  EXPECT_EQ(Reader_GetAnnotHandlerMgr(&app)->GetPropertyBox(), Reader_GetPropertyBox(&app));
  EXPECT_NE(CJS_Module::FromApp(&app), nullptr);
  EXPECT_NE(app.GetScriptRuntimeProvider(), nullptr);
  EXPECT_NE(app.GetModuleByName("BasePanel"), nullptr);
  EXPECT_NE(Reader_GetMarkupPanel(&app), nullptr);
  EXPECT_NE(app.FindToolByName("ShowHideAnnotManager"), nullptr);
  EXPECT_NE(app.GetModuleByName("LinkAnnot"), nullptr);
  EXPECT_NE(RichMedia_FindModule(&app), nullptr);
  EXPECT_NE(app.FindRegisteredTool("RichMedia Annotation Tool"), nullptr);
  EXPECT_NE(Reader_GetToolbarModule(&app), nullptr);
  EXPECT_NE(Reader_GetToolbarAccessor(&app), nullptr);
  EXPECT_NE(app.GetModuleByName("ShowHideThumbnails"), nullptr);
  EXPECT_NE(app.FindToolByName("ShowHideThumbnails"), nullptr);
  EXPECT_NE(app.GetModuleByName("Bookmark Panel"), nullptr);
  EXPECT_NE(app.FindToolByName("ShowHideBookmarks"), nullptr);
  EXPECT_EQ(app.GetModuleByName("Select Text"), Reader_GetSelectTextModule());
  EXPECT_NE(Reader_GetSelectTextModule(), nullptr);
  EXPECT_NE(app.GetModuleByName("Snapshot"), nullptr);
  EXPECT_NE(app.GetModuleByName("ModuleName_FindTool"), nullptr);
  EXPECT_NE(app.FindRegisteredTool("Snapshot Tool"), nullptr);
  EXPECT_NE(app.GetModuleByName("LoupeToolModule"), nullptr);
  EXPECT_NE(app.FindRegisteredTool("Loupe Tool"), nullptr);
  // The security module and its service.
  EXPECT_NE(CReader_SecurityModule::FromApp(&app), nullptr);
  EXPECT_EQ(app.GetSecurityService(), CReader_SecurityModule::FromApp(&app));
  EXPECT_NE(app.FindRegisteredTool("PDF Security"), nullptr);
  CReader_Module* wincrypt = app.GetModuleByName("WinCryptModule");
  ASSERT_NE(wincrypt, nullptr);
  EXPECT_EQ(wincrypt->GetName(), "WinCryptModule");
  app.ReleaseModulesAndPlugins();
  EXPECT_EQ(app.GetModuleByName("WinCryptModule"), nullptr);
  EXPECT_EQ(Reader_GetSelectTextModule(), nullptr);
  EXPECT_EQ(app.GetModuleByName("Undo"), nullptr);
  // The forms toolbar's pictures went to the kit's shared image lists,
  // which live as long as the process otherwise.
  KitToolbarImages::ReleaseShared();
  Reader_SetApp(nullptr);
}

}  // namespace
}  // namespace moduletable_test
