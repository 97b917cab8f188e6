// A small font description: height, weight, italic and face. As a point font
// its height is in tenths of a point.
#pragma once

#include <QFont>
#include <QString>

class CSxLogFont {
 public:
  CSxLogFont(int height, int weight, bool italic, const char* face);

  int Height() const { return m_height; }
  int Weight() const { return m_weight; }
  bool Italic() const { return m_italic; }
  const QString& Face() const { return m_face; }
  // The font at a point size of height / 10.
  QFont ToPointFont() const;

 private:
  int m_height;
  int m_weight;
  bool m_italic;
  QString m_face;  // at most 31 characters
};
