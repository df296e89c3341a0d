#pragma once
// Zooming the current view of the working drawing to a window.

// Makes the window with the corners (x1, y1) and (x2, y2) of the current user
// coordinate system, in either order, the current view, keeping the view's
// direction, target, lens, twist and clipping. True when the host took it.
bool SetView(double x1, double y1, double x2, double y2);
