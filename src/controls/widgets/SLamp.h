// A bar of 12 segments showing a signal level: nine green ones lit from the
// left by level, then amber, orange and red warning segments lit by flag bits.
// It draws only when a segment changes, so a steady level costs nothing.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>

class CSLamp : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSegments = 12;

  explicit CSLamp(QWidget* parent = nullptr);
  ~CSLamp() override;

  void Layout();
  void SetLevel(uint8_t level);
  void Clear();
  void DrawSegments();

  bool Lit(int segment) const {
    return segment >= 0 && segment < kSegments && m_requested[static_cast<size_t>(segment)] != 0;
  }
  QSize SegmentSize() const { return m_segmentSize; }
  // Rectangle of a segment as drawn (top edge one pixel down).
  QRect SegmentRect(int segment) const;
  int DrawCount() const { return m_drawCount; }
  static QColor LitColor(int segment);
  static QColor UnlitColor();
  static QColor BackgroundColor();

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint();

 private:
  QRect m_segmentRect;
  QRect m_clientRect;
  QSize m_segmentSize{0, 0};
  std::array<uint8_t, kSegments> m_requested;
  std::array<uint8_t, kSegments> m_shown;
  int m_changed = 1;
  int m_drawCount = 0;
};
