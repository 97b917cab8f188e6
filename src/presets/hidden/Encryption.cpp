/*
 * Paints the lock notice page as the skin picture chosen by g_Chinese, drawn at the top left of an
 * opaque widget that starts hidden.
 */
#include "presets/hidden/Encryption.h"

#include <QPainter>

#include "model/ProcessState.h"
#include "res/SkinPainter.h"

CEncryption::CEncryption(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
}

int CEncryption::CurrentFace() { return g_Chinese ? kChineseFace : kEnglishFace; }

void CEncryption::OnPaint() {
  QPainter p(this);
  p.drawPixmap(0, 0, CSkinPainter::Face(SkinRes::Bitmap, CurrentFace(), g_Chinese != 0));
}

void CEncryption::paintEvent(QPaintEvent*) { OnPaint(); }
