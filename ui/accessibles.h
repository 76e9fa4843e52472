#pragma once
// The program's own controls as assistive tools see them: the window as a frame, the
// one-line fields by their own interface (see line_edit_accessible.h), the step arrows as
// push buttons one can press, the About panel's web address as a link one can follow,
// the chart of the months as a chart that tells its amounts. Call once, before the
// window is built.

namespace quilvern {

void InstallAccessibles();

}  // namespace quilvern
