#include "xfa/model/pagewidgets/cxfa_imageeditwidget.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/document/xfa_decodeimage.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/widgets/library/cywl_picturebox.h"

namespace xfa_imageeditwidget {

uint32_t EnumOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

constexpr uint32_t kElementImage = 76;

// The host's text of the image file filter.
constexpr int32_t kImageFilterText = 6;

struct Base64Deleter {
  void operator()(char* text) const { KL_Free(text); }
};

}  // namespace xfa_imageeditwidget

namespace xiew = xfa_imageeditwidget;

CXFA_ImageEditWidget::~CXFA_ImageEditWidget() { FreeImage(); }

void CXFA_ImageEditWidget::FreeImage() {
  if (image_ && !image_shared_) delete image_;
  image_ = nullptr;
  image_shared_ = false;
}

int32_t CXFA_ImageEditWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (!hosted_) {
    auto* box = new (std::nothrow) CYWL_PictureBox();
    if (!box) return 0;
    hosted_ = box;
    box->Initialize();
    SetHostedWidget(box);
  }
  CXFA_FieldWidget::LoadWidget();
  if (!image_) UpdateFromData();
  return 1;
}

void CXFA_ImageEditWidget::UnloadWidget() {
  FreeImage();
  CXFA_FieldWidget::UnloadWidget();
}

int32_t CXFA_ImageEditWidget::UpdateFromData() {
  if (!widget_data_) return 0;
  CXFA_ImageData image = widget_data_->GetImageData();
  if (!image.GetNode()) return 0;
  CXFA_FormDocument* document = GetDocument();
  CKL_WideString path;
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->GetURL(document, path);
  FreeImage();
  image_ = XFA_LoadImageData(document, image, path, image_shared_);
  return 1;
}

void CXFA_ImageEditWidget::UpdateWidgetRect() {
  if (!hosted_ || !widget_data_) return;
  CKL_RectF rect = ui_rect_;
  CKL_RectF insets;
  widget_data_->GetUIMarginRect(insets);
  rect.left += insets.left;
  rect.top += insets.top;
  rect.width -= insets.left + insets.width;
  rect.height -= insets.top + insets.height;
  hosted_->SetWidgetRect(rect);
}

int32_t CXFA_ImageEditWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                           uint32_t /*highlight*/, int32_t rotate) {
  if (!IsVisible()) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  if (widget_data_) {
    CXFA_BorderData ui_border(widget_data_->GetUIBorder(false));
    XFA_DrawBox(graphics, ui_border, ui_rect_, &m);
  }
  DrawCaption(graphics, m);
  if (!image_ || !hosted_) return 0;
  CKL_RectF box = hosted_->GetProperties()->rect;
  uint32_t h_align = xiew::EnumOf(u"left");
  uint32_t v_align = xiew::EnumOf(u"top");
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    h_align = CXFA_ParaData(para).GetHAlign();
    v_align = CXFA_ParaData(para).GetVAlign();
  }
  // The aspect is the value's image element's: a bound field's image data
  // is its data node, which carries no aspect.
  CXFA_Node* value = widget_data_->GetValue(false);
  CXFA_Node* image = value ? value->GetChildByElement(0, xiew::kElementImage, false) : nullptr;
  const uint32_t aspect = image ? CXFA_ImageData(image, false).GetAspect() : xiew::EnumOf(u"fit");
  XFA_DrawImageInBox(graphics, box, &m, image_, aspect, h_align, v_align,
                     GetRotate() - rotate + 360);
  return 0;
}

int32_t CXFA_ImageEditWidget::OnLButtonDown(uint32_t /*flags*/, float x, float y) {
  if (!IsOpen() || !PtInActiveRect(x, y)) return 0;
  button_down_ = 1;
  RaiseEvent(9);
  IXFA_AppProvider* app = GetAppProvider();
  if (!app) return 1;
  CKL_WideString filter;
  app->LoadString(xiew::kImageFilterText, filter);
  CKL_ObjectArray<CKL_WideString> paths;
  if (!app->ShowFileDialog(CKL_WideString(), filter, paths) || paths.GetSize() < 1) return 1;
  PickFile(paths[0]);
  return 1;
}

bool CXFA_ImageEditWidget::PickFile(const CKL_WideString& path) {
  int32_t dot = -1;
  for (int32_t i = path.Find(u'.'); i >= 0; i = path.Find(u'.', i + 1)) dot = i;
  if (dot < 0) return false;
  CKL_WideString extension = path.Mid(dot + 1);
  extension.MakeLower();
  CKL_WideString mime(u"image/");
  mime += extension;
  const KL_INT32 kind = XFA_GetImageTypeFromMime(mime);
  if (kind == 0) return false;
  const CKL_ByteString utf8 = path.UTF8Encode();
  IKL_FileRead* file = KL_CreateFileRead(CKL_ByteStringView(utf8));
  if (!file) return false;
  // A file that cannot be read whole leaves the value as it was.
  std::vector<uint8_t> bytes;
  bool whole = false;
  const KL_FILESIZE size = file->GetSize();
  if (size >= 0 && static_cast<uint64_t>(size) < (static_cast<uint64_t>(1) << 30)) {
    bytes.resize(static_cast<size_t>(size));
    whole = size == 0 || file->ReadBlock(bytes.data(), 0, bytes.size());
  }
  std::unique_ptr<char, xiew::Base64Deleter> base64;
  if (whole) {
    base64.reset(XFA_Base64Encode(bytes.data(), bytes.size()));
    whole = base64 != nullptr;
  }
  if (!whole) {
    file->Release();
    return false;
  }
  FreeImage();
  image_ = XFA_DecodeImage(file, kind);
  image_shared_ = false;
  file->Release();
  const CKL_WideString data = CKL_WideString::FromUTF8(base64.get());
  widget_data_->SetImageEditValue(mime, CKL_WideString(), data);
  // Fields bound to the same value show the same image.
  CXFA_Node* node = widget_data_->GetNode();
  // Copies: setting values may change the groups.
  if (XFA_BindingGroup* global = XFA_GetGlobalGroup(node)) {
    const std::vector<void*> members = global->members;
    for (void* member : members) {
      auto* other = static_cast<CXFA_WidgetData*>(member);
      if (!other || other == widget_data_) continue;
      other->SetImageEditValue(mime, CKL_WideString(), data);
      other->InvalidateOtherWidgets(nullptr);
    }
  } else if (XFA_BindingGroup* group = XFA_GetBindingGroup(node)) {
    const std::vector<void*> members = group->members;
    for (void* member : members) {
      auto* other_node = static_cast<CXFA_Node*>(member);
      if (!other_node || other_node == node || XFA_IsNodeRemoved(other_node)) continue;
      if (CXFA_WidgetData* other = CXFA_WidgetData::FromNode(other_node)) {
        other->SetImageEditValue(mime, CKL_WideString(), data);
        other->InvalidateOtherWidgets(nullptr);
      } else {
        // The data node and members shown nowhere keep the Base64 text.
        other_node->SetContent(data, true);
      }
    }
  }
  InvalidateWidget(nullptr);
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->SetChangeMark(document);
  return true;
}
