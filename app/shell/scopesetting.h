#pragma once
// Whether the scope is fitted to its window (Training > Fit Scope to
// Window), kept in the program's standard settings beside the recent file
// list: group "Scope", key FitToWindow, true or false. On when the settings
// hold nothing, or nothing readable, for it.
//
// A settings file that the recent file list finds unreadable (see
// recentfilelist.h) is left as it is: the choice then holds for the run,
// and the next write of the recent file list makes the file clean again.

namespace scopesetting {

bool readFitToWindow();
void writeFitToWindow(bool fit);

}  // namespace scopesetting
