#include "media/links/creader_linkpropertyundoitem.h"

#include "annot/modules/creader_propertybox.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"

namespace link_property_undo {

constexpr uint32_t kRed = 255;

}  // namespace link_property_undo

uint32_t Link_ReadProperty(CReader_LinkAnnot* link, int32_t kind) {
  switch (kind) {
    case kLinkPropertyWidth:
      return static_cast<uint32_t>(link->GetBorderWidth());
    case kLinkPropertyHighlight:
      return static_cast<uint32_t>(link->GetHighlightMode());
    case kLinkPropertyStyle:
      return static_cast<uint32_t>(link->GetBorderStyle());
    default: {
      uint32_t color = 0;
      link->GetColor(color);
      return color;
    }
  }
}

void Link_WriteProperty(CReader_LinkAnnot* link, int32_t kind, uint32_t value) {
  switch (kind) {
    case kLinkPropertyWidth:
      link->SetBorderWidth(static_cast<int32_t>(value));
      break;
    case kLinkPropertyHighlight:
      link->SetHighlightMode(static_cast<int32_t>(value));
      break;
    case kLinkPropertyStyle:
      link->SetBorderStyle(static_cast<int32_t>(value));
      break;
    default:
      // Always written as RGB, whatever colour space "C" held.
      link->SetColor(value);
      break;
  }
}

CReader_LinkPropertyUndoItem::CReader_LinkPropertyUndoItem(CReader_Page* page,
                                                           CPDF_Dictionary* dict, int32_t kind)
    : page_(page), dict_(dict), kind_(kind) {
  for (Pair& pair : values_) pair = Pair{0, 0};
  values_[kLinkPropertyColor] = Pair{link_property_undo::kRed, link_property_undo::kRed};
}

void CReader_LinkPropertyUndoItem::SetValues(int32_t kind, uint32_t undo_value,
                                             uint32_t redo_value) {
  if (kind >= 0 && kind < kLinkPropertyCount) values_[kind] = Pair{undo_value, redo_value};
}

void CReader_LinkPropertyUndoItem::Flip(bool undo) {
  if (!page_ || !dict_ || kind_ < 0 || kind_ >= kLinkPropertyCount) return;
  CReader_LinkAnnot* link = Link_AsLinkAnnot(page_->FindAnnotByDict(dict_));
  if (!link) return;
  Pair& pair = values_[kind_];
  const uint32_t current = Link_ReadProperty(link, kind_);
  if (undo) {
    pair.redo_value = current;
    Link_WriteProperty(link, kind_, pair.undo_value);
  } else {
    pair.undo_value = current;
    Link_WriteProperty(link, kind_, pair.redo_value);
  }
  CReader_Document* document = page_->GetDocument();
  if (CReader_PropertyBox* box = Reader_GetPropertyBox(document ? document->GetApp() : nullptr)) {
    if (box->IsVisible()) box->Update(box->GetCurrentKind());
  }
  link->ResetAppearance();
  if (document) document->SetChangeMark();
  page_->InvalidateAnnot(nullptr, link);
}
