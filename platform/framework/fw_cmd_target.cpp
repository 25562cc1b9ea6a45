#include "platform/framework/fw_cmd_target.h"

#include "platform/framework/fw_cmd_ui.h"
#include "platform/win/win_window.h"

const FwRuntimeClass FwCmdTarget::kClass = FwRuntimeClassOf<FwCmdTarget, FwObject>("FwCmdTarget");
const FwCmdMap FwCmdTarget::kCommandMap{nullptr, {}};

namespace {

bool IsCommandKind(FwCmdKind kind) {
  return kind == FwCmdKind::kCommand || kind == FwCmdKind::kCommandId ||
         kind == FwCmdKind::kCommandEx || kind == FwCmdKind::kControl;
}

// Whether the entry answers (id, code) as OnCmdMsg's arguments give them.
bool EntryMatches(const FwCmdEntry& e, UINT id, int code) {
  if (id < e.first || id > e.last) return false;
  if (code == CN_UPDATE_COMMAND_UI) return e.kind == FwCmdKind::kUpdate;
  if ((static_cast<DWORD>(code) >> 16) == WM_NOTIFY) {
    return e.kind == FwCmdKind::kNotify && (e.code & 0xFFFF) == (static_cast<DWORD>(code) & 0xFFFF);
  }
  // Commands arrive with code 0, the same code as BN_CLICKED, so a control
  // entry for code 0 is a command entry too.
  return IsCommandKind(e.kind) && e.code == static_cast<UINT>(code);
}

}  // namespace

BOOL FwCmdTarget::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  return DispatchOwnTables(id, code, extra, info);
}

BOOL FwCmdTarget::DispatchOwnTables(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (id == 0) return FALSE;
  for (const FwCmdMap* map = GetCommandMap(); map; map = map->base) {
    for (const FwCmdEntry& e : map->entries) {
      if (!EntryMatches(e, id, code)) continue;
      if (info) {
        info->target = this;
        info->entry = &e;
        return TRUE;
      }
      switch (e.kind) {
        case FwCmdKind::kUpdate: {
          auto* state = static_cast<FwCmdUI*>(extra);
          if (!state) return FALSE;
          state->m_bContinueRouting = FALSE;
          e.invoke(this, id, state, nullptr);
          return !state->m_bContinueRouting;
        }
        case FwCmdKind::kNotify: {
          auto* notify = static_cast<FwNotifyInfo*>(extra);
          LRESULT ignored = 0;
          return e.invoke(this, id, notify ? notify->header : nullptr,
                          notify && notify->result ? notify->result : &ignored);
        }
        default:
          return e.invoke(this, id, extra, nullptr);
      }
    }
  }
  return FALSE;
}

BOOL FwCmdTarget::DispatchReflected(UINT code, NMHDR* header, LRESULT* result, bool is_notify) {
  LRESULT ignored = 0;
  if (!result) result = &ignored;
  for (const FwCmdMap* map = GetCommandMap(); map; map = map->base) {
    for (const FwCmdEntry& e : map->entries) {
      if (e.code != code) continue;
      const bool control_kind =
          e.kind == FwCmdKind::kReflectControl || e.kind == FwCmdKind::kReflectControlEx;
      const bool notify_kind =
          e.kind == FwCmdKind::kReflectNotify || e.kind == FwCmdKind::kReflectNotifyEx;
      if ((is_notify && notify_kind) || (!is_notify && control_kind)) {
        return e.invoke(this, 0, header, result);
      }
    }
  }
  return FALSE;
}
