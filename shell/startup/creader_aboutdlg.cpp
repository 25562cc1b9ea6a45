#include "shell/startup/creader_aboutdlg.h"

#include "app/core/config/creader_profstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "shell/startup/reader_decodeimagefile.h"

namespace creader_aboutdlg {

constexpr UINT kCredits = 1243;
constexpr UINT kVersionLine = 1057;
constexpr UINT kNoticeLine = 1054;
// The labels in the normal font; the template gives their texts.
constexpr UINT kNormalLabels[] = {1053, 1052, 1321, 1016};
constexpr UINT kVersionWord = 2034;
constexpr UINT kProductVersion = 2016;
constexpr UINT kCreditsText = 62017;
constexpr UINT kCreditsBackground = 564;
constexpr int kCreditsHeight = 14;
constexpr COLORREF kCreditsBackColor = 0x00FF0000;
constexpr COLORREF kCreditsTextColor = 0x002E2E2E;
// Pictures of the resource package.
constexpr KL_UINT32 kBackgroundPicture = 2602;
constexpr KL_UINT32 kTitlePicture = 2603;
constexpr KL_UINT32 kTitlePictureChinese = 2604;
constexpr KL_UINT32 kLogoPicture = 2607;

LOGFONTW BoxFont(LONG weight) {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfWeight = weight;
  font.lfPitchAndFamily = FF_SWISS;
  const char16_t face[] = u"Tahoma";
  for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) font.lfFaceName[i] = face[i];
  return font;
}

std::unique_ptr<CKL_Bitmap> PackagePicture(IReader_ImagePackage* package, KL_UINT32 id) {
  return package ? Reader_LoadPngPackage(package, id) : nullptr;
}

}  // namespace creader_aboutdlg

CReader_AboutDlg::CReader_AboutDlg(FwWnd* parent, CReader_ProfStore* switches,
                                   IReader_ImagePackage* package)
    : FwDialog(kReaderAboutDialog, parent), switches_(switches), package_(package) {
  using creader_aboutdlg::BoxFont;
  const LOGFONTW normal = BoxFont(FW_NORMAL);
  normal_font_.CreateFontIndirect(&normal);
  const LOGFONTW bold = BoxFont(FW_BOLD);
  bold_font_.CreateFontIndirect(&bold);
}

CReader_AboutDlg::~CReader_AboutDlg() = default;

CKL_WideString CReader_AboutDlg::Switch(const char* attribute) const {
  CKL_WideString text;
  // An empty policy sub-key and value name: the policy fallback reads the
  // default value of the policy key itself.
  if (switches_) switches_->GetString(u"", u"", u"Preferences", u"AboutDlg", attribute, &text);
  return text;
}

BOOL CReader_AboutDlg::OnInitDialog() {
  namespace about = creader_aboutdlg;
  FwDialog::OnInitDialog();
  // The labels are drawn over the picture.
  const UINT labels[] = {about::kNoticeLine,      about::kVersionLine,     about::kNormalLabels[0],
                         about::kNormalLabels[1], about::kNormalLabels[2], about::kNormalLabels[3]};
  for (size_t i = 0; i < 6; ++i) {
    if (::GetDlgItem(m_hWnd, static_cast<int>(labels[i])))
      labels_[i].SubclassDlgItem(labels[i], this);
  }
  for (UINT id : {about::kNoticeLine, about::kVersionLine}) {
    if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
      SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(bold_font_)), TRUE);
  }
  for (UINT id : about::kNormalLabels) {
    if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
      SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(normal_font_)), TRUE);
  }

  // The version line: the word for version and the product's version.
  CKL_WideString version;
  Reader_LoadString(version, about::kVersionWord);
  char16_t product[128] = {};
  LoadStringW(FwGetInstanceHandle(), about::kProductVersion, product, 128);
  version += u" ";
  version += product;
  ::SetDlgItemTextW(m_hWnd, about::kVersionLine, version);

  // The credits.
  if (::GetDlgItem(m_hWnd, about::kCredits)) {
    credits_.SubclassDlgItem(about::kCredits, this);
    CKL_WideString text = Switch("ScrollInfo");
    if (text.IsEmpty()) Reader_LoadString(text, about::kCreditsText);
    credits_.SetTextHeight(3, about::kCreditsHeight);
    credits_.SetCredits(text, u'|');
    credits_.SetColor(0, about::kCreditsBackColor);
    credits_.SetColor(4, about::kCreditsTextColor);
    credits_.SetBkImage(about::kCreditsBackground);
    credits_.StartScrolling();
  }

  ComposeBackground();
  background_brush_.DeleteObject();
  if (background_.GetSafeHandle()) background_brush_.CreatePatternBrush(background_);
  return TRUE;
}

void CReader_AboutDlg::ComposeBackground() {
  namespace about = creader_aboutdlg;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC dc = ::GetDC(m_hWnd);
  background_.DeleteObject();
  background_.Attach(CreateCompatibleBitmap(dc, width, height));
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, background_);
  FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
  {
    CKL_WindowsDevice device(memory, false);
    // Without the package's background picture (or with an empty one) the
    // client size is the reference, so nothing divides by zero.
    int reference_width = width;
    int reference_height = height;
    if (auto picture = about::PackagePicture(package_, about::kBackgroundPicture)) {
      if (picture->GetWidth() > 0 && picture->GetHeight() > 0) {
        device.StretchDIBits(picture.get(), 0, 0, width, height);
        reference_width = picture->GetWidth();
        reference_height = picture->GetHeight();
      }
    }
    std::unique_ptr<CKL_Bitmap> title;
    const CKL_WideString title_path = Switch("TitlePath");
    if (!title_path.IsEmpty()) title = Reader_DecodeImageFile(title_path);
    if (!title) {
      CReader_App* app = Reader_GetApp();
      const bool chinese = app && app->IsChineseSimplifiedUI();
      title = about::PackagePicture(package_,
                                    chinese ? about::kTitlePictureChinese : about::kTitlePicture);
    }
    if (title && reference_width > 0 && reference_height > 0) {
      device.SetDIBits(title.get(), 26 * width / reference_width, 76 * height / reference_height);
    }
    std::unique_ptr<CKL_Bitmap> logo;
    const CKL_WideString logo_path = Switch("LogoPath");
    if (!logo_path.IsEmpty()) logo = Reader_DecodeImageFile(logo_path);
    if (!logo) logo = about::PackagePicture(package_, about::kLogoPicture);
    if (logo && reference_height > 0) {
      device.SetDIBits(logo.get(), width - logo->GetWidth() - 12, 18 * height / reference_height);
    }
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  ::ReleaseDC(m_hWnd, dc);
}

HBRUSH CReader_AboutDlg::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (control == this && background_brush_.GetSafeHandle()) return background_brush_;
  return FwDialog::OnCtlColor(dc, control, ctl_type);
}

BOOL CReader_AboutDlg::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
      EndDialog(IDOK);
      return TRUE;
    default:
      return FwDialog::PreTranslateMessage(msg);
  }
}
