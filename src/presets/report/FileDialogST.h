// One small wrapper over the open, save and folder prompts: it runs the
// prompt, keeps the chosen paths, splits the chosen path into its parts and
// walks a selection of several files. On this system a path has no drive.
#pragma once

#include <string>
#include <vector>

#include "logic/Prompts.h"

class IReportPrompts;

class CFileDialogST {
 public:
  // The open dialog's flag that lets the installer choose several files.
  static constexpr unsigned kAllowMultiSelect = 0x200;
  // A walk position past the last name.
  static constexpr int kNoPosition = -1;

  // `filter` in the Qt form ("Excel(*.xlsx);;All files (*)").
  CFileDialogST(IPrompts& prompts, IReportPrompts& more, bool openFileDialog, const std::string& defaultExt = {},
                const std::string& fileName = {}, unsigned flags = 0, const std::string& filter = {});
  virtual ~CFileDialogST();

  // prompt::kOk when a file was chosen, else prompt::kCancel.
  virtual int DoModal();

  // The chosen path (after several files, the first one).
  std::string GetPathName() const;
  // Name and extension without the folder.
  std::string GetFileName() const;
  std::string GetNamePart() const;       // "a" of "/data/a.xls"
  std::string GetExtensionPart() const;  // ".xls"
  std::string GetFolderPart() const;     // "/data/"
  std::string GetDrivePart() const;      // always ""

  int GetStartPosition() const;
  // The path at `pos`; moves pos on, to kNoPosition after the last one.
  std::string GetNextPathName(int& pos) const;

  // The folder prompt, opening at `folder`; prompt::kOk with the folder kept.
  int BrowseForFolder(const std::string& title, const std::string& folder);
  std::string GetSelectedFolder() const { return m_selectedFolder; }

  // Sets the initial folder of the next DoModal.
  void SetInitialFolder(const std::string& folder) { m_folder = folder; }
  void SetTitle(const std::string& title) { m_title = title; }

 private:
  IPrompts& m_prompts;
  IReportPrompts& m_more;
  bool m_bOpenFileDialog;
  std::string m_defaultExt;
  std::string m_initialName;
  unsigned m_flags;
  std::string m_filter;
  std::string m_folder;
  std::string m_title;
  std::vector<std::string> m_paths;
  std::string m_selectedFolder;
};
