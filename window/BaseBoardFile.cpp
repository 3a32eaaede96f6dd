// The board's own save and open of a position file through the position's Serialize, which is
// empty for Go. Nothing calls it; the study board reuses it.
#include "model/BaseDiagram.h"
#include "model/Registries.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "records/ResumeManager.h"
#include "window/BaseBoard.h"

void CBaseBoard::SaveOrLoad(bool save) {
  CFileDialog dialog(save ? FALSE : TRUE, "gor", "*.gor", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRecordFilter);
  if (dialog.DoModal() != IDOK) return;
  CBaseDiagram* diagram = GetDiagram();
  CFile file;
  if (!diagram || !file.Open(dialog.GetPathName(), save ? CFile::modeCreate | CFile::modeWrite : CFile::modeRead)) return;
  try {
    CArchive ar(&file, save ? CArchive::store : CArchive::load);
    diagram->Serialize(ar);
    ar.Close();
    file.Close();
  } catch (const CException&) {
    return;
  }
  AfxMessageBox(save ? "保存成功" : "载入成功");
}
