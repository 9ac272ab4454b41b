// The one shared mathematical constant: pi, fixed once at start-up as 4*atan(1),
// the double nearest to pi. Coil angles, rotations, circles and texts all use it.
#pragma once

extern const double PI;
