// Forward declarations of the application object model's classes, for
// headers that pass them without calling them.
#ifndef APP_OBJECTS_APPLICATION_FWD_H_
#define APP_OBJECTS_APPLICATION_FWD_H_

class IReader_App;
class CReader_App;
class IReader_AppHost;
class IReader_FrameHost;
class IReader_Document;
class CReader_DocView;
class CReader_PageView;
class CReader_Page;
class CReader_Annot;
class CReader_Module;
class CReader_Tool;
class CReader_NavPanel;
class CReader_NavPanelView;
class CReader_SelectionHandler;
class CReader_CaptureHandler;
class CReader_InputHandler;
class CReader_AppEventHandler;
class CReader_DocEventHandler;
class CReader_PageViewListener;
class CReader_DocChangeListener;
class CReader_PreferencePageListener;
class IReader_PreferencePage;
class CReader_DialogListener;
class CReader_InputListener;
class CReader_ScriptRuntimeProvider;
class CReader_FileTypeHandler;
class CReader_DocSourceProvider;
class CReader_DocumentHook;
class IReader_ActionHandler;
class CReader_UIManager;
class CReader_MenuBar;
class CReader_Menu;
class CReader_ResourcePack;
struct CReader_PluginCloseInfo;
class CReader_PluginWndHandler;
class CReader_SettingsStore;
class CReader_ProfStore;
class CJS_ScriptRuntime;
class CPDF_Document;
class CKL_RenderDevice;

#endif  // APP_OBJECTS_APPLICATION_FWD_H_
