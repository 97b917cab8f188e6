// The table control of the machine-preset dialog: a scroll area over the
// grid's core (GridCore), which keeps the table, the geometry, the focus and
// the selection and decides what keys, buttons and scroll bars do. This
// class lays the window out, forwards Qt's events to the named handlers,
// paints the cells and carries the preset popup menu. Notifications, the
// click and the menu's commands go to an IGridOwner.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QMenu>
#include <QPointer>

#include "presets/grid/GridDropTarget.h"
#include "presets/grid/TitleTip.h"
#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/GridOwner.h"
#include "presets/grid/core/GridPrintLayout.h"
#include "presets/grid/core/GridPrintPrompt.h"
#include "presets/grid/core/GridWindow.h"

class QPainter;
class IPrompts;

class CGridCtrl : public QAbstractScrollArea, private IGridWindow, private IGridClipboard, public GridCore {
  Q_OBJECT
 public:
  explicit CGridCtrl(QWidget* parent = nullptr, int rows = 0, int cols = 0, int fixedRows = 0,
                     int fixedCols = 0);
  ~CGridCtrl() override;

  // Places the grid on `parent` with a control id and shows it.
  bool Create(const QRect& rect, QWidget* parent, int ctrlId);
  void SetOwner(IGridOwner* owner) { m_owner = owner; }
  IGridOwner* GetOwner() const { return m_owner; }

  // Where the text file's messages are shown.
  void SetPrompts(IPrompts* prompts) { m_prompts = prompts; }
  // The table as a text file; a refusal or failure shows its message and
  // leaves the grid (or the old file) as it was.
  bool SaveToTextFile(const std::string& path);
  bool LoadFromTextFile(const std::string& path);

  void CreateInPlaceEditControl(const GridRect& rect, int style, int id, int row, int col,
                                const std::string& text, int firstKey) override;

  // Printing: the dialog's answer comes from `prompt`; the columns side by
  // side at the paper's width, the headings under a header on every page, a
  // footer with the page and the date. False when cancelled or failed (a
  // failure shows its message).
  void SetPrintPrompt(IGridPrintPrompt* prompt) { m_printPrompt = prompt; }
  bool Print();
  // The layout for a paper of (width, height) device pixels.
  GridPrintLayout PrintLayout(int paperWidth, int paperHeight) const;
  CTitleTip& TitleTip() { return m_titleTip; }
  CGridDropTarget& DropTarget() { return m_dropTarget; }
  // The open in-place editor, if any.
  QWidget* InPlaceEditor() const { return m_editor.data(); }

  // Re-reads the wheel lines of the desktop.
  void OnSettingChange();

  // Painting: the whole grid into the painter, in client coordinates.
  virtual void DrawGrid(QPainter& p);
  // One heading or scrolling cell into its (inclusive) rectangle. Printing
  // leaves out the focus and selection looks and the headings' fill.
  virtual bool DrawHeaderCell(QPainter& p, int row, int col, GridRect rc, bool printing = false);
  virtual bool DrawCell(QPainter& p, int row, int col, GridRect rc, bool printing = false);
  // The focus cell as a picture, with the point it is held by.
  QPixmap BuildDragImage(QPoint* hotSpot) const;

  QMenu& PresetMenu() { return m_menu; }
  QFont MakeFont(const GridLogFont& font) const;

  // Named handlers of the window's events.
  void OnPaint(const QRect& clip);
  void OnSysColorChange();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

  // Runs the popup menu and answers the command chosen (0 for none); tests
  // choose without a menu loop.
  virtual int ExecMenu(QMenu& menu, const QPoint& globalPos);
  // Keeps the editor so that it goes before the grid does.
  void AdoptEditor(QWidget* editor) { m_editor = editor; }
  int DoDragDrop(const std::string& text) override;

 private:
  // IGridWindow.
  bool HasWindow() const override { return m_alive; }
  GridSize ClientSize() const override;
  int GetScrollPos(int bar, bool track) const override;
  bool SetScrollPos(int bar, int pos) override;
  int GetScrollMax(int bar) const override;
  void SetScrollRange(int bar, int max, int page) override;
  void InvalidateAll() override;
  void InvalidateRect(const GridRect& r) override;
  void ScrollClient(int dx, int dy, const GridRect& area) override;
  GridFontMetrics FontMetrics(const GridLogFont& font) const override;
  GridSize TextExtent(const GridLogFont& font, const std::string& text) const override;
  bool HasFocus() const override { return hasFocus(); }
  void TakeFocus() override { setFocus(Qt::MouseFocusReason); }
  bool HasCapture() const override { return m_capture; }
  void SetCapture(bool on) override { m_capture = on; }
  bool CursorPos(int& x, int& y) const override;
  void KillTimer(int id) override;
  void PostScroll(int bar, int code, int count) override;
  int TrackPresetMenu(int x, int y) override;
  long NotifyOwner(const GridNotify& n) override;
  void PostClickToOwner() override;
  void PostCommandToOwner(int command) override;
  int ControlId() const override;

  // IGridClipboard: the system clipboard's plain text.
  bool ClipboardHasText() const override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

  // A refusal or failure, in the current language, through the prompts.
  void ShowError(int textId, const std::vector<std::string>& values);
  QFont PrinterFont(bool bold) const;
  void PrintPage(QPainter& p, const GridPrintLayout& layout, int page, const std::string& date);
  void PrintHeader(QPainter& p, const QRect& rc);
  void PrintHeadingRows(QPainter& p);
  void PrintFooter(QPainter& p, const QRect& rc, int page, int count, const std::string& date);
  void PrintCellLines(QPainter& p, int tableRow, int col, const QRect& cell, bool firstOnPage);
  void OnBarAction(int bar, int action);
  void PaintBackground(QPainter& p, const QRect& clip);
  // The fields a cell is drawn from; false when it cannot be drawn.
  bool ReadForDrawing(int row, int col, uint32_t extraMask, GridItem& item) const;
  GridSysColours SystemColours() const;
  QScrollBar* Bar(int bar) const;

  IGridOwner* m_owner = nullptr;
  IPrompts* m_prompts = nullptr;
  IGridPrintPrompt* m_printPrompt = nullptr;
  int m_printCharW = 0, m_printCharH = 0;
  QPointer<QWidget> m_editor;
  CTitleTip m_titleTip;
  CGridDropTarget m_dropTarget;
  QMenu m_menu;
  bool m_alive = false;
  bool m_capture = false;
  mutable GridLogFont m_cachedLogFont;
  mutable QFont m_cachedFont;
  mutable bool m_hasCachedFont = false;
};
