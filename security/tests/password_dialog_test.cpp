// The Password Encrypt dialog and the two prompts, driven as a user drives
// them: boxes typed into, check boxes and radios clicked, OK pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "security/creader_passwordsecuritydialog.h"
#include "security/creader_securityprompts.h"
#include "security/security_resources.h"
#include "security/tests/security_test_support.h"

namespace password_dialog_test {
namespace {

using Dialog = CReader_PasswordSecurityDialog;
using plat::test::FromTemplate;
using plat::test::UiSession;

const std::u16string kPlaceholder(6, u'\xFF');

std::u16string TextOf(HWND dialog, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

void Press(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Focuses the box (the placeholder goes) and types.
void TypeInto(UiSession& s, HWND dialog, int id, const std::u16string& text) {
  ::SetFocus(::GetDlgItem(dialog, id));
  s.Type(text);
}

// A message box with the text, answered with OK; its text is recorded.
void AnswerMessages(UiSession& ui, std::vector<std::u16string>* shown) {
  plat::test::WindowMatch any_box;
  any_box.predicate = [](HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; };
  ui.OnModal(
      any_box,
      [shown](UiSession&, HWND box) {
        shown->push_back(TextOf(box, 0xFFFF));
        ::SendMessageW(box, WM_COMMAND, IDOK, 0);
      },
      false);
}

class PasswordDialog : public ::testing::Test {
 protected:
  // Runs the dialog with the action inside it; the answer of DoModal.
  INT_PTR Run(Dialog& dialog, const std::function<void(UiSession&, HWND)>& action) {
    app_.ui.OnModal(FromTemplate(kSecPasswordDialogTemplate), action);
    return dialog.DoModal();
  }
  security_test::SecurityApp app_;
};

TEST_F(PasswordDialog, OkNeedsASectionWithBothBoxesFilled) {
  Dialog dialog(app_.app(), nullptr);
  std::vector<std::string> states;
  const INT_PTR result = Run(dialog, [&](UiSession& s, HWND d) {
    states.push_back(IsEnabled(d, IDOK) ? "ok" : "no");
    Press(d, Dialog::kRequireOpen);
    TypeInto(s, d, Dialog::kOpenPassword, u"a");
    states.push_back(IsEnabled(d, IDOK) ? "ok" : "no");
    TypeInto(s, d, Dialog::kOpenConfirm, u"a");
    states.push_back(IsEnabled(d, IDOK) ? "ok" : "no");
    // The restriction section on: its boxes must be filled too.
    Press(d, Dialog::kAddRestriction);
    states.push_back(IsEnabled(d, IDOK) ? "ok" : "no");
    Press(d, Dialog::kAddRestriction);
    states.push_back(IsEnabled(d, IDOK) ? "ok" : "no");
    Press(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(states, (std::vector<std::string>{"no", "no", "ok", "no", "ok"}));
  EXPECT_EQ(dialog.require_open_password, 1);
  EXPECT_EQ(dialog.GetOpenPassword(), CKL_WideString(u"a"));
  EXPECT_EQ(dialog.GetPermissionsPassword(), CKL_WideString());
  EXPECT_EQ(dialog.open_password_changed, 1);
}

TEST_F(PasswordDialog, MismatchedOrEqualPasswordsKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::u16string open, open_confirm, restriction, restriction_confirm;
    uint32_t message;
    int focused;
  } cases[] = {
      {"open mismatch", u"a", u"b", u"", u"", kSecTextOpenMismatch, Dialog::kOpenConfirm},
      {"restriction mismatch", u"a", u"a", u"c", u"d", kSecTextPermissionsMismatch,
       Dialog::kPermissionsConfirm},
      {"equal", u"a", u"a", u"a", u"a", kSecTextSamePasswords, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> shown;
    AnswerMessages(app_.ui, &shown);
    Dialog dialog(app_.app(), nullptr);
    int focused = -1;
    bool still_open = false;
    Run(dialog, [&](UiSession& s, HWND d) {
      Press(d, Dialog::kRequireOpen);
      TypeInto(s, d, Dialog::kOpenPassword, c.open);
      TypeInto(s, d, Dialog::kOpenConfirm, c.open_confirm);
      if (!c.restriction.empty()) {
        Press(d, Dialog::kAddRestriction);
        TypeInto(s, d, Dialog::kPermissionsPassword, c.restriction);
        TypeInto(s, d, Dialog::kPermissionsConfirm, c.restriction_confirm);
      }
      Press(d, IDOK);
      still_open = ::IsWindowVisible(d) != 0;
      focused = ::GetDlgCtrlID(::GetFocus());
      Press(d, IDCANCEL);
    });
    EXPECT_TRUE(still_open);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0],
        std::u16string(static_cast<const char16_t*>(Security_LoadString(app_.app(), c.message))));
    if (c.focused) {
      EXPECT_EQ(focused, c.focused);
    }
  }
}

TEST_F(PasswordDialog, AnUntouchedKnownPasswordComesBackAsItWas) {
  Dialog dialog(app_.app(), nullptr);
  dialog.require_open_password = 1;
  dialog.SetOpenPassword(u"kept");
  std::u16string shown;
  EXPECT_EQ(Run(dialog,
                [&](UiSession&, HWND d) {
                  shown = TextOf(d, Dialog::kOpenPassword);
                  Press(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(shown, kPlaceholder);
  EXPECT_EQ(dialog.GetOpenPassword(), CKL_WideString(u"kept"));
  EXPECT_EQ(dialog.open_password_changed, 0);
}

// Six U+00FF typed by the user are a password like any other, not the
// placeholder.
TEST_F(PasswordDialog, APasswordEqualToThePlaceholderIsKept) {
  Dialog dialog(app_.app(), nullptr);
  dialog.require_open_password = 1;
  dialog.SetOpenPassword(u"old");
  EXPECT_EQ(Run(dialog,
                [&](UiSession& s, HWND d) {
                  TypeInto(s, d, Dialog::kOpenPassword, kPlaceholder);
                  TypeInto(s, d, Dialog::kOpenConfirm, kPlaceholder);
                  Press(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.GetOpenPassword(), CKL_WideString(kPlaceholder.c_str()));
  EXPECT_EQ(dialog.open_password_changed, 1);
}

// An AES-256 file whose passwords the program does not hold: the boxes
// stand for them, and a change of algorithm asks for them again.
TEST_F(PasswordDialog, UnknownAes256PasswordsAreAskedAgainOnAnotherAlgorithm) {
  struct Case {
    const char* name;
    int action;  // a radio, or the restriction box
    bool balloon;
  } cases[] = {
      {"128-bit AES", Dialog::kAES128, true},
      {"ARC-FOUR", Dialog::kRC4, true},
      {"256-bit AES", Dialog::kAES256, false},
      {"restriction off", Dialog::kAddRestriction, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog dialog(app_.app(), nullptr);
    dialog.cipher = 2;
    dialog.key_length = 32;
    dialog.require_open_password = 1;
    dialog.add_restriction = 1;
    dialog.SetPermissionsPassword(u"known");
    std::u16string before, after, restriction_after;
    bool ok_after = true;
    Run(dialog, [&](UiSession&, HWND d) {
      before = TextOf(d, Dialog::kOpenPassword);
      Press(d, c.action);
      after = TextOf(d, Dialog::kOpenPassword);
      restriction_after = TextOf(d, Dialog::kPermissionsPassword);
      ok_after = IsEnabled(d, IDOK);
      Press(d, IDCANCEL);
    });
    EXPECT_EQ(before, kPlaceholder);
    EXPECT_EQ(after, u"");
    EXPECT_FALSE(ok_after);
    // A known password is not the program's to forget.
    EXPECT_EQ(restriction_after, c.action == Dialog::kAddRestriction ? u"" : kPlaceholder);
    EXPECT_EQ(dialog.GetBalloonControl(), c.balloon ? c.action : 0);
    EXPECT_EQ(dialog.open_password_changed, c.action == Dialog::kAddRestriction ? 1 : 0);
  }
}

TEST_F(PasswordDialog, AnUnknownPasswordLeftAloneReadsEmpty) {
  Dialog dialog(app_.app(), nullptr);
  dialog.cipher = 2;
  dialog.key_length = 32;
  dialog.require_open_password = 1;
  dialog.add_restriction = 1;
  dialog.SetOpenPassword(u"open");
  EXPECT_EQ(Run(dialog, [&](UiSession&, HWND d) { Press(d, IDOK); }), IDOK);
  EXPECT_EQ(dialog.GetOpenPassword(), CKL_WideString(u"open"));
  EXPECT_EQ(dialog.GetPermissionsPassword(), CKL_WideString());
}

TEST_F(PasswordDialog, BoxesTakeThirtyTwoCharactersThePromptAHundred) {
  Dialog dialog(app_.app(), nullptr);
  size_t length = 0;
  Run(dialog, [&](UiSession& s, HWND d) {
    Press(d, Dialog::kRequireOpen);
    TypeInto(s, d, Dialog::kOpenPassword, std::u16string(33, u'x'));
    length = TextOf(d, Dialog::kOpenPassword).size();
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(length, 32u);

  CReader_PermissionPasswordPrompt prompt(app_.app(), nullptr);
  app_.ui.OnModal(FromTemplate(kSecPromptTemplate), [&](UiSession& s, HWND d) {
    TypeInto(s, d, CReader_PermissionPasswordPrompt::kPasswordBox, std::u16string(101, u'p'));
    Press(d, IDOK);
  });
  EXPECT_EQ(prompt.DoModal(), IDOK);
  EXPECT_EQ(prompt.GetPassword(), CKL_WideString(std::u16string(100, u'p').c_str()));
}

TEST_F(PasswordDialog, TheSummaryFollowsP) {
  Dialog dialog(app_.app(), nullptr);
  dialog.permissions = -3904 | 0x4 | 0x100;
  std::vector<std::u16string> texts;
  Run(dialog, [&](UiSession&, HWND d) {
    for (int id : {Dialog::kPrintingText, Dialog::kCopyingText, Dialog::kAccessibleText,
                   Dialog::kChangesText})
      texts.push_back(TextOf(d, id));
    texts.push_back(IsEnabled(d, Dialog::kPermissionButton) ? u"enabled" : u"disabled");
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Low Resolution", u"Not Allowed", u"Not Allowed",
                                                u"Fill in a form", u"disabled"}));
}

TEST_F(PasswordDialog, TheReminderTellsWhetherItsBoxWasTicked) {
  for (bool tick : {false, true}) {
    CReader_SaveReminderDialog reminder(app_.app(), nullptr);
    std::u16string text;
    app_.ui.OnModal(FromTemplate(kSecReminderTemplate), [&](UiSession&, HWND d) {
      text = TextOf(d, CReader_SaveReminderDialog::kText);
      if (tick) Press(d, CReader_SaveReminderDialog::kDontShowBox);
      Press(d, IDOK);
    });
    EXPECT_EQ(reminder.DoModal(), IDOK);
    EXPECT_EQ(reminder.GetDontShowAgain(), tick ? 1 : 0);
    EXPECT_EQ(text.rfind(u"Security setting will not be applied", 0), 0u);
  }
}

}  // namespace
}  // namespace password_dialog_test
