// cctrkind.h - the control pool's windows of the record trees.
#pragma once

// Registers the outline (kind 15), the family chart (20) and the path field (18) with the
// pool; a program showing tree items calls it once.
void CCRegisterTreeKinds();
