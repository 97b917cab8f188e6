/*
 * Builds the About dialog from dialog-unit rectangles and fills it in on each show from the skin
 * and the device model. The version and serial fields are copied out under ModelMutex, and the
 * serial line stays empty unless g_LinkState is nonzero. Quit returns prompt::kOk through done().
 * Esc and the close box fall through to QDialog::reject, whose result is QDialog::Rejected.
 */
#include "presets/about/VersionDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <mutex>

#include "logic/Prompts.h"
#include "controls/widgets/HyLink.h"
#include "controls/widgets/TransparentStatic.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 269, in dialog units.
constexpr int kVersionWidthUnits = 203;
constexpr int kVersionHeightUnits = 84;
const QRect kPictureUnits(1, 6, 73, 71);
// The lines start clear of the picture's right edge (128 pixels from x 2).
const QRect kDeviceUnits(87, 23, 112, 8);
const QRect kSoftwareUnits(87, 33, 112, 8);
const QRect kNoticeUnits(87, 43, 108, 8);
const QRect kSerialUnits(87, 54, 114, 8);
const QRect kEmptyUnits(87, 6, 63, 8);
const QRect kLinkUnits(87, 64, 116, 8);
const QRect kQuitUnits(146, 65, 50, 14);
const QRect kHiddenUnits(147, 65, 50, 14);
constexpr int kPictureFace = 275;
constexpr int kPictureSize = 128;
// Byte counts handed to FieldToString, which turns each fixed-size field into a string.
constexpr int kVersionBytes = 12;
constexpr int kSerialOffset = 8;
constexpr int kSerialBytes = 40;

// One text line of the template, placed by its dialog-unit rectangle and owned by the parent as a
// Qt child.
CTransparentStatic* Line(QWidget* parent, const QRect& units) {
  auto* s = new CTransparentStatic(parent);
  s->setGeometry(dlgunits::ToPixels(units));
  return s;
}
}  // namespace

CVersionDlg::CVersionDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kVersionWidthUnits), dlgunits::ToPixelsY(kVersionHeightUnits));
  m_picture = new QLabel(this);
  // A picture static takes its bitmap's size.
  m_picture->setGeometry(QRect(dlgunits::ToPixels(kPictureUnits).topLeft(), QSize(kPictureSize, kPictureSize)));
  m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_link = new CHyLink(this);
  m_link->setGeometry(dlgunits::ToPixels(kLinkUnits));
  // Nothing in this dialog's code shows the link or the extra button afterwards.
  m_link->hide();
  m_notice = Line(this, kNoticeUnits);
  m_btnHidden = new QPushButton(this);
  m_btnHidden->setGeometry(dlgunits::ToPixels(kHiddenUnits));
  m_btnHidden->hide();
  m_software = Line(this, kSoftwareUnits);
  m_device = Line(this, kDeviceUnits);
  m_empty = Line(this, kEmptyUnits);
  m_serial = Line(this, kSerialUnits);
  m_btnQuit = new QPushButton(this);
  m_btnQuit->setObjectName(QStringLiteral("about_quit"));
  m_btnQuit->setGeometry(dlgunits::ToPixels(kQuitUnits));
  m_btnQuit->setDefault(true);
  connect(m_btnQuit, &QPushButton::clicked, this, &CVersionDlg::OnQuit);
  connect(m_btnHidden, &QPushButton::clicked, this, &CVersionDlg::OnHiddenButton);
}

void CVersionDlg::OnInitDialog() {
  setWindowTitle(language::Text(strid::kVersionDlgCaption));
  m_btnHidden->setText(language::Text(strid::kVersionDlgHelp));
  m_btnQuit->setText(language::Text(strid::kMsgBoxQuit));
  // The skin bitmap fills the 128-pixel square set in the constructor; the label keeps that
  // geometry.
  m_picture->setPixmap(CSkinPainter::Face(SkinRes::Bitmap, kPictureFace));
  std::string version, serial;
  {
    // The lock is held only for the two copies, so the lines are set and painted without it.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    version = FieldToString(reinterpret_cast<const uint8_t*>(g_DeviceVersion), kVersionBytes);
    serial = FieldToString(g_SystemBlock18 + kSerialOffset, kSerialBytes);
  }
  // The software line is the string-table entry alone, while the device line appends the copied
  // version.
  m_device->SetText(language::Text(strid::kVersionDlgDevice) + QString::fromStdString(version));
  m_software->SetText(language::Text(strid::kSoftwareVersion));
  // Without a link the serial line is cleared, although the bytes are still read above.
  m_serial->SetText(g_LinkState != 0
                        ? language::Text(strid::kVersionDlgSerial) + QString::fromStdString(serial)
                        : QString());
}

void CVersionDlg::OnQuit() { done(prompt::kOk); }

void CVersionDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

void CVersionDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The application's dialog brush once it is made; the same colour before.
  p.fillRect(rect(), g_DialogBrush.style() != Qt::NoBrush ? g_DialogBrush : QBrush(QColor(227, 228, 238)));
}
