#pragma once
// "Compile Year Report": builds the year report from the month report files as they are
// on disk (reports.h), shows it, writes it and its backup and shows the viewer. Never
// touches the clipboard. How the viewer is shown is left to the window.

namespace quilvern {

class FormData;

// Throws Error when a month file cannot be read, before anything changes, or when a
// year file cannot be written; the viewer is then not shown and the steps before keep
// their effect.
void CompileYearReport(FormData& data);

}  // namespace quilvern
