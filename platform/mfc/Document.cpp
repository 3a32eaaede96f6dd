/*
 * Creates a document with its frame and view, and keeps the pointers between them valid as each
 * one goes. CSingleDocTemplate::OpenDocumentFile drives this: it reuses or makes the one document,
 * makes a frame if needed, loads the content, then runs the initial update. Documents and views
 * point at each other, as do documents and the template, so each destructor here clears the
 * pointers the other side holds.
 */
#include "platform/mfc/Document.h"

#include <algorithm>

#include "platform/mfc/WinApp.h"

CDocument::~CDocument() {
  for (CView* v : m_views) v->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// The base version ignores the path and reads nothing; loading is up to an override.
BOOL CDocument::OnOpenDocument(LPCTSTR) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Frames first collected: destroying one deletes its views.
  std::vector<HWND> frames;
  // Handles are kept, each once, because several views can share a frame and a frame object may be
  // deleted with its window.
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame();
        f && std::find(frames.begin(), frames.end(), f->m_hWnd) == frames.end())
      frames.push_back(f->m_hWnd);
  for (HWND f : frames) ::DestroyWindow(f);
  DeleteContents();
  // Must stay last: neither this method nor its caller may touch the document afterwards.
  if (m_bAutoDelete) delete this;
}

void CDocument::AddView(CView* view) {
  // A view is listed once at most, so it gets one OnUpdate per change.
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  if (view) view->m_pDocument = nullptr;
}

// A null sender updates every view. OnUpdate must not add or remove views, since that would upset
// this loop.
void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (CView* v : m_views)
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  // The cast gives null for a failed creation as well as for a wrong class, and deleting null does
  // nothing.
  auto* doc = dynamic_cast<CDocument*>(obj);
  if (!doc) {
    delete obj;
    return nullptr;
  }
  doc->m_pDocTemplate = this;
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  if (!m_pFrameClass) return nullptr;
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* obj = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(obj);
  if (!frame) {
    delete obj;
    return nullptr;
  }
  // A frame that fails to load has deleted itself (PostNcDestroy).
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) {
    // The document outlives the template here, and its destructor would otherwise call into it.
    m_pOnlyDoc->m_pDocTemplate = nullptr;
    m_pOnlyDoc = nullptr;
  }
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR pathName, BOOL makeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool created = false;
  if (doc) {
    // The open document may refuse to be replaced, and then nothing has changed yet.
    if (!doc->SaveModified()) return nullptr;
    if (!doc->GetViews().empty()) frame = doc->GetViews().front()->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (!doc) return nullptr;
    m_pOnlyDoc = doc;
    created = true;
  }
  if (created || !frame) {
    frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
      if (created) {
        m_pOnlyDoc = nullptr;
        // Cleared first so that the destructor does not call RemoveDocument.
        doc->m_pDocTemplate = nullptr;
        delete doc;
      }
      return nullptr;
    }
  }
  if (!pathName) {
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(pathName)) {
      // A frame that was already open survives a failed load; only one made in this call is
      // destroyed.
      if (created) frame->DestroyWindow();
      return nullptr;
    }
    // Set only after a successful load, so a failed one does not rename the document.
    doc->SetPathName(pathName);
  }
  CWinApp* app = AfxGetApp();
  // Done before the initial update, so code run by the views can already find the main window.
  if (created && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
