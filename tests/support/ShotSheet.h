// A sheet of labelled pictures saved as one PNG, so every state of a widget
// can be reviewed side by side.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

#include "support/Shots.h"

class QWidget;

class ShotSheet {
 public:
  // zoom enlarges every picture without smoothing, for small widgets.
  explicit ShotSheet(QString name, int columns = 4, int zoom = 2, shots::Kind kind = shots::Kind::Screen);
  void Add(const QString& label, QWidget* w);
  void Add(const QString& label, const QPixmap& pm);
  // Writes the sheet; returns its path.
  QString Save() const;
  size_t Count() const { return m_cells.size(); }

 private:
  struct Cell {
    QString label;
    QPixmap picture;
  };
  QString m_name;
  int m_columns;
  int m_zoom;
  shots::Kind m_kind;
  std::vector<Cell> m_cells;
};
