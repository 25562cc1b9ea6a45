// The font mapper's source of installed fonts: it enumerates them, maps a
// request to the best face, and reads their font data. A font handle is an
// opaque pointer-sized value owned by the source until DeleteFont.
#ifndef PDF_GRAPHICS_IKL_SYSTEMFONTINFO_H_
#define PDF_GRAPHICS_IKL_SYSTEMFONTINFO_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"

class CKL_FontMapper;

using KL_FONTHANDLE = void*;

class IKL_SystemFontInfo {
 public:
  // Destroys the object.
  virtual void Release() = 0;
  // Calls mapper->AddInstalledFont(name, charset) for every usable face.
  virtual bool EnumFontList(CKL_FontMapper* mapper) = 0;
  // A handle for the best match, or null. exact comes back true when the
  // name was a standard-14 name the source translated or the face chosen is
  // the one asked for.
  virtual KL_FONTHANDLE MapFont(int weight, bool italic, int charset, int pitch_family,
                                const char* face_name, bool& exact) = 0;
  // A handle for a face by name alone, or null.
  virtual KL_FONTHANDLE GetFont(const char* face_name) = 0;
  // The size of a font table (0 = the whole font, 'ttcf' = the whole
  // collection), its bytes copied into buffer when one is given and size
  // suffices. table is the big-endian value of the tag's four letters. 0
  // when the table is absent or cannot be read.
  virtual KL_UINT32 GetFontData(KL_FONTHANDLE font, KL_UINT32 table, uint8_t* buffer,
                                KL_UINT32 size) = 0;
  virtual bool GetFaceName(KL_FONTHANDLE font, CKL_ByteString& name) = 0;
  virtual bool GetFontCharset(KL_FONTHANDLE font, int& charset) = 0;
  virtual void DeleteFont(KL_FONTHANDLE font) = 0;
  // May start reading the installed faces in the background; the next
  // EnumFontList then waits for that reading and lists what it found. Does
  // nothing unless a source can read its list off the calling thread.
  virtual void PrefetchFontList() {}

 protected:
  ~IKL_SystemFontInfo() = default;
};

#endif  // PDF_GRAPHICS_IKL_SYSTEMFONTINFO_H_
