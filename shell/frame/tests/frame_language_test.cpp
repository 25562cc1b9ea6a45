// The main frame in the interface language: the menu bar, the tabbed
// toolbar's start menu, the status bar's labels and zoom menu, the decimal
// separator of its zoom texts and the document tabs' list button, against
// the built-in language.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/cribbonstatusbar.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_menu.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_language_test {
namespace {

constexpr char kFrench[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Strings>
    <Item id="63509" text="Affichage de page"/>
    <Item id="63576" text="Fichiers actifs"/>
  </Strings>
  <Menus>
    <Menu id="128">
      <Popup id="&amp;File" text="&amp;Fichier">
        <Item id="57602" text="&amp;Fermer"/>
      </Popup>
    </Menu>
    <Menu id="1070">
      <Item id="57665" text="&amp;Quitter"/>
    </Menu>
    <Menu id="166">
      <Item id="2227" text="Ajuster la &amp;page"/>
    </Menu>
  </Menus>
</Language>
)";

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::u16string MenuText(HMENU menu, UINT command) {
  char16_t buffer[128] = {};
  GetMenuStringW(menu, command, buffer, 128, MF_BYCOMMAND);
  return buffer;
}

class FrameLanguage : public started_reader::StartedReader {
 protected:
  // Starts in French (or the built-in language), classic or tabbed.
  bool StartIn(bool french, bool tabbed) {
    if (french) {
      ConfigureLanguage("49014");
      WriteLanguageFile("lang_fr_fr.xml", kFrench);
    }
    if (tabbed && !ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                        "[Software\\Tanvik\\Pagory\\Windows]\n"
                                        "\"IsTabbedToolbarMode\"=dword:00000001\n"))
      return false;
    return Start();
  }
  // The shown text of the frame menu's item.
  std::u16string MenuBarText(int top, int sub = -1) {
    CReader_MenuItem* item = Frame()->GetMenuBar()->GetItem(top);
    if (sub >= 0) item = item->GetSubMenu()->GetItem(sub);
    return Text(item->GetTitle());
  }
  std::u16string ZoomPaneText(double zoom) {
    Reader_ReportZoomToStatusBar(&Frame()->GetStatusBarWindow(), zoom);
    ui_->Settle();
    return Frame()->GetStatusBarWindow().FindElement(kStatusZoomPane)->GetText();
  }
};

TEST_F(FrameLanguage, FrenchTranslatesTheMenusAndTheStatusBar) {
  ASSERT_TRUE(StartIn(true, false));
  ASSERT_EQ(Reader_UILanguageId(), 49014);
  EXPECT_EQ(MenuBarText(0), u"&Fichier");
  EXPECT_EQ(MenuBarText(0, 0), u"&Fermer");
  EXPECT_EQ(MenuBarText(0, 1), u"&Save\tCtrl+S");  // untranslated items keep theirs
  EXPECT_EQ(MenuBarText(2), u"&View");
  // The items keep their own texts, so a later translation finds its keys.
  EXPECT_EQ(Text(Frame()->GetMenuBar()->GetItem(0)->GetTitleField()), u"&File");

  CRibbonStatusBar& bar = Frame()->GetStatusBarWindow();
  EXPECT_EQ(bar.GetLabel(bar.FindElement(kStatusPageDisplayGroup)), u"Affichage de page");
  auto* pane = FwDynamicDowncast<CStatusBarPane>(bar.FindElement(kStatusZoomPane));
  ASSERT_TRUE(pane && pane->GetMenu());
  EXPECT_EQ(MenuText(pane->GetMenu(), 2227), u"Ajuster la &page");
  EXPECT_EQ(MenuText(pane->GetMenu(), 2228), u"Fit &Width");
  EXPECT_EQ(ZoomPaneText(1.255), u"125,50%");
  EXPECT_EQ(Frame()->GetMDIClientArea().GetTabAreaOptions().list_label, u"Fichiers actifs");

  // The frame releases the language document when it goes.
  ASSERT_NE(Reader_GetLanguageDocument(), nullptr);
  DestroyWindow(Frame()->m_hWnd);
  ui_->RunUntilIdle();
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(Reader_GetLanguageDocument(), nullptr);
}

TEST_F(FrameLanguage, TheBuiltInLanguageKeepsTheResourceTexts) {
  ASSERT_TRUE(StartIn(false, false));
  EXPECT_EQ(MenuBarText(0), u"&File");
  EXPECT_EQ(MenuBarText(0, 0), u"&Close\tCtrl+W");
  CRibbonStatusBar& bar = Frame()->GetStatusBarWindow();
  EXPECT_EQ(bar.GetLabel(bar.FindElement(kStatusPageDisplayGroup)), u"Page Display");
  auto* pane = FwDynamicDowncast<CStatusBarPane>(bar.FindElement(kStatusZoomPane));
  ASSERT_TRUE(pane && pane->GetMenu());
  EXPECT_EQ(MenuText(pane->GetMenu(), 2227), u"Fit &Page");
  EXPECT_EQ(ZoomPaneText(1.255), u"125.50%");
  EXPECT_EQ(Frame()->GetMDIClientArea().GetTabAreaOptions().list_label, u"Active Files");
}

TEST_F(FrameLanguage, TheTabbedStartMenuIsTranslatedToo) {
  ASSERT_TRUE(StartIn(true, true));
  ASSERT_EQ(Frame()->IsTabbedToolbarMode(), 1);
  CReader_Menu* start = Frame()->GetStartMenu();
  ASSERT_NE(start, nullptr);
  CReader_MenuItem* exit = start->FindItemByCommand(57665, true);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(Text(exit->GetTitle()), u"&Quitter");
  CReader_MenuItem* open = start->FindItemByCommand(57601, true);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Text(open->GetTitle()), u"&Open...");
}

}  // namespace
}  // namespace frame_language_test
