// A window for the grid's core without a display: a client size, two scroll
// bars that clamp as real ones do, fixed font measures, and records of what
// the grid asked of it (repaints, notifications, posted scrolls, clicks and
// commands, the menu).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/GridWindow.h"

class StubGridWindow : public IGridWindow {
 public:
  struct Bar {
    int pos = 0, track = 0, max = 0, page = 0;
  };
  struct Posted {
    int bar, code, count;
  };

  GridSize client{400, 300};
  Bar bars[2];
  GridFontMetrics metrics{16, 0, 7, 4};
  bool hasWindow = true;
  bool focus = false;
  bool capture = false;
  int menuChoice = 0;   // what the popup menu returns
  int menuShown = 0;
  std::function<void()> onMenu;  // runs while the menu is open
  int invalidateAll = 0;
  std::vector<GridRect> invalidated;
  std::vector<GridNotify> notes;
  std::vector<Posted> posted;
  int clicks = 0;
  std::vector<int> commands;
  bool hasCursor = false;
  GridSize cursor;  // the pointer, in client coordinates
  std::vector<int> killed;

  bool HasWindow() const override { return hasWindow; }
  GridSize ClientSize() const override { return client; }
  int GetScrollPos(int bar, bool track) const override { return track ? bars[bar].track : bars[bar].pos; }
  bool SetScrollPos(int bar, int pos) override {
    const int p = std::clamp(pos, 0, bars[bar].max);
    const bool changed = p != bars[bar].pos;
    bars[bar].pos = bars[bar].track = p;
    return changed;
  }
  int GetScrollMax(int bar) const override { return bars[bar].max; }
  void SetScrollRange(int bar, int max, int page) override {
    bars[bar].max = max;
    bars[bar].page = page;
    bars[bar].pos = std::min(bars[bar].pos, max);
  }
  void InvalidateAll() override { ++invalidateAll; }
  void InvalidateRect(const GridRect& r) override { invalidated.push_back(r); }
  void ScrollClient(int, int, const GridRect&) override {}
  GridFontMetrics FontMetrics(const GridLogFont&) const override { return metrics; }
  GridSize TextExtent(const GridLogFont& f, const std::string& text) const override {
    const int w = metrics.avgCharWidth + (f.weight >= 600 ? 1 : 0);
    return {static_cast<int>(text.size()) * w, metrics.height};
  }
  bool HasFocus() const override { return focus; }
  void TakeFocus() override { focus = true; }
  bool HasCapture() const override { return capture; }
  void SetCapture(bool on) override { capture = on; }
  bool CursorPos(int& x, int& y) const override {
    x = cursor.cx;
    y = cursor.cy;
    return hasCursor;
  }
  void KillTimer(int id) override { killed.push_back(id); }
  void PostScroll(int bar, int code, int count) override { posted.push_back({bar, code, count}); }
  int TrackPresetMenu(int, int) override {
    ++menuShown;
    if (onMenu) onMenu();
    return menuChoice;
  }
  long NotifyOwner(const GridNotify& n) override {
    notes.push_back(n);
    return 0;
  }
  void PostClickToOwner() override { ++clicks; }
  void PostCommandToOwner(int command) override { commands.push_back(command); }
  int ControlId() const override { return 2724; }

  // Runs the posted scrolls on the grid, as the event loop would.
  void RunPosted(GridCore& g) {
    auto queue = std::move(posted);
    posted.clear();
    for (const Posted& p : queue)
      for (int i = 0; i < p.count; ++i) p.bar == 1 ? g.OnVScroll(p.code) : g.OnHScroll(p.code);
  }
  // Notification codes in order.
  std::vector<int> Codes() const {
    std::vector<int> c;
    for (const GridNotify& n : notes) c.push_back(n.code);
    return c;
  }
};
