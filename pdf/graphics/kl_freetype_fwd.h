// FreeType's handle types, declared as FreeType declares them, so that
// headers can name faces and the library without including FreeType.
#ifndef PDF_GRAPHICS_KL_FREETYPE_FWD_H_
#define PDF_GRAPHICS_KL_FREETYPE_FWD_H_

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

#endif  // PDF_GRAPHICS_KL_FREETYPE_FWD_H_
