/*
 * Wraps the open, save and folder prompts. DoModal turns the dialog's settings into a FileRequest
 * and stores every non-empty chosen path. The Get*Part accessors split the first stored path with
 * QFileInfo, and GetStartPosition plus GetNextPathName walk the stored paths by index.
 * BrowseForFolder is separate from all of this and keeps its own result.
 */
#include "presets/report/FileDialogST.h"

#include <QFileInfo>

#include "presets/report/core/ReportPrompts.h"

CFileDialogST::CFileDialogST(IPrompts& prompts, IReportPrompts& more, bool openFileDialog,
                             const std::string& defaultExt, const std::string& fileName, unsigned flags,
                             const std::string& filter)
    : m_prompts(prompts),
      m_more(more),
      m_bOpenFileDialog(openFileDialog),
      m_defaultExt(defaultExt),
      m_initialName(fileName),
      m_flags(flags),
      m_filter(filter) {}

CFileDialogST::~CFileDialogST() = default;

// m_paths is cleared before each prompt, so a cancelled run leaves no selection from an earlier
// one.
int CFileDialogST::DoModal() {
  FileRequest request;
  request.save = !m_bOpenFileDialog;
  request.title = m_title;
  request.folder = m_folder;
  request.fileName = m_initialName;
  request.filter = m_filter;
  request.defaultSuffix = m_defaultExt;
  m_paths.clear();
  // Only an open dialog with kAllowMultiSelect uses the several-files prompt; empty entries it
  // returns are dropped.
  if (m_bOpenFileDialog && (m_flags & kAllowMultiSelect)) {
    for (const std::string& p : m_more.ChooseFiles(request))
      if (!p.empty()) m_paths.push_back(p);
  } else if (std::string p = m_prompts.ChooseFile(request); !p.empty()) {
    m_paths.push_back(std::move(p));
  }
  // The result is OK only when at least one path was kept.
  return m_paths.empty() ? prompt::kCancel : prompt::kOk;
}

namespace {
QFileInfo Info(const std::string& path) { return QFileInfo(QString::fromStdString(path)); }
}  // namespace

std::string CFileDialogST::GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }

std::string CFileDialogST::GetFileName() const { return Info(GetPathName()).fileName().toStdString(); }

std::string CFileDialogST::GetNamePart() const { return Info(GetPathName()).completeBaseName().toStdString(); }

// The suffix is the text after the last dot, so "/data/a.tar.gz" gives ".gz", while GetNamePart
// gives "a.tar". A name with no dot gives "".
std::string CFileDialogST::GetExtensionPart() const {
  const QString suffix = Info(GetPathName()).suffix();
  return suffix.isEmpty() ? std::string() : "." + suffix.toStdString();
}

// QFileInfo::path() has no trailing slash except at the root, so one is added: "/data/a.xls" gives
// "/data/" and "/a.xls" gives "/". With no selection the result is "".
std::string CFileDialogST::GetFolderPart() const {
  const std::string path = GetPathName();
  if (path.empty()) return {};
  std::string folder = Info(path).path().toStdString();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string CFileDialogST::GetDrivePart() const { return {}; }

int CFileDialogST::GetStartPosition() const { return m_paths.empty() ? kNoPosition : 0; }

// An out-of-range pos returns "" and becomes kNoPosition. With three paths and the flag set, the
// walk returns 0, 1, 2 and pos then becomes kNoPosition.
std::string CFileDialogST::GetNextPathName(int& pos) const {
  if (pos < 0 || pos >= static_cast<int>(m_paths.size())) {
    pos = kNoPosition;
    return {};
  }
  std::string path = m_paths[pos];
  // Without the several-files flag the one path is the whole selection.
  const bool several = (m_flags & kAllowMultiSelect) != 0;
  pos = several && pos + 1 < static_cast<int>(m_paths.size()) ? pos + 1 : kNoPosition;
  return path;
}

int CFileDialogST::BrowseForFolder(const std::string& title, const std::string& folder) {
  m_selectedFolder = m_more.ChooseFolder(title, folder);
  return m_selectedFolder.empty() ? prompt::kCancel : prompt::kOk;
}
