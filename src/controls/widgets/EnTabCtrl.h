// The tab look of the main form: tab faces in colour gradients, 3-D borders,
// fixed colours for certain tab positions and a tab font of its own. Which
// parts of the look are on is one process-wide set of flags.
#pragma once

#include <QFont>

#include "controls/widgets/BaseTabCtrl.h"

enum TabLook : int {
  TabLookEnabled = 0x01,    // the custom look (the borders need it)
  TabLookColour = 0x02,     // the fixed tab colours and the background colour
  TabLookSelection = 0x04,  // the selected tab gets a highlight colour
  TabLookGradient = 0x08,   // gradient faces, at 16 or more bits per pixel
  TabLookBackTabs = 0x10,   // unselected tabs get coloured faces and full borders
};

inline int g_TabLookFlags = 0;

class CEnTabCtrl : public CBaseTabCtrl {
  Q_OBJECT
 public:
  explicit CEnTabCtrl(QWidget* parent = nullptr);
  ~CEnTabCtrl() override;

  static void EnableCustomLook(bool enable, int flags);
  // Bits per pixel of the display the faces are drawn for.
  void SetColorDepth(int bits) { m_colorDepth = bits; }
  int GetColorDepth() const { return m_colorDepth; }
  const QFont& TabFont() const { return m_tabFont; }
  int LastDrawnTab() const { return m_lastDrawn; }

  // Each channel times f, f held to 0..1 (Darken) or to at least 1 and
  // capped at 255 (Lighten), truncated.
  static COLORREF Darken(COLORREF c, double f);
  static COLORREF Lighten(COLORREF c, double f);

  COLORREF GetTabColor(bool selected) const override;
  COLORREF GetTabTextColor(bool selected) const override;

 protected:
  void DrawItem(DrawRecord& rec) override;
  void DrawMainBorder(DrawRecord& rec) override;
  void DrawItemBorder(DrawRecord& rec) override;

 private:
  COLORREF Face() const;
  int m_lastDrawn = 3;
  int m_colorDepth = 32;
  QFont m_tabFont;
};
