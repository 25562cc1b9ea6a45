// A command of the favourite toolbar as its page lists it: the button it
// copies (none for the separator entry), its caption and picture for the
// lists, the name the settings store keeps, and whether it is on the
// favourites.
#ifndef DIALOGS_CREADER_FAVORITECOMMAND_H_
#define DIALOGS_CREADER_FAVORITECOMMAND_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_ToolButton;

struct CReader_FavoriteCommand {
  CReader_FavoriteCommand() = default;
  CReader_FavoriteCommand(const CKL_WideString& caption_text, int image)
      : caption(caption_text), imageIndex(image) {}

  CKL_WideString caption;
  // In the kit's shared toolbar images; -1: none.
  int imageIndex = -1;
  // Borrowed from its toolbar; null for the separator entry.
  CReader_ToolButton* button = nullptr;
  // The button's name (its label in the system code page when it has
  // none); "Separator" for the separator entry.
  CKL_ByteString name;
  // -1 marks the separator entry.
  int32_t commandId = -1;
  int32_t onFavorites = 0;

  bool IsSeparator() const { return commandId == -1; }
};

#endif  // DIALOGS_CREADER_FAVORITECOMMAND_H_
