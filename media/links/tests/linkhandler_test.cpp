#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_linkmodule.h"
#include "media/links/link_strings.h"

namespace {

TEST(LinkModuleTest, NamesAndBasePanel) {
  CReader_Module* base_panel = CReader_BasePanelModule::Create(nullptr, nullptr);
  ASSERT_TRUE(base_panel);
  EXPECT_EQ(base_panel->GetName(), CKL_ByteString("BasePanel"));
  base_panel->Release();
  CReader_Module* links = CReader_LinkModule::Create(nullptr, nullptr);
  ASSERT_TRUE(links);
  EXPECT_EQ(links->GetName(), CKL_ByteString("LinkAnnot"));
  links->Release();
}

TEST(LinkModuleTest, ToolCallbacksWithoutDocumentOrTool) {
  CReader_LinkToolCommand command{nullptr, nullptr};
  EXPECT_EQ(Reader_CanUseLinkTool(&command), 0);
  EXPECT_EQ(Reader_IsLinkToolCurrent(&command), 0);
  Reader_SelectLinkTool(&command);
  Reader_FreeLinkToolCommand(new CReader_LinkToolCommand{nullptr, nullptr});
}

TEST(LinkHandlerTest, WithoutApplicationNothingIsHandled) {
  CReader_LinkAnnotHandler handler(nullptr);
  EXPECT_EQ(handler.GetType(), CKL_ByteString("Link"));
  EXPECT_EQ(handler.GetName(), CKL_ByteString("LinkAnnotHandler"));
  EXPECT_FALSE(handler.AcceptsTool());
  EXPECT_EQ(handler.CanHandle(nullptr), 0);
  EXPECT_EQ(handler.CanEdit(nullptr, "Link"), 0);
}

}  // namespace
