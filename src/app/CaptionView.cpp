#include "app/CaptionView.h"

#include <QPainter>
#include <QPalette>

#include "controls/widgets/WinDefs.h"
#include "controls/widgets/xSkinButton.h"
#include "res/DialogUnits.h"
#include "res/SkinPainter.h"

namespace {

// Template 227 keeps no font of its own here: it takes the main form's, and
// the wizard's default form and button places, so the two buttons stand
// where a new form's OK and Cancel would.
constexpr int kWidthUnits = 186;
constexpr int kHeightUnits = 95;
constexpr QRect kGraphMode1Units(129, 7, 50, 14);
constexpr QRect kGraphMode2Units(129, 24, 50, 14);

// No face is loaded for either button; a raised edge keeps them visible on
// the form's plain face.
void MakeButton(CxSkinButton* button, int id, const QRect& units) {
  SetDlgCtrlID(button, id);
  button->setObjectName(QString::number(id));
  button->PreSubclassWindow(0);
  button->SetSkin(0, 0, 0, 0, 0, 0, 1, 1, 0);
  button->setGeometry(dlgunits::ToPixels(units));
}

}  // namespace

CCaptionView::CCaptionView(QWidget* parent)
    : QWidget(parent), m_graphMode1(new CxSkinButton(this)), m_graphMode2(new CxSkinButton(this)) {
  resize(dlgunits::ToPixelsX(kWidthUnits), dlgunits::ToPixelsY(kHeightUnits));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CSkinPainter::SystemFaceColor());
  setPalette(palette);
  setAutoFillBackground(true);
  MakeButton(m_graphMode1, kIdGraphMode1, kGraphMode1Units);
  MakeButton(m_graphMode2, kIdGraphMode2, kGraphMode2Units);
  connect(m_graphMode1, &QAbstractButton::clicked, this, [this] { OnGraphMode1(); });
  connect(m_graphMode2, &QAbstractButton::clicked, this, [this] { OnGraphMode2(); });
}

CCaptionView::~CCaptionView() = default;

void CCaptionView::OnGraphMode1() { emit command(kCmdGraphMode1); }

void CCaptionView::OnGraphMode2() { emit command(kCmdGraphMode2); }

void CCaptionView::SetBitmap(const QPixmap& bitmap) {
  m_bitmap = bitmap;
  update();
}

void CCaptionView::paintEvent(QPaintEvent*) { OnPaint(); }

void CCaptionView::OnPaint() {
  if (m_bitmap.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, m_bitmap);
}
