// The application's document commands, over its document manager.
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_doc_manager.h"

void FwApp::AddDocTemplate(FwDocTemplate* doc_template) {
  if (!m_pDocManager) m_pDocManager = new FwDocManager;
  m_pDocManager->AddDocTemplate(doc_template);
}

FwDocument* FwApp::OpenDocumentFile(LPCWSTR path) {
  return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

void FwApp::OnFileNew() {
  if (m_pDocManager) m_pDocManager->OnFileNew();
}

void FwApp::OnFileOpen() {
  if (m_pDocManager) m_pDocManager->OnFileOpen();
}

BOOL FwApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void FwApp::CloseAllDocuments(BOOL end_session) {
  if (m_pDocManager) m_pDocManager->CloseAllDocuments(end_session);
}
