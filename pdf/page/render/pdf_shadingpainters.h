// The shading painters: each writes ARGB pixels of one shading type into
// an offscreen buffer bitmap (0x220) through a shading-to-bitmap matrix.
// Function-based, axial and radial shadings are painted per pixel from the
// shading dictionary; free-form and lattice triangle meshes and Coons and
// tensor patch meshes from the bits of the shading stream.
#ifndef PDF_PAGE_RENDER_PDF_SHADINGPAINTERS_H_
#define PDF_PAGE_RENDER_PDF_SHADINGPAINTERS_H_

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_Bitmap;
class CPDF_ColorSpace;
class CPDF_Function;
struct PDF_MeshVertex;

// A colour channel in 0..1 as a byte: value x 255 rounded (round) or
// truncated, held to 0..255; a value that is not a number gives 0.
KL_UINT32 PDF_ShadingChannel(KL_FLOAT value, bool round);
// alpha << 24 | red << 16 | green << 8 | blue of PDF_ShadingChannel values,
// so that no channel can spill into its neighbour.
KL_UINT32 PDF_ShadingArgb(KL_INT32 alpha, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b, bool round);

// Calls each non-null function in turn with the inputs (copied; at most 16),
// each writing behind the outputs of the ones before (a function that fails
// adds nothing), and converts the gathered values, zero where no function
// wrote, to RGB with the colour space. Without functions the inputs are the
// colour components. r, g and b are 0 when the conversion gives nothing.
void PDF_EvaluateShadingColor(const KL_FLOAT* inputs, KL_INT32 input_count,
                              const CPDF_Function* const* functions, KL_INT32 function_count,
                              const CPDF_ColorSpace* color_space, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b);

// The per-pixel painters. dict is the shading dictionary, functions an
// array of function_count slots (null slots are skipped), alpha 0-255.
// Pixels outside what the shading covers keep their value.
void PDF_DrawAxialShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Dictionary* dict,
                          const CPDF_Function* const* functions, KL_INT32 function_count,
                          const CPDF_ColorSpace* color_space, KL_INT32 alpha);
void PDF_DrawRadialShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                           const CPDF_Dictionary* dict, const CPDF_Function* const* functions,
                           KL_INT32 function_count, const CPDF_ColorSpace* color_space,
                           KL_INT32 alpha);
void PDF_DrawFunctionShading(CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                             const CPDF_Dictionary* dict, const CPDF_Function* const* functions,
                             KL_INT32 function_count, const CPDF_ColorSpace* color_space,
                             KL_INT32 alpha);

// The mesh painters (pdf_meshpainters.cpp). shading is the shading stream;
// anything else, and a stream the mesh reader refuses, paints nothing.
void PDF_DrawFreeFormMesh(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Object* shading,
                          const CPDF_Function* const* functions, KL_INT32 function_count,
                          const CPDF_ColorSpace* color_space, KL_INT32 alpha);
void PDF_DrawLatticeMesh(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Object* shading,
                         const CPDF_Function* const* functions, KL_INT32 function_count,
                         const CPDF_ColorSpace* color_space, KL_INT32 alpha);
// Coons patches, or tensor-product patches when tensor is set.
void PDF_DrawPatchMesh(bool tensor, CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                       const CPDF_Object* shading, const CPDF_Function* const* functions,
                       KL_INT32 function_count, const CPDF_ColorSpace* color_space, KL_INT32 alpha);
// Fills the triangle row by row with colours interpolated between the
// vertices (device coordinates of the bitmap). A triangle with a point that
// is not finite paints nothing.
void PDF_FillGouraudTriangle(CKL_Bitmap* bitmap, KL_INT32 alpha, const PDF_MeshVertex* triangle);

// The box of every mesh point of a type 4 to 7 shading stream mapped
// through matrix; all zeros when shading is no stream, without colour space
// or when the mesh reader refuses the stream.
CKL_FloatRect PDF_GetMeshBBox(const CPDF_Object* shading, KL_INT32 shading_type,
                              const CKL_Matrix& matrix, const CPDF_Function* const* functions,
                              KL_INT32 function_count, const CPDF_ColorSpace* color_space);

#endif  // PDF_PAGE_RENDER_PDF_SHADINGPAINTERS_H_
