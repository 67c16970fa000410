#pragma once

// A bare virtual X server runs no window manager, so the window-manager atoms that JUCE only looks up (never
// creates) do not exist yet, and JUCE then sets window properties named by atom 0, which X refuses.
// Creating those atoms first, on a connection held open so the server does not reset, lets windows open there.
void prepareBareXServerForWindows();
