// The main frame's select-tool message from inside the process: it selects
// only tools the application object has registered, so a post naming
// anything else changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/tools/creader_tool.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_toolmessage_test {
namespace {

class CountingTool : public CReader_Tool {
 public:
  explicit CountingTool(const char* name) : name_(name) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void Activate(intptr_t value) override { activations.push_back(value); }
  void Deactivate() override {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

  std::vector<intptr_t> activations;

 private:
  std::string name_;
};

class ToolMessage : public started_reader::StartedReader {
 protected:
  void Post(CReader_Tool* tool, intptr_t value) {
    ASSERT_TRUE(PostMessageW(Frame()->m_hWnd, kReaderSetToolMessage, reinterpret_cast<WPARAM>(tool),
                             static_cast<LPARAM>(value)));
    ui_->Settle();
  }
  // Outlive the reader: TearDown ends it first.
  CountingTool stranger_{"Stranger"};
  CountingTool registered_{"Registered"};
};

TEST_F(ToolMessage, OnlyARegisteredToolIsSelected) {
  ASSERT_TRUE(Start());
  CReader_App* app = app_->GetReaderApp();
  CReader_Tool* hand = app->GetCurrentTool();
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(std::string(static_cast<const char*>(hand->GetName())), "Hand");

  Post(&stranger_, 5);
  EXPECT_EQ(app->GetCurrentTool(), hand);
  EXPECT_TRUE(stranger_.activations.empty());
  Post(nullptr, 0);  // no tool is no registered tool either
  EXPECT_EQ(app->GetCurrentTool(), hand);

  app->RegisterTool(&registered_);
  Post(&registered_, 7);
  EXPECT_EQ(app->GetCurrentTool(), &registered_);
  EXPECT_EQ(registered_.activations, std::vector<intptr_t>{7});
}

}  // namespace
}  // namespace frame_toolmessage_test
