// A local table (no server, every message looped back) is set up as the stand-alone start sets up a
// record's table: the local user's seat moves first, the orders follow from g_nStartOrder, ten undo
// requests of up to ten moves, and a clock of 30 s basic time with one period of 30 s.
#pragma once

void SetUpLocalTable();
