// The caption bar at the top of the main frame, which stands in for the
// window caption: the application image at its left, the account area
// (a login button, or the signed-in name with a logout button), and the
// settings, minimise, maximise or restore and close buttons at its right.
// Presses, releases and double clicks on its empty area reach the frame as
// ones on the frame's caption, so dragging it moves the frame and a double
// click maximises or restores it. It also runs the bookstore account's
// sign-in and sign-out (LogIn) over the account client.
//
// The skinned look draws the bar; with the plain look the bar draws
// neither its background, nor its image, nor its buttons (they exist and
// are hit-tested).
#ifndef APP_CHROME_CREADERCAPTIONTITLE_H_
#define APP_CHROME_CREADERCAPTIONTITLE_H_

#include <array>
#include <memory>

#include "app/chrome/controls/creader_pressbutton.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_control_bar.h"

class CReaderCaptionTitle;
class CReader_StoreMessageBox;
class KitMenuBar;

// Commands of the caption bar's own buttons.
inline constexpr UINT kCaptionLogoutCommand = 50295;
inline constexpr UINT kCaptionLoginCommand = 50296;
inline constexpr UINT kCaptionSettingsCommand = 50297;
// The frame's "minimise to the notification area" command.
inline constexpr UINT kCaptionMinimizeToTrayCommand = 2344;
// The main frame's account messages and the store view's.
inline constexpr UINT kCaptionSignInMessage = 1067;
inline constexpr UINT kCaptionAccountChangedMessage = 1068;
inline constexpr UINT kCaptionStoreViewAccountMessage = 10000;
// Hit codes of the caption's own buttons.
inline constexpr int kCaptionHitLogout = 25;
inline constexpr int kCaptionHitLogin = 24;
inline constexpr int kCaptionHitSettings = 23;
inline constexpr int kCaptionHitOther = 22;

// A caption button: borderless over the bar's background; its control id
// is the command it stands for.
class CReaderCaptionTitleButton : public CReader_PressButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReaderCaptionTitleButton();
  // The bar whose font and label it draws with (borrowed).
  void SetCaption(CReaderCaptionTitle* caption) { caption_ = caption; }
  void OnMouseMove(UINT flags, POINT point) override;

 protected:
  // The sign-in and sign-out commands go to the bar, the others to its
  // frame as system commands.
  bool OnClick(HWND self) override;
  // The press shows at once.
  void ShowPress() override;
  void OnDraw(HDC dc, const RECT& client, UINT state) override;
  void OnDrawBorder(HDC dc, RECT& client, UINT state) override;
  void OnDrawFocusRect(HDC dc, const RECT& client) override;

 private:
  CReaderCaptionTitle* caption_ = nullptr;
};

class CReaderCaptionTitle : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // The application image's square.
  static constexpr int kAppImageSize = 27;
  // The buttons, in the order of the fields.
  enum Button { kMinimize, kMaximize, kClose, kSettings, kLogin, kLogout, kButtonCount };

  CReaderCaptionTitle();
  ~CReaderCaptionTitle() override;

  // A top bar of frame (the kit's MDI frame only) with control id id;
  // menu_bar is the frame's menu bar (borrowed, may be null).
  BOOL Create(FwWnd* frame, KitMenuBar* menu_bar, UINT id);
  // The window, docking, sizes, font, buttons and account area.
  BOOL CreateBar(FwWnd* frame, UINT id);

  // Signs the bookstore account in: automatically from the saved login
  // (with the wait box on a worker thread) or through the login dialog;
  // force signs out first. 1 when signed in (or already), 0 otherwise and
  // at once while another sign-in runs.
  int LogIn(int automatic, int force);
  // The logout button's sign-out (its dialog once at a time).
  void SignOut();
  // The account area from the main frame's account fields.
  void UpdateAccountState();
  void SetMaximized(BOOL maximized);
  void SetActive(BOOL active);
  // The hit code of a screen point (0 outside the bar).
  int HitTest(POINT screen) const;

  // The frame's maximised state, and a language change (the tooltips).
  void OnFrameMaximized(BOOL maximized) { SetMaximized(maximized); }
  void Retranslate();

  // Borrowed: the button, valid while the bar's window exists.
  CReaderCaptionTitleButton* GetButton(Button which) const { return buttons_[which].get(); }
  HFONT GetTitleFont() const { return title_font_; }
  const CKL_WideString& GetAccountText() const { return account_text_; }
  BOOL IsSigningIn() const { return signing_in_; }
  BOOL IsMaximized() const { return maximized_; }
  BOOL IsActive() const { return active_; }
  int GetCaptionHeight() const { return caption_height_; }
  // The bar's height now (its base height, more while maximised).
  int GetBarHeight() const;
  // Borrowed: the sign-in's one wait box (lives until the process ends).
  static CReader_StoreMessageBox& GetWaitBox();
  // The logout button's label and tooltip.
  static const char16_t* LogoutLabel();
  static const char16_t* LoginLabel();

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnSetAccData(LONG child) override;
  HRESULT get_accParent(IDispatch** parent) override;
  HRESULT accDoDefaultAction(VARIANT child) override;
  // "Minimise to the notification area" is always there and never checked.
  void OnUpdateMinimizeToTray(FwCmdUI* state);

 protected:
  // The mouse forwarding, the system commands, WM_SETTEXT and
  // WM_CONTEXTMENU.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  // The frame, the message target of the bar's system commands.
  HWND Frame() const;
  // The visible button under a screen point (or the one with the capture).
  CReaderCaptionTitleButton* ButtonAt(POINT screen, bool with_capture) const;
  void Layout(int cx);
  void SetButtonTooltips();
  // Posts 1068 to the frame and 10000 with code to the store's view.
  void NotifyAccount(int code);
  void ShowSettingsPopup();
  // Ends the wait box's worker once its box was told to close.
  void JoinWaitThread();

  CKL_WideString account_text_;
  int image_width_ = kAppImageSize;
  int image_height_ = kAppImageSize;
  BOOL active_ = FALSE;
  BOOL maximized_ = FALSE;
  int caption_height_ = 0;
  int base_height_ = 0;
  HFONT title_font_ = nullptr;
  int title_text_height_ = -1;  // measured at the first layout
  std::array<std::unique_ptr<CReaderCaptionTitleButton>, kButtonCount> buttons_;
  KitMenuBar* menu_bar_ = nullptr;
  volatile LONG login_busy_ = 0;
  BOOL logout_dialog_open_ = FALSE;
  BOOL signing_in_ = FALSE;
  HANDLE wait_thread_ = nullptr;
};

#endif  // APP_CHROME_CREADERCAPTIONTITLE_H_
