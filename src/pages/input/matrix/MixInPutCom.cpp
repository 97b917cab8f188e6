/*
 * Builds the matrix page widget and its columns, one CRouteMixCom per output. The columns are
 * created hidden in the constructor and are bound, placed and shown only in CreateColumns, once
 * the view and the tree are known. The columns' highlight, select and level signals arrive queued;
 * they are range-checked here before being highlighted locally or posted to the view as messages.
 * Painting draws the background face and then the row labels. A language change refreshes the
 * tooltips and repaints the page.
 */
#include "pages/input/matrix/MixInPutCom.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/RegionBlit.h"
#include "controls/widgets/WinDefs.h"
#include "link/WindowMessages.h"
#include "model/KTV_Data.h"
#include "pages/input/matrix/MatrixFaces.h"
#include "pages/input/matrix/RouteMixCom.h"
#include "pages/input/matrix/core/MatrixPageOwner.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

CMixInPutCom::CMixInPutCom(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, kTemplateId);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(matrixtable::kPageWidth, matrixtable::kPageHeight);
  // Registered in the constructor, before any paint asks faces::Bitmap for the page background.
  matrixfaces::Register();
  for (int i = 0; i < matrixtable::kColumns; ++i) {
    auto* c = m_Columns[i] = new CRouteMixCom(this);
    // Stays hidden until CreateColumns has bound and placed it.
    c->hide();
    // Queued, with values: the column has changed its controls and the tree
    // before the page and then the view act, in the order posted.
    connect(c, &CRouteMixCom::highlightRow, this, &CMixInPutCom::OnHighlightRow, Qt::QueuedConnection);
    connect(c, &CRouteMixCom::selectColumn, this, &CMixInPutCom::OnSelectColumn, Qt::QueuedConnection);
    connect(c, &CRouteMixCom::levelChanged, this, &CMixInPutCom::OnMixLevelChanged, Qt::QueuedConnection);
  }
}

CMixInPutCom::~CMixInPutCom() = default;

void CMixInPutCom::CreateColumns(IMatrixPageOwner* owner, CKTV_Data* data) {
  // A second call is ignored completely, so the first owner and tree stay bound.
  if (m_created) return;
  m_created = true;
  m_pView = owner;
  m_pData = data;
  for (int i = 0; i < matrixtable::kColumns; ++i) {
    CRouteMixCom* c = m_Columns[i];
    // Without a tree, each column is bound to a null output.
    c->SetOutput(i, m_pData ? m_pData->GetOutData(i) : nullptr);
    c->InitColumn();
    const matrixtable::Rect r = matrixtable::ColumnRect(i);
    c->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    c->show();
    // The owner gets each rectangle just after that column is placed, in output order 0..11.
    if (m_pView) m_pView->SetColumnRect(i, r);
  }
  ReloadLevels();
}

void CMixInPutCom::UpdateTips() {
  for (CRouteMixCom* c : m_Columns) c->UpdateTips();
}

void CMixInPutCom::ReloadLevels() {
  for (CRouteMixCom* c : m_Columns) c->ReloadLevels();
}

void CMixInPutCom::ReloadColumn(int output) {
  // An output outside 0..kColumns-1 is ignored here and in every per-output operation below.
  if (IsOutput(output)) m_Columns[output]->ReloadLevels();
}

void CMixInPutCom::UpdateSkins() {
  for (CRouteMixCom* c : m_Columns) c->UpdateSkin();
}

void CMixInPutCom::UpdateSkin(int output) {
  if (IsOutput(output)) m_Columns[output]->UpdateSkin();
}

void CMixInPutCom::RepaintColumn(int output) {
  if (!IsOutput(output)) return;
  const matrixtable::Rect r = matrixtable::ColumnRect(output);
  update(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CMixInPutCom::ApplySpeakerTypeLevels(int output, unsigned type) {
  if (IsOutput(output)) m_Columns[output]->ApplySpeakerTypeLevels(type);
}

void CMixInPutCom::OnStripMixInput(int output, int input, bool on) {
  if (IsOutput(output)) m_Columns[output]->OnStripMixInput(input, on);
}

CRouteMixCom* CMixInPutCom::Column(int output) const { return IsOutput(output) ? m_Columns[output] : nullptr; }

// --- Notices ---

void CMixInPutCom::OnHighlightRow(int row) {
  // Row 0 is accepted and leaves no label red, since labels run from 1. Repeating the current row
  // skips the repaint.
  if (row < 0 || row > matrixtable::kRows || row == m_nHighlightRow) return;
  m_nHighlightRow = row;
  // The whole label strip: the longest label runs past x 80.
  update(0, 0, matrixtable::kLabelStripWidth, height());
}

void CMixInPutCom::OnSelectColumn(int output) {
  if (IsOutput(output) && m_pView) m_pView->PostViewMessage(UM_MATRIX_SELECT_OUTPUT, output, 0);
}

void CMixInPutCom::OnMixLevelChanged(int output, int row, int level) {
  // Rows 1..kRows and levels 0..100 pass. The output and the row are packed into the first message
  // argument and the level goes in the second.
  if (!IsOutput(output) || row < 1 || row > matrixtable::kRows || level < 0 || level > 100) return;
  if (m_pView)
    m_pView->PostViewMessage(UM_MATRIX_LEVEL, static_cast<intptr_t>(matrixtable::PackLevelCell(output, row)), level);
}

// --- Painting ---

void CMixInPutCom::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

void CMixInPutCom::OnPaint(const QRegion& region) {
  QPainter p(this);
  // Only the damaged region of the background is drawn; the labels are then drawn over it.
  regionblit::DrawFace(p, region, QPoint(0, 0), faces::Bitmap(matrixtable::kPageBackground));
  const bool chinese = language::Chinese();
  p.setFont(chinese ? g_FontArial16Bold : g_MixerFont15);
  for (int r = 1; r <= matrixtable::kRows; ++r) {
    p.setPen(QColor::fromRgb(r == m_nHighlightRow ? kHighlightColour : kLabelColour));
    p.drawText(QRect(matrixtable::kLabelX, matrixtable::LabelY(r), matrixtable::kLabelStripWidth - matrixtable::kLabelX,
                     matrixtable::kLabelHeight),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
               language::Text(strid::kMatrixRowName + r - 1));
  }
}

void CMixInPutCom::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) {
    UpdateTips();
    update();
  }
  // The base handler still runs for every change event, including language changes.
  QWidget::changeEvent(e);
}
