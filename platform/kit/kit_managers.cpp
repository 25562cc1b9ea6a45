#include "platform/kit/kit_managers.h"

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace kit_managers {

struct KeyNameEntry {
  WORD vk;
  const char16_t* name;
};

// Names of the keys that do not show as their own character.
constexpr KeyNameEntry kKeyNames[] = {
    {VK_BACK, u"Backspace"}, {VK_TAB, u"Tab"},         {VK_RETURN, u"Enter"},
    {VK_PAUSE, u"Pause"},    {VK_ESCAPE, u"Esc"},      {VK_SPACE, u"Space"},
    {VK_PRIOR, u"Page Up"},  {VK_NEXT, u"Page Down"},  {VK_END, u"End"},
    {VK_HOME, u"Home"},      {VK_LEFT, u"Left"},       {VK_UP, u"Up"},
    {VK_RIGHT, u"Right"},    {VK_DOWN, u"Down"},       {VK_INSERT, u"Ins"},
    {VK_DELETE, u"Del"},     {VK_MULTIPLY, u"Num *"},  {VK_ADD, u"Num +"},
    {VK_SUBTRACT, u"Num -"}, {VK_DECIMAL, u"Num Del"}, {VK_DIVIDE, u"Num /"},
    {VK_OEM_PLUS, u"="},     {VK_OEM_COMMA, u","},     {VK_OEM_MINUS, u"-"},
    {VK_OEM_PERIOD, u"."},   {VK_OEM_1, u";"},         {VK_OEM_2, u"/"},
    {VK_OEM_3, u"`"},        {VK_OEM_4, u"["},         {VK_OEM_5, u"\\"},
    {VK_OEM_6, u"]"},        {VK_OEM_7, u"'"},
};

std::u16string Number(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace kit_managers

std::u16string KitKeyboardManager::KeyName(WORD vk) {
  using namespace kit_managers;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::u16string(1, vk);
  if (vk >= VK_F1 && vk <= VK_F24) return u"F" + Number(vk - VK_F1 + 1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return u"Num " + Number(vk - VK_NUMPAD0);
  for (const kit_managers::KeyNameEntry& entry : kKeyNames)
    if (entry.vk == vk) return entry.name;
  return {};
}

std::u16string KitKeyboardManager::FormatShortcut(const ACCEL& accel) {
  if (accel.key == 0) return {};
  std::u16string key;
  if (accel.fVirt & FVIRTKEY) {
    key = KeyName(accel.key);
  } else {
    char16_t c = static_cast<char16_t>(accel.key);
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c > u' ') key = std::u16string(1, c);
  }
  if (key.empty()) return {};
  std::u16string out;
  if (accel.fVirt & FCONTROL) out += u"Ctrl+";
  if (accel.fVirt & FSHIFT) out += u"Shift+";
  if (accel.fVirt & FALT) out += u"Alt+";
  return out + key;
}

std::u16string KitKeyboardManager::ShortcutLabel(UINT command) const {
  KitHostCallbacks* callbacks = KitHostCallbacks::Get();
  if (!shortcuts_in_menus_ || !callbacks) return {};
  ACCEL accel{0, 0, 0};
  callbacks->GetShortcut(accel, command);
  return FormatShortcut(accel);
}

BOOL KitMouseManager::AddView(int view_id, const std::u16string& name, UINT icon_id) {
  (void)icon_id;
  if (name.empty()) return FALSE;
  return views_.emplace(name, view_id).second;
}

int KitMouseManager::GetViewIdByName(const std::u16string& name) const {
  const auto found = views_.find(name);
  return found == views_.end() ? -1 : found->second;
}

UINT KitContextMenuManager::TrackPopupMenu(HMENU menu, int x, int y, HWND owner, BOOL right_align) {
  if (!menu || !IsMenu(menu) || !owner || !IsWindow(owner)) return 0;
  auto* popup = new KitPopupMenu;
  popup->SetRightAlign(right_align);
  popup->SetMessageTarget(owner);
  UINT command = 0;
  popup->SetReturnCommand(&command);
  // The popup runs its menu loop and is gone by the time Create answers.
  if (!popup->Create(FwWnd::FromHandle(owner), x, y, menu)) {
    delete popup;
    return 0;
  }
  return command;
}

BOOL KitContextMenuManager::ShowPopupMenu(HMENU menu, int x, int y, HWND owner, BOOL own_message,
                                          BOOL right_align) {
  if (!menu || !owner) return FALSE;
  const UINT command = TrackPopupMenu(menu, x, y, owner, right_align);
  if (command == 0 || own_message || !IsWindow(owner)) return TRUE;
  if (command >= 61440 && command <= 61935)
    SendMessageW(owner, WM_SYSCOMMAND, command, 0);
  else
    SendMessageW(owner, WM_COMMAND, command, 0);
  return TRUE;
}

void KitTooltipManager::SetTooltipParams(UINT mask, const KitTooltipParams& params) {
  for (UINT bit = 1; bit <= 0x8000; bit <<= 1)
    if (mask & bit) params_[bit] = params;
}

const KitTooltipParams& KitTooltipManager::GetTooltipParams(UINT kind) const {
  const auto found = params_.find(kind);
  return found == params_.end() ? defaults_ : found->second;
}
