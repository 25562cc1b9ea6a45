#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

#include <algorithm>

#include "base/ckl_objectarray.h"
#include "platform/framework/fw_gdi.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/cmybookshelf_view.h"
#include "plugins/tanvikstore/ui/store_buffer.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace {

// The caption of the whole shelf, which stands for every category.
constexpr char16_t kAllBooks[] = u"本地电子书";

constexpr UINT kThumbId = 4023;
constexpr UINT kRowId = 4029;
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 150;
constexpr int kCellStep = 150;
constexpr int kFirstX = 100;
constexpr int kFirstY = 20;
constexpr int kBoardStep = 220;
constexpr int kRowHeight = 130;
constexpr int kRowStep = 132;
constexpr int kContentMargin = 50;

bool Contains(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

// Moves the item window without repainting the view; a window that moved
// or changed its size paints itself anew, its old pixels being wrong there.
void Place(FwWnd& window, const RECT& rect) {
  RECT now{};
  window.GetWindowRect(&now);
  ::MapWindowPoints(nullptr, ::GetParent(window.m_hWnd), reinterpret_cast<POINT*>(&now), 2);
  if (EqualRect(&now, &rect)) return;
  window.MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  window.Invalidate(FALSE);
}

std::vector<IStore_BookItem*> Items(const auto& windows) {
  std::vector<IStore_BookItem*> items;
  for (const auto& window : windows) items.push_back(window.get());
  return items;
}

}  // namespace

std::u16string Store_Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

int CMyBookShelfShow_View::OnCreate(CREATESTRUCTW* cs) {
  if (CStoreView::OnCreate(cs) == -1) return -1;
  progress_ = std::make_unique<CImportProgressDlg>(this);
  if (!progress_->Create(CImportProgressDlg::kTemplate, this)) progress_.reset();
  if (progress_) progress_->ShowWindow(SW_HIDE);
  Store_SetImportOwner(m_hWnd);
  for (int board : {1057, 1059, 1058}) Store_LoadPngResource(u"PNG", board);
  CreateItemWindows();
  category_ = kAllBooks;
  SortItems(sort_mode_);
  return 0;
}

void CMyBookShelfShow_View::CreateItemWindows() {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  sort_mode_ = shelf->GetSortMode();
  if (!shelf->IsLoaded()) return;
  const int count = shelf->CountBooks();
  const RECT cell{0, 0, kCellWidth + 30, kCellHeight};
  for (int i = 0; i < count; ++i) {
    auto thumb = std::make_unique<CThumbBookCWnd>();
    thumb->CreateChild(m_hWnd, kThumbId, cell);
    thumb->SetOwner(m_hWnd);
    thumbs_.push_back(std::move(thumb));
    auto row = std::make_unique<CListCtrlBookCWnd>();
    row->CreateChild(m_hWnd, kRowId, cell);
    row->SetOwner(m_hWnd);
    rows_.push_back(std::move(row));
  }
}

void CMyBookShelfShow_View::LayoutItems() {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  if (display_mode_ == 1) {
    int x = kFirstX;
    int y = kFirstY - scroll_offset_;
    bool first = true;
    for (const auto& thumb : thumbs_) {
      if (!thumb->IsWindowVisible()) continue;
      // A cell that would pass the right margin opens the next board.
      if (!first && x + kCellWidth > width - kFirstX) {
        x = kFirstX;
        y += kBoardStep;
      }
      Place(*thumb, RECT{x, y, x + kCellWidth, y + kCellHeight});
      x += kCellStep;
      first = false;
    }
    return;
  }
  int y = -scroll_offset_;
  for (const auto& row : rows_) {
    if (!row->IsWindowVisible()) continue;
    Place(*row, RECT{0, y, width, y + kRowHeight});
    y += kRowStep;
  }
}

int CMyBookShelfShow_View::ComputeContentHeight() {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  const int width = client.right - client.left;
  if (display_mode_ == 1) {
    int boards = 1;
    int x = kFirstX;
    bool first = true;
    for (const auto& thumb : thumbs_) {
      if (!thumb->IsWindowVisible()) continue;
      if (!first && x + kCellWidth > width - kFirstX) {
        x = kFirstX;
        ++boards;
      }
      x += kCellStep;
      first = false;
    }
    content_height_ = boards * kBoardStep + kContentMargin;
  } else {
    int visible = 0;
    for (const auto& row : rows_)
      if (row->IsWindowVisible()) ++visible;
    content_height_ = visible * kRowStep + kContentMargin;
  }
  return content_height_;
}

void CMyBookShelfShow_View::SortItems(int mode) {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  if (category_ == kAllBooks)
    shelf->SortAll(Items(thumbs_), Items(rows_), mode);
  else
    shelf->SortCategory(Items(thumbs_), Items(rows_), category_, mode);
}

void CMyBookShelfShow_View::RefillItems() {
  CLocalBookShelf* shelf = CLocalBookShelf::Instance();
  std::vector<CLocalBookInfo*> books;
  if (category_ == kAllBooks) {
    books = shelf->GetAllBooks();
  } else {
    const auto& categories = shelf->GetCategories();
    auto found = categories.find(category_);
    if (found == categories.end()) return;
    for (const auto& book : found->second) books.push_back(book.get());
  }
  size_t i = 0;
  for (; i < thumbs_.size() && i < books.size(); ++i) {
    thumbs_[i]->SetBook(books[i]);
    rows_[i]->SetBook(books[i]);
    thumbs_[i]->ShowWindow(display_mode_ == 1 ? SW_SHOW : SW_HIDE);
    rows_[i]->ShowWindow(display_mode_ == 1 ? SW_HIDE : SW_SHOW);
  }
  for (; i < thumbs_.size(); ++i) {
    thumbs_[i]->SetBook(nullptr);
    rows_[i]->SetBook(nullptr);
    thumbs_[i]->ShowWindow(SW_HIDE);
    rows_[i]->ShowWindow(SW_HIDE);
  }
}

void CMyBookShelfShow_View::HideAllItems() {
  for (const auto& thumb : thumbs_) thumb->ShowWindow(SW_HIDE);
  for (const auto& row : rows_) row->ShowWindow(SW_HIDE);
}

std::vector<CStoreBookItemWnd*> CMyBookShelfShow_View::ModeItems() const {
  std::vector<CStoreBookItemWnd*> items;
  if (display_mode_ == 1)
    for (const auto& thumb : thumbs_) items.push_back(thumb.get());
  else
    for (const auto& row : rows_) items.push_back(row.get());
  return items;
}

std::vector<CStoreBookItemWnd*> CMyBookShelfShow_View::OtherItems() const {
  std::vector<CStoreBookItemWnd*> items;
  if (display_mode_ == 1)
    for (const auto& row : rows_) items.push_back(row.get());
  else
    for (const auto& thumb : thumbs_) items.push_back(thumb.get());
  return items;
}

void CMyBookShelfShow_View::FilterItems() {
  HideAllItems();
  for (CStoreBookItemWnd* item : ModeItems()) {
    const CLocalBookInfo* book = item->GetBook();
    if (!book) continue;
    if (Contains(book->GetDisplayName(), search_text_) ||
        Contains(book->GetInitialName(), search_text_) || Contains(book->GetAuthor(), search_text_))
      item->ShowWindow(SW_SHOW);
  }
}

void CMyBookShelfShow_View::SwitchMode(int mode) {
  display_mode_ = mode;
  if (search_active_) {
    FilterItems();
  } else {
    HideAllItems();
    RefillItems();
  }
  Repaint();
}

void CMyBookShelfShow_View::SetItemEditState(int state) {
  if (state == 0) NotifyPage(kCodeLeftEdit);
  for (CStoreBookItemWnd* item : ModeItems()) {
    if (!item->IsWindowVisible()) continue;
    item->SetEditState(state);
    item->SetSelected(false);
    if (state == 0) item->Invalidate(FALSE);
  }
  if (display_mode_ == 1 && state == 1) Repaint();
}

void CMyBookShelfShow_View::SelectAllItems(int flag) {
  for (CStoreBookItemWnd* item : ModeItems())
    if (item->IsWindowVisible()) item->SetSelected(flag == 1);
  UpdateWindow();
  Invalidate(FALSE);
}

void CMyBookShelfShow_View::MoveBookToCategory(const std::u16string& id,
                                               const std::u16string& category) {
  for (CStoreBookItemWnd* item : ModeItems()) {
    CLocalBookInfo* book = item->GetBook();
    if (!item->IsWindowVisible() || !book || book->GetBookId() != id) continue;
    if (book->GetCategory() == category) return;
    for (CStoreBookItemWnd* other : OtherItems())
      if (other->GetBook() == book) other->ShowWindow(SW_HIDE);
    item->ShowWindow(SW_HIDE);
    CLocalBookShelf::Instance()->MoveBook(id, category);
    return;
  }
}

void CMyBookShelfShow_View::NotifyPage(WPARAM code) {
  if (page_ && page_->m_hWnd) SendMessageW(page_->m_hWnd, kStoreShelfMessage, code, 0);
}

void CMyBookShelfShow_View::Repaint() {
  Invalidate(FALSE);
  UpdateWindow();
}

void CMyBookShelfShow_View::OnShelfCommand(WPARAM command, LPARAM argument) {
  auto text = [argument]() {
    return argument ? Store_Text(*reinterpret_cast<const CKL_WideString*>(argument))
                    : std::u16string();
  };
  switch (command) {
    case kCodeSearch:
      search_active_ = true;
      search_text_ = text();
      FilterItems();
      SortItems(sort_mode_);
      NotifyPage(kCodeBooksChanged);
      Repaint();
      break;
    case kCodeEdit:
      SetItemEditState(static_cast<int>(argument));
      break;
    case kCodeSelectAll:
      SelectAllItems(static_cast<int>(argument));
      break;
    case kCodeIconDisplay:
    case kCodeListDisplay:
      SwitchMode(command == kCodeIconDisplay ? 1 : 0);
      ComputeContentHeight();
      break;
    case kCodeDefaultOrder:
    case kCodeRecentlyRead:
    case kCodeTimeAdded:
    case kCodeReadingProgress: {
      static constexpr int kModes[] = {6, 3, 5, 1};
      sort_mode_ = kModes[command - kCodeDefaultOrder];
      SortItems(sort_mode_);
      if (search_active_) FilterItems();
      Repaint();
      break;
    }
    case kCodeShelfCategory:
    case kCodeShelfAll:
      search_active_ = false;
      SetItemEditState(0);
      if (argument) category_ = text();
      SortItems(sort_mode_);
      HideAllItems();
      RefillItems();
      if (command == kCodeShelfCategory)
        NotifyPage(kCodeBooksChanged);
      else
        Repaint();
      break;
    case kCodeShelfNav4031: {
      // Only a rename of the shown category changes what is shown: the
      // name is taken when the old one has left the shelf.
      const auto& names = CLocalBookShelf::Instance()->GetCategories();
      if (argument && category_ != kAllBooks && names.find(category_) == names.end())
        category_ = text();
      break;
    }
    case kCodeShelfNav4037:
      if (argument) CLocalBookShelf::Instance()->DeleteCategory(text());
      category_ = kAllBooks;
      SortItems(sort_mode_);
      HideAllItems();
      RefillItems();
      NotifyPage(kCodeBooksChanged);
      break;
    case kCodeRepaint:
      Repaint();
      break;
    case kCodeMoveBook:
      if (argument) {
        const auto& texts = *reinterpret_cast<const CKL_WideStringArray*>(argument);
        if (texts.GetSize() == 2) MoveBookToCategory(Store_Text(texts[0]), Store_Text(texts[1]));
      }
      if (!search_active_) {
        HideAllItems();
        RefillItems();
      }
      NotifyPage(kCodeBooksChanged);
      break;
    case kCodeClearCurrentRow:
      for (const auto& row : rows_) row->ClearCurrent();
      break;
    case kCodeShelfNav4020:
      SetItemEditState(0);
      AddBooks();
      break;
    case kCodeDeleteBook:
      if (argument) DeleteBook(text());
      SortItems(sort_mode_);
      NotifyPage(kCodeBooksChanged);
      break;
    case kCodeDownloaded:
      AddDownloadedBook(static_cast<int64_t>(argument));
      if (search_active_) {
        FilterItems();
      } else {
        SortItems(sort_mode_);
        RefillItems();
      }
      NotifyPage(kCodeBooksChanged);
      break;
    case kCodeAccount:
      last_texts_.clear();
      if (argument) {
        const auto& texts = *reinterpret_cast<const CKL_WideStringArray*>(argument);
        for (int i = 0; i < texts.GetSize(); ++i) last_texts_.push_back(Store_Text(texts[i]));
      }
      if (last_texts_.size() == 2)
        ClearUserData(last_texts_[0], Store_LeadingInteger(last_texts_[1]));
      break;
    case kCodeProgress:
      if (argument) {
        const auto& texts = *reinterpret_cast<const CKL_WideStringArray*>(argument);
        if (texts.GetSize() == 2)
          CLocalBookShelf::Instance()->SetReadingProgress(Store_Text(texts[0]),
                                                          Store_Text(texts[1]));
      }
      SortItems(sort_mode_);
      if (search_active_) FilterItems();
      NotifyPage(kCodeBooksChanged);
      break;
    default:
      break;
  }
}

BOOL CMyBookShelfShow_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kStoreReleaseRetired) {
    retired_.clear();
    *result = 0;
    return TRUE;
  }
  switch (message) {
    case kStoreBookImported:
      if (wParam && lParam)
        OnBookImported(*reinterpret_cast<const std::u16string*>(wParam),
                       *reinterpret_cast<const std::u16string*>(lParam));
      *result = 0;
      return TRUE;
    case kStoreImportFinished:
      OnImportFinished();
      *result = 0;
      return TRUE;
    case kStoreMakeCover:
      // The host makes pictures on its UI thread only.
      if (wParam && lParam)
        Store_HostMakeBookCover(reinterpret_cast<const std::u16string*>(wParam)->c_str(),
                                reinterpret_cast<const std::u16string*>(lParam)->c_str());
      *result = 0;
      return TRUE;
    default:
      break;
  }
  if (message == kStoreMessageBoxRequest) {
    *result = CMessageBoxDlg::OnWorkerRequest(m_hWnd, lParam);
    return TRUE;
  }
  if (message != kStoreContentMessage)
    return CStoreView::OnMessage(message, wParam, lParam, result);
  last_command_ = wParam;
  OnShelfCommand(wParam, lParam);
  *result = 0;
  return TRUE;
}

void CMyBookShelfShow_View::OnDraw(FwDC* dc) {
  RECT client{};
  GetClientRect(&client);
  const int width = client.right;
  const int height = client.bottom;
  HDC target = dc->GetSafeHdc();
  CStoreBuffer buffer(target, width, height);
  HDC memory = buffer.Dc();
  if (CStorePicture* texture = Store_LoadPngResource(u"PNG", 1102))
    texture->Tile(memory, client, POINT{0, 0});
  else
    Store_FillSolid(memory, client, RGB(255, 255, 255));
  if (display_mode_ == 0) {
    for (int y = kRowStep - 1 - scroll_offset_; y < height; y += kRowStep)
      if (y >= 0) Store_FillSolid(memory, RECT{20, y, width, y + 1}, RGB(218, 217, 222));
  } else {
    CStorePicture* left = Store_LoadPngResource(u"PNG", 1057);
    CStorePicture* middle = Store_LoadPngResource(u"PNG", 1059);
    CStorePicture* right = Store_LoadPngResource(u"PNG", 1058);
    for (int y = 130 - scroll_offset_; y < height; y += kBoardStep) {
      if (!left || !middle || !right) break;
      // Each texture starts at the corner of the rectangle it fills.
      const RECT left_end{40, y, 40 + left->Width(), y + left->Height()};
      const RECT right_end{width - 40 - right->Width(), y, width - 40, y + right->Height()};
      const RECT board{left_end.right, y, right_end.left, y + middle->Height()};
      left->Tile(memory, left_end, POINT{left_end.left, y});
      if (board.right > board.left) middle->Tile(memory, board, POINT{board.left, y});
      right->Tile(memory, right_end, POINT{right_end.left, y});
    }
  }
  LayoutItems();
  Store_PaintTouchButtons(m_hWnd, target, memory);
  buffer.CopyTo(target);
}
