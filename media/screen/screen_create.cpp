#include "media/screen/screen_create.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/kl_file.h"
#include "base/kl_memory.h"
#include "media/core/media_files.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"

// The path of the media file as the document refers to it: relative to the
// document's own path when one can be formed, else empty.
CKL_WideString Media_RelativeToDocument(CReader_Document* document, const CKL_WideString& path) {
  CKL_WideString document_path;
  if (document) document->GetFilePath(document_path, 0);
  if (document_path.IsEmpty()) return CKL_WideString();
  WCHAR relative[MAX_PATH] = {};
  if (!PathRelativePathToW(relative, document_path, FILE_ATTRIBUTE_NORMAL, path,
                           FILE_ATTRIBUTE_NORMAL))
    return CKL_WideString();
  return CKL_WideString(relative);
}

// The file's bytes as a new indirect stream under "EF" "F" of the
// specification; nothing when the file cannot be read.
void Media_EmbedFile(CPDF_Document* document, CPDF_Dictionary* spec, const CKL_WideString& path) {
  CKL_ByteString native;
  if (!KL_SystemFileName(path, &native)) return;
  std::ifstream in(std::string(native), std::ios::binary);
  if (!in) return;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() > 0xFFFFFFF0u) return;
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
  if (!stream) return;
  if (!stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                             static_cast<KL_UINT32>(bytes.size()), CPDF_Dictionary::Create())) {
    stream->Release();
    return;
  }
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 objnum = table->AddObject(stream);
  if (!objnum) {
    stream->Release();
    return;
  }
  CPDF_Dictionary* files = CPDF_Dictionary::Create();
  if (!files) return;
  files->PutReference("F", table, objnum);
  spec->Put("EF", files);
}

namespace screen_create {

constexpr char16_t kSettingsSection[] = u"MediaTool";
// A new screen's colour when none is stored: not black.
constexpr uint32_t kDefaultBorderColor = 0x10000;
constexpr uint32_t kMediaScreenColor = 0x0A0A0A;
constexpr int32_t kPrintFlag = 4;
// Rendition "OP": play.
constexpr int32_t kOperationPlay = 4;
// "C" "P" "TF" index of TEMPACCESS; "SP" "W" of a hidden window.
constexpr int32_t kPermissionTempAccess = 2;
constexpr int32_t kWindowHidden = 2;

CReader_MediaColor Blue() {
  CReader_MediaColor color;
  color.kind = CReader_MediaColor::kRGB;
  color.components[2] = 1.0f;
  return color;
}

int32_t ReadSetting(CReader_App* app, const char16_t* name, uint32_t default_value) {
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  return static_cast<int32_t>(store ? store->ReadInt(kSettingsSection, name, default_value)
                                    : default_value);
}

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

}  // namespace screen_create

using namespace screen_create;

CReader_ScreenAnnot* Reader_CreateImageScreenAnnot(
    CReader_App* app, CReader_Page* page, const CKL_FloatRect& rect,
    const CKL_WideString& image_path, int32_t opacity, int32_t rotation, int32_t proportional,
    int32_t fit_bounds, int32_t scale_method, int32_t horizontal, int32_t vertical) {
  if (!page) return nullptr;
  const int32_t border_width = ReadSetting(app, u"MediaAnnotBorderWidth", 0);
  const int32_t border_style = ReadSetting(app, u"MediaAnnotBorderStyle", 0);
  const uint32_t border_color =
      static_cast<uint32_t>(ReadSetting(app, u"MediaAnnotBorderColor", kDefaultBorderColor));
  CReader_ScreenAnnot* annot = Media_AsScreenAnnot(page->CreateAnnot("Screen", rect));
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict) return nullptr;
  dict->PutName("IT", "Img");
  // The page's own Rotate, inherited from its page tree: the picture stands
  // upright on the page the user sees.
  const int32_t page_rotation = Media_GetPageRotation(page->GetPageDict());

  annot->SetRect(rect);
  annot->SetBorderStyle(border_style);
  annot->SetBorderWidth(border_width);
  annot->SetBorderColor(Blue());
  annot->SetOpacity(opacity);
  annot->SetRotation(Media_NormalizeRotation(static_cast<int64_t>(page_rotation) + rotation));
  annot->SetFlags(kPrintFlag);
  annot->CReader_BaseAnnot::SetColor(border_color);
  annot->SetImage(image_path);

  CPDF_Dictionary* fit = annot->GetIconFit();
  if (!fit) fit = CPDF_Dictionary::Create();
  if (fit) {
    CPDF_IconFit icon_fit(fit);
    icon_fit.SetProportionalScale(proportional != 0);
    icon_fit.SetFittingBounds(fit_bounds != 0);
    icon_fit.SetScaleMethod(scale_method >= CPDF_IconFit::kBigger &&
                                    scale_method <= CPDF_IconFit::kNever
                                ? scale_method
                                : CPDF_IconFit::kAlways);
    icon_fit.SetIconPosition(horizontal * 0.01f, vertical * 0.01f);
    annot->SetIconFit(fit);
  }

  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
  return annot;
}

CReader_ScreenAnnot* Reader_CreateMediaScreenAnnot(CReader_App* app, CReader_Page* page,
                                                   const CKL_FloatRect& rect,
                                                   const CKL_WideString& poster_path,
                                                   const CKL_WideString& media,
                                                   const CKL_WideString& content_type,
                                                   int32_t embed, int32_t show_player) {
  CReader_ScreenAnnot* annot =
      Reader_CreateImageScreenAnnot(app, page, rect, poster_path, 100, 0, 0, 0, 0, 50, 50);
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  if (!dict || !pdf) return annot;
  dict->Remove("IT");
  annot->SetBorderStyle(kBorderSolid);
  annot->SetOpacity(100);
  annot->SetBorderWidth(1);
  annot->SetBorderColor(Blue());
  annot->CReader_BaseAnnot::SetColor(kMediaScreenColor);
  annot->ResetAppearance();

  const bool is_file = Media_IsFileLocation(media);
  CKL_WideString folder, file_name;
  Media_SplitFolder(media, folder, file_name);
  if (is_file)
    annot->SetTitle(Media_FormatString(app, kMediaStringAnnotationFrom, file_name));
  else
    annot->SetContents(media);

  CPDF_Dictionary* action_dict = CPDF_Action::Create(pdf, CPDF_Action::kRendition);
  if (!action_dict) return annot;
  CPDF_Action action(action_dict);
  action.SetOperationType(kOperationPlay);
  action.SetAnnot(pdf, dict);
  CPDF_Rendition made;
  CPDF_Dictionary* clip = CPDF_Dictionary::Create();
  if (made.GetDict() && clip) {
    clip->PutName("S", "MCD");
    CPDF_IndirectObjectTable* table = pdf->GetObjectTable();
    const KL_UINT32 clip_num = table->AddObject(clip);
    if (clip_num) {
      made.GetDict()->PutReference("C", table, clip_num);
    } else {
      clip->Release();
    }
    action.InsertRendition(pdf, made.GetDict(), -1);
  } else {
    if (made.GetDict()) made.GetDict()->Release();
    if (clip) clip->Release();
  }

  CPDF_Rendition rendition(action.GetRendition(0));
  if (rendition.GetDict()) {
    if (is_file) {
      rendition.GetDict()->PutString(
          "N", TextString(Media_FormatString(app, kMediaStringRenditionFrom, file_name)));
      rendition.SetMediaClipName(Media_FormatString(app, kMediaStringClipFrom, file_name));
    } else {
      rendition.GetDict()->PutString("N", TextString(media));
    }
    rendition.SetMediaClipContentType(content_type.UTF8Encode());
    rendition.SetPermission(kPermissionTempAccess);
    if (!show_player) rendition.SetWindowType(kWindowHidden, true);

    CPDF_FileSpec spec;
    if (CPDF_Dictionary* spec_dict =
            spec.GetObject() ? spec.GetObject()->AsDictionary() : nullptr) {
      const CKL_WideString relative =
          is_file ? Media_RelativeToDocument(document, media) : CKL_WideString();
      if (!relative.IsEmpty())
        spec.SetFileName(relative, false);
      else
        spec.SetFileName(media, !is_file);
      if (embed && is_file) Media_EmbedFile(pdf, spec_dict, media);
      rendition.SetMediaClipFile(pdf, spec_dict);
    }
  }
  annot->SetAction(action_dict);
  document->SetChangeMark();
  return annot;
}
