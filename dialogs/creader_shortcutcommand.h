// A command of the keyboard page's command list: its id, the text shown,
// its image and its shortcut, when it has one.
#ifndef DIALOGS_CREADER_SHORTCUTCOMMAND_H_
#define DIALOGS_CREADER_SHORTCUTCOMMAND_H_

#include <cstdint>
#include <optional>

#include "base/ckl_widestring.h"

// An accelerator's flag byte (FVIRTKEY, FCONTROL ...) and key code.
struct CReader_ShortcutEntry {
  uint8_t flags = 0;
  uint16_t key = 0;
};

struct CReader_ShortcutCommand {
  uint32_t commandId = 0;
  CKL_WideString displayText;
  // In the kit's shared toolbar images; -1: none.
  int imageIndex = -1;
  std::optional<CReader_ShortcutEntry> shortcut;
};

#endif  // DIALOGS_CREADER_SHORTCUTCOMMAND_H_
