// Documents and the single-document template. The template makes the document, then its frame
// (LoadFrame with the template's resource id), whose creation context makes the view; the first
// frame made becomes the application's main window.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/mfc/FrameWnd.h"

class CArchive;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override;

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR pathName);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual void Serialize(CArchive&) {}
  virtual BOOL SaveModified() { return TRUE; }
  virtual BOOL CanCloseFrame(CFrameWnd*) { return SaveModified(); }
  virtual void SetTitle(LPCTSTR title) { m_strTitle = title; }
  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetPathName(LPCTSTR path) { m_strPathName = path; }
  const CString& GetPathName() const { return m_strPathName; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return m_views; }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;
};

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  virtual CDocument* OpenDocumentFile(LPCTSTR pathName, BOOL makeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  virtual void RemoveDocument(CDocument* doc) = 0;
  UINT GetResourceId() const { return m_nIDResource; }

 protected:
  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  // With a document open already, opens into it (a new document asks it for SaveModified first).
  CDocument* OpenDocumentFile(LPCTSTR pathName, BOOL makeVisible = TRUE) override;
  void RemoveDocument(CDocument* doc) override;
  CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

 private:
  CDocument* m_pOnlyDoc = nullptr;
};
