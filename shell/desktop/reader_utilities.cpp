#include "shell/desktop/reader_utilities.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"

namespace {

constexpr UINT kProductNameString = 62021;
constexpr UINT kUnitNameStrings[] = {61983, 61495, 61982, 61984};

// The data folder's last name is kept as the bytes the product has always
// used (the name in code page 936) and decoded with the system code page,
// so that existing data folders keep being found.
constexpr char kDataFolderName[] = "Tanvik\xb6\xc1\xca\xe9\xbf\xcd\xbb\xa7\xb6\xcb";

constexpr const char* kAuthoringTools[] = {
    "Annot",      "Push Button",        "Check Box",      "Radio Button", "Combo Box", "List Box",
    "Text Field", "Quadrilateral Link", "Rectangle Link", "Movie",        "Sound",     "Image",
};

CReader_Tool* g_previous_tool = nullptr;

void AppendFolder(CKL_WideString& path, const CKL_WideString& name) {
  path += name;
  path += u"/";
  ::CreateDirectoryW(path, nullptr);  // an existing folder is fine
}

}  // namespace

CKL_WideString& Reader_GetAppDataFolder(CKL_WideString& path) {
  path.Empty();
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &pidl)) && pidl) {
    char16_t buffer[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(pidl, buffer)) path = buffer;
    ::ILFree(pidl);
  }
  if (path.IsEmpty()) return path;
  if (path[path.GetLength() - 1] != u'/') path += u"/";
  AppendFolder(path, u"TVreader");
  AppendFolder(path, CKL_WideString::FromLocal(kDataFolderName));
  return path;
}

CKL_WideString& Reader_GetProductName(CKL_WideString& name) {
  Reader_LoadString(name, kProductNameString);
  return name;
}

void Reader_SetCurrentTool(CReader_Tool* tool, intptr_t value) {
  CReader_App* app = Reader_GetApp();
  CReader_Tool* old_tool = Reader_GetCurrentToolPointer();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  const bool changes = tool != old_tool;
  // A selection made with the old tool (and the popup offering actions on
  // it) would outlive the tool that owns its meaning.
  if (changes && document) {
    document->ClearSelection(1);
    if (auto* popup = static_cast<IReader_SelectionPopup*>(app->GetTransientWindow()))
      popup->Hide();
  }
  Reader_SetCurrentToolPointer(nullptr);
  if (changes) {
    if (old_tool)
      old_tool->Deactivate();
    else if (document)
      document->SetFocusAnnot(nullptr);
  }
  g_previous_tool = old_tool;
  Reader_SetCurrentToolPointer(tool);
  if (changes) {
    if (tool) tool->Activate(value);
    if (app) app->FireCurrentToolChanged(old_tool, tool);
  }
}

CReader_Tool* Reader_GetPreviousTool() { return g_previous_tool; }

int Reader_IsViewingTool() {
  CReader_Tool* tool = Reader_GetCurrentToolPointer();
  if (!tool) return 1;
  const CKL_ByteString name = tool->GetName();
  for (const char* authoring : kAuthoringTools)
    if (name == authoring) return 0;
  return 1;
}

float Reader_ConvertUnits(float value, int from_unit, int to_unit) {
  // The factors are single-precision constants; the products are formed in
  // double so that 72 points come out as exactly one inch.
  double inches = value;
  switch (from_unit) {
    case 0:
      inches *= static_cast<double>(0.013888889f);
      break;
    case 1:
      break;
    case 2:
      inches *= static_cast<double>(0.39370078f);
      break;
    case 3:
      inches *= static_cast<double>(0.16666667f);
      break;
    default:
      return 0.0f;
  }
  switch (to_unit) {
    case 0:
      return static_cast<float>(inches * 72.0);
    case 2:
      return static_cast<float>(inches * static_cast<double>(2.54f));
    case 3:
      return static_cast<float>(inches * 6.0);
    default:
      return static_cast<float>(inches);
  }
}

CKL_WideString& Reader_GetUnitName(int unit, CKL_WideString& name) {
  name.Empty();
  if (unit >= 0 && unit < static_cast<int>(std::size(kUnitNameStrings)))
    Reader_LoadString(name, kUnitNameStrings[unit]);
  return name;
}
