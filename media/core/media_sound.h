// PDF sound streams as WAV files, which the outside players can play.
#ifndef MEDIA_CORE_MEDIA_SOUND_H_
#define MEDIA_CORE_MEDIA_SOUND_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"

class CPDF_Stream;

// The WAV file of the sound stream: channels "C" (1), rate "R" (0), bits
// "B" (8), the data with every filter decoded. "E" (default Raw, without
// case): Raw as it stands; Signed 16-, 24- and 32-bit with the bytes of
// each sample reversed (big- to little-endian, a partial last sample kept),
// Signed 8-bit with each byte XOR 0x80 (WAV's 8-bit samples are unsigned).
// False, with `out` empty, for any other encoding, a rate that is not a
// number from 0 to 2^31 - 1, channels outside 1..32, bits other than 8, 16,
// 24 or 32, lengths that do not fit the header, or when memory for the copy
// runs out.
bool Media_BuildWave(const CPDF_Stream* sound, std::vector<uint8_t>& out);
// Writes that WAV file at the path, which must not exist yet (created with
// mode 0600), straight from the decoded stream: the sound is not held a
// second time. 0 without a stream, when the file cannot be created or
// written, and for a refused stream, which leaves no file behind; else 1.
int Media_WriteSoundAsWave(const CPDF_Stream* sound, const CKL_WideString& path);

#endif  // MEDIA_CORE_MEDIA_SOUND_H_
