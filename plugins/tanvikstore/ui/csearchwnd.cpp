#include "plugins/tanvikstore/ui/csearchwnd.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

CSearchWnd::CSearchWnd()
    : font_(Store_GetFont(20, false, false)),
      edit_(std::make_unique<CSearchEdit>()),
      handler_(std::make_unique<CSearchEditEventHandle>(this)),
      icon_button_(std::make_unique<CTouchButton>()) {
  edit_->SetEventHandle(handler_.get());
}

CSearchWnd::~CSearchWnd() {
  if (m_hWnd) DestroyWindow();
}

int CSearchWnd::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  const RECT none{0, 0, 0, 0};
  edit_->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL, none, this,
                kEdit);
  edit_->SetFont(font_);
  edit_->SetTextColor(CSearchEdit::kPlaceholderColour);
  edit_->SetPlaceholderText(store_text::kSearchPlaceholder);
  edit_->SetWindowTextW(store_text::kSearchPlaceholder);
  CreateButtons();
  return 0;
}

BOOL CSearchWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIconButton && HIWORD(wParam) == 0) {
    Search();
    return TRUE;
  }
  return FwWnd::OnCommand(wParam, lParam);
}

BOOL CSelSearchWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kSearchButton && HIWORD(wParam) == 0) {
    Search();
    return TRUE;
  }
  return CSearchWnd::OnCommand(wParam, lParam);
}

CLeftSearchWnd::CLeftSearchWnd()
    : frame_image_(Store_LoadPngResource(u"PNG", 1035)),
      placeholder_(store_text::kSearchPlaceholder),
      search_button_(std::make_unique<CTouchButton>()) {
  spacing_ = 2;
}

CLeftSearchWnd::~CLeftSearchWnd() {
  if (m_hWnd) DestroyWindow();
}

void CLeftSearchWnd::CreateButtons() {
  button_image_ = Store_LoadPngResource(u"PNG", 1037);
  button_hover_image_ = button_image_;
  const RECT none{0, 0, 0, 0};
  icon_button_->SetImages(button_image_, button_hover_image_);
  icon_button_->SetSolidBackground(RGB(255, 255, 255));
  icon_button_->Create(u"", 0x5000000B, none, this, kIconButton);
  search_button_->SetImage(Store_LoadPngResource(u"PNG", 1149), CTouchButton::kNormal);
  search_button_->Create(u"", WS_CHILD | WS_VISIBLE, none, this, kSearchButton);
}

void CLeftSearchWnd::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  RECT client{};
  GetClientRect(&client);
  const int w = button_image_ ? button_image_->Width() : 0;
  const int image_height = button_image_ ? button_image_->Height() : 0;
  if (client.right - client.left <= 70) {
    edit_->ShowWindow(SW_HIDE);
    icon_button_->ShowWindow(SW_HIDE);
  } else {
    edit_->ShowWindow(SW_SHOW);
    icon_button_->ShowWindow(SW_SHOW);
    const int edit_x = client.right - w - 205;
    const int edit_y = client.top + 4;
    const int edit_height = (client.bottom - 5) - edit_y;
    edit_->MoveWindow(edit_x, edit_y, 140, edit_height);
    const int icon_x = edit_x + 5 - spacing_ - w;
    const int icon_y = edit_y - static_cast<int>((image_height - edit_height) * 0.5);
    icon_button_->MoveWindow(icon_x, icon_y, edit_x - icon_x, image_height);
  }
  search_button_->MoveWindow(client.right - w - 55, 3, 55, 23);
}

// The box draws itself when it paints: the background is never erased.
BOOL CLeftSearchWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CLeftSearchWnd::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  Store_FillSolid(buffer.Dc(), client, 0xF0E6DF);
  if (frame_image_) frame_image_->Draw(buffer.Dc(), 0, 0);
  if (edit_->m_hWnd) {
    RECT field{};
    edit_->GetWindowRect(&field);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&field), 2);
    field.left -= 1;
    field.top -= 1;
    Store_FillSolid(buffer.Dc(), field, RGB(255, 255, 255));
  }
  Store_PaintTouchButtons(m_hWnd, dc, buffer.Dc());
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}

void CLeftSearchWnd::Search() {
  const std::u16string text = edit_->Text();
  search_text_ = CKL_WideString(text.c_str(), static_cast<int>(text.size()));
  if (text == placeholder_) search_text_.Empty();
  if (target_)
    SendMessageW(target_, kStoreSearchBarMessage, kCodeSearch,
                 reinterpret_cast<LPARAM>(&search_text_));
}

void CLeftSearchWnd::SetPlaceholder(const std::u16string& text) {
  const std::u16string current(static_cast<const char16_t*>(search_text_),
                               static_cast<size_t>(search_text_.GetLength()));
  if (!current.empty() && current != store_text::kSearchPlaceholderByName &&
      current != store_text::kSearchPlaceholder)
    return;
  placeholder_ = text;
  edit_->SetWindowTextW(text.c_str());
  edit_->SetPlaceholderText(text);
  edit_->SetTextColor(CSearchEdit::kPlaceholderColour);
  ::SetFocus(m_hWnd);
}
