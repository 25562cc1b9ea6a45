#include "plugins/tanvikstore/ui/cleftnavigate_mybookshelf_classifyview.h"

#include <algorithm>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_gdi.h"
#include "platform/win/win_scrollbar.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_texts.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

constexpr int kRowStep = 43;
constexpr int kRowWidth = 227;
constexpr int kRowHeight = 40;
constexpr int kLineWidth = 230;
constexpr int kContentMargin = 50;
constexpr int kLineScroll = 40;
constexpr size_t kMaxNameLength = 40;
constexpr int kRightEdge = 1122;
constexpr int kAddNormal = 1045;
constexpr int kAddHot = 1046;

CStorePicture* Png(int number) { return Store_LoadPngResource(u"PNG", number); }

int CategorySize(const std::u16string& name) {
  const auto& categories = CLocalBookShelf::Instance()->GetCategories();
  const auto found = categories.find(name);
  return found == categories.end() ? 0 : static_cast<int>(found->second.size());
}

bool HasCategory(const std::u16string& name) {
  const auto& categories = CLocalBookShelf::Instance()->GetCategories();
  return categories.find(name) != categories.end();
}

}  // namespace

BOOL CLeftNavigate_myBookShelf_ClassifyView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~WS_BORDER;
  return CStoreView::PreCreateWindow(cs);
}

CLocalBookMarkCWnd* CLeftNavigate_myBookShelf_ClassifyView::NewRow() {
  auto row = std::make_unique<CLocalBookMarkCWnd>();
  row->SetOwner(m_hWnd, this);
  row->CreateEx(0, nullptr, u"label", WS_CHILD | WS_VISIBLE, RECT{0, 0, 230, kRowHeight}, m_hWnd,
                ++next_id_);
  rows_.push_back(std::move(row));
  return rows_.back().get();
}

void CLeftNavigate_myBookShelf_ClassifyView::CreateRows() {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  total_count_ = 0;
  for (const std::u16string& name : shelf->GetCategoryNames()) {
    if (name.empty() || !HasCategory(name)) continue;
    const int count = CategorySize(name);
    total_count_ += count;
    if (name == store_text::kUnfiled)
      fixed_.SetCategory(name, count);
    else
      NewRow()->SetCategory(name, count);
  }
}

int CLeftNavigate_myBookShelf_ClassifyView::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  fixed_.SetOwner(m_hWnd, this);
  fixed_.CreateEx(0, nullptr, u"label", WS_CHILD | WS_VISIBLE, RECT{0, 0, kRowWidth, kRowHeight},
                  m_hWnd, ++next_id_);
  fixed_.SetRenameLocked(true);
  fixed_.SetCategory(store_text::kUnfiled, 0);
  CreateRows();
  CStorePicture* normal = Png(kAddNormal);
  add_.SetImages(normal, Png(kAddHot));
  add_.SetSolidBackground(RGB(255, 255, 255));
  add_.SetTextFont(20, false);
  add_.SetTextInsets(10, 0);
  const RECT rect{0, 0, normal ? normal->Width() : 100, normal ? normal->Height() : 30};
  add_.Create(store_text::kAddCategory, WS_CHILD | WS_VISIBLE, rect, this, kAddButton);
  UpdateContent();
  return 0;
}

void CLeftNavigate_myBookShelf_ClassifyView::UpdateContent() {
  content_height_ = (static_cast<int>(rows_.size()) + 1) * kRowStep + kContentMargin;
  UpdateScrollBar();
}

void CLeftNavigate_myBookShelf_ClassifyView::UpdateScrollBar() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  const int height = client.bottom;
  if (content_height_ < height) {
    scroll_ = 0;
    ShowScrollBar(m_hWnd, SB_VERT, FALSE);
  } else {
    scroll_ = std::clamp(scroll_, 0, content_height_ - height);
    ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = content_height_;
    info.nPage = static_cast<UINT>(height + 1);
    info.nPos = scroll_;
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  }
  Invalidate(FALSE);
}

void CLeftNavigate_myBookShelf_ClassifyView::OnSize(UINT type, int cx, int cy) {
  CStoreView::OnSize(type, cx, cy);
  content_height_ = (static_cast<int>(rows_.size()) + 1) * kRowStep + kContentMargin;
  if (content_height_ < cy) scroll_ = 0;
  UpdateScrollBar();
  // The rows and the add button have their places before the first paint
  // (a view under another tab is not painted until it is shown).
  PlaceChildren();
}

BOOL CLeftNavigate_myBookShelf_ClassifyView::OnMouseWheel(UINT flags, short delta, POINT screen) {
  RECT client{};
  GetClientRect(&client);
  if (content_height_ > client.bottom) {
    const int position = std::clamp(scroll_ - delta, 0, content_height_ - client.bottom);
    if (position != scroll_) {
      scroll_ = position;
      UpdateScrollBar();
    }
  }
  return CStoreView::OnMouseWheel(flags, delta, screen);
}

void CLeftNavigate_myBookShelf_ClassifyView::OnVScroll(UINT code, UINT pos, FwWnd*) {
  RECT client{};
  GetClientRect(&client);
  const int limit = std::max(0, content_height_ - client.bottom);
  switch (code) {
    case SB_LINEUP:
      scroll_ = std::max(0, scroll_ - kLineScroll);
      break;
    case SB_LINEDOWN:
      scroll_ = std::min(limit, scroll_ + kLineScroll);
      break;
    case SB_THUMBTRACK:
      scroll_ = std::clamp(static_cast<int>(pos), 0, limit);
      break;
    default:
      return;
  }
  UpdateScrollBar();
}

void CLeftNavigate_myBookShelf_ClassifyView::AddCategoryRow() {
  adding_ = 1;
  CLocalBookMarkCWnd* row = NewRow();
  UpdateContent();
  row->BeginRename();
}

BOOL CLeftNavigate_myBookShelf_ClassifyView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kAddButton) {
    AddCategoryRow();
    return TRUE;
  }
  return CStoreView::OnCommand(wParam, lParam);
}

void CLeftNavigate_myBookShelf_ClassifyView::ShowMessage(const char16_t* text) {
  CMessageBoxDlg::RunFromAnyThread(m_hWnd, text, 0);
}

void CLeftNavigate_myBookShelf_ClassifyView::SendNavigator(WPARAM code,
                                                           const std::u16string* name) {
  if (!navigator_) return;
  const CKL_WideString text(name ? name->c_str() : u"");
  SendMessageW(navigator_, kStoreShelfNavMessage, code, name ? reinterpret_cast<LPARAM>(&text) : 0);
}

int CLeftNavigate_myBookShelf_ClassifyView::FinishEdit(const std::u16string& new_name,
                                                       const std::u16string& old_name) {
  if (!old_name.empty()) adding_ = 0;
  if (rows_.empty()) return 0;
  CLocalBookMarkCWnd* row = rows_.back().get();
  for (const auto& candidate : rows_)
    if (candidate->GetName() == old_name) row = candidate.get();
  if (new_name.size() > kMaxNameLength) {
    ShowMessage(store_text::kCategoryTooLong);
    row->BeginRename();
    return 0;
  }
  if (new_name.empty()) {
    if (adding_) {
      // The row's own edit is still in its call: it goes once that ends.
      auto found = std::find_if(rows_.begin(), rows_.end(),
                                [row](const auto& held) { return held.get() == row; });
      row->ShowWindow(SW_HIDE);
      if (retired_.empty()) PostMessageW(m_hWnd, kStoreReleaseRetired, 0, 0);
      retired_.push_back(std::move(*found));
      rows_.erase(found);
      adding_ = 0;
      return 0;
    }
    ShowMessage(store_text::kCategoryEmpty);
    row->BeginRename();
    return 0;
  }
  if (new_name == store_text::kUnfiled ||
      (HasCategory(new_name) && (adding_ || new_name != old_name))) {
    ShowMessage(store_text::kCategoryExists);
    row->BeginRename();
    return 0;
  }
  SendMessageW(row->m_hWnd, kStoreRenameAccepted, kCodeRenameAccepted, 0);
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  if (adding_) {
    adding_ = 0;
    shelf->AddCategory(new_name);
  } else if (new_name != old_name) {
    shelf->RenameCategory(new_name, old_name);
    current_name_ = new_name;
    SendNavigator(kCodeShelfNav4031, &current_name_);
  }
  return 1;
}

void CLeftNavigate_myBookShelf_ClassifyView::RequestDelete(const std::u16string& name) {
  SendNavigator(kCodeShelfNav4037, &name);
}

void CLeftNavigate_myBookShelf_ClassifyView::SelectCategory(int flag, const std::u16string& name) {
  fixed_.SetSelected(false);
  for (const auto& row : rows_) row->SetSelected(false);
  if (flag == 1 && HasCategory(name)) {
    if (name == store_text::kUnfiled) fixed_.SetSelected(true);
    for (const auto& row : rows_)
      if (row->GetName() == name) row->SetSelected(true);
  }
  Invalidate(FALSE);
}

void CLeftNavigate_myBookShelf_ClassifyView::RefreshCounts() {
  total_count_ = CategorySize(store_text::kUnfiled);
  fixed_.SetBookCount(total_count_);
  for (const auto& row : rows_) {
    const int count = CategorySize(row->GetName());
    row->SetBookCount(count);
    total_count_ += count;
  }
}

void CLeftNavigate_myBookShelf_ClassifyView::RebuildRows() {
  for (const auto& row : rows_) row->DestroyWindow();
  rows_.clear();
  CreateRows();
  RefreshCounts();
  UpdateContent();
}

BOOL CLeftNavigate_myBookShelf_ClassifyView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                       LRESULT* result) {
  if (message == kStoreReleaseRetired) {
    retired_.clear();
    *result = 0;
    return TRUE;
  }
  if (message != kStoreCategoryListMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  *result = 0;
  switch (wParam) {
    case kCodeShelfAll:
      if (navigator_) SendMessageW(navigator_, kStoreShelfNavMessage, kCodeShelfAll, lParam);
      break;
    case kCodeBookCounts:
      RefreshCounts();
      break;
    case kCodeShelfNav4037:
      if (navigator_) SendMessageW(navigator_, kStoreShelfNavMessage, kCodeShelfNav4037, lParam);
      UpdateContent();
      break;
    case kCodeCategoryDeleted: {
      if (lParam) {
        const std::u16string& name = *reinterpret_cast<const std::u16string*>(lParam);
        auto found = std::find_if(rows_.begin(), rows_.end(),
                                  [&name](const auto& row) { return row->GetName() == name; });
        if (found != rows_.end()) {
          (*found)->DestroyWindow();
          if (retired_.empty()) PostMessageW(m_hWnd, kStoreReleaseRetired, 0, 0);
          retired_.push_back(std::move(*found));
          rows_.erase(found);
        }
      }
      RefreshCounts();
      SelectCategory(0, u"");
      UpdateContent();
      break;
    }
    case kCodeAccount:
      RebuildRows();
      break;
    default:
      break;
  }
  return TRUE;
}

void CLeftNavigate_myBookShelf_ClassifyView::PlaceChildren() {
  if (fixed_.m_hWnd) fixed_.MoveWindow(0, -scroll_, kRowWidth, kRowHeight, FALSE);
  const int n = static_cast<int>(rows_.size());
  for (int i = 0; i < n; ++i)
    rows_[static_cast<size_t>(i)]->MoveWindow(0, kRowStep * (i + 1) - scroll_, kRowWidth,
                                              kRowHeight, FALSE);
  const int bottom = (n + 1) * kRowStep - scroll_;
  if (CStorePicture* normal = Png(kAddNormal); normal && add_.m_hWnd)
    add_.MoveWindow(210 - normal->Width(), bottom + 13, normal->Width(), normal->Height(), FALSE);
}

void CLeftNavigate_myBookShelf_ClassifyView::OnDraw(FwDC* dc) {
  RECT client{};
  GetClientRect(&client);
  HDC target = dc->GetSafeHdc();
  CStoreBuffer buffer(target, client.right, client.bottom);
  HDC memory = buffer.Dc();
  Store_FillSolid(memory, client, RGB(255, 255, 255));
  PlaceChildren();
  auto lines = [&](int y) {
    Store_FillSolid(memory, RECT{0, y - 2, kLineWidth, y - 1}, RGB(218, 217, 222));
    Store_FillSolid(memory, RECT{0, y - 1, kLineWidth, y}, RGB(247, 247, 247));
  };
  const int n = static_cast<int>(rows_.size());
  for (int i = 0; i < n; ++i) lines(kRowStep * (i + 1) - scroll_);
  lines((n + 1) * kRowStep - scroll_);
  if (CStorePicture* edge = Png(kRightEdge))
    edge->DrawStretched(memory, RECT{client.right - edge->Width(), 0, client.right, client.bottom});
  Store_PaintTouchButtons(m_hWnd, target, memory);
  buffer.CopyTo(target);
}
