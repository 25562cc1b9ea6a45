// Sub-style bits of the text widgets (edit, label): the low word of the
// widget style, below the PWL_STYLE_* bits.
#ifndef WIDGETS_PWL_EDITSTYLES_H_
#define WIDGETS_PWL_EDITSTYLES_H_

#include "base/kl_types.h"

constexpr KL_DWORD PWL_EDIT_MULTILINE = 0x0001;
constexpr KL_DWORD PWL_EDIT_PASSWORD = 0x0002;
constexpr KL_DWORD PWL_EDIT_LEFT = 0x0004;
constexpr KL_DWORD PWL_EDIT_RIGHT = 0x0008;
constexpr KL_DWORD PWL_EDIT_HCENTER = 0x0010;
constexpr KL_DWORD PWL_EDIT_TOP = 0x0020;
constexpr KL_DWORD PWL_EDIT_BOTTOM = 0x0040;
constexpr KL_DWORD PWL_EDIT_VCENTER = 0x0080;
constexpr KL_DWORD PWL_EDIT_COMB = 0x0100;
constexpr KL_DWORD PWL_EDIT_AUTOSCROLL = 0x0200;
constexpr KL_DWORD PWL_EDIT_AUTOWRAP = 0x0400;
constexpr KL_DWORD PWL_EDIT_UNDO = 0x0800;
constexpr KL_DWORD PWL_EDIT_RICHTEXT = 0x1000;
constexpr KL_DWORD PWL_EDIT_SPELLCHECK = 0x2000;
constexpr KL_DWORD PWL_EDIT_OVERFLOW = 0x4000;
constexpr KL_DWORD PWL_EDIT_NOCOPY = 0x8000;

#endif  // WIDGETS_PWL_EDITSTYLES_H_
