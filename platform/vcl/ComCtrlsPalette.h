// The palette registration of the common controls and the grids, in the order of the platform's own
// designer: "Common controls" holds the page control, track bar, progress bar, tree view, list view,
// status bar and tool bar (their pages and buttons come with them and have no picture); "Additional"
// the string grid. Each
// class has a 24 x 24 picture. Calling it again adds nothing (see RegisterComponents).
#pragma once

namespace vcl {

void RegisterComCtrlsComponents();
// Only their pictures (a resource module named "vcl30"), for RegisterStandardComponents, whose table
// places the same classes among the other standard pages.
void RegisterComCtrlsPictures();

} // namespace vcl
