// The Protect toolbar the module builds in an application with a UI
// manager: its four buttons with their texts and command data, and the
// three that an in-place frame hides.
#include <gtest/gtest.h>

#include <string>

#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/testing/ui_session.h"
#include "security/creader_securitymodule.h"

namespace protect_toolbar_test {
namespace {

// The session outlives the UI manager, whose end releases the toolbars'
// shared image lists.
struct Session {
  plat::test::UiSession session;
};

struct ProtectApp : Session, app_test::UiFixture {
  ProtectApp() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[27] = CReader_SecurityModule::Create;
    app.SetModuleFactoryTable(table);
    app.InitModules();
  }
  ~ProtectApp() { app.ReleaseModulesAndPlugins(); }
};

TEST(ProtectToolbar, FourButtonsAndThreeHiddenInPlace) {
  ProtectApp fixture;
  CReader_Toolbar* toolbar = fixture.ui().FindToolbar("Protect", nullptr);
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(toolbar->GetTitle(), CKL_WideString(u"Protect"));
  const struct {
    const char* name;
    const char16_t* label;
    const char16_t* tooltip;
    int32_t command;
  } buttons[] = {
      {"Password encrypt", u"Password encrypt", u"Password encrypt", kSecCommandPasswordEncrypt},
      {"Certificate encrypt", u"Certificate encrypt", u"Certificate encrypt",
       kSecCommandCertificateEncrypt},
      {"Manage security policies", u"Security Policies ", u"Manage security policies",
       kSecCommandManagePolicies},
      {"Remove Security", u"Remove Security", u"Remove the current document encryption",
       kSecCommandRemoveSecurity},
  };
  ASSERT_EQ(toolbar->GetButtonCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(buttons[i].name);
    CReader_ToolButton* button = toolbar->GetButton(i);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetName(), CKL_ByteString(buttons[i].name));
    EXPECT_EQ(button->GetLabel(), CKL_WideString(buttons[i].label));
    EXPECT_EQ(button->GetTooltip(), CKL_WideString(buttons[i].tooltip));
    auto* command = static_cast<CReader_SecurityCommand*>(button->GetClientData());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->command_id, buttons[i].command);
    EXPECT_EQ(command->app, &fixture.app);
    EXPECT_TRUE(button->IsButtonVisible());
  }
  fixture.app.FireInPlaceActivated();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(toolbar->GetButton(i)->IsButtonVisible() != 0, i == 3) << buttons[i].name;
}

}  // namespace
}  // namespace protect_toolbar_test
