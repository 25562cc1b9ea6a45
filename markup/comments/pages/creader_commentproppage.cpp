#include "markup/comments/pages/creader_commentproppage.h"

#include <memory>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/set/creader_statehistory.h"
#include "platform/controls/win_dialog.h"
#include "platform/win/win.h"

namespace comment_proppage_detail {

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};
using PackHolder = std::unique_ptr<CReader_ResourcePack, PackRelease>;

// The property source's kind names; a free text annotation is named by its
// subtype and its tool.
constexpr const char* kCommentKinds[] = {"Text",
                                         "FreeText TypeWriter",
                                         "FreeText CallOut",
                                         "FreeText TextBox",
                                         "Line",
                                         "Square",
                                         "Circle",
                                         "Polygon",
                                         "PolyLine",
                                         "Highlight",
                                         "Underline",
                                         "Squiggly",
                                         "StrikeOut",
                                         "Stamp",
                                         "Caret",
                                         "Ink",
                                         "FileAttachment"};

bool IsListedKind(const CKL_WideString& kind, bool with_redact) {
  const CKL_ByteString bytes = kind.UTF8Encode();
  for (const char* listed : kCommentKinds) {
    if (bytes == listed) return true;
  }
  return with_redact && bytes == "Redact";
}

}  // namespace comment_proppage_detail

CReader_CommentPropPage::CReader_CommentPropPage(CReader_App* app, IReader_ResourceData* res_data,
                                                 uint32_t dialog_id, uint32_t title_id,
                                                 const char16_t* title, const char16_t* name,
                                                 int32_t order, bool with_redact)
    : app_(app),
      res_data_(res_data),
      dialog_id_(dialog_id),
      title_id_(title_id),
      title_fallback_(title),
      name_(name),
      order_(order),
      with_redact_(with_redact) {
  comment_proppage_detail::PackHolder pack(res_data_ ? CReader_ResourcePack::Create(res_data_)
                                                     : nullptr);
  if (!pack) return;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(dialog_id_), RT_DIALOG);
  if (!found) return;
  HGLOBAL loaded = pack->LoadResource(found);
  const auto* bytes = static_cast<const uint8_t*>(pack->LockResource(loaded));
  const DWORD size = pack->SizeofResource(found);
  if (bytes && size) template_.assign(bytes, bytes + size);
  pack->FreeResource(loaded);
}

CReader_CommentPropPage::~CReader_CommentPropPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

CKL_WideString CReader_CommentPropPage::GetTitle() {
  CKL_WideString title = Reader_LoadCommentString(app_, title_id_);
  return title.IsEmpty() ? title_fallback_ : title;
}

bool CReader_CommentPropPage::AppliesToKinds(const std::vector<CKL_WideString>& kinds) const {
  for (const CKL_WideString& kind : kinds) {
    if (!comment_proppage_detail::IsListedKind(kind, with_redact_)) return false;
  }
  return true;
}

int32_t CReader_CommentPropPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return AppliesToKinds(kinds) ? 1 : 0;
}

int32_t CReader_CommentPropPage::CreateWindow(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  if (template_.empty()) return 0;
  // Tools that find dialogs by template id see the page as dialog_id_.
  plat::SetDialogTemplateSource(nullptr, dialog_id_);
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr)
             ? 1
             : 0;
}

void CReader_CommentPropPage::TranslateTexts() {
  if (!app_ || !m_hWnd || !res_data_) return;
  comment_proppage_detail::PackHolder pack(CReader_ResourcePack::Create(res_data_));
  if (pack) app_->TranslateWindow(pack.get(), m_hWnd, dialog_id_);
}

BOOL CReader_CommentPropPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  TranslateTexts();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  SetUpControls();
  return TRUE;
}

void CReader_CommentPropPage::Retranslate() {
  if (m_hWnd && ::IsWindow(m_hWnd)) TranslateTexts();
}

CReader_Document* CReader_CommentPropPage::ActiveDocument() const {
  return dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
}

void CReader_CommentPropPage::ApplyChange(
    const std::function<void(CReader_StateHistory&)>& change) {
  CReader_Document* document = ActiveDocument();
  if (!document) return;
  CReader_StateHistory set(document);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo) {
    CKL_WideString caption = Reader_LoadCommentString(app_, kChangeCaption);
    undo->BeginGroup(document,
                     caption.IsEmpty() ? CKL_WideString(u"Change Annotations Properties") : caption,
                     1);
  }
  change(set);
  if (undo) undo->EndGroup(document);
  document->SetChangeMark();
}

void CReader_CommentPropPage::ShowItem(int id, bool show) {
  if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void CReader_CommentPropPage::DisableAll() {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::IsWindowVisible(child)) ::EnableWindow(child, FALSE);
  }
  ::EnableWindow(m_hWnd, FALSE);
}
