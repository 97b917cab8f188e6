/*
 * Tests CAppPrompts in three ways. With no runners set, each question gets its negative answer.
 * Runners that are set are called with the question's argument, and their answers come back
 * unchanged. MessageBox and ChooseFile open real modal widgets, and a ModalDriver answers them one
 * scripted step at a time, in order. Done() counts the steps that ran and Stray() counts any modal
 * beyond the script. OpenHelpFile is checked through a URL handler that records what would have
 * been opened.
 */
#include "app/AppPrompts.h"

#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "presets/MessageBoxDlg.h"
#include "support/ModalDriver.h"
#include "support/WidgetTestUtil.h"

namespace {

// Nothing is installed here, so each question falls back to its refusing answer: RunDialog gives
// prompt::kCancel, the password reply is not ok, and the reset is not confirmed.
TEST(CAppPrompts, WithoutRunnersEveryQuestionGetsTheSafeAnswer) {
  CAppPrompts prompts;
  EXPECT_EQ(prompts.RunDialog(ModalDialog::PresetLoad), prompt::kCancel);
  EXPECT_FALSE(prompts.AskLockPassword(1).ok);
  EXPECT_FALSE(prompts.ConfirmFactoryReset());
}

TEST(CAppPrompts, RunnersAnswerTheirQuestions) {
  CAppPrompts prompts;
  std::vector<ModalDialog> dialogs;
  std::vector<int> modes;
  // Each runner records the argument it was given, so the test can check it was called once with
  // exactly what was asked.
  prompts.SetDialogRunner([&](ModalDialog d) {
    dialogs.push_back(d);
    return prompt::kOk;
  });
  prompts.SetPasswordRunner([&](int mode) {
    modes.push_back(mode);
    return PasswordReply{true, "123456", false};
  });
  prompts.SetFactoryResetRunner([] { return true; });
  EXPECT_EQ(prompts.RunDialog(ModalDialog::About), prompt::kOk);
  EXPECT_EQ(dialogs, std::vector<ModalDialog>{ModalDialog::About});
  const PasswordReply reply = prompts.AskLockPassword(0);
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(reply.text, "123456");
  EXPECT_EQ(modes, std::vector<int>{0});
  EXPECT_TRUE(prompts.ConfirmFactoryReset());
}

TEST(CAppPrompts, MessageBoxShowsTheUtf8TextAndReturnsTheAnswer) {
  // The language scope lasts for the whole test, so the box's caption comes from the Chinese text.
  wt::LanguageScope chinese(true);
  CAppPrompts prompts;
  QString shown, caption;
  ModalDriver installer({[&](QWidget* modal) {
    auto* box = qobject_cast<CMessageBoxDlg*>(modal);
    ASSERT_NE(box, nullptr);
    shown = box->TextStatic()->text();
    caption = box->windowTitle();
    QTest::mouseClick(box->OkButton(), Qt::LeftButton);
  }});
  // OK is the button the step clicks, and in a yes/no box that answer comes back as prompt::kYes.
  EXPECT_EQ(prompts.MessageBox("是否恢复出厂设置?", prompt::kTypeYesNo, -2), prompt::kYes);
  EXPECT_EQ(shown, QStringLiteral("是否恢复出厂设置?"));
  EXPECT_EQ(caption, QStringLiteral("提示"));
  EXPECT_EQ(installer.Stray(), 0);
}

// A folder with one preset file in it.
struct CAppPromptsChooseFile : ::testing::Test {
  // The temporary folder is removed with the fixture. Hall.zwas is given one byte so that the file
  // exists, which is what makes a save over it ask first.
  QTemporaryDir dir;
  QString existing;
  FileRequest request;
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    existing = dir.filePath("Hall.zwas");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    request.title = "Load preset file";
    request.folder = dir.path().toStdString();
    // The two filters are separated by ";;" and reach the dialog as two name filters, as the open
    // test checks.
    request.filter = "Preset files (*.zwas);;All files (*)";
    request.defaultSuffix = "zwas";
  }
  // This uses EXPECT rather than ASSERT because gtest allows ASSERT only in functions that return
  // void. On a wrong modal it returns nullptr, and callers skip their action.
  static QFileDialog* Dialog(QWidget* modal) {
    auto* d = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(d, nullptr);
    return d;
  }
  // The installer picks `name` in the dialog and confirms.
  static ModalDriver::Step Pick(const QString& name) {
    // The name is captured by value because the step runs later, when the dialog opens, after Pick
    // has returned.
    return [name](QWidget* modal) {
      if (QFileDialog* d = Dialog(modal)) {
        d->selectFile(name);
        static_cast<QDialog*>(d)->accept();
      }
    };
  }
  // Answers the overwrite question: OK means yes and Cancel means no.
  static ModalDriver::Step Answer(bool yes) {
    return [yes](QWidget* modal) {
      auto* box = qobject_cast<CMessageBoxDlg*>(modal);
      ASSERT_NE(box, nullptr);
      QTest::mouseClick(yes ? box->OkButton() : box->CancelButton(), Qt::LeftButton);
    };
  }
  static void Cancel(QWidget* modal) {
    if (QFileDialog* d = Dialog(modal)) d->reject();
  }
};

TEST_F(CAppPromptsChooseFile, OpenShowsTheRequestAndReturnsTheChosenFile) {
  QString title, folder;
  QStringList filters;
  // The dialog's settings are read inside the step, while the dialog is still open, and then the
  // step picks the existing file.
  ModalDriver installer({[&](QWidget* modal) {
    QFileDialog* d = Dialog(modal);
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    folder = d->directory().absolutePath();
    filters = d->nameFilters();
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    Pick("Hall.zwas")(modal);
  }});
  EXPECT_EQ(CAppPrompts().ChooseFile(request), existing.toStdString());
  EXPECT_EQ(title, QStringLiteral("Load preset file"));
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(filters, (QStringList{"Preset files (*.zwas)", "All files (*)"}));
  EXPECT_EQ(installer.Stray(), 0);
}

TEST_F(CAppPromptsChooseFile, CancelReturnsNothing) {
  ModalDriver installer({&CAppPromptsChooseFile::Cancel});
  // A rejected dialog yields an empty path, after exactly one step.
  EXPECT_EQ(CAppPrompts().ChooseFile(request), "");
  EXPECT_EQ(installer.Done(), 1);
}

TEST_F(CAppPromptsChooseFile, SaveAddsTheSuffixToANewName) {
  // With save set, the proposed name "Club" and the default suffix "zwas", simply accepting gives
  // dir/Club.zwas. No file has that name, so no overwrite box follows.
  request.save = true;
  request.fileName = "Club";
  ModalDriver installer({[](QWidget* modal) {
    if (QFileDialog* d = Dialog(modal)) static_cast<QDialog*>(d)->accept();
  }});
  EXPECT_EQ(CAppPrompts().ChooseFile(request), dir.filePath("Club.zwas").toStdString());
  EXPECT_EQ(installer.Stray(), 0) << "a new file asks nothing";
}

TEST_F(CAppPromptsChooseFile, SaveOverAFileAsksFirst) {
  request.save = true;
  {
    // No: the dialog comes back, and Cancel there saves nothing.
    ModalDriver installer({Pick("Hall.zwas"), Answer(false), &CAppPromptsChooseFile::Cancel});
    // Answering no brings the file dialog back, and the third step cancels it, so three steps run
    // and nothing is chosen.
    EXPECT_EQ(CAppPrompts().ChooseFile(request), "");
    EXPECT_EQ(installer.Done(), 3);
    EXPECT_EQ(installer.Stray(), 0);
  }
  // Answering yes to the same pick returns the existing file's path.
  ModalDriver installer({Pick("Hall.zwas"), Answer(true)});
  EXPECT_EQ(CAppPrompts().ChooseFile(request), existing.toStdString());
  EXPECT_EQ(installer.Stray(), 0);
}

TEST_F(CAppPromptsChooseFile, AMissingFolderOpensItsParentWithNoNameProposed) {
  // A fresh HOME: the remembered Documents folder was never made.
  request.save = true;
  // This folder is never created. The dialog must open at its parent and must not propose
  // "Documents" as a file name.
  request.folder = dir.filePath("Documents").toStdString();
  QString folder;
  QStringList names;
  ModalDriver installer({[&](QWidget* modal) {
    QFileDialog* d = Dialog(modal);
    ASSERT_NE(d, nullptr);
    folder = d->directory().absolutePath();
    names = d->selectedFiles();
    d->reject();
  }});
  EXPECT_EQ(CAppPrompts().ChooseFile(request), "");
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  for (const QString& name : names) EXPECT_FALSE(name.endsWith("Documents")) << name.toStdString();
}

// QDesktopServices calls the slot by its name "Open" with the URL. That needs Q_OBJECT and the moc
// include at the end of the file.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

TEST(CAppPrompts, OpenHelpFileOpensOnlyAFileThatExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString help = dir.filePath("Help.chm");
  QFile f(help);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  UrlRecorder viewer;
  // Routes file: URLs to the recorder, so no real viewer is started.
  QDesktopServices::setUrlHandler("file", &viewer, "Open");
  CAppPrompts prompts;
  // A missing file, a folder and an empty path are all refused before any URL is opened.
  EXPECT_FALSE(prompts.OpenHelpFile(dir.filePath("Missing.chm").toStdString()));
  EXPECT_FALSE(prompts.OpenHelpFile(dir.path().toStdString())) << "a folder is no help file";
  EXPECT_FALSE(prompts.OpenHelpFile(""));
  EXPECT_TRUE(viewer.urls.isEmpty());
  EXPECT_TRUE(prompts.OpenHelpFile(help.toStdString()));
  // The handler is removed before the recorder goes out of scope.
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(viewer.urls, QList<QUrl>{QUrl::fromLocalFile(help)});
}

}  // namespace

#include "AppPromptsTest.moc"
