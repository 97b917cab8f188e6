#include "controls/widgets/ColorMenu.h"

#include <QPainter>
#include <QWidgetAction>

namespace {

// The face of one owner-drawn item. Mouse events pass through to the menu,
// which tracks, highlights and activates the item as any other.
class OwnerDrawItem : public QWidget {
 public:
  OwnerDrawItem(QMenu* menu, QAction* action, int height)
      : QWidget(menu), m_menu(menu), m_action(action), m_height(height) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  QSize sizeHint() const override { return QSize(CColorMenu::kOwnerDrawWidth, m_height); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override { DrawItem(); }

 private:
  void DrawItem() {
    // Unlit, the face is the menu's own background, which the menu has
    // already painted under it.
    if (m_menu->activeAction() != m_action) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(182, 189, 210));
    p.setPen(QColor(10, 36, 106));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

  QMenu* m_menu;
  QAction* m_action;
  int m_height;
};

}  // namespace

CColorMenu::CColorMenu(QWidget* parent) : QMenu(parent) {
  // The highlight moves: owner-drawn faces follow it.
  connect(this, &QMenu::hovered, this, [this] { update(); });
}

CColorMenu::~CColorMenu() = default;

int CColorMenu::OrdinaryItemHeight() const {
  QMenu probe;
  probe.setFont(font());
  QAction* a = probe.addAction(QStringLiteral("M"));
  return probe.actionGeometry(a).height();
}

bool CColorMenu::AppendMenu(unsigned flags, int id, const QString& text) {
  if (flags & MF_SEPARATOR) {
    addSeparator();
    return true;
  }
  if (flags & MF_OWNERDRAW) {
    auto* action = new QWidgetAction(this);
    action->setText(text);
    action->setData(id);
    auto* face = new OwnerDrawItem(this, action, OrdinaryItemHeight());
    face->setAccessibleName(text);
    action->setDefaultWidget(face);
    addAction(action);
    return true;
  }
  QAction* action = addAction(text);
  action->setData(id);
  return true;
}

QAction* CColorMenu::FindItem(int id) const {
  for (QAction* a : actions())
    if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

int CColorMenu::TrackPopupMenu(const QPoint& global) {
  QAction* chosen = exec(global);
  return chosen ? chosen->data().toInt() : 0;
}
