// Keyboard accelerator tables: HACCEL from the layer's handle table, loaded
// from a module's type-9 resources or made from ACCEL records, and
// TranslateAcceleratorW. A stale or wrong-kind HACCEL fails with
// ERROR_INVALID_ACCEL_HANDLE.
#ifndef PLATFORM_WIN_WIN_ACCEL_H_
#define PLATFORM_WIN_WIN_ACCEL_H_

#include <cstddef>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

// fVirt: FVIRTKEY (key is a virtual-key code, else a character), FSHIFT,
// FCONTROL, FALT, FNOINVERT (kept, never used for matching).
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
typedef ACCEL* LPACCEL;
static_assert(sizeof(ACCEL) == 6);
static_assert(offsetof(ACCEL, key) == 2);

extern "C" {

// Returns an owned table; release with DestroyAcceleratorTable. Null with
// ERROR_RESOURCE_*_NOT_FOUND, or ERROR_INVALID_PARAMETER for a table that
// does not parse.
HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
// Null with ERROR_INVALID_PARAMETER for no entries.
HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
// With a null buffer: the entry count. Otherwise copies up to `count`
// entries and answers how many it copied.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// WM_KEYDOWN/WM_SYSKEYDOWN match virtual-key entries under the current
// Shift, Ctrl and Alt state; WM_CHAR/WM_SYSCHAR match character entries
// exactly. A match sends WM_COMMAND (high word 1), or WM_SYSCOMMAND for an
// item of the window's system menu, to the window and answers nonzero, also
// when the item is disabled and nothing is sent.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

}  // extern "C"

inline HACCEL LoadAccelerators(HINSTANCE m, LPCWSTR n) { return LoadAcceleratorsW(m, n); }
inline HACCEL CreateAcceleratorTable(LPACCEL e, int n) { return CreateAcceleratorTableW(e, n); }
inline int CopyAcceleratorTable(HACCEL t, LPACCEL e, int n) {
  return CopyAcceleratorTableW(t, e, n);
}
inline int TranslateAccelerator(HWND w, HACCEL t, LPMSG m) {
  return TranslateAcceleratorW(w, t, m);
}

#endif  // PLATFORM_WIN_WIN_ACCEL_H_
