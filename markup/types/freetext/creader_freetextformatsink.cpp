#include "markup/types/freetext/creader_freetextformatsink.h"

#include <new>

#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextedithost.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/creader_freetextselecthandler.h"
#include "markup/types/freetext/creader_freetextundo.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "pdf/page/cpdf_font.h"
#include "platform/win/win_input.h"

namespace freetext_format_sink {

CKL_ByteString Narrow(const CKL_WideString& text) { return text.UTF8Encode(); }

// The base font name of the annotation's "DA" font, "" without one.
CKL_ByteString CurrentBaseFont(CReader_FreeTextAnnot* annot) {
  CKL_ByteString key;
  CPDF_Font* font = annot->GetDAFont(key);
  return font ? font->GetBaseFont() : CKL_ByteString();
}

// The toolbar item switched, and its flag kept for the bar's next update.
void EnableItem(CReader_TextFormatState* toolbar, int32_t kind, int32_t enable) {
  toolbar->SetEnableFlag(kind, enable);
  toolbar->EnableButton(kind, enable);
}

}  // namespace freetext_format_sink

using namespace freetext_format_sink;

bool Reader_HasBoldItalicVariants(const CKL_ByteString& name) {
  if (name.Find("Courier New") >= 0 || name.Find("Times New Roman") >= 0) return false;
  return name.Find("Courier") >= 0 || name.Find("Helvetica") >= 0 || name.Find("Times") >= 0;
}

// -- Sink -------------------------------------------------------------------

void CReader_FreeTextFormatSink::FontName(CKL_WideString name, CKL_WideString /*second*/) {
  if (toolbar_) {
    toolbar_->SetSink(nullptr);
    const int32_t variants = Reader_HasBoldItalicVariants(Narrow(name)) ? 1 : 0;
    EnableItem(toolbar_, kFreeTextFormatBoldItem, variants);
    EnableItem(toolbar_, kFreeTextFormatItalicItem, variants);
    toolbar_->SetSink(this);
  }
  handler_->ApplyFont(Narrow(name), toolbar_ ? toolbar_->GetBold() : 0,
                      toolbar_ ? toolbar_->GetItalic() : 0);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::FontSize(float size) {
  handler_->ApplyFontSize(size);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::TextColor(uint32_t color) {
  handler_->ApplyTextColor(color);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::BorderColor(uint32_t color, int32_t /*none*/) {
  handler_->ApplyBorderColor(color);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::FillColor(uint32_t color, int32_t none) {
  handler_->ApplyFillColor(color, none);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::Bold(int32_t bold, int32_t known) {
  CKL_WideString name;
  if (toolbar_) toolbar_->GetFontName(name);
  handler_->ApplyFont(Narrow(name), bold, toolbar_ ? toolbar_->GetItalic() : 0);
  if (toolbar_) toolbar_->SetBold(bold, known);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::Italic(int32_t italic, int32_t known) {
  CKL_WideString name;
  if (toolbar_) toolbar_->GetFontName(name);
  handler_->ApplyFont(Narrow(name), toolbar_ ? toolbar_->GetBold() : 0, italic);
  if (toolbar_) toolbar_->SetItalic(italic, known);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::Alignment(int32_t alignment) {
  handler_->ApplyAlign(alignment);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::CharSpacing(float spacing) {
  handler_->ApplyCharSpace(spacing);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::HorzScale(int32_t percent) {
  handler_->ApplyHorzScale(percent);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::LineLeading(float leading) {
  handler_->ApplyLineLeading(leading);
  handler_->RefocusPage();
}

void CReader_FreeTextFormatSink::Fill(CReader_App* app, CReader_FreeTextAnnot* annot) {
  if (!toolbar_ || !annot) return;
  const int32_t boxed = annot->GetIntentCode() == kFreeTextTypewriter ? 0 : 1;
  EnableItem(toolbar_, kFreeTextFormatBorderItem, boxed);
  EnableItem(toolbar_, kFreeTextFormatFillItem, boxed);
  CKL_ByteString family("Helvetica");
  int32_t bold = 0, italic = 0;
  const CKL_ByteString base = CurrentBaseFont(annot);
  int32_t variants = 1;
  if (!base.IsEmpty()) {
    variants = Reader_HasBoldItalicVariants(base) ? 1 : 0;
    CKL_ByteString split;
    if (Reader_GetStandardFontFamily(base, split)) {
      family = split;
      bold = Reader_IsBoldStandardFont(base) ? 1 : 0;
      italic = Reader_IsItalicStandardFont(base) ? 1 : 0;
    } else {
      family = base;
    }
  }
  EnableItem(toolbar_, kFreeTextFormatBoldItem, variants);
  EnableItem(toolbar_, kFreeTextFormatItalicItem, variants);
  CKL_WideString display = CKL_WideString::FromUTF8(static_cast<const char*>(family));
  if (CReader_FontListProvider* provider = Reader_GetToolbarAccessor(app))
    if (CReader_FontNameList* list = provider->GetFontNameList()) {
      CKL_WideString mapped;
      list->MapName(mapped, display);
      if (!mapped.IsEmpty()) display = mapped;
    }
  toolbar_->SetFontName(display);
  toolbar_->SetFontSize(annot->GetFontSize());
  toolbar_->SetBold(bold, 1);
  toolbar_->SetItalic(italic, 1);
  toolbar_->SetTextColor(annot->GetTextColor());
  toolbar_->SetBorderColor(annot->GetBorderColor(), 0);
  uint32_t fill = 0xFFFFFF;
  const bool has_fill = annot->GetFillColor(fill);
  toolbar_->SetFillColor(has_fill ? fill : 0xFFFFFF, has_fill ? 0 : 1);
  toolbar_->SetAlignment(annot->GetQuadding());
  toolbar_->SetCharSpacing(annot->GetCharSpace());
  toolbar_->SetHorzScale(annot->GetHorzScale());
  toolbar_->SetLineLeading(annot->GetLineLeading());
}

// -- The select handler's format operations ---------------------------------

CReader_TextFormatState* CReader_FreeTextSelectHandler::Toolbar() {
  return app_ ? Reader_GetToolbarModuleObject(app_) : nullptr;
}

void CReader_FreeTextSelectHandler::RefocusPage() {
  CReader_PageView* page_view = editor_ ? editor_->GetPageView() : nullptr;
  if (HWND window = page_view ? page_view->GetWindowHandle() : nullptr) SetFocus(window);
}

void CReader_FreeTextSelectHandler::ChangeFormat(CReader_FreeTextProperty kind,
                                                 const CReader_FreeTextPropertyValue& old_value,
                                                 const CReader_FreeTextPropertyValue& new_value) {
  if (!editor_) return;
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  CReader_PageView* page_view = editor_->GetPageView();
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const int32_t caret = editor_->GetCaret();
  EndEdit(page_view, annot, 0);
  const CReader_FreeTextGeometry before = Reader_TakeFreeTextGeometry(annot);
  annot->SetModifiedDate(CKL_DateTime());
  auto* item = new (std::nothrow) CReader_FreeTextPropertyUndo(page, annot->GetAnnotDict(), before,
                                                               before, kind, old_value, new_value);
  if (item) {
    item->ApplyNew(annot);
    annot->RegenerateAppearance(1);
    item->Release();
  }
  if (document) document->SetChangeMark();
  const CReader_FreeTextGeometry after = Reader_TakeFreeTextGeometry(annot);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo && document && page)
    if (auto* step = new (std::nothrow) CReader_FreeTextPropertyUndo(
            page, annot->GetAnnotDict(), before, after, kind, old_value, new_value))
      undo->AddItem(document, step, 0);
  BeginEdit(page_view, annot, 0, 0);
  if (editor_) {
    editor_->SetVisible(true);
    editor_->SetCaret(caret);
    modified_ = true;
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);
  Reader_FollowPopupAfterMove(annot, page_view);
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
}

void CReader_FreeTextSelectHandler::ApplyFont(const CKL_ByteString& name, int32_t bold,
                                              int32_t italic) {
  if (!editor_) return;
  CReader_FreeTextAnnot* annot = editor_->GetAnnot();
  const CKL_ByteString current = CurrentBaseFont(annot);
  CKL_ByteString family;
  CKL_ByteString source = name;
  if (!Reader_GetStandardFontFamily(name, family)) {
    source = Reader_MatchToolbarFontName(app_, name);
    if (!Reader_GetStandardFontFamily(source, family)) family = source;
  }
  const CKL_ByteString composed =
      Reader_HasBoldItalicVariants(family) || family == "Times Roman"
          ? Reader_ComposeStandardFontName(family, bold != 0, italic != 0)
          : family;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr) {
    format->font_name = name;
    format->bold = bold;
    format->italic = italic;
  }
  if (composed == current) return;
  CKL_ByteString resource;
  if (!annot->FindAppearanceFont(composed, resource)) {
    CReader_Page* page = annot->GetOwnerPage();
    if (!Reader_ResolveFreeTextFont(page ? page->GetDocument() : nullptr, composed, resource))
      return;
  }
  if (resource.IsEmpty()) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  CKL_ByteString old_key;
  annot->GetDAFont(old_key);
  old_value.name = old_key.IsEmpty() ? annot->GetFontName() : old_key;
  new_value.name = resource;
  ChangeFormat(CReader_FreeTextProperty::kFont, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyFontSize(float size) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->font_size = size;
  const float current = editor_->GetAnnot()->GetFontSize();
  if (size == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.number = current;
  new_value.number = size;
  ChangeFormat(CReader_FreeTextProperty::kFontSize, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyTextColor(uint32_t color) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->text_color = color;
  const uint32_t current = editor_->GetAnnot()->GetTextColor();
  if (color == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.color = current;
  new_value.color = color;
  ChangeFormat(CReader_FreeTextProperty::kTextColor, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyBorderColor(uint32_t color) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->border_color = color;
  const uint32_t current = editor_->GetAnnot()->GetBorderColor();
  if (color == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.color = current;
  new_value.color = color;
  ChangeFormat(CReader_FreeTextProperty::kBorderColor, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyFillColor(uint32_t color, int32_t no_fill) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr) {
    format->background_color = color;
    format->no_background = no_fill;
  }
  uint32_t current = 0;
  const bool present = editor_->GetAnnot()->GetFillColor(current);
  if ((no_fill != 0) == !present && color == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.color = current;
  old_value.present = present;
  new_value.color = color;
  new_value.present = no_fill == 0;
  ChangeFormat(CReader_FreeTextProperty::kFillColor, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyAlign(int32_t quadding) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->align = quadding;
  const int32_t current = editor_->GetAnnot()->GetQuadding();
  if (quadding == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.integer = current;
  new_value.integer = quadding;
  ChangeFormat(CReader_FreeTextProperty::kAlignment, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyCharSpace(float value) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->char_space = value;
  const float current = editor_->GetAnnot()->GetCharSpace();
  if (value == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.number = current;
  new_value.number = value;
  ChangeFormat(CReader_FreeTextProperty::kCharSpace, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyHorzScale(int32_t value) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->horz_scale = value;
  const int32_t current = editor_->GetAnnot()->GetHorzScale();
  if (value == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.integer = current;
  new_value.integer = value;
  ChangeFormat(CReader_FreeTextProperty::kHorzScale, old_value, new_value);
}

void CReader_FreeTextSelectHandler::ApplyLineLeading(float value) {
  if (!editor_) return;
  if (CReader_FreeTextFormat* format = module_ ? module_->GetFormat() : nullptr)
    format->line_leading = value;
  const float current = editor_->GetAnnot()->GetLineLeading();
  if (value == current) return;
  CReader_FreeTextPropertyValue old_value, new_value;
  old_value.number = current;
  new_value.number = value;
  ChangeFormat(CReader_FreeTextProperty::kLineLeading, old_value, new_value);
}
