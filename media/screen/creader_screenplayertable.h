// The player list of a Rendition action: which players its first
// rendition requires or forbids, by their index in rendition player lists
// (0 MCI, 1 FLASH, 2 WMP, 3 QUICKTIME, 4 RMP).
#ifndef MEDIA_SCREEN_CREADER_SCREENPLAYERTABLE_H_
#define MEDIA_SCREEN_CREADER_SCREENPLAYERTABLE_H_

#include <cstdint>

class CPDF_Dictionary;

// Mode 1: entry 0 holds the index of the player that must be used.
// Mode 3: entry k holds k when player k must not be used. Empty entries
// are -1.
struct CReader_ScreenPlayerTable {
  static constexpr int32_t kMustUse = 1;
  static constexpr int32_t kDoNotUse = 3;
  int32_t players[5] = {-1, -1, -1, -1, -1};
  int32_t mode = -1;
};

// Fills the table from the rendition's "P" "PL": a non-empty "MU" gives
// mode 1 with the last recognised identifier's index in entry 0; else a
// non-empty "NU" gives mode 3. False when neither list restricts anything
// (the table is then left as it was made).
bool Media_BuildPlayerTable(const CPDF_Dictionary* rendition, CReader_ScreenPlayerTable& table);

// The index of the catalogue name in rendition player lists; -2 for a
// name outside the catalogue, which matches no entry.
int32_t Media_PdfPlayerIndex(const char* name);

#endif  // MEDIA_SCREEN_CREADER_SCREENPLAYERTABLE_H_
