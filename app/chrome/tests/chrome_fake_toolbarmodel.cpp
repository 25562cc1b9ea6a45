#include "app/chrome/tests/chrome_fake_toolbarmodel.h"

#include <algorithm>

#include "app/chrome/creader_toolbarmanager.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_window.h"

namespace chrome_fake {

FakeToolbarModel::FakeToolbarModel() {
  layouts[634] = {57601, 57603, 2264, 0, 57607, 2289, 0, 2219, 2229, 0, 33275, 0, 2220};
  layouts[644] = {2300, 2301, 0, 2222, 2226, 2227, 2228, 33239, 0, 2224, 2223, 0, 2266, 2269};
  layouts[1043] = {2304};
  Reader_SetToolbarModel(this);
}

FakeToolbarModel::~FakeToolbarModel() {
  if (Reader_GetToolbarModel() == this) Reader_SetToolbarModel(nullptr);
  // Buttons point into the kit windows: drop them first.
  for (auto& toolbar : toolbars) toolbar->buttons.clear();
  toolbars.clear();
}

Toolbar* FakeToolbarModel::AddToolbar(const std::string& name, FwWnd* parent,
                                      const std::vector<UINT>& commands,
                                      const std::vector<std::string>& names) {
  CReader_Toolbar* handle = CreateToolbar(CKL_ByteString(name.c_str()), CKL_WideString());
  if (!handle) return nullptr;
  Toolbar* toolbar = Of(handle);
  const UINT id = 90000 + static_cast<UINT>(toolbars.size());
  layouts[id] = commands;
  CreateToolbarWindow(handle, parent, id, false);
  for (size_t i = 0; i < names.size() && i < toolbar->buttons.size(); ++i)
    toolbar->buttons[i]->name = names[i];
  return toolbar;
}

Toolbar* FakeToolbarModel::Find(const std::string& name) {
  for (auto& toolbar : toolbars)
    if (toolbar->name == name) return toolbar.get();
  return nullptr;
}

std::vector<std::string> FakeToolbarModel::Describe(const std::string& name) {
  std::vector<std::string> out;
  if (Toolbar* toolbar = Find(name))
    for (auto& button : toolbar->buttons) {
      std::string text = button->command ? button->name : "-";
      if (!IsButtonVisible(Handle(button.get()))) text = "(" + text + ")";
      out.push_back(text);
    }
  return out;
}

CReader_Toolbar* FakeToolbarModel::GetToolbar(int index) {
  if (index < 0 || index >= GetToolbarCount()) return nullptr;
  return Handle(toolbars[static_cast<size_t>(index)].get());
}

CReader_Toolbar* FakeToolbarModel::FindToolbar(const CKL_ByteString& name) {
  Toolbar* toolbar = Find(std::string(static_cast<const char*>(name)));
  return toolbar ? Handle(toolbar) : nullptr;
}

CReader_Toolbar* FakeToolbarModel::CreateToolbar(const CKL_ByteString& name,
                                                 const CKL_WideString& title) {
  if (FindToolbar(name)) return nullptr;
  auto toolbar = std::make_unique<Toolbar>();
  toolbar->name = static_cast<const char*>(name);
  toolbar->title = static_cast<const char16_t*>(title);
  toolbar->command = 45051 + static_cast<UINT>(toolbars.size());
  toolbar->host = std::make_unique<CReader_ToolbarHost>();
  toolbars.push_back(std::move(toolbar));
  return Handle(toolbars.back().get());
}

bool FakeToolbarModel::CreateToolbarWindow(CReader_Toolbar* handle, FwWnd* parent, UINT layout_id,
                                           bool built_in) {
  Toolbar* toolbar = Of(handle);
  if (!toolbar->host->Create(parent, 0, true)) return false;
  toolbar->built_in = built_in;
  KitToolbar* bar = toolbar->host->GetWindow();
  bar->SetWindowTextW(toolbar->title.c_str());
  auto layout = layouts.find(layout_id);
  if (layout == layouts.end()) return true;
  toolbar->host->SetButtons(layout->second);
  for (int i = 0; i < bar->GetCount(); ++i) {
    auto button = std::make_unique<Button>();
    button->kit = bar->GetButton(i);
    button->command = static_cast<int32_t>(button->kit->m_nID);
    button->image = button->kit->m_iImage;
    toolbar->buttons.push_back(std::move(button));
  }
  return true;
}

CReader_ToolbarHost* FakeToolbarModel::GetToolbarHost(CReader_Toolbar* toolbar) {
  return toolbar ? Of(toolbar)->host.get() : nullptr;
}

CKL_ByteString FakeToolbarModel::GetToolbarName(CReader_Toolbar* toolbar) {
  return CKL_ByteString(Of(toolbar)->name.c_str());
}

CKL_WideString FakeToolbarModel::GetToolbarTitle(CReader_Toolbar* toolbar) {
  Toolbar* t = Of(toolbar);
  if (!t->title.empty()) return CKL_WideString(t->title.c_str());
  return CKL_WideString::FromLocal(t->name.c_str());
}

void FakeToolbarModel::SetToolbarTitle(CReader_Toolbar* toolbar, const CKL_WideString& title) {
  Of(toolbar)->title = static_cast<const char16_t*>(title);
}

void FakeToolbarModel::SetToolbarMenuText(CReader_Toolbar* toolbar, const CKL_WideString& text) {
  Of(toolbar)->menu_text = static_cast<const char16_t*>(text);
}

UINT FakeToolbarModel::GetToolbarMenuCommand(CReader_Toolbar* toolbar) {
  return Of(toolbar)->command;
}

bool FakeToolbarModel::IsToolbarBuiltIn(CReader_Toolbar* toolbar) { return Of(toolbar)->built_in; }

bool FakeToolbarModel::IsToolbarHiddenWhenEmbedded(CReader_Toolbar* toolbar) {
  return Of(toolbar)->hidden_when_embedded;
}

void FakeToolbarModel::ShowToolbar(CReader_Toolbar* toolbar, bool show, bool delay) {
  if (KitToolbar* bar = Of(toolbar)->host->GetWindow(); bar && bar->m_hWnd)
    bar->ShowControlBar(show ? TRUE : FALSE, delay ? TRUE : FALSE, FALSE);
}

void FakeToolbarModel::UpdateSeparators(CReader_Toolbar* toolbar) {
  Reader_UpdateToolbarSeparators(Of(toolbar)->host->GetWindow());
}

void FakeToolbarModel::SetButtonNames(CReader_Toolbar* toolbar,
                                      const std::vector<CKL_ByteString>& names) {
  Toolbar* t = Of(toolbar);
  for (size_t i = 0; i < names.size() && i < t->buttons.size(); ++i)
    t->buttons[i]->name = static_cast<const char*>(names[i]);
}

void FakeToolbarModel::SetButtonLabels(CReader_Toolbar* toolbar, const std::vector<uint32_t>& ids) {
  size_t next = 0;
  for (auto& button : Of(toolbar)->buttons)
    if (button->command && next < ids.size())
      button->label =
          u"#" + std::u16string(CKL_WideString::FromLocal(std::to_string(ids[next++]).c_str()));
}

void FakeToolbarModel::SetButtonsState(CReader_Toolbar* toolbar, uint32_t state) {
  for (auto& button : Of(toolbar)->buttons)
    if (button->kit)
      button->kit->m_nStyle = (button->kit->m_nStyle & 0xFFFF0000u) | (state & 0xFFFF);
}

void FakeToolbarModel::SaveHiddenButtons(CReader_Toolbar* toolbar) {
  Toolbar* t = Of(toolbar);
  KitToolbar* bar = t->host->GetWindow();
  if (!bar) return;
  std::vector<std::u16string> names(static_cast<size_t>(bar->GetCount()));
  for (auto& button : t->buttons)
    for (int i = 0; i < bar->GetCount(); ++i)
      if (bar->GetButton(i) == button->kit)
        names[static_cast<size_t>(i)] = CKL_WideString::FromLocal(button->name.c_str());
  const CKL_WideString name = CKL_WideString::FromLocal(t->name.c_str());
  bar->SaveHiddenButtons(static_cast<const char16_t*>(name), names);
}

int FakeToolbarModel::GetButtonCount(CReader_Toolbar* toolbar) {
  return static_cast<int>(Of(toolbar)->buttons.size());
}

CReader_ToolButton* FakeToolbarModel::GetButton(CReader_Toolbar* toolbar, int index) {
  Toolbar* t = Of(toolbar);
  if (index < 0 || index >= static_cast<int>(t->buttons.size())) return nullptr;
  return Handle(t->buttons[static_cast<size_t>(index)].get());
}

CKL_ByteString FakeToolbarModel::GetButtonName(CReader_ToolButton* button) {
  return CKL_ByteString(Of(button)->name.c_str());
}

CKL_WideString FakeToolbarModel::GetButtonLabel(CReader_ToolButton* button) {
  return CKL_WideString(Of(button)->label.c_str());
}

int32_t FakeToolbarModel::GetButtonCommand(CReader_ToolButton* button) {
  return Of(button)->command;
}

int FakeToolbarModel::GetButtonImage(CReader_ToolButton* button) { return Of(button)->image; }

void FakeToolbarModel::SetButtonKitButton(CReader_ToolButton* button, KitToolbarButton* kit) {
  Of(button)->kit = kit;
}

bool FakeToolbarModel::IsButtonVisible(CReader_ToolButton* button) {
  Button* b = Of(button);
  return b->kit ? b->kit->m_bVisible != FALSE : b->visible;
}

void FakeToolbarModel::SetButtonVisible(CReader_ToolButton* button, bool visible) {
  Button* b = Of(button);
  b->visible = visible;
  if (b->kit) b->kit->m_bVisible = visible ? TRUE : FALSE;
}

Button* FakeToolbarModel::Append(Toolbar* toolbar, std::unique_ptr<Button> button) {
  Button* added = button.get();
  toolbar->buttons.push_back(std::move(button));
  toolbar->host->InsertButton(Handle(added), static_cast<UINT>(added->command), -1);
  return added;
}

CReader_ToolButton* FakeToolbarModel::AppendCopy(CReader_Toolbar* toolbar,
                                                 CReader_ToolButton* source, bool unique) {
  Toolbar* t = Of(toolbar);
  Button* from = Of(source);
  if (unique && t->name == "Favorite")
    for (auto& existing : t->buttons)
      if (existing->name == from->name) return nullptr;
  auto copy = std::make_unique<Button>(*from);
  copy->kit = nullptr;
  copy->visible = true;
  return Handle(Append(t, std::move(copy)));
}

CReader_ToolButton* FakeToolbarModel::AppendSeparator(CReader_Toolbar* toolbar) {
  return Handle(Append(Of(toolbar), std::make_unique<Button>()));
}

void FakeToolbarModel::RemoveButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) {
  Toolbar* t = Of(toolbar);
  auto found = std::find_if(t->buttons.begin(), t->buttons.end(),
                            [&](const auto& b) { return b.get() == Of(button); });
  if (found == t->buttons.end()) return;
  if (KitToolbar* bar = t->host->GetWindow())
    for (int i = 0; i < bar->GetCount(); ++i)
      if (bar->GetButton(i) == (*found)->kit) t->host->RemoveButton(i);
  if (manager) manager->OnButtonRemoved(toolbar, button);
  t->buttons.erase(found);
}

std::vector<MenuEntry>* FakeToolbarModel::MenuOf(Reader_ToolbarMenuKind menu) {
  switch (menu) {
    case Reader_ToolbarMenuKind::kToolbars:
      return &toolbars_menu;
    case Reader_ToolbarMenuKind::kNavigation:
      return &navigation_menu;
    case Reader_ToolbarMenuKind::kTabbedNavigation:
      return has_tabbed_navigation ? &tabbed_navigation_menu : nullptr;
  }
  return nullptr;
}

bool FakeToolbarModel::HasMenuItem(Reader_ToolbarMenuKind menu, UINT command) {
  return FindMenuItemIndex(menu, command) >= 0;
}

int FakeToolbarModel::FindMenuItemIndex(Reader_ToolbarMenuKind menu, UINT command) {
  const std::vector<MenuEntry>* items = MenuOf(menu);
  for (size_t i = 0; items && i < items->size(); ++i)
    if ((*items)[i].command == command) return static_cast<int>(i);
  return -1;
}

bool FakeToolbarModel::InsertMenuItem(Reader_ToolbarMenuKind menu, int index,
                                      const CReader_ToolbarMenuEntry& entry) {
  std::vector<MenuEntry>* items = MenuOf(menu);
  if (!items) return false;
  MenuEntry item{static_cast<const char*>(entry.name), entry.command,
                 static_cast<const char16_t*>(entry.title),
                 static_cast<const char16_t*>(entry.tooltip)};
  const size_t at = index < 0 ? items->size() : std::min(static_cast<size_t>(index), items->size());
  items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), item);
  return true;
}

bool FakeToolbarModel::RetitleMenuItem(Reader_ToolbarMenuKind menu,
                                       const CReader_ToolbarMenuEntry& entry) {
  const int at = FindMenuItemIndex(menu, entry.command);
  if (at < 0) return false;
  MenuEntry& item = (*MenuOf(menu))[static_cast<size_t>(at)];
  item.title = static_cast<const char16_t*>(entry.title);
  item.tooltip = static_cast<const char16_t*>(entry.tooltip);
  return true;
}

bool FakeToolbarModel::GetPanel(int index, CReader_PanelMenuInfo* info) {
  if (index < 0 || static_cast<size_t>(index) >= panels.size() || !info) return false;
  *info = panels[static_cast<size_t>(index)];
  return true;
}

}  // namespace chrome_fake
