// The looks of the pieces: the stone images the live board draws, the images and bitmaps the
// study board draws by colour and size, and the pieces' names.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "looks/ImageHolder.h"
#include "model/BasePiece.h"
#include "platform/base/CString.h"
#include "platform/gdi/Gdi.h"

class CBasePieceShowElements {
 public:
  CBasePieceShowElements();
  virtual ~CBasePieceShowElements();
  CBasePieceShowElements(const CBasePieceShowElements&) = delete;
  CBasePieceShowElements& operator=(const CBasePieceShowElements&) = delete;

  // The piece's image style.
  virtual SHORT GetPieceExtra(const CBasePiece* piece) const;
  virtual void ReservedHook() {}
  virtual void LoadImages() {}
  virtual void LoadPieceNames() {}
  // The image for a piece drawn at a size: by colour alone for image style 0, else the large image
  // (size class 1) from 28 pixels up and the small one (2) below; null when there is none.
  virtual HGDIOBJ GetPieceImage(const CBasePiece* piece, int size) const;
  // The name registered for the piece's colour and kind, or an empty string.
  virtual CString GetPieceName(const CBasePiece* piece) const;
  virtual void ClearImages();

  // The bitmap map's handle for the piece's colour and kind, or null.
  HBITMAP GetPieceBitmap(const CBasePiece* piece) const;

  // 2: the handles are icons; 1: they are bitmaps.
  void SetDrawMode(SHORT mode) { m_nDrawMode = mode; }
  SHORT GetDrawMode() const { return m_nDrawMode; }
  void SetPieceSize(SHORT cx, SHORT cy) {
    m_nPieceWidth = cx;
    m_nPieceHeight = cy;
  }
  SHORT GetPieceWidth() const { return m_nPieceWidth; }
  SHORT GetPieceHeight() const { return m_nPieceHeight; }

  ImageHolder m_imgBlack;  // the live board's black stone
  ImageHolder m_imgWhite;  // any other colour
  ImageHolder m_imgFrame;  // the last-move frame

 protected:
  SHORT m_nDrawMode = 2;
  SHORT m_nPieceWidth = 0;
  SHORT m_nPieceHeight = 0;
  // Keyed by pieces the look owns, searched in the order they were added. In the image map a key's
  // kind is its size class.
  std::vector<std::pair<std::unique_ptr<CBasePiece>, HGDIOBJ>> m_Images;
  std::vector<std::pair<std::unique_ptr<CBasePiece>, HBITMAP>> m_Bitmaps;
  std::vector<std::pair<std::unique_ptr<CBasePiece>, CString>> m_Names;
  std::vector<std::pair<int, HGDIOBJ>> m_ColorImages;  // ordered by colour
};

class CGoPieceStyle : public CBasePieceShowElements {
 public:
  ~CGoPieceStyle() override;
  // The stone files of the skin, then the stone bitmaps 245, 250, 246 and 248 of the resources.
  void LoadImages() override;
  void LoadPieceNames() override { LoadNames(); }
  // "黑子" and "白子" for played stones (kind 1).
  void LoadNames();
};
