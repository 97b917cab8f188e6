// The matrix's own drawings of its background faces (page 993, other
// output's column 995, current output's column 1172): dark, so the grey
// labels and the white and grey level texts read on them, with a well
// behind every level field; and of its row switches, open at their
// rounded corners so the dark column shows there. Registered over the
// manifest's faces for as long as no image file replaces them; the process
// reset clears every registration, and the page registers them again when
// it is made.
#pragma once

namespace matrixfaces {
void Register();
}  // namespace matrixfaces
