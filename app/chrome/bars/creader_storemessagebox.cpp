#include "app/chrome/bars/creader_storemessagebox.h"

#include <algorithm>
#include <vector>

#include "app/chrome/controls/cpictureex.h"
#include "app/chrome/controls/creader_storedialog.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace creader_storemessagebox {

constexpr int kButtonWidth = 117, kButtonHeight = 38, kButtonTop = 212;
constexpr COLORREF kAnimationBackground = 0xF0EAE3;
constexpr RECT kAnimationPlace{210, 90, 270, 160};

struct ButtonPlace {
  const char16_t* caption;  // null: hidden
  int x;
};
struct ButtonSet {
  ButtonPlace buttons[3];
};
// By the kind's low four bits, 0-5.
constexpr ButtonSet kButtonSets[] = {
    {{{u"确定", 171}, {nullptr, 0}, {nullptr, 0}}},
    {{{u"确定", 88}, {u"取消", 255}, {nullptr, 0}}},
    {{{u"中止", 34}, {u"重试", 171}, {u"忽略", 308}}},
    {{{u"是", 34}, {u"否", 171}, {u"取消", 308}}},
    {{{u"是", 88}, {u"否", 255}, {nullptr, 0}}},
    {{{u"重试", 88}, {u"取消", 255}, {nullptr, 0}}},
};
// Close, 1590, 1591, 1592 by kind.
constexpr INT_PTR kResults[6][4] = {
    {IDOK, IDOK, IDOK, IDOK},
    {IDCANCEL, IDOK, IDCANCEL, IDCANCEL},
    {IDIGNORE, IDABORT, IDRETRY, IDIGNORE},
    {IDCANCEL, IDYES, IDNO, IDCANCEL},
    {IDNO, IDYES, IDNO, IDNO},
    {IDCANCEL, IDRETRY, IDCANCEL, IDCANCEL},
};

}  // namespace creader_storemessagebox

// The box's window: the store dialog rules over template 1202.
class CReader_StoreMessageDialog : public bookstore::CReader_StoreDialog {
 public:
  CReader_StoreMessageDialog(CReader_StoreMessageBox* box, FwWnd* owner)
      : CReader_StoreDialog(CReader_StoreMessageBox::kTemplateId, owner), box_(box) {
    font_ = MakeFont(21, FW_BOLD);
  }

  BOOL OnInitDialog() override {
    namespace detail = creader_storemessagebox;
    CReader_StoreDialog::OnInitDialog();
    const int kind = box_->GetKind() & 0x0F;
    ResizeWithoutMoving(460, 300);
    const RECT& area = CReader_StoreMessageBox::kTextArea;
    PlaceControl(CReader_StoreMessageBox::kTextEdit, area.left, area.top, area.right - area.left,
                 area.bottom - area.top);
    HWND edit = ::GetDlgItem(m_hWnd, CReader_StoreMessageBox::kTextEdit);
    if (edit) {
      // Only there to break the message into lines.
      ::ShowWindow(edit, SW_HIDE);
      ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    AttachCloseButton(close_);
    const int ids[3] = {CReader_StoreMessageBox::kFirstButton,
                        CReader_StoreMessageBox::kSecondButton,
                        CReader_StoreMessageBox::kThirdButton};
    for (int i = 0; i < 3; ++i) {
      const detail::ButtonPlace place =
          kind < 6 ? detail::kButtonSets[kind].buttons[i] : detail::ButtonPlace{nullptr, 0};
      AttachButton(buttons_[i], ids[i], place.x, detail::kButtonTop, detail::kButtonWidth,
                   detail::kButtonHeight, u"LoginDlg\\tv_msgbox_btn.png",
                   u"LoginDlg\\tv_msgbox_btn_hot.png");
      if (place.caption)
        buttons_[i].SetCaption(place.caption, font_);
      else if (buttons_[i].m_hWnd)
        ::ShowWindow(buttons_[i].m_hWnd, SW_HIDE);
    }
    picture_.Create(u"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER | SS_NOTIFY,
                    detail::kAnimationPlace, this, 0xFFFF);
    if (picture_.m_hWnd) ::ShowWindow(picture_.m_hWnd, SW_HIDE);
    if (kind == kReaderStoreBoxWait) {
      if (close_.m_hWnd) ::ShowWindow(close_.m_hWnd, SW_HIDE);
      if (picture_.m_hWnd) {
        ::ShowWindow(picture_.m_hWnd, SW_SHOW);
        if (picture_.LoadFromResource(MAKEINTRESOURCEW(CReader_StoreMessageBox::kWaitAnimation),
                                      u"GIF")) {
          picture_.SetBackgroundColor(detail::kAnimationBackground);
          picture_.Draw();
        }
      }
    }
    if (edit) {
      const CKL_WideString text = CReader_StoreMessageBox::NormaliseLineBreaks(box_->GetText());
      ::SetWindowTextW(edit, static_cast<const char16_t*>(text));
    }
    ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(box_->caption_));
    box_->Attach(m_hWnd);
    if (kind < 6) ShowAsMessageBox(kind);
    return TRUE;
  }

  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_msgbox_bg.png"; }

  void DrawTexts(HDC dc, const RECT&) override {
    HWND edit = ::GetDlgItem(m_hWnd, CReader_StoreMessageBox::kTextEdit);
    if (!edit) return;
    RECT area{};
    ::GetWindowRect(edit, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    HGDIOBJ old_font = ::SelectObject(dc, font_);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(dc, bookstore::kStoreTextColor);
    const int count = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    if (count <= 1) {
      const CKL_WideString text = FwGetWindowText(edit);
      RECT r = area;
      ::DrawTextW(dc, static_cast<const char16_t*>(text), text.GetLength(), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
      TEXTMETRICW metrics{};
      ::GetTextMetricsW(dc, &metrics);
      const int h = metrics.tmHeight;
      std::vector<CKL_WideString> lines;
      int total = 0, widest = 0;
      for (int i = 0; i < count; ++i) {
        const int start = static_cast<int>(::SendMessageW(edit, EM_LINEINDEX, i, 0));
        const int length = static_cast<int>(::SendMessageW(edit, EM_LINELENGTH, start, 0));
        std::vector<char16_t> buffer(static_cast<size_t>(length) + 2, 0);
        buffer[0] = static_cast<char16_t>(length + 1);
        const int copied = static_cast<int>(
            ::SendMessageW(edit, EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer.data())));
        lines.emplace_back(buffer.data(), std::min(copied, length));
        SIZE extent{0, h};
        if (!lines.back().IsEmpty())
          ::GetTextExtentPoint32W(dc, static_cast<const char16_t*>(lines.back()),
                                  lines.back().GetLength(), &extent);
        total += extent.cy;
        widest = std::max<int>(widest, extent.cx);
      }
      RECT block = area;
      if (block.bottom - block.top > total) block.top += (block.bottom - block.top - total) / 2;
      if (block.right - block.left > widest) block.left += (block.right - block.left - widest) / 2;
      int top = block.top;
      for (const CKL_WideString& line : lines) {
        if (top + h > area.bottom) break;  // rows that do not fit are not drawn
        RECT row{block.left, top, area.right, top + h};
        if (!line.IsEmpty())
          ::DrawTextW(dc, static_cast<const char16_t*>(line), line.GetLength(), &row,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        top += h;
      }
    }
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old_font);
  }

  CReader_StoreMessageBox* GetBox() const { return box_; }

  // Watchers of message boxes see this one as the system's: its text, its
  // buttons as the answers they give, and its answer when it ends.
  void ShowAsMessageBox(int kind) {
    namespace detail = creader_storemessagebox;
    plat::MessageBoxRecord record;
    record.hwnd = m_hWnd;
    record.caption = static_cast<const char16_t*>(box_->caption_);
    record.text = static_cast<const char16_t*>(box_->GetText());
    record.style = static_cast<UINT>(box_->GetKind());
    std::vector<int> controls;
    const int ids[3] = {CReader_StoreMessageBox::kFirstButton,
                        CReader_StoreMessageBox::kSecondButton,
                        CReader_StoreMessageBox::kThirdButton};
    for (int i = 0; i < 3; ++i) {
      const char16_t* caption = detail::kButtonSets[kind].buttons[i].caption;
      if (!caption) continue;
      record.buttons.push_back(
          static_cast<int>(CReader_StoreMessageBox::ResultFor(box_->GetKind(), ids[i])));
      record.labels.push_back(caption);
      controls.push_back(ids[i]);
    }
    plat::ShowOwnMessageBox(record, controls);
  }

  // Ends the run, modal or in the box's own loop.
  void Finish(INT_PTR result) {
    plat::EndOwnMessageBox(m_hWnd, static_cast<int>(result));
    if (own_loop_) {
      own_result_ = result;
      EndModalLoop(static_cast<int>(result));
    } else {
      EndDialog(static_cast<int>(result));
    }
  }
  bool own_loop_ = false;
  INT_PTR own_result_ = -1;

  void OnOK() override {
    Finish(static_cast<int>(CReader_StoreMessageBox::ResultFor(
        box_->GetKind(), CReader_StoreMessageBox::kFirstButton)));
  }
  void OnCancel() override {
    Finish(static_cast<int>(
        CReader_StoreMessageBox::ResultFor(box_->GetKind(), CReader_StoreMessageBox::kCloseBox)));
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
      if (id == CReader_StoreMessageBox::kFirstButton) {
        OnOK();
        return TRUE;
      }
      if (id == CReader_StoreMessageBox::kSecondButton ||
          id == CReader_StoreMessageBox::kThirdButton) {
        Finish(CReader_StoreMessageBox::ResultFor(box_->GetKind(), id));
        return TRUE;
      }
      if (id == CReader_StoreMessageBox::kCloseBox) {
        OnCancel();
        return TRUE;
      }
    }
    return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == kReaderStoreBoxCloseMessage) {
      Finish(IDOK);
      *result = 0;
      return TRUE;
    }
    return CReader_StoreDialog::OnMessage(message, wParam, lParam, result);
  }
  void OnDestroy() override {
    picture_.Stop();
    box_->Detach(m_hWnd);
    plat::EndOwnMessageBox(m_hWnd, 0);  // gone with its owner: no answer
    CReader_StoreDialog::OnDestroy();
  }

 private:
  CReader_StoreMessageBox* box_;
  HFONT font_ = nullptr;
  bookstore::CReader_ImageButton buttons_[3];
  bookstore::CReader_ImageButton close_;
  CPictureEx picture_;
};

INT_PTR CReader_StoreMessageBox::ResultFor(int kind, int button) {
  kind &= 0x0F;
  if (kind >= 6) return -1;
  int column = 0;
  switch (button) {
    case kFirstButton:
    case IDOK:
      column = 1;
      break;
    case kSecondButton:
      column = 2;
      break;
    case kThirdButton:
      column = 3;
      break;
    default:
      column = 0;  // the close button, Escape
      break;
  }
  return creader_storemessagebox::kResults[kind][column];
}

int CReader_StoreMessageBox::ButtonForAnswer(HWND window, INT_PTR answer) {
  auto* dialog = dynamic_cast<CReader_StoreMessageDialog*>(FwWnd::FromHandlePermanent(window));
  if (!dialog) return 0;
  const int kind = dialog->GetBox()->GetKind();
  for (int button : {kFirstButton, kSecondButton, kThirdButton, kCloseBox}) {
    HWND control = ::GetDlgItem(window, button);
    if (control && ::IsWindowVisible(control) && ResultFor(kind, button) == answer) return button;
  }
  return 0;
}

CKL_WideString CReader_StoreMessageBox::NormaliseLineBreaks(const CKL_WideString& text) {
  std::u16string out;
  const char16_t* p = static_cast<const char16_t*>(text);
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (p[i] == u'\r' && i + 1 < length && p[i + 1] == u'\n') continue;  // the LF follows
    if (p[i] == u'\n')
      out += u"\r\n";
    else
      out += p[i];
  }
  return CKL_WideString(out.c_str(), static_cast<int>(out.size()));
}

void CReader_StoreMessageBox::Reset(const CKL_WideString& text, int kind) {
  std::lock_guard<std::mutex> hold(lock_);
  text_ = text;
  kind_ = kind;
  close_requested_ = false;
}

HWND CReader_StoreMessageBox::GetWindow() const {
  std::lock_guard<std::mutex> hold(lock_);
  return window_;
}

void CReader_StoreMessageBox::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  if (window_)
    ::PostMessageW(window_, kReaderStoreBoxCloseMessage, 0, 0);
  else
    close_requested_ = true;
}

void CReader_StoreMessageBox::Attach(HWND window) {
  std::lock_guard<std::mutex> hold(lock_);
  window_ = window;
  // A close that came first still ends this run.
  if (close_requested_) {
    close_requested_ = false;
    ::PostMessageW(window, kReaderStoreBoxCloseMessage, 0, 0);
  }
}

void CReader_StoreMessageBox::Detach(HWND window) {
  std::lock_guard<std::mutex> hold(lock_);
  if (window_ == window) window_ = nullptr;
}

INT_PTR CReader_StoreMessageBox::DoModal(HWND owner) {
  // A modal box disables its owner, the main window without one; on a
  // thread other than that window's (the wait box runs on its own while
  // the UI thread signs in) the box runs a loop of its own and disables
  // nothing, or the two threads would wait on each other.
  FwThread* app = FwGetApp();
  HWND main = app && app->GetMainWnd() ? app->GetMainWnd()->m_hWnd : nullptr;
  if (owner && ::GetWindowThreadProcessId(owner, nullptr) != ::GetCurrentThreadId())
    owner = nullptr;
  const bool own_loop =
      !owner && main && ::GetWindowThreadProcessId(main, nullptr) != ::GetCurrentThreadId();
  FwWnd* parent = owner ? FwWnd::FromHandle(owner) : nullptr;
  CReader_StoreMessageDialog dialog(this, parent);
  // Hosts without the program's resources (lower floors' tests) get the
  // same controls from memory.
  plat::DialogTemplateWriter writer(DS_MODALFRAME | WS_POPUP | DS_SETFONT | DS_CENTER, 0, 0, 306,
                                    195, u"", u"MS Shell Dlg", 9);
  const bool from_memory = !::FindResourceW(nullptr, MAKEINTRESOURCEW(kTemplateId), RT_DIALOG);
  if (from_memory) {
    writer
        .Item(plat::DialogTemplateWriter::kEdit, u"", ES_MULTILINE | ES_READONLY, kTextEdit, 13, 49,
              280, 86)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_DEFPUSHBUTTON | WS_VISIBLE, kFirstButton,
              22, 138, 78, 25)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON | WS_VISIBLE, kSecondButton,
              114, 138, 78, 25)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON | WS_VISIBLE, kThirdButton,
              205, 138, 78, 25)
        .Item(plat::DialogTemplateWriter::kButton, u"", BS_PUSHBUTTON | WS_VISIBLE, kCloseBox, 287,
              10, 9, 9);
    if (!own_loop) dialog.InitModalIndirect(writer.Get(), parent);
  }
  INT_PTR result = -1;
  if (!own_loop) {
    result = dialog.DoModal();
  } else {
    dialog.own_loop_ = true;
    const BOOL made = from_memory ? dialog.CreateIndirect(writer.Get(), nullptr)
                                  : dialog.Create(kTemplateId, nullptr);
    if (made) {
      ::ShowWindow(dialog.m_hWnd, SW_SHOW);
      dialog.RunModalLoop(0);
      result = dialog.own_result_;
      dialog.DestroyWindow();
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  window_ = nullptr;
  close_requested_ = false;
  return result;
}
