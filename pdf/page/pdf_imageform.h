// The Form XObject that shows one image as a picture of its own size centred
// on the origin: the shape push-button icons and media posters are stored in.
#ifndef PDF_PAGE_PDF_IMAGEFORM_H_
#define PDF_PAGE_PDF_IMAGEFORM_H_

#include <cstdint>

class CPDF_Document;
class CPDF_Stream;

// A form (Name /IMG, Matrix [1 0 0 1 -w/2 -h/2] with the halves truncated,
// BBox [0 0 w h], ProcSet [/PDF /ImageC], XObject /Img the image, content
// "q\nw 0 0 h 0 0 cm\n/Img Do\nQ") registered in the document; the image is
// registered first when it is not yet. Null when anything cannot be made.
CPDF_Stream* PDF_CreateCenteredImageForm(CPDF_Document* document, CPDF_Stream* image, int32_t width,
                                         int32_t height);

#endif  // PDF_PAGE_PDF_IMAGEFORM_H_
