/*
 * Implements image lists as a process-wide map from made-up handles to a size and a vector of icon
 * copies. The handle is only a key: each call looks it up, and an unknown or destroyed one makes
 * the call fail or report zero images. Erasing a map entry destroys its icons, so that is all
 * ImageList_Destroy has to do. CImageList owns one such handle.
 */
#include "platform/mfc/ImageList.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {
struct ImageListData {
  int cx = 16, cy = 16;
  std::vector<HICON> icons;
  // The icons are copies made by ImageList_AddIcon, so they belong to the list and are released
  // with it.
  ~ImageListData() {
    for (HICON icon : icons) ::DestroyIcon(icon);
  }
};

std::map<HIMAGELIST, std::unique_ptr<ImageListData>>& Lists() {
  static std::map<HIMAGELIST, std::unique_ptr<ImageListData>> lists;
  return lists;
}

ImageListData* Find(HIMAGELIST list) {
  auto it = Lists().find(list);
  return it == Lists().end() ? nullptr : it->second.get();
}
}  // namespace

// The flags and the growth step are ignored; the initial count only reserves room.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int initial, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  static std::uintptr_t next = 0x7000;
  // The counter only moves forward, so a destroyed list's handle is not given to a later list.
  auto h = reinterpret_cast<HIMAGELIST>(next += 4);
  auto data = std::make_unique<ImageListData>();
  data->cx = cx;
  data->cy = cy;
  if (initial > 0) data->icons.reserve(static_cast<size_t>(initial));
  Lists()[h] = std::move(data);
  return h;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().erase(list) != 0; }

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
  ImageListData* data = Find(list);
  if (!data || !icon) return -1;
  HICON copy = ::CopyIcon(icon);
  if (!copy) return -1;
  data->icons.push_back(copy);
  // The new image is last, so the first icon added gets index 0.
  return static_cast<int>(data->icons.size()) - 1;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  ImageListData* data = Find(list);
  return data ? static_cast<int>(data->icons.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  ImageListData* data = Find(list);
  if (!data) return FALSE;
  if (cx) *cx = data->cx;
  if (cy) *cy = data->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  ImageListData* data = Find(list);
  if (!data || index < 0 || index >= static_cast<int>(data->icons.size())) return FALSE;
  // The icon is stretched to the list's size here, whatever size it had when added.
  return ::DrawIconEx(dc, x, y, data->icons[static_cast<size_t>(index)], data->cx, data->cy, 0, nullptr,
                      DI_NORMAL);
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // The old list goes first, so if creation fails the object is left empty.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(std::exchange(m_hImageList, nullptr));
  return TRUE;
}
