// A tree loaded from a device image with distinct values on every output,
// and the helpers the report's GUI tests share: running a tool and the
// report's table in the current language.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/TreeFixture.h"

namespace report_fixture {

inline void LoadTree(CKTV_Data& tree) {
  tree_fixture::FillRecord(g_WorkingPreset);
  tree.LoadFromImage(g_WorkingPreset, 0);
  tree.GetOutData(0)->SetGain(475);
  tree.GetOutData(11)->SetDelay(150);
  tree.GetOutData(0)->GetHPF()->SetFamily(CFilter::kButterworth, 0);
}

// Standard output of a tool; empty when it cannot run or fails.
inline QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The system's Python, where its packages (openpyxl) are installed.
inline QString Python() {
  return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                           : QStringLiteral("python3");
}

}  // namespace report_fixture
