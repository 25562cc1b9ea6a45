#include "markup/base/tests/toolbar_test_support.h"

#include <cstdio>

#include "app/objects/ui/creader_toolbars.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_toolbar_images.h"

namespace toolbar_test {

std::string Hex(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof(text), "%06X", color);
  return text;
}

BOOL RoutingFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  int result = 0;
  if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) return TRUE;
  return KitFrameWnd::OnCommand(wParam, lParam);
}

BOOL RoutingFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (!info && code == CN_UPDATE_COMMAND_UI && id >= 46000 && id <= 49000) {
    auto* state = static_cast<FwCmdUI*>(extra);
    CReader_App* app = Reader_GetApp();
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    CReader_ToolButton* button = ui ? ui->FindButtonByCommand(static_cast<int32_t>(id)) : nullptr;
    if (button) {
      state->Enable(TRUE);
      if (CReader_ToolbarHandler* handler = button->GetToolbarHandler())
        handler->OnUpdate(button->GetButtonId(), state);
      return TRUE;
    }
  }
  return KitFrameWnd::OnCmdMsg(id, code, extra, info);
}

void TextSink::FontName(CKL_WideString name, CKL_WideString second) {
  calls.push_back("font name " + std::string(name.UTF8Encode()) + "/" +
                  std::string(second.UTF8Encode()));
}
void TextSink::FontSize(float size) { calls.push_back("font size " + std::to_string(size)); }
void TextSink::TextColor(uint32_t color) { calls.push_back("text color " + Hex(color)); }
void TextSink::BorderColor(uint32_t color, int32_t none) {
  calls.push_back("border color " + Hex(color) + " " + std::to_string(none));
}
void TextSink::FillColor(uint32_t color, int32_t none) {
  calls.push_back("fill color " + Hex(color) + " " + std::to_string(none));
}
void TextSink::Bold(int32_t bold, int32_t known) {
  calls.push_back("bold " + std::to_string(bold) + " " + std::to_string(known));
}
void TextSink::Italic(int32_t italic, int32_t known) {
  calls.push_back("italic " + std::to_string(italic) + " " + std::to_string(known));
}
void TextSink::Alignment(int32_t alignment) {
  calls.push_back("alignment " + std::to_string(alignment));
}
void TextSink::CharSpacing(float spacing) { calls.push_back("spacing " + std::to_string(spacing)); }
void TextSink::HorzScale(int32_t percent) { calls.push_back("scale " + std::to_string(percent)); }
void TextSink::LineLeading(float leading) { calls.push_back("leading " + std::to_string(leading)); }

void PropertySink::Color(uint32_t color) { calls.push_back("color " + Hex(color)); }
void PropertySink::Opacity(int32_t percent) {
  calls.push_back("opacity " + std::to_string(percent));
}

ToolbarSetup::ToolbarSetup(plat::test::UiSession& session, bool tabbed, bool module)
    : ui_session(session) {
  bars.tabbed = tabbed ? 1 : 0;
  app.SetFrameHost(&bars);
  frame = new RoutingFrame;
  EXPECT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 900, 400}));
  EXPECT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  bars.main_window = frame->m_hWnd;
  if (tabbed) {
    bars.tabbed_bar = new KitTabbedToolbar;
    bars.tabbed_bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bars.tabbed_bar->Create(frame));
  }
  if (!module) return;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[6] = CReader_ToolbarModule::Create;
  app.SetModuleFactoryTable(table);
  app.InitModules();
}

ToolbarSetup::~ToolbarSetup() {
  app.ReleaseModulesAndPlugins();
  while (ui().GetToolbarCount() > 0) ui().DestroyToolbar(ui().GetToolbar(0));
  bars.tabbed_bar = nullptr;
  frame->DestroyWindow();
  ui_session.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
}

KitToolbarComboBoxButton* ToolbarSetup::Box(int32_t id) {
  CReader_ToolButton* button = FormatBar() ? FormatBar()->FindButtonById(id) : nullptr;
  return button ? dynamic_cast<KitToolbarComboBoxButton*>(button->GetKitButton()) : nullptr;
}

RecordingCmdUI ToolbarSetup::Update(int32_t id) {
  RecordingCmdUI u(static_cast<UINT>(id));
  if (id == kPropertyColor || id == kPropertyOpacity)
    Module()->GetPropertyHandler()->Update(id, &u);
  else
    Module()->GetFormatHandler()->Update(id, &u);
  return u;
}

}  // namespace toolbar_test
