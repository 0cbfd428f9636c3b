// cctrkind.h - the control pool's windows of the record trees.
#pragma once

// Registers the outline (kind 15) with the pool; a program showing tree items calls it once.
void CCRegisterTreeKinds();
