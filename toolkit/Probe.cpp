// Returns zero whatever happens, and reads or changes no state.
int rigvistaSkeletonProbe() { return 0; }
