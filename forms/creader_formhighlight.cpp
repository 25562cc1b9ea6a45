#include "forms/creader_formhighlight.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_uimanager.h"
#include "forms/creader_formresourcedata.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace formhighlight_detail {

constexpr const char16_t* kSection = u"GlobalData\\Widget";
constexpr const char16_t* kShowBarKey = u"HighLightBar";
constexpr const char16_t* kHighlightKey = u"HighLight";
constexpr const char16_t* kHighlightColorKey = u"HighLightColor";
// Spelt as stored settings have it.
constexpr const char16_t* kRequiredColorKey = u"ReqiredColor";

constexpr uint32_t kFillFormsPermission = 256;
constexpr int32_t kDynamicXFA = 1;

}  // namespace formhighlight_detail

using namespace formhighlight_detail;

void CReader_FormHighlight::PackRelease::operator()(CReader_ResourcePack* pack) const {
  pack->Release();
}

CReader_FormHighlight::CReader_FormHighlight(IReader_App* app) : app_(app) {
  LoadSettings();
  if (!app_) return;
  // Decoded meanwhile by the picture worker: every document opened asks
  // for the message bar's picture and the bar's close picture.
  CReader_FormResourceData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  Reader_DecodePackPngsAhead(pack.get(), {kFormImageMessageBar});
  Reader_DecodeMessageBarImageAhead(kReaderMessageBarCloseImage);
}

CReader_FormHighlight::~CReader_FormHighlight() {
  SaveSettings();
  // The bars show the image: they go first.
  for (const auto& entry : bars_) DestroyBar(entry->bar);
  bars_.clear();
  bar_image_.reset();
}

void CReader_FormHighlight::DestroyBar(CReader_MessageBar* bar) {
  if (!bar) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui)
    ui->DestroyMessageBar(bar);
  else
    delete bar;
}

void CReader_FormHighlight::LoadSettings() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  show_message_bar_ = static_cast<int32_t>(store->ReadInt(kSection, kShowBarKey, 1));
  highlight_ = static_cast<int32_t>(store->ReadInt(kSection, kHighlightKey, 1));
  highlight_color_ = store->ReadInt(kSection, kHighlightColorKey, kFormHighlightColor);
  required_color_ = store->ReadInt(kSection, kRequiredColorKey, kFormRequiredColor);
}

void CReader_FormHighlight::SaveSettings() {
  CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr;
  if (!store) return;
  store->WriteInt(kSection, kShowBarKey, show_message_bar_ ? 1 : 0);
  store->WriteInt(kSection, kHighlightKey, highlight_ ? 1 : 0);
  store->WriteInt(kSection, kHighlightColorKey, highlight_color_);
  store->WriteInt(kSection, kRequiredColorKey, required_color_);
}

void CReader_FormHighlight::SetShowMessageBar(bool show) {
  show_message_bar_ = show ? 1 : 0;
  if (!app_) return;
  for (int32_t i = 0; i < app_->GetDocumentCount(); ++i) {
    IReader_Document* document = app_->GetDocument(i);
    if (!document) continue;
    ShowMessageBar(document, show && HasFormFields(document) && MayFillForms(document));
  }
}

void CReader_FormHighlight::SetHighlight(bool highlight) { highlight_ = highlight ? 1 : 0; }

void CReader_FormHighlight::SetHighlightColor(uint32_t color) {
  highlight_color_ = color;
  RepaintDocuments();
}

void CReader_FormHighlight::SetRequiredColor(uint32_t color) {
  required_color_ = color;
  RepaintDocuments();
}

void CReader_FormHighlight::EnsureBarImage() {
  if (bar_image_ || !app_ || !bars_.empty()) return;
  CReader_FormResourceData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  if (pack) bar_image_.reset(app_->LoadPackImage(pack.get(), kFormImageMessageBar));
}

void CReader_FormHighlight::SetButtonPressed(CReader_MessageBar* bar, bool pressed) {
  // The bar's value is its toggle button's pressed state.
  if (bar) bar->SetValue(pressed ? 1 : 0);
}

void CReader_FormHighlight::AddMessageBar(IReader_Document* document, HWND window) {
  if (!app_ || !document) return;
  EnsureBarImage();
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_MessageBar* bar = ui ? ui->CreateMessageBar(window, 0, 0) : nullptr;
  if (!bar) return;
  const bool visible = show_message_bar_ && HasFormFields(document) && MayFillForms(document);
  bar->Show(visible ? 1 : 0, 0, 0);
  if (bar_image_) bar->SetBitmap(bar_image_.get(), 0, 0, 0, 0);
  bar->SetText(Reader_LoadFormString(app_, kFormTextMessageBar), 0, 0);
  bar->AddButton(Reader_LoadFormString(app_, kFormTextHighlightFields), highlight_, 0, 0);
  SetButtonPressed(bar, highlight_ != 0);
  auto entry = std::make_unique<CReader_FormMessageBarEntry>();
  entry->owner = this;
  entry->document = document;
  entry->window = window;
  entry->bar = bar;
  // The record outlives the bar: RemoveMessageBar and the destructor end
  // the bar before its record.
  bar->SetButtonCallback(
      [](void* data) { OnHighlightButton(static_cast<CReader_FormMessageBarEntry*>(data)); },
      entry.get());
  bars_.push_back(std::move(entry));
}

void CReader_FormHighlight::RemoveMessageBar(IReader_Document* document, HWND window) {
  for (size_t i = bars_.size(); i-- > 0;) {
    CReader_FormMessageBarEntry* entry = bars_[i].get();
    if (entry->document != document || entry->window != window) continue;
    DestroyBar(entry->bar);
    bars_.erase(bars_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CReader_FormHighlight::ShowMessageBar(IReader_Document* document, bool visible) {
  for (const auto& entry : bars_) {
    if (entry->document == document && entry->bar) entry->bar->Show(visible ? 1 : 0, 0, 0);
  }
}

bool CReader_FormHighlight::IsMessageBarVisible(IReader_Document* document) {
  for (const auto& entry : bars_) {
    if (entry->document == document) return entry->bar && entry->bar->IsVisible() != 0;
  }
  return false;
}

void CReader_FormHighlight::RepaintDocuments() {
  if (!app_) return;
  for (int32_t i = 0; i < app_->GetDocumentCount(); ++i) {
    if (IReader_Document* document = app_->GetDocument(i)) document->RepaintViews(nullptr);
  }
}

int32_t CReader_FormHighlight::SyncHighlightButtons() {
  for (const auto& entry : bars_) SetButtonPressed(entry->bar, highlight_ != 0);
  return static_cast<int32_t>(bars_.size());
}

void CReader_FormHighlight::OnHighlightButton(CReader_FormMessageBarEntry* entry) {
  if (!entry || !entry->owner) return;
  CReader_FormHighlight* self = entry->owner;
  self->highlight_ = self->highlight_ ? 0 : 1;
  self->RepaintDocuments();
  SetButtonPressed(entry->bar, self->highlight_ != 0);
}

bool CReader_FormHighlight::HasFormFields(IReader_Document* document) {
  if (!document) return false;
  if (document->GetXFAKind() == kDynamicXFA) {
    auto* view = static_cast<CXFA_DocView*>(document->GetXFADocView());
    CXFA_WidgetIterator* widgets = view ? view->CreateWidgetIterator() : nullptr;
    if (!widgets) return false;
    const bool any = widgets->MoveToNext() != nullptr;
    widgets->Release();
    return any;
  }
  auto* form = static_cast<IReader_InterForm*>(document->GetInterForm());
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  return core && core->CountControls() > 0;
}

bool CReader_FormHighlight::MayFillForms(IReader_Document* document) {
  if (!document) return false;
  if (document->GetXFAKind() == kDynamicXFA) return true;
  return document->CheckPermission(kFillFormsPermission) != 0;
}
