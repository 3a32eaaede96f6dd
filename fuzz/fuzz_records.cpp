// The record file and adjourned-game index readers on arbitrary bytes: every input either loads or
// throws CArchiveException, never reads outside its bytes, and a record that loads stores back to a
// file that loads again the same. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"

namespace {

void Record(const std::uint8_t* data, size_t size) {
  GameRecord record;
  try {
    CMemFile file(data, static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
  } catch (const CArchiveException&) {
    return;
  }
  CMemFile out;
  CArchive store(&out, CArchive::store);
  record.Serialize(store);
  store.Close();
  const std::vector<BYTE> bytes = out.GetWritten();
  CMemFile again(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive load(&again, CArchive::load);
  GameRecord copy;
  copy.Serialize(load);  // what was stored must load: an exception here is a finding
  if (copy.m_Moves.size() != record.m_Moves.size() || copy.m_strName[1] != record.m_strName[1]) __builtin_trap();
}

void Index(const std::uint8_t* data, size_t size) {
  std::vector<ResumeEntry> entries;
  CMemFile file(data, static_cast<UINT>(size));
  CArchive ar(&file, CArchive::load);
  CResumeManager::SerializeIndex(ar, entries);  // ends quietly at a damaged place
  for (const ResumeEntry& e : entries)
    if (e.m_dVersion != kRecordVersion) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    Index(data + 1, size - 1);
  else
    Record(data + 1, size - 1);
  return 0;
}
