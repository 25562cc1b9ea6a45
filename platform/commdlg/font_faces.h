// The faces the font dialog offers: the installed families the layer's
// font enumeration lists and the Windows names of the font mapper's alias
// table whose family is installed, filtered by the dialog's flags.
#ifndef PLATFORM_COMMDLG_FONT_FACES_H_
#define PLATFORM_COMMDLG_FONT_FACES_H_

#include <string>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/system/win_types.h"

namespace plat::commdlg {

struct FontScript {
  BYTE charset;
  std::u16string name;  // "Western", "Cyrillic" ...
};

struct FontFace {
  std::u16string name;
  BYTE pitch_and_family = 0;  // as LOGFONTW::lfPitchAndFamily
  bool fixed_pitch = false;
  bool truetype = true;
  bool alias = false;  // a Windows name standing for an installed family
  std::vector<FontScript> scripts;
};

// The faces of `dc` (a screen or printer DC) under the CF_* flags (CF_TTONLY,
// CF_FIXEDPITCHONLY, CF_NOVERTFONTS, CF_SCRIPTSONLY, CF_SCALABLEONLY; with
// CF_SELECTSCRIPT only faces that have `charset`), ordered by name without
// case. Empty when nothing qualifies (the caller's CFERR_NOFONTS).
std::vector<FontFace> CollectFontFaces(HDC dc, DWORD flags, BYTE charset);

// The index of the face with that name (compared without case), or -1.
int FindFontFace(const std::vector<FontFace>& faces, std::u16string_view name);

}  // namespace plat::commdlg

#endif  // PLATFORM_COMMDLG_FONT_FACES_H_
