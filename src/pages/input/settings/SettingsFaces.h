// The pictures of the settings dialogs: the dark backs of the advanced and
// noise-threshold dialogs with their labels and the recessed well under the
// attenuation field (1190 Chinese, 1191 English), the noise-gate switch off
// and on (1215, 1216) and the power-up dialog's plain back (1260). Their
// manifest rows give only sizes and languages; the dialogs register these
// drawings before they build their controls.
#pragma once

#include <QPixmap>

namespace settingsfaces {

// The drawing of one of the ids above; null for any other id.
QPixmap Draw(unsigned id, qreal ratio = 1);
// Registers every drawing above as its bitmap face, except where a real
// picture of the id is compiled in.
void Register();

}  // namespace settingsfaces
