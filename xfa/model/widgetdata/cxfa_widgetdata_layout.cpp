// How a container answers the layout's size and split requests: its layout
// record, automatic sizing by widget kind (caption, ui insets, content,
// margins, w/h and their limits) and split positions by whole lines.
#include <cmath>
#include <memory>
#include <new>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/text/cxfa_textprovider.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

namespace xfa_widgetdata_layout {

struct Ids {
  KL_UINT32 arc, excl_group, image, subform, rectangle, line, choice_list, barcode, image_edit,
      signature, button, check_button, date_time_edit, password_edit, numeric_edit, text_edit, text,
      draw, field, caption, font, margin;
  KL_UINT32 attr_size;
  KL_UINT32 top, bottom, left, right, inline_, visible, none;
};

KL_UINT32 ElementId(const char16_t* name) { return XFA_GetElementByName(name)->element; }
KL_UINT32 EnumId(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0;
}

const Ids& GetIds() {
  static const Ids ids = {
      ElementId(u"arc"),
      ElementId(u"exclGroup"),
      ElementId(u"image"),
      ElementId(u"subform"),
      ElementId(u"rectangle"),
      ElementId(u"line"),
      ElementId(u"choiceList"),
      ElementId(u"barcode"),
      ElementId(u"imageEdit"),
      ElementId(u"signature"),
      ElementId(u"button"),
      ElementId(u"checkButton"),
      ElementId(u"dateTimeEdit"),
      ElementId(u"passwordEdit"),
      ElementId(u"numericEdit"),
      ElementId(u"textEdit"),
      ElementId(u"text"),
      ElementId(u"draw"),
      ElementId(u"field"),
      ElementId(u"caption"),
      ElementId(u"font"),
      ElementId(u"margin"),
      XFA_GetAttributeByName(u"size")->attribute,
      EnumId(u"top"),
      EnumId(u"bottom"),
      EnumId(u"left"),
      EnumId(u"right"),
      EnumId(u"inline"),
      EnumId(u"visible"),
      EnumId(u"none"),
  };
  return ids;
}

struct Insets {
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
};

Insets MarginInsets(CXFA_Node* margin) {
  Insets insets;
  if (!margin) return insets;
  CXFA_MarginData data(margin);
  data.GetLeftInset(insets.left);
  data.GetTopInset(insets.top);
  data.GetRightInset(insets.right);
  data.GetBottomInset(insets.bottom);
  return insets;
}

bool IsSidePlacement(KL_UINT32 placement) {
  const Ids& ids = GetIds();
  return placement == ids.left || placement == ids.right || placement == ids.inline_;
}

bool IsTopOrBottom(KL_UINT32 placement) {
  const Ids& ids = GetIds();
  return placement == ids.top || placement == ids.bottom;
}

KL_FLOAT CaptionFontSize(CXFA_Node* caption) {
  CXFA_Node* font = caption->GetChildByElement(0, GetIds().font, false);
  CXFA_Measurement size;
  KL_FLOAT points = 10;
  if (font && font->GetMeasureAttribute(GetIds().attr_size, size, true, true) &&
      !size.ToUnit(XFA_UNIT_Pt, points))
    points = 10;
  return points;
}

struct TextOutDeleter {
  void operator()(CKL_TextOut* text_out) const { text_out->Release(); }
};

}  // namespace xfa_widgetdata_layout

namespace xfa_wdl = xfa_widgetdata_layout;

CXFA_WidgetLayoutData::CXFA_WidgetLayoutData() = default;
CXFA_WidgetLayoutData::~CXFA_WidgetLayoutData() = default;

void CXFA_WidgetData::CreateLayoutData() {
  if (layout_data_ || !node_) return;
  const xfa_wdl::Ids& ids = xfa_wdl::GetIds();
  const uint32_t kind = GetUIType();
  auto data = std::unique_ptr<CXFA_WidgetLayoutData>(new (std::nothrow) CXFA_WidgetLayoutData);
  if (!data) return;
  if (node_->GetElement() == ids.draw && kind == ids.text)
    data->kind = XFA_WidgetLayoutKind::kText;
  else if (node_->GetElement() == ids.field)
    data->kind =
        kind == ids.text_edit ? XFA_WidgetLayoutKind::kTextEdit : XFA_WidgetLayoutKind::kField;
  layout_data_ = std::move(data);
}

CXFA_WidgetLayoutData* CXFA_WidgetData::GetLayoutData() {
  CreateLayoutData();
  // A draw made ready before its value's content arrived has no kind yet:
  // it becomes a text draw once its content is text.
  if (layout_data_ && layout_data_->kind == XFA_WidgetLayoutKind::kWidget && node_ &&
      node_->GetElement() == xfa_wdl::GetIds().draw && GetUIType() == xfa_wdl::GetIds().text)
    layout_data_->kind = XFA_WidgetLayoutKind::kText;
  return layout_data_.get();
}

CXFA_TextLayout* CXFA_WidgetData::GetTextLayout() {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  return data ? data->text_layout.get() : nullptr;
}

bool CXFA_WidgetData::EnsureTextLayout() {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  if (!data || data->kind != XFA_WidgetLayoutKind::kText) return false;
  if (data->text_layout) return true;
  auto provider = std::unique_ptr<CXFA_TextProvider>(
      new (std::nothrow) CXFA_TextProvider(this, XFA_TEXTPROVIDER_Text));
  if (!provider) return false;
  data->text_layout.reset(new (std::nothrow) CXFA_TextLayout(provider.get()));
  if (data->text_layout) data->text_provider = std::move(provider);
  return data->text_layout != nullptr;
}

bool CXFA_WidgetData::EnsureCaptionTextLayout() {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  if (!data ||
      (data->kind != XFA_WidgetLayoutKind::kField && data->kind != XFA_WidgetLayoutKind::kTextEdit))
    return false;
  if (data->text_layout) return true;
  CXFA_Node* caption = GetCaption(false);
  if (!caption || CXFA_CaptionData(caption).GetPresence() == xfa_wdl::EnumId(u"hidden"))
    return false;
  auto provider = std::unique_ptr<CXFA_TextProvider>(
      new (std::nothrow) CXFA_TextProvider(this, XFA_TEXTPROVIDER_Caption));
  if (!provider) return false;
  data->text_layout.reset(new (std::nothrow) CXFA_TextLayout(provider.get()));
  if (data->text_layout) data->text_provider = std::move(provider);
  return data->text_layout != nullptr;
}

CXFA_Node* CXFA_WidgetData::GetVisibleCaption() const {
  CXFA_Node* caption = GetCaption(false);
  if (!caption || CXFA_CaptionData(caption).GetPresence() != xfa_wdl::GetIds().visible)
    return nullptr;
  return caption;
}

float CXFA_WidgetData::CalculateWidthAndHeight(float width) {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  if (!data) return width > 0 ? width : 0;
  data->widget_height = -1;
  float given = 0;
  if (data->kind == XFA_WidgetLayoutKind::kText) {
    if (GetHeight(given)) data->widget_height = given;
    return CalculateTextDrawWidth(width);
  }
  if (width < 0 && GetWidth(given)) width = given;
  if (width >= 0 && GetHeight(given)) {
    data->widget_height = given;
    return width;
  }
  // Components still to compute start from nothing rather than from the
  // record's -1.
  CKL_SizeF size{width > 0 ? width : 0, 0};
  const xfa_wdl::Ids& ids = xfa_wdl::GetIds();
  const uint32_t kind = GetUIType();
  if (kind == ids.check_button) {
    CalculateCheckButtonAutoSize(size);
  } else if (kind == ids.choice_list || kind == ids.barcode || kind == ids.image_edit ||
             kind == ids.signature) {
    CalculateFieldAutoSize(size);
  } else if (kind == ids.button) {
    CalculatePushButtonAutoSize(size);
  } else if (kind == ids.date_time_edit || kind == ids.password_edit || kind == ids.numeric_edit ||
             kind == ids.text_edit) {
    CalculateTextEditAutoSize(size);
  } else {
    // arc, exclGroup, image, subform, rectangle, line, and kinds without
    // content of their own (an empty draw) keep to their w/h and margins.
    CalculateWidgetAutoSize(size);
  }
  data->widget_height = size.height;
  return width > 0 ? width : size.width;
}

float CXFA_WidgetData::AddWidthMargins(float width) {
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  width += insets.left + insets.right;
  float limit = 0;
  if (GetMinWidth(limit) && width < limit) width = limit;
  if (GetMaxWidth(limit) && limit > 0 && width > limit) width = limit;
  return width;
}

float CXFA_WidgetData::RemoveWidthMargins(float width) {
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  return width - insets.left - insets.right;
}

float CXFA_WidgetData::AddHeightMargins(float height) {
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  height += insets.top + insets.bottom;
  float limit = 0;
  if (GetMinHeight(limit) && height < limit) height = limit;
  if (GetMaxHeight(limit) && limit > 0 && height > limit) height = limit;
  return height;
}

float CXFA_WidgetData::RemoveHeightMargins(float height) {
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  return height - insets.top - insets.bottom;
}

void CXFA_WidgetData::CalculateWidgetAutoSize(CKL_SizeF& size) {
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  size.width += insets.left + insets.right;
  size.height += insets.top + insets.bottom;
  float value = 0;
  if (GetWidth(value)) {
    size.width = value;
  } else {
    if (GetMinWidth(value) && size.width < value) size.width = value;
    if (GetMaxWidth(value) && value > 0 && size.width > value) size.width = value;
  }
  if (GetHeight(value)) {
    size.height = value;
  } else {
    if (GetMinHeight(value) && size.height < value) size.height = value;
    if (GetMaxHeight(value) && value > 0 && size.height > value) size.height = value;
  }
}

void CXFA_WidgetData::CalculateFieldAutoSize(CKL_SizeF& size) {
  CKL_SizeF caption;
  CalcCaptionSize(caption);
  CKL_RectF ui;
  GetUIMarginRect(ui);
  size.width += ui.left + ui.width;
  size.height += ui.top + ui.height;
  if (caption.width > 0 && caption.height > 0) {
    const uint32_t placement = CXFA_CaptionData(GetCaption(false)).GetPlacement();
    if (xfa_wdl::IsTopOrBottom(placement)) {
      size.height += caption.height;
      if (size.width < caption.width) size.width = caption.width;
    } else if (xfa_wdl::IsSidePlacement(placement)) {
      size.width += caption.width;
      if (size.height < caption.height) size.height = caption.height;
    }
  }
  CalculateWidgetAutoSize(size);
}

void CXFA_WidgetData::CalculateCheckButtonAutoSize(CKL_SizeF& size) {
  const float side = GetCheckButtonSize();
  size = CKL_SizeF{side, side};
  CalculateFieldAutoSize(size);
}

void CXFA_WidgetData::CalculatePushButtonAutoSize(CKL_SizeF& size) {
  size = CKL_SizeF{0, 0};
  CalcCaptionSize(size);
  CalculateWidgetAutoSize(size);
}

void CXFA_WidgetData::CalculateTextEditAutoSize(CKL_SizeF& size) {
  if (size.width <= 0) {
    CalculateTextContentSize(size);
    CalculateFieldAutoSize(size);
    return;
  }
  const float given = size.width;
  CKL_SizeF caption;
  CalcCaptionSize(caption);
  const bool has_caption = caption.width > 0.01f && caption.height > 0.01f;
  const uint32_t placement = has_caption ? CXFA_CaptionData(GetCaption(false)).GetPlacement() : 0;
  if (has_caption && xfa_wdl::IsSidePlacement(placement)) size.width -= caption.width;
  CKL_RectF ui;
  GetUIMarginRect(ui);
  size.width -= ui.left + ui.width;
  CKL_SizeF text{size.width > 0 ? size.width : 0, 0};
  CalculateTextContentSize(text);
  size.height = ui.top + text.height + ui.height;
  if (has_caption && xfa_wdl::IsTopOrBottom(placement))
    size.height += caption.height;
  else if (has_caption && xfa_wdl::IsSidePlacement(placement) && size.height < caption.height)
    size.height = caption.height;
  size.width = given;
  CalculateWidgetAutoSize(size);
}

void CXFA_WidgetData::CalculateTextContentSize(CKL_SizeF& size) {
  CKL_WideString value;
  GetFormattedValue(value, kXFAValueDisplay);
  const float font_size = GetFontSize();
  if (value.IsEmpty()) {
    size.height += font_size;
    return;
  }
  CKL_TextFont* font = GetRenderFont();
  std::unique_ptr<CKL_TextOut, xfa_wdl::TextOutDeleter> text_out(KL_CreateTextOut());
  if (!font || !text_out) {
    // Nothing to measure with: one line of the font's size.
    size.height += font_size;
    return;
  }
  text_out->SetFont(font);
  text_out->SetFontSize(font_size);
  text_out->SetBreakTolerance(font_size * 0.2f);
  text_out->SetLineSpace(GetLineHeight());
  text_out->SetStyles(KL_TEXTOUT_LINEWRAP);
  text_out->CalcLocalSize(static_cast<const char16_t*>(value), value.GetLength(), size);
}

void CXFA_WidgetData::CalcCaptionSize(CKL_SizeF& size) {
  CXFA_Node* caption = GetVisibleCaption();
  if (!caption) return;
  CXFA_CaptionData data(caption);
  const uint32_t placement = data.GetPlacement();
  const float reserve = data.GetReserve();
  const bool side = xfa_wdl::IsSidePlacement(placement);
  // Until captions lay out their own text, a caption is one line of its
  // font, or as large as its reserve.
  size.height = xfa_wdl::IsTopOrBottom(placement) && reserve > 0
                    ? reserve
                    : xfa_wdl::CaptionFontSize(caption);
  if (side) size.width = reserve > 0 ? reserve : 0;
  if (CXFA_Node* margin = data.GetMargin()) {
    const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(margin);
    if (reserve <= 0.01f || !side) size.width += insets.left + insets.right;
    if (reserve <= 0.01f || side) size.height += insets.top + insets.bottom;
  }
  if (CXFA_WidgetLayoutData* record = GetLayoutData()) {
    record->caption_width = size.width;
    record->caption_height = size.height;
  }
}

float CXFA_WidgetData::CalculateTextDrawWidth(float width) {
  EnsureTextLayout();
  CXFA_TextLayout* layout = GetTextLayout();
  float given = 0;
  if (width < 0 && GetWidth(given)) width = given;
  if (!layout) return width >= 0 ? width : AddWidthMargins(0);
  if (width < 0) width = AddWidthMargins(layout->StartLayout(-1));
  layout->StartLayout(RemoveWidthMargins(width));
  return width;
}

void CXFA_WidgetData::CalculateTextDrawAutoSize(CKL_SizeF& size) {
  CXFA_TextLayout* layout = GetTextLayout();
  if (layout) {
    size.width = layout->StartLayout(size.width);
    size.height = layout->GetLayoutHeight();
  }
  CalculateWidgetAutoSize(size);
}

int32_t CXFA_WidgetData::FindTextSplitPos(float& position, float available, uint32_t flags) {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  CXFA_TextLayout* layout = GetTextLayout();
  if (!data || !layout) return 1;
  if (data->widget_height < 0) {
    CKL_SizeF size{-1, layout->GetLayoutHeight()};
    // The text's height inside the draw's margins, within its limits.
    float given = 0;
    data->widget_height = GetHeight(given) ? given : AddHeightMargins(size.height);
  }
  const float whole = data->widget_height;
  if (flags & 1) {
    position = available;
    return 1;
  }
  if (available < 0) {
    position = whole;
    return 1;
  }
  const float incoming = position;
  const float remaining = whole - position;
  if (remaining <= available) {
    // The last piece of a split text keeps the lines after the earlier
    // blocks as a block of its own: without it that piece would draw
    // nothing.
    int32_t first = 0;
    int32_t count = 0;
    if (incoming > 0 && layout->GetBlock(0, first, count)) {
      float used = 0;
      layout->DoLayout(used, available, -1);
    }
    position = remaining;
    return 1;
  }
  const bool intact_none =
      CXFA_KeepData(GetKeep(false), node_).GetIntact() == xfa_wdl::GetIds().none;
  if ((flags & 2) || !intact_none) {
    position = remaining;
    return 2;
  }
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  if (incoming <= 0) layout->RestartBlocks();
  const float top = incoming <= 0 ? insets.top : 0;
  float used = 0;
  layout->DoLayout(used, available - top, -1);
  // A first remaining line that does not fit would be split off as nothing
  // on every content area: nothing fits here.
  if (used <= 0) {
    position = remaining;
    return 2;
  }
  position = used + top;
  return 0;
}

int32_t CXFA_WidgetData::FindSplitPos(float& position, float available, uint32_t flags) {
  CXFA_WidgetLayoutData* data = GetLayoutData();
  if (!data) return 1;
  if (data->kind == XFA_WidgetLayoutKind::kText)
    return FindTextSplitPos(position, available, flags);
  const float whole = data->widget_height > 0 ? data->widget_height : 0;
  if (flags & 1) {
    position = available;
    return 1;
  }
  if (available < 0) {
    position = whole;
    return 1;
  }
  const float incoming = position;
  const float remaining = whole - position;
  if (remaining <= available) {
    position = remaining;
    return 1;
  }
  const xfa_wdl::Ids& ids = xfa_wdl::GetIds();
  const bool intact_none = CXFA_KeepData(GetKeep(false), node_).GetIntact() == ids.none;
  if (GetUIType() != ids.text_edit || (flags & 2) || !intact_none) {
    position = remaining;
    return 2;
  }
  CXFA_Node* caption = GetVisibleCaption();
  const bool caption_top = caption && CXFA_CaptionData(caption).GetPlacement() == ids.top;
  const float reserve = caption ? CXFA_CaptionData(caption).GetReserve() : 0;
  if (caption_top && reserve > available) {
    position = remaining;
    return 2;
  }
  const xfa_wdl::Insets insets = xfa_wdl::MarginInsets(GetMargin(false));
  const float margins = insets.top + insets.bottom;
  const float line = GetLineHeight();
  const float room =
      caption_top && incoming < 0 ? available - reserve - margins : available - margins;
  // Not one whole line fits (or the font has no height): a split here
  // would place nothing and be asked again on every page. Nothing fits.
  const float lines = line > 0 ? std::trunc(room / line) : 0;
  if (lines < 1) {
    position = remaining;
    return 2;
  }
  position = lines * line + margins + (caption_top && incoming < 0 ? reserve : 0);
  data->widget_height = whole + margins;
  return 0;
}
