#pragma once

// The echo gain for a blend value 0 ... 100: (b / 50)^2 up to 50 (0 at 0, 1 at 50), then +6 dB over the upper
// half (about 1.9953 at 100). Values outside 0 ... 100 are clamped; a NaN blend gives the gain of the
// default blend (1), so a corrupt value can never poison the audio.
float blendToGain (float blend);
