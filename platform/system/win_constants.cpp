#include "platform/system/win_constants.h"

#include <array>

namespace plat {
namespace constants_detail {

#define PLAT_ROW(name, value) WinConstant{#name, static_cast<int64_t>(name)},
#define PLAT_ROOT_ROW(name, value) WinConstant{#name, static_cast<int64_t>(value)},
#define PLAT_RESOURCE_ROW(name, value) WinConstant{#name, static_cast<int64_t>(value)},
#define PLAT_ERROR_ROW(name, value, text) WinConstant{#name, static_cast<int64_t>(name)},

constexpr WinConstant kWindowMessages[] = {PLAT_WINDOW_MESSAGES(PLAT_ROW)
                                               PLAT_WINDOW_MESSAGE_ALIASES(PLAT_ROW)};
constexpr WinConstant kControlMessages[] = {PLAT_CONTROL_MESSAGES(PLAT_ROW)};
constexpr WinConstant kNotificationCodes[] = {PLAT_NOTIFICATION_CODES(PLAT_ROW)};
constexpr WinConstant kWindowStyles[] = {PLAT_WINDOW_STYLES(PLAT_ROW)};
constexpr WinConstant kExtendedStyles[] = {PLAT_EXTENDED_STYLES(PLAT_ROW)};
constexpr WinConstant kClassStyles[] = {PLAT_CLASS_STYLES(PLAT_ROW)};
constexpr WinConstant kDialogStyles[] = {PLAT_DIALOG_STYLES(PLAT_ROW)};
constexpr WinConstant kStaticStyles[] = {PLAT_STATIC_STYLES(PLAT_ROW)};
constexpr WinConstant kButtonStyles[] = {PLAT_BUTTON_STYLES(PLAT_ROW)};
constexpr WinConstant kEditStyles[] = {PLAT_EDIT_STYLES(PLAT_ROW)};
constexpr WinConstant kListBoxStyles[] = {PLAT_LISTBOX_STYLES(PLAT_ROW)};
constexpr WinConstant kComboBoxStyles[] = {PLAT_COMBOBOX_STYLES(PLAT_ROW)};
constexpr WinConstant kScrollBarStyles[] = {PLAT_SCROLLBAR_STYLES(PLAT_ROW)};
constexpr WinConstant kCommonControlStyles[] = {PLAT_COMMON_CONTROL_STYLES(PLAT_ROW)};
constexpr WinConstant kBrushStyles[] = {PLAT_BRUSH_STYLES(PLAT_ROW)};
constexpr WinConstant kScrollCodes[] = {PLAT_SCROLL_CODES(PLAT_ROW)};
constexpr WinConstant kCommandIds[] = {PLAT_COMMAND_IDS(PLAT_ROW)};
constexpr WinConstant kShowWindow[] = {PLAT_SHOW_WINDOW(PLAT_ROW)};
constexpr WinConstant kSetWindowPos[] = {PLAT_SET_WINDOW_POS(PLAT_ROW)};
constexpr WinConstant kMessageBox[] = {PLAT_MESSAGE_BOX(PLAT_ROW)};
constexpr WinConstant kVirtualKeys[] = {PLAT_VIRTUAL_KEYS(PLAT_ROW)};
constexpr WinConstant kSystemMetrics[] = {PLAT_SYSTEM_METRICS(PLAT_ROW)};
constexpr WinConstant kSystemColors[] = {PLAT_SYSTEM_COLORS(PLAT_ROW)};
constexpr WinConstant kHitTest[] = {PLAT_HIT_TEST(PLAT_ROW)};
constexpr WinConstant kSysCommands[] = {PLAT_SYS_COMMANDS(PLAT_ROW)};
constexpr WinConstant kWindowLong[] = {PLAT_WINDOW_LONG(PLAT_ROW)};
constexpr WinConstant kDialogCodes[] = {PLAT_DIALOG_CODES(PLAT_ROW)};
constexpr WinConstant kRedrawFlags[] = {PLAT_REDRAW_FLAGS(PLAT_ROW)};
constexpr WinConstant kMenuFlags[] = {PLAT_MENU_FLAGS(PLAT_ROW)};
constexpr WinConstant kSystemParameters[] = {PLAT_SYSTEM_PARAMETERS(PLAT_ROW)};
constexpr WinConstant kClipboardFormats[] = {PLAT_CLIPBOARD_FORMATS(PLAT_ROW)};
constexpr WinConstant kChooseFontFlags[] = {PLAT_CHOOSE_FONT_FLAGS(PLAT_ROW)};
constexpr WinConstant kResourceTypes[] = {PLAT_RESOURCE_TYPES(PLAT_RESOURCE_ROW)};
constexpr WinConstant kRegistry[] = {PLAT_REGISTRY(PLAT_ROW)};
constexpr WinConstant kRegistryRoots[] = {PLAT_REGISTRY_ROOTS(PLAT_ROOT_ROW)};
constexpr WinConstant kKernelValues[] = {PLAT_KERNEL_VALUES(PLAT_ROW)};
constexpr WinConstant kThreadPriorities[] = {PLAT_THREAD_PRIORITIES(PLAT_ROW)};
constexpr WinConstant kExceptionCodes[] = {PLAT_EXCEPTION_CODES(PLAT_ROW)};
constexpr WinConstant kErrorCodes[] = {PLAT_ERROR_CODES(PLAT_ERROR_ROW)};
constexpr WinConstant kCodePages[] = {PLAT_CODE_PAGES(PLAT_ROW)};
constexpr WinConstant kMemoryFlags[] = {PLAT_MEMORY_FLAGS(PLAT_ROW)};
constexpr WinConstant kFormatMessage[] = {PLAT_FORMAT_MESSAGE(PLAT_ROW)};
constexpr WinConstant kLocale[] = {PLAT_LOCALE(PLAT_ROW)};
constexpr WinConstant kWindowValues[] = {PLAT_WINDOW_VALUES(PLAT_ROW)
                                             PLAT_CONTROL_VALUES(PLAT_ROW)
                                                 PLAT_ACCESSIBILITY_EVENTS(PLAT_ROW)};
constexpr WinConstant kFileValues[] = {PLAT_FILE_VALUES(PLAT_ROW)};
constexpr WinConstant kShellValues[] = {PLAT_SHELL_VALUES(PLAT_ROW)};

#undef PLAT_ROW
#undef PLAT_ROOT_ROW
#undef PLAT_RESOURCE_ROW
#undef PLAT_ERROR_ROW

// Indexed by WinVocabulary.
constexpr std::array<std::span<const WinConstant>, static_cast<size_t>(WinVocabulary::kCount)>
    kTables = {
        kWindowMessages,   kControlMessages,     kNotificationCodes,
        kWindowStyles,     kExtendedStyles,      kClassStyles,
        kDialogStyles,     kStaticStyles,        kButtonStyles,
        kEditStyles,       kListBoxStyles,       kComboBoxStyles,
        kScrollBarStyles,  kCommonControlStyles, kBrushStyles,
        kScrollCodes,      kCommandIds,          kShowWindow,
        kSetWindowPos,     kMessageBox,          kVirtualKeys,
        kSystemMetrics,    kSystemColors,        kHitTest,
        kSysCommands,      kWindowLong,          kDialogCodes,
        kRedrawFlags,      kMenuFlags,           kSystemParameters,
        kClipboardFormats, kChooseFontFlags,     kResourceTypes,
        kRegistry,         kRegistryRoots,       kKernelValues,
        kThreadPriorities, kExceptionCodes,      kErrorCodes,
        kCodePages,        kMemoryFlags,         kFormatMessage,
        kLocale,           kWindowValues,        kFileValues,
        kShellValues,
};

}  // namespace constants_detail

std::span<const WinConstant> ConstantTable(WinVocabulary vocabulary) {
  const auto index = static_cast<size_t>(vocabulary);
  if (index >= constants_detail::kTables.size()) return {};
  return constants_detail::kTables[index];
}

bool FindWinConstant(std::string_view name, int64_t* value) {
  for (std::span<const WinConstant> table : constants_detail::kTables) {
    for (const WinConstant& row : table) {
      if (name == row.name) {
        *value = row.value;
        return true;
      }
    }
  }
  return false;
}

}  // namespace plat
