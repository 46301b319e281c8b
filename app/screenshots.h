#pragma once
// The pictures of the main window for the documentation, made by the real
// program (quelvar --screenshot FOLDER, usually offscreen): start-up, after
// a shot, and with a shot group shown. Every dialog is answered with OK.

#include "app/commandline.h"

// Writes startup.png, shot.png and group.png into the folder of `info`;
// returns the exit code (0 when all three were written).
int TakeScreenshots(const CCommandLineInfo& info);
