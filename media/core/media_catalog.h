// The player catalogue: the five outside players the reader can drive, the
// content types each handles, whether each can be created here, the choice
// of a player for a clip, and the content types of media files.
//
// Players are named by byte strings ("MCI", "WMP", "FLASH", "QUICKTIME",
// "RMP"); the catalogue order is the order of preference. Content types
// are compared exactly (case-sensitive).
#ifndef MEDIA_CORE_MEDIA_CATALOG_H_
#define MEDIA_CORE_MEDIA_CATALOG_H_

#include <span>
#include <string_view>

#include "base/ckl_bytestring.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"

class CReader_Player;

// One row of the catalogue.
struct Media_PlayerInfo {
  std::string_view name;
  int pdf_index;  // the position in the players tables of rendition actions
  std::string_view software_id;
  std::span<const std::string_view> content_types;
};

// The five rows in catalogue order.
std::span<const Media_PlayerInfo> Media_PlayerCatalog();
// The row of the name, null for a name outside the catalogue.
const Media_PlayerInfo* Media_FindPlayerInfo(std::string_view name);

// Appends the five names in catalogue order.
void Media_GetPlayerNames(CKL_ByteStringArray& names);
// 1 when the player can be used now: "MCI" at once; the others when their
// control can be created in a hidden window (created and destroyed on each
// call). 0 for a name outside the catalogue.
int Media_IsPlayerAvailable(const CKL_ByteString& name);
// 1 when the content type is in the player's list.
int Media_PlayerSupportsContentType(const CKL_ByteString& name, const CKL_ByteString& content_type);
// The first player in catalogue order that handles the type and can be
// created now (asked each time, never cached); empty when none.
CKL_ByteString Media_ChoosePlayerForContentType(const CKL_ByteString& content_type);
// A new player of the kind, owned by the caller (CReader_Player::Release);
// null for any other name, lower case included.
CReader_Player* Media_CreatePlayer(const CKL_ByteString& name);

// The content type of a media file by the extension after its last ".",
// compared in lower case; empty when there is none or it is not listed.
CKL_WideString Media_ContentTypeForFile(const CKL_WideString& path);
// 1 when the text after the last "." (the whole path without ".") is one of
// the media file extensions, compared without case.
int Media_IsMediaFileExtension(const CKL_WideString& path);

#endif  // MEDIA_CORE_MEDIA_CATALOG_H_
