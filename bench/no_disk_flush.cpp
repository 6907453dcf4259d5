// Loaded into zelk by zelk_bench --fsync (through LD_PRELOAD) so that a run
// skips its flush to the disk: the difference to a normal run is what that
// flush costs. Never part of the program.

extern "C" int fsync(int) { return 0; }
