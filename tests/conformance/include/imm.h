#pragma once
// What the files use of it comes from missing.txt (prepare.py names).
