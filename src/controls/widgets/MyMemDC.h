// Off-screen context over the whole clip box of a target painter. Nothing is
// filled in advance: the caller paints every pixel of the area.
#pragma once

#include "controls/widgets/MemDC.h"

class CMyMemDC : public CMemDC {
 public:
  explicit CMyMemDC(QPainter* target) : CMemDC(target, Mode::ClipBoxNoFill) {}
};
