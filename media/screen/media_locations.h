// What the media dialogs make of a location the user chose: the content
// type its extension stands for, and the short form of a long path shown
// in a one-line label.
#ifndef MEDIA_SCREEN_MEDIA_LOCATIONS_H_
#define MEDIA_SCREEN_MEDIA_LOCATIONS_H_

#include "base/ckl_widestring.h"

// The content type of the extension after the last "." (without case),
// from the Add Multimedia dialog's own table ("mp3" is "audio/mp3" here,
// unlike the player catalogue); empty for no "." or an unknown extension.
CKL_WideString MA_GuessContentType(const CKL_WideString& location);

// The display form of a long path: its head up to the second separator
// ("\" or "/"; shorter at a space when the head would not leave room for
// the name), "...", and its name (the last 30 characters of a name longer
// than 34).
CKL_WideString MA_AbbreviatePath(const CKL_WideString& path);

// The path whole below 41 characters, else MA_AbbreviatePath of it.
CKL_WideString Media_DisplayPath(const CKL_WideString& path);

#endif  // MEDIA_SCREEN_MEDIA_LOCATIONS_H_
