#include "app/chrome/reader_filemessage.h"

#include <string>

#include "app/chrome/look/creader_themes.h"
#include "app/chrome/reader_dialogtemplate.h"
#include "app/core/config/reader_language.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace {

// The application's title.
constexpr UINT kFileMessageCaptionString = 62021;
constexpr UINT kFileMessageNoticeString = 63497;
constexpr int kFileMessageNotice = 1472;
constexpr int kFileMessageLabel = 1473;
constexpr int kFileMessageIcon = 1471;
constexpr char16_t kFileMessageIconName[] = u"#562";
// When the program's strings are not there.
constexpr char16_t kNotice[] =
    u"This file is set to be launched by this PDF program but the operation is not allowed "
    u"because you are currently in safe reading mode. Please check the Trust Manager "
    u"preferences to disable safe reading mode.";

constexpr UINT kFileMessageTemplate = 1480;

struct FileMessageTexts {
  std::u16string field, notice, caption;
};

INT_PTR FileMessageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* texts = reinterpret_cast<const FileMessageTexts*>(lParam);
    Reader_ApplyWindowTheme(dialog);
    Reader_TranslateDialog(dialog, MAKEINTRESOURCEW(kFileMessageTemplate));
    // After the translation, which knows the template's texts only: the
    // notice and the title are the program's strings, and the field holds
    // any text, whatever its length.
    SetDlgItemTextW(dialog, kFileMessageNotice, texts->notice.c_str());
    SetWindowTextW(dialog, texts->caption.c_str());
    SetDlgItemTextW(dialog, kReaderFileMessageField, texts->field.c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int Reader_ShowFileMessage(HWND owner, const CKL_WideString& text) {
  CKL_WideString caption;
  Reader_LoadString(caption, kFileMessageCaptionString);
  CKL_WideString notice;
  Reader_LoadString(notice, kFileMessageNoticeString);
  if (notice.IsEmpty()) notice = kNotice;
  const short width = 282;
  Reader_DialogTemplate box(width, 117, static_cast<const char16_t*>(caption));
  // The program's warning icon, from the program's own resources.
  box.Item(Reader_DialogTemplate::kStatic, kFileMessageIconName, SS_ICON, kFileMessageIcon, 10, 8,
           20, 20);
  box.Item(Reader_DialogTemplate::kStatic, static_cast<const char16_t*>(notice), SS_LEFT,
           kFileMessageNotice, 40, 10, width - 50, 40);
  box.Item(Reader_DialogTemplate::kStatic, u"File:", SS_LEFT, kFileMessageLabel, 40, 56, 24, 10);
  box.Item(Reader_DialogTemplate::kEdit, u"",
           ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP,
           kReaderFileMessageField, 66, 54, width - 76, 30);
  box.Item(Reader_DialogTemplate::kButton, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, width - 60,
           95, 50, 14);
  const FileMessageTexts texts{static_cast<const char16_t*>(text),
                               static_cast<const char16_t*>(notice),
                               static_cast<const char16_t*>(caption)};
  INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), owner,
                                           FileMessageProc, reinterpret_cast<LPARAM>(&texts));
  return result < 0 ? IDCANCEL : static_cast<int>(result);
}
