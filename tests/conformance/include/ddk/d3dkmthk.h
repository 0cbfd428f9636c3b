// The display driver kit's kernel-mode calls: outside the subset. What a file uses of them is
// declared through missing.txt like any other name the subset lacks.
#pragma once
