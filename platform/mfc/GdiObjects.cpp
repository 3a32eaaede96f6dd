/*
 * Fills the framework's wrappers with GDI handles and settles who deletes them: handles from
 * create or load calls go through Attach and become owned, while stock objects and system colour
 * brushes are only borrowed. It also keeps the shared map of temporary wrappers that TempGdiObject
 * reads and fills; the map owns those wrappers, not their handles.
 */
#include "platform/mfc/GdiObjects.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/gdi/GdiResources.h"
#include "platform/mfc/Dc.h"

namespace {
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temps() {
  static std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> temps;
  return temps;
}
}  // namespace

CGdiObject* FindTempGdiObject(HGDIOBJ h) {
  auto it = Temps().find(h);
  return it == Temps().end() ? nullptr : it->second.get();
}

void AddTempGdiObject(HGDIOBJ h, CGdiObject* obj) {
  auto& t = Temps();
  // Above 256 entries, wrappers whose handle is no longer a live GDI object are dropped. Live ones
  // stay, so the map can still grow past 256.
  if (t.size() > 256) {
    for (auto it = t.begin(); it != t.end();) {
      if (::GetObjectType(it->first) == 0)
        it = t.erase(it);
      else
        ++it;
    }
  }
  t[h].reset(obj);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return TempGdiObject<CGdiObject>(h); }

// A null handle fails and leaves the current object in place, so a failed create call loses
// nothing.
BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (!h) return FALSE;
  if (m_hObject && m_bOwned) ::DeleteObject(m_hObject);
  m_hObject = h;
  m_bOwned = true;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int index) {
  HGDIOBJ h = ::GetStockObject(index);
  if (!h) return FALSE;
  m_hObject = h;
  m_bOwned = false;
  return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
  m_hObject = ::GetSysColorBrush(index);
  m_bOwned = false;
  return m_hObject != nullptr;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC*) {
  LOGFONT lf{};
  // A size of 120 (12 points) gives 120 * 96 / 72 = 160, then (160 + 5) / 10 = 16, stored as -16;
  // a negative height means character height, not cell height.
  lf.lfHeight = -((pointSize * 96 / 72 + 5) / 10);
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
