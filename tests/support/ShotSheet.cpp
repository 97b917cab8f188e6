/*
 * Collects labelled pictures and lays them out as one grid, which is then saved as a single PNG
 * through shots::Save. Each cell is as large as the biggest zoomed picture, with a caption above
 * the picture. When the whole sheet would pass a pixel budget, the cells shrink and larger
 * pictures are scaled down to fit.
 */
#include "support/ShotSheet.h"

#include <QFont>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "support/Shots.h"

// Columns and zoom are held at 1 or more, so the grid arithmetic in Save never divides by zero.
ShotSheet::ShotSheet(QString name, int columns, int zoom, shots::Kind kind)
    : m_name(std::move(name)), m_columns(std::max(1, columns)), m_zoom(std::max(1, zoom)), m_kind(kind) {}

// Grabs the widget as it looks now, so later changes to it do not reach the sheet.
void ShotSheet::Add(const QString& label, QWidget* w) { Add(label, w->grab()); }

void ShotSheet::Add(const QString& label, const QPixmap& pm) { m_cells.push_back({label, pm}); }

QString ShotSheet::Save() const {
  constexpr int kPad = 12, kCaption = 18;
  int cellW = 120, cellH = 20;
  for (const Cell& c : m_cells) {
    // Cells are never smaller than 120×20. For example, a 50×30 picture at zoom 2 gives a 120×60
    // cell.
    cellW = std::max(cellW, c.picture.width() * m_zoom);
    cellH = std::max(cellH, c.picture.height() * m_zoom);
  }
  // Never uses more columns than there are cells. An empty sheet gets one column, no rows, and one
  // blank row of space.
  const int cols = std::min<int>(m_columns, std::max<int>(1, static_cast<int>(m_cells.size())));
  // Rounds up: 5 cells in 4 columns make 2 rows.
  const int rows = (static_cast<int>(m_cells.size()) + cols - 1) / cols;
  // A sheet of many cells sized for one large picture (a whole form among
  // button faces) would need gigabytes: past a budget the cells shrink and
  // the larger pictures are drawn scaled into them.
  constexpr double kMaxPixels = 64.0 * 1024 * 1024;
  const double area = double(kPad + cols * (cellW + kPad)) * double(kPad + std::max(1, rows) * (cellH + kCaption + kPad));
  if (area > kMaxPixels) {
    // Area grows with both sides, so each side takes the square root of the ratio; a sheet four
    // times the budget halves its cells, roughly, because of the padding.
    const double shrink = std::sqrt(kMaxPixels / area);
    cellW = std::max(120, static_cast<int>(cellW * shrink));
    cellH = std::max(20, static_cast<int>(cellH * shrink));
  }
  QPixmap sheet(kPad + cols * (cellW + kPad), kPad + std::max(1, rows) * (cellH + kCaption + kPad));
  sheet.fill(QColor(227, 228, 238));
  QPainter p(&sheet);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  p.setFont(f);
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    const int x = kPad + col * (cellW + kPad), y = kPad + row * (cellH + kCaption + kPad);
    p.setPen(QColor(40, 46, 58));
    p.drawText(QRect(x, y, cellW, kCaption), Qt::AlignLeft | Qt::AlignVCenter, m_cells[i].label);
    const QPixmap& pm = m_cells[i].picture;
    QSize size(pm.width() * m_zoom, pm.height() * m_zoom);
    // Only pictures too big for the cell are scaled, keeping their aspect ratio; smaller ones are
    // drawn at plain zoom without being stretched.
    if (size.width() > cellW || size.height() > cellH) size.scale(cellW, cellH, Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint(x, y + kCaption), size), pm);
  }
  // Ends the painter so it lets go of the pixmap before the pixmap is saved.
  p.end();
  return shots::Save(sheet, m_name, m_kind);
}
