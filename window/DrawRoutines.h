// The drawing routines with which every skinned window puts parts of skin bitmaps on screen.
// Black is the transparent colour of skin pieces.
#pragma once

#include "platform/gdi/Gdi.h"

// Draws the source rectangle stretched into the destination rectangle, leaving every source pixel
// of the key colour transparent. False, drawing nothing, when a size is not positive or a bitmap
// cannot be made.
bool DrawTransparentStretch(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy,
                            COLORREF key);

// Puts the source part of a bitmap into the destination rectangle: copied when both have the same
// size, otherwise stretched with its edges kept (DrawSkinStretch, centre filled).
bool DrawBitmapToRect(HDC dst, const RECT& dstRect, HBITMAP bitmap, const RECT& srcRect, const RECT* border);

// Stretches a skin bitmap into a rectangle while keeping its edges: the source (the whole bitmap
// when null) is cut at the border rectangle (an inner rectangle in bitmap coordinates; without one
// at the source's middle). The edges are tiled with black transparent; the centre, when asked, is
// filled by nearest sampling on a 4-pixel grid.
bool DrawSkinStretch(HDC dst, const RECT& dstRect, HBITMAP bitmap, const RECT* srcRect, const RECT* border,
                     bool fillCentre);
