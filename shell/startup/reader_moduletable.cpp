// The built-in module factories in their fixed places: the order decides
// which module a later one can find by name while it is constructed.
#include "shell/startup/reader_moduletable.h"

#include "annot/annots/creader_clipboard.h"
#include "annot/modules/creader_baseannotmodule.h"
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
#include "markup/types/note/creader_textannotmodule.h"
// The free text tools: typewriter, text box and callout.
#include "dialogs/creader_globalwnd.h"
#include "epub/module/cepub_module.h"
#include "epub/panels/cepub_bookmarkpanel.h"
#include "epub/panels/cepub_pagespanel.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfillermodule.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "media/core/creader_mediamodule.h"
#include "media/links/creader_linkmodule.h"
#include "media/pages/creader_mediapagesparts.h"
#include "media/richmedia/creader_richmediamodule.h"
#include "media/screen/creader_mediascreenparts.h"
#include "scripting/module/cjs_module.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"
#include "tools/text/find/creader_findmodule.h"
#include "tools/text/select/creader_selecttextmodule.h"
#include "tools/text/snapshot/creader_snapshotmodule.h"
// The document-processing module.
#include "scripting/docprocess/creader_docprocessmodule.h"
#include "security/creader_wincryptmodule.h"
// The security module.
#include "security/creader_securitymodule.h"
// The page-transition module.
#include "transitions/creader_transitionmodule.h"

void Reader_FillModuleFactoryTable(CReader_ModuleFactory (&table)[CReader_App::kModuleTableSize]) {
  for (CReader_ModuleFactory& entry : table) entry = nullptr;
  table[0] = Reader_CreateSystemHandleModule;
  table[1] = Reader_CreatePropertyBoxModule;
  table[2] = Reader_CreateUndoModule;
  table[3] = Reader_CreateClipboardModule;
  table[4] = Reader_CreateBaseAnnotModule;
  // The comment property bars, before the comment modules that use them.
  table[5] = CReader_ToolbarModule::Create;
  // The page transitions of full screen: it makes and registers the twelve
  // effects and looks up no module while it is made.
  table[6] = CReader_TransitionModule::Create;
  // The find commands and toolbar, before the text selection that adds
  // its search button to the find toolbar.
  table[7] = Reader_CreateFindModule;
  // Text selection on pages, with the Internet search of selected words.
  table[8] = Reader_CreateSelectTextModule;
  // The snapshot tool, after the text selection it stands beside.
  table[9] = Reader_CreateSnapshotModule;
  // The outline panel of the navigation pane.
  table[10] = Reader_CreateBookmarkModule;
  // The reading bookmarks of the navigation pane and the page markers.
  table[11] = Reader_CreateReadingBookmarkModule;
  // The "Pages" panel of the navigation pane.
  table[12] = Reader_CreateThumbnailModule;
  table[13] = Reader_CreateBaseFormModule;
  table[14] = Reader_CreateGlobalWndModule;
  table[16] = Reader_CreateFormFillerModule;
  table[17] = CReader_BasePanelModule::Create;
  // The Comments panel, before the comments module that gives it its
  // show/hide handler.
  table[18] = CReader_MarkupPanelModule::Create;
  // Movies, images and sounds: the media family's shared state, its pack
  // and the parts that join it.
  // The module makes its listeners, its action runner and the Screen and
  // Sound handlers through the part slots this fills.
  Media_InstallScreenParts();
  // Its four property pages, after the handlers they edit the objects of.
  Media_InstallPageParts();
  table[19] = CReader_MediaModule::Create;
  // Links are followed under the Hand tool and edited under "Annot".
  table[20] = CReader_LinkModule::Create;
  // The comments module, before the annotation types that call it.
  table[21] = Reader_CreateMarkupAnnotModule;
  // The typewriter, text box and callout tools, after the comments module
  // whose toolbar and menu they join.
  table[23] = Reader_CreateFreeTextModule;
  // File attachments: pinned to pages or attached to the document, with
  // the Attachments panel.
  table[22] = Reader_CreateFileAttachmentModule;
  // The drawing tools, after the comments module whose toolbar and menu
  // they join.
  table[24] = Reader_CreateDrawingModule;
  // The measuring tools, whose buttons follow the drawing tools'.
  table[25] = Reader_CreateMeasureModule;
  // The text markups: highlight, underline, squiggly, strike-out, insert
  // and replace.
  table[26] = Reader_CreateTextMarkupModule;
  // The sticky notes: the note tool, its handler and the "Note Type" page.
  table[28] = Reader_CreateTextAnnotModule;
  // The loupe's window over the page.
  table[29] = Reader_CreateLoupeToolModule;
  // From here on documents, pages and fields run their scripts.
  table[30] = JSModule_Create;
  // The Forms menu's document scripts and the document properties pages.
  table[31] = DocProcessModule_Create;
  // The security module: the Secure menu, the Protect toolbar and the
  // document security service. It looks up no module while it is made.
  table[27] = CReader_SecurityModule::Create;
  // RichMedia annotations: their tool, their handler and the players.
  table[32] = CReader_RichMediaModule::Create;
  // The EPUB and TXT books.
  table[33] = CEPUB_Module::Create;
  // The book pane's Pages and Bookmarks panels.
  table[34] = CEPUB_PagesPanelModule::Create;
  table[35] = CEPUB_BookmarkPanelModule::Create;
  // The last entry: the certificate store module.
  table[36] = CReader_WinCryptModule::Create;
}
