// FocusDirection: where a key or a gamepad's D-pad moves the focus in a host dialog. Previous
// and Next walk the dialog's buttons in order (Tab, Shift+Tab) and wrap; the four directions go
// to the nearest button on that side and stay put when there is none.
#pragma once

enum class FocusDirection { Previous, Next, Up, Down, Left, Right };
