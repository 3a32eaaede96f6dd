#include "platform/mfc/GdiObjects.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/Dc.h"
#include "platform/sys/Resources.h"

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
  lf.lfHeight = -((pointSize * 96 / 72 + 5) / 10);
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) {
  HRSRC res = ::FindResource(nullptr, id, RT_BITMAP);
  if (!res) return FALSE;
  const auto* data = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(nullptr, res)));
  DWORD size = ::SizeofResource(nullptr, res);
  if (!data || size < 16) return FALSE;
  if (data[0] == 'B' && data[1] == 'M') return Attach(::LoadBitmapFromMemory(data, size));
  // A bitmap resource without its file header: put one in front (header, palette, then bits).
  std::uint32_t headerSize =
      data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
  if (headerSize < 12 || headerSize > size) return FALSE;
  std::uint32_t bits = 0, colours = 0;
  if (headerSize >= 40) {
    bits = data[14] | (data[15] << 8);
    colours = data[32] | (data[33] << 8) | (data[34] << 16) | (static_cast<std::uint32_t>(data[35]) << 24);
  } else {
    bits = data[10] | (data[11] << 8);
  }
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (colours > 256) return FALSE;
  std::uint32_t offset = 14 + headerSize + colours * (headerSize >= 40 ? 4 : 3);
  std::vector<std::uint8_t> file(14 + size);
  std::uint32_t fileSize = static_cast<std::uint32_t>(file.size());
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<std::uint8_t>(fileSize >> (8 * i));
  for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  std::memcpy(file.data() + 14, data, size);
  return Attach(::LoadBitmapFromMemory(file.data(), file.size()));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
